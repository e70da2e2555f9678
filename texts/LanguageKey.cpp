/*
 * Keeps one replaceable callback that supplies the preference key, with LanguageManager's constant
 * as the fallback.
 */
#include "texts/LanguageKey.h"

#include <utility>

#include "texts/LanguageManager.h"

namespace {

// As a function-local static the callback is built on first use, whichever caller comes first.
std::function<std::optional<std::string>()>& Held() {
  static std::function<std::optional<std::string>()> answer;
  return answer;
}

}  // namespace

void LanguageKey::Answer(std::function<std::optional<std::string>()> answer) { Held() = std::move(answer); }

std::string LanguageKey::Get() {
  if (Held()) {
    // Asked again on each call, so a later answer takes effect at once.
    if (std::optional<std::string> key = Held()()) return *std::move(key);
  }
  return std::string(LanguageManager::kLanguageSettingName);
}
