#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The configurable values of the build (links, backend and ad identifiers): the compiled-in
// "settings/game.json", where a file "settings.json" in the persistent data folder may
// override single values. Both are flat JSON objects of texts; anything else is ignored.
class GameSettings {
 public:
  static constexpr std::string_view kBuiltInPath = "settings/game.json";
  static constexpr std::string_view kOverrideFileName = "settings.json";

  // The value, or "" when neither file has it.
  static std::string Get(std::string_view key);

  // Why the data folder's settings.json is ignored, for the player to mend it: where it does
  // not parse ("line 3, column 1: syntax error ...") or that it is not an object; none when
  // it is used or there is none.
  static std::optional<std::string> OverrideProblem();

  // What of a settings.json that reads is not used, one line each, for the player to mend it:
  // a value that is not a text (its default is used instead) and a key the game does not know.
  static std::vector<std::string> OverrideValueProblems();
};
