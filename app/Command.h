#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class CommandKind { Press, Type, Slide, Pick, Wait, Hold, Set, Release, Tilt, Until, Cars, Screen, Help, Quit, Empty, Invalid };

struct Command {
  CommandKind kind = CommandKind::Empty;
  // press: number, name or label; type: field name ("" lists the fields); slide: slider name;
  // hold, set, release: the control's name; pick: the dropdown
  std::string target;
  std::string text;    // type: the text; until: the text waited for; pick: the option
  double seconds = 0;  // wait, hold; until: the limit
  double value = 0;    // slide, set, tilt
  std::string error;
};

// The longest wait one command asks for, in seconds of game time.
inline constexpr double kMaxWaitSeconds = 3600;

// One line of input; '#' starts a comment line.
Command ParseCommand(std::string_view line);
// Every command with its words and what it does, a line each.
std::string CommandList();
std::vector<std::string_view> CommandNames();

}  // namespace app
