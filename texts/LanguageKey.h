#pragma once
#include <functional>
#include <optional>
#include <string>

// The preference key under which the language's name is kept. The configuration holder answers
// it once it has woken; until then, or while it answers nothing, the key is "Language".
class LanguageKey {
 public:
  static void Answer(std::function<std::optional<std::string>()> answer);
  static std::string Get();
};
