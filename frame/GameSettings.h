#pragma once
#include <string>
#include <string_view>

// The configurable values of the build (links, backend and ad identifiers): the compiled-in
// "settings/game.json", where a file "settings.json" in the persistent data folder may
// override single values. Both are flat JSON objects of texts; anything else is ignored.
class GameSettings {
 public:
  static constexpr std::string_view kBuiltInPath = "settings/game.json";
  static constexpr std::string_view kOverrideFileName = "settings.json";

  // The value, or "" when neither file has it.
  static std::string Get(std::string_view key);
};
