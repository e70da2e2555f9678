/*
 * Looks up configurable text values by key: the settings.json in the data folder is asked first,
 * then the compiled-in file, and an empty text is the last resort. Nothing is cached, so each
 * lookup reads and parses again and an edited file counts from the next call. The two problem
 * queries split the work: one reports a file that cannot be used at all, the other goes through
 * the single values of one that can.
 */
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

// Call it only for a text already found unusable: a parsed value is taken to be the wrong kind
// without another check.
std::string Problem(std::string_view text, const std::optional<json::Value>& value) {
  if (value) return "it is not a JSON object";
  if (const auto error = json::FindSyntaxError(text)) {
    return "line " + std::to_string(error->line) + ", column " + std::to_string(error->column) + ": " + error->what;
  }
  return "it is not valid JSON";
}

// How a value that should have been a text reads to the person who wrote it.
std::string KindOf(const json::Value& value) {
  // Texts are not tested for, since the caller has sorted them out; what is left at the end is
  // null.
  if (value.is_number()) return "a number";
  if (value.is_boolean()) return "true or false";
  if (value.is_array()) return "a list";
  if (value.is_object()) return "an object";
  return "null";
}

// Every value read parses the file again: a broken one is logged once, until it or another
// file is found broken. Only the last one said is remembered.
void LogOnce(std::string_view source, std::string_view text, const std::string& problem) {
  // One memory for all callers, hence the lock. With two broken files read in turn, A, B, A gives
  // three warnings.
  static std::mutex mutex;
  static std::pair<std::string, std::size_t> said;
  const std::string where =
      source == GameSettings::kOverrideFileName ? (files::PersistentDataPath() / source).string() : std::string(source);
  {
    // The hash stands for the content, so a file edited but still broken is logged again.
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
  // A missing key and a value that is not a text end alike, which lets Get go on to the built-in
  // file.
  if (it == value->end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

std::string GameSettings::Get(std::string_view key) {
  if (const auto text = files::ReadFile(kOverrideFileName)) {
    // An empty text in the override counts as found and hides the built-in value.
    if (auto v = Lookup(*text, key, kOverrideFileName)) return *v;
  }
  if (const auto text = assets::Find(kBuiltInPath)) {
    if (auto v = Lookup(*text, key, kBuiltInPath)) return *v;
  }
  return {};
}

std::vector<std::string> GameSettings::OverrideValueProblems() {
  std::vector<std::string> problems;
  const auto text = files::ReadFile(kOverrideFileName);
  if (!text) return problems;
  const std::optional<json::Value> value = json::Parse(*text);
  // A file that does not parse yields no lines here; OverrideProblem explains that case.
  if (!value || !value->is_object()) return problems;
  const auto builtInText = assets::Find(kBuiltInPath);
  const std::optional<json::Value> builtIn = builtInText ? json::Parse(*builtInText) : std::nullopt;
  for (const auto& [key, setting] : value->items()) {
    // Quoted and escaped as JSON writes it: the key is the player's text, said back as typed.
    const std::string name = json::Dump(json::Value(key));
    // Tested before the kind, so an unknown key holding a number gets this one line and not a
    // second.
    if (!builtIn || !builtIn->is_object() || !builtIn->contains(key)) {
      problems.push_back(name + " is not a setting the game knows; it is ignored");
    } else if (!setting.is_string()) {
      problems.push_back(name + " is " + KindOf(setting) + ", not a text in double quotes; its default is used");
    }
  }
  return problems;
}

std::optional<std::string> GameSettings::OverrideProblem() {
  const auto text = files::ReadFile(kOverrideFileName);
  if (!text) return std::nullopt;
  const std::optional<json::Value> value = json::Parse(*text);
  if (value && value->is_object()) return std::nullopt;
  return Problem(*text, value);
}
