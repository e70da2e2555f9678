#include "app/Command.h"

#include <charconv>
#include <cmath>

namespace app {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

Command ParseCommand(std::string_view line) {
  Command c;
  line = Trim(line);
  if (line.empty() || line.front() == '#') return c;
  const auto space = line.find(' ');
  const std::string_view verb = line.substr(0, space);
  const std::string_view rest = space == std::string_view::npos ? std::string_view() : Trim(line.substr(space + 1));
  if (verb == "press") {
    c.kind = rest.empty() ? CommandKind::Invalid : CommandKind::Press;
    c.target = std::string(rest);
    if (rest.empty()) c.error = "press what?";
  } else if (verb == "type") {
    const auto gap = rest.find(' ');
    c.kind = rest.empty() ? CommandKind::Invalid : CommandKind::Type;
    c.target = std::string(rest.substr(0, gap));
    c.text = gap == std::string_view::npos ? std::string() : std::string(rest.substr(gap + 1));
    if (rest.empty()) c.error = "type into which field?";
  } else if (verb == "wait") {
    double s = 0;
    const auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), s);
    if (ec != std::errc() || p != rest.data() + rest.size() || !std::isfinite(s) || s < 0) {
      c.kind = CommandKind::Invalid;
      c.error = "wait needs a number of seconds";
    } else {
      c.kind = CommandKind::Wait;
      c.seconds = s;
    }
  } else if (verb == "screen") {
    c.kind = CommandKind::Screen;
  } else if (verb == "quit" || verb == "exit") {
    c.kind = CommandKind::Quit;
  } else {
    c.kind = CommandKind::Invalid;
    c.error = "unknown command: " + std::string(verb);
  }
  return c;
}

}  // namespace app
