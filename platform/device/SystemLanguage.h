#pragma once
#include <array>
#include <string_view>

namespace device {

// The device's interface language.
enum class SystemLanguage {
  Unknown,
  Turkish,
  English,
  Portuguese,
  Spanish,
  German,
  Russian,
  French,
  Italian,
  Dutch,
  Polish,
  Arabic,
  Chinese,
  Japanese,
  Korean,
};

constexpr std::array<std::string_view, 15> EnumNames(SystemLanguage) {
  return {"Unknown", "Turkish", "English", "Portuguese", "Spanish", "German", "Russian", "French",
          "Italian", "Dutch",   "Polish",  "Arabic",     "Chinese", "Japanese", "Korean"};
}

// The language of a POSIX locale name such as "tr_TR.UTF-8" or "pt-BR"; Unknown for "C",
// "POSIX", empty or unlisted languages.
SystemLanguage LanguageFromLocale(std::string_view locale);

}  // namespace device
