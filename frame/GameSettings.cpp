#include "frame/GameSettings.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/files/EmbeddedAssets.h"
#include "platform/files/Files.h"
#include "platform/json/Json.h"

namespace {

std::string Problem(std::string_view text, const std::optional<json::Value>& value) {
  if (value) return "it is not a JSON object";
  if (const auto error = json::FindSyntaxError(text)) {
    return "line " + std::to_string(error->line) + ", column " + std::to_string(error->column) + ": " + error->what;
  }
  return "it is not valid JSON";
}

// Every value read parses the file again: a broken one is logged once, until it or another
// file is found broken. Only the last one said is remembered.
void LogOnce(std::string_view source, std::string_view text, const std::string& problem) {
  static std::mutex mutex;
  static std::pair<std::string, std::size_t> said;
  const std::string where =
      source == GameSettings::kOverrideFileName ? (files::PersistentDataPath() / source).string() : std::string(source);
  {
    std::pair<std::string, std::size_t> now{where, std::hash<std::string_view>{}(text)};
    std::lock_guard lock(mutex);
    if (now == said) return;
    said = std::move(now);
  }
  engine::Log::Warning("GameSettings -> " + where + " -> " + problem + "; ignored, the defaults are used");
}

std::optional<std::string> Lookup(std::string_view text, std::string_view key, std::string_view source) {
  const std::optional<json::Value> value = json::Parse(text);
  if (!value || !value->is_object()) {
    LogOnce(source, text, Problem(text, value));
    return std::nullopt;
  }
  const auto it = value->find(std::string(key));
  if (it == value->end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

std::string GameSettings::Get(std::string_view key) {
  if (const auto text = files::ReadFile(kOverrideFileName)) {
    if (auto v = Lookup(*text, key, kOverrideFileName)) return *v;
  }
  if (const auto text = assets::Find(kBuiltInPath)) {
    if (auto v = Lookup(*text, key, kBuiltInPath)) return *v;
  }
  return {};
}

std::optional<std::string> GameSettings::OverrideProblem() {
  const auto text = files::ReadFile(kOverrideFileName);
  if (!text) return std::nullopt;
  const std::optional<json::Value> value = json::Parse(*text);
  if (value && value->is_object()) return std::nullopt;
  return Problem(*text, value);
}
