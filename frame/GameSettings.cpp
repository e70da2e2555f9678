#include "frame/GameSettings.h"

#include <optional>

#include "platform/engine/Log.h"
#include "platform/files/EmbeddedAssets.h"
#include "platform/files/Files.h"
#include "platform/json/Json.h"

namespace {

std::optional<std::string> Lookup(std::string_view text, std::string_view key, std::string_view source) {
  const std::optional<json::Value> value = json::Parse(text);
  if (!value || !value->is_object()) {
    engine::Log::Warning("GameSettings -> " + std::string(source) + " -> not a JSON object, ignored");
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
