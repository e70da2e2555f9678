#pragma once
#include <string>
#include <string_view>

namespace app {

enum class CommandKind { Press, Type, Wait, Screen, Quit, Empty, Invalid };

struct Command {
  CommandKind kind = CommandKind::Empty;
  std::string target;  // press: number, name or label; type: field name
  std::string text;    // type: the text
  double seconds = 0;  // wait
  std::string error;
};

// One line of input; '#' starts a comment line.
Command ParseCommand(std::string_view line);

}  // namespace app
