/*
 * Turns one line of text into a Command, by way of a table that ties each verb to its parser and
 * its help text. ParseCommand trims the line, splits off the verb and hands the rest to the
 * matching parser, which fills in the fields its kind uses or returns an Invalid command with a
 * message. Nothing is run here and no state is kept. CommandList and CommandNames read the same
 * table, so help and parsing stay in step.
 */
#include "app/Command.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace app {
namespace {

// The result is a view into the caller's text, so that text must outlive it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The first word and the rest, trimmed.
std::pair<std::string_view, std::string_view> Split(std::string_view s) {
  // Expects text without leading blanks, or the first word comes out empty. "set wheel   0.5"
  // splits into "set" and "wheel   0.5", and a second Split of the rest gives "wheel" and "0.5".
  const auto gap = s.find_first_of(" \t");
  if (gap == std::string_view::npos) return {s, {}};
  return {s.substr(0, gap), Trim(s.substr(gap + 1))};
}

std::optional<double> Number(std::string_view s) {
  double v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text has to be the number: "3s" stops before its end and is refused, as is empty
  // text. from_chars also reads "inf" and "nan", which the last test keeps out of the commands.
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

Command Invalid(std::string error) {
  Command c;
  c.kind = CommandKind::Invalid;
  c.error = std::move(error);
  return c;
}

Command Press(std::string_view rest) {
  if (rest.empty()) return Invalid("press what?");
  Command c;
  c.kind = CommandKind::Press;
  c.target = std::string(rest);
  return c;
}

// Missing words are no error here: an empty target asks for the list of fields. Only the first
// blank separates, so "type name Ann Lee" gives the field "name" and the text "Ann Lee".
Command Type(std::string_view rest) {
  Command c;
  c.kind = CommandKind::Type;
  const auto [field, text] = Split(rest);
  c.target = std::string(field);
  c.text = std::string(text);
  return c;
}

Command Slide(std::string_view rest) {
  const auto [name, number] = Split(rest);
  const auto v = Number(number);
  // A slider name is one word: "slide my bar 3" leaves "bar 3" as the number, which fails.
  if (name.empty() || !v) return Invalid("slide needs a slider name and a number");
  Command c;
  c.kind = CommandKind::Slide;
  c.target = std::string(name);
  c.value = *v;
  return c;
}

Command Pick(std::string_view rest) {
  const auto [dropdown, option] = Split(rest);
  // The option may hold blanks, since it is all that follows the dropdown's name.
  if (dropdown.empty() || option.empty()) return Invalid("pick needs a dropdown name and an option");
  Command c;
  c.kind = CommandKind::Pick;
  c.target = std::string(dropdown);
  c.text = std::string(option);
  return c;
}

Command Wait(std::string_view rest) {
  const auto v = Number(rest);
  // Both ends are allowed. The message spells out the limit, so it has to change together with
  // kMaxWaitSeconds.
  if (!v || *v < 0 || *v > kMaxWaitSeconds) return Invalid("wait needs a number of seconds from 0 to 3600");
  Command c;
  c.kind = CommandKind::Wait;
  c.seconds = *v;
  return c;
}

Command Hold(std::string_view rest) {
  const auto [name, number] = Split(rest);
  const auto v = Number(number);
  if (name.empty() || !v || *v < 0 || *v > kMaxWaitSeconds) {
    return Invalid("hold needs a control name and a number of seconds from 0 to 3600");
  }
  Command c;
  c.kind = CommandKind::Hold;
  c.target = std::string(name);
  c.seconds = *v;
  return c;
}

// The range depends on the control, so the front end checks it.
Command Set(std::string_view rest) {
  const auto [name, number] = Split(rest);
  const auto v = Number(number);
  if (name.empty() || !v) return Invalid("set needs a control name and a number");
  Command c;
  c.kind = CommandKind::Set;
  c.target = std::string(name);
  c.value = *v;
  return c;
}

Command Release(std::string_view rest) {
  // The rest arrives trimmed, so a blank found in it means there is a second word.
  if (rest.empty() || rest.find_first_of(" \t") != std::string_view::npos) return Invalid("release needs a control name");
  Command c;
  c.kind = CommandKind::Release;
  c.target = std::string(rest);
  return c;
}

Command Tilt(std::string_view rest) {
  const auto v = Number(rest);
  if (!v || *v < -1 || *v > 1) return Invalid("tilt needs a number from -1 to 1");
  Command c;
  c.kind = CommandKind::Tilt;
  c.value = *v;
  return c;
}

// The limit only ends a script whose text never comes.
Command Until(std::string_view rest) {
  const auto [number, text] = Split(rest);
  const auto v = Number(number);
  // The limit stands before the text so that the text can hold blanks: "until 30 Mission complete"
  // waits up to 30 seconds for "Mission complete".
  if (!v || *v < 0 || *v > kMaxWaitSeconds || text.empty()) {
    return Invalid("until needs a number of seconds from 0 to 3600 and a text");
  }
  Command c;
  c.kind = CommandKind::Until;
  c.seconds = *v;
  c.text = std::string(text);
  return c;
}

// For verbs without operands. The table's lambdas drop the rest of the line, so "quit now" is the
// same as "quit".
Command Of(CommandKind kind) {
  Command c;
  c.kind = kind;
  return c;
}

// One row of the command table. The parser gets the text after the verb, already trimmed and
// possibly empty, and has to check it itself.
struct Verb {
  std::string_view name;
  Command (*parse)(std::string_view rest);
  // What `carpark --help` says of it: its words, then what it does.
  std::string_view usage;
};
// New commands are one line here and one case where they are run.
constexpr Verb kVerbs[] = {
    {"press", Press, "press <number|name|label>   press a button"},
    {"type", Type, "type <field> <text>         type into a field (type alone lists the fields)"},
    {"slide", Slide, "slide <slider> <value>      move a slider"},
    {"pick", Pick, "pick <dropdown> <option>    choose a dropdown's option, by its text or number"},
    {"wait", Wait, "wait <seconds>              let the game run"},
    {"hold", Hold, "hold <control> <seconds>    hold a pedal or held button (brake, steering arrows)"},
    {"set", Set, "set <control> <value>       a wheel or joystick -1..1, a lever 0..1, a slider pedal"},
    {"release", Release, "release <control>           let go of a control that set left held"},
    {"tilt", Tilt, "tilt <x>                    tilt the device, -1..1"},
    {"until", Until, "until <seconds> <text>      run until the text is shown"},
    {"cars", [](std::string_view) { return Of(CommandKind::Cars); }, "cars                        list the cars"},
    {"screen", [](std::string_view) { return Of(CommandKind::Screen); }, "screen                      print the screen again"},
    {"help", [](std::string_view) { return Of(CommandKind::Help); }, "help                        list the commands"},
    {"quit", [](std::string_view) { return Of(CommandKind::Quit); }, "quit                        end the game"},
    {"exit", [](std::string_view) { return Of(CommandKind::Quit); }, "exit                        the same as quit"},
};

}  // namespace

Command ParseCommand(std::string_view line) {
  line = Trim(line);
  // Blank and comment lines give a default Command, whose kind is Empty, so a caller can tell them
  // from a mistyped line, which is Invalid.
  if (line.empty() || line.front() == '#') return {};
  const auto [verb, rest] = Split(line);
  for (const Verb& v : kVerbs) {
    // The match is exact and case-sensitive: "Press" or "pre" falls through to the unknown command
    // error.
    if (v.name == verb) return v.parse(rest);
  }
  std::string error = "unknown command: ";
  error.append(verb).append("; help lists the commands");
  return Invalid(std::move(error));
}

std::string CommandList() {
  std::string out;
  for (const Verb& v : kVerbs) out.append("  ").append(v.usage).append("\n");
  return out;
}

// The views point at string literals in the table, so they stay valid after the vector is gone.
std::vector<std::string_view> CommandNames() {
  std::vector<std::string_view> out;
  for (const Verb& v : kVerbs) out.push_back(v.name);
  return out;
}

}  // namespace app
