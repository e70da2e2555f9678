/*
 * Maps a locale name to a language by cutting it at the first separator, lowering its case and
 * looking the rest up in a table.
 */
#include "platform/device/SystemLanguage.h"

#include <cctype>
#include <string>

namespace device {

SystemLanguage LanguageFromLocale(std::string_view locale) {
  // The language is the part before the territory, codeset or modifier: "pt_BR.UTF-8@x".
  std::string code;
  for (char c : locale) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    // The cast to unsigned char is needed because tolower is undefined for negative values.
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  struct Entry {
    std::string_view code;
    SystemLanguage language;
  };
  static constexpr Entry kCodes[] = {
      {"tr", SystemLanguage::Turkish},  {"en", SystemLanguage::English},
      {"pt", SystemLanguage::Portuguese}, {"es", SystemLanguage::Spanish},
      {"de", SystemLanguage::German},   {"ru", SystemLanguage::Russian},
      {"fr", SystemLanguage::French},   {"it", SystemLanguage::Italian},
      {"nl", SystemLanguage::Dutch},    {"pl", SystemLanguage::Polish},
      {"ar", SystemLanguage::Arabic},   {"zh", SystemLanguage::Chinese},
      {"ja", SystemLanguage::Japanese}, {"ko", SystemLanguage::Korean},
  };
  for (const auto& e : kCodes) {
    // The whole code must match: "pt_BR.UTF-8" is cut to "pt" and found, while "C" becomes "c" and
    // ends as Unknown.
    if (e.code == code) return e.language;
  }
  return SystemLanguage::Unknown;
}

}  // namespace device
