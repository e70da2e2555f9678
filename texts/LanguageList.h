#pragma once
#include <array>
#include <string_view>

// The seven text languages; the chosen one is stored by name. The numbers are the columns
// of the text table.
enum class LanguageList : int { TR, EN, PT, ES, DE, RU, FR };

constexpr std::array<std::string_view, 7> EnumNames(LanguageList) {
  return {"TR", "EN", "PT", "ES", "DE", "RU", "FR"};
}

inline constexpr int kLanguageCount = 7;
