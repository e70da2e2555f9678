#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace app {

// Control characters of a text (from a peer, the store or a template) written as escapes, so
// no text can drive the terminal. Line breaks stay when `keepLineBreaks`.
std::string EscapeControls(std::string_view text, bool keepLineBreaks = false);

// A Text's rich text for the terminal: colour and bold as ANSI sequences, or plain. Its
// control characters are escaped either way.
std::string DrawRichText(std::string_view text, bool ansi);

// Each line of a text at most kLongestLine bytes, cut on a character boundary with the count of
// what was left out: a name a megabyte long takes one line, not the screen.
inline constexpr std::size_t kLongestLine = 1000;
std::string CutLongLines(std::string_view text);

// The parts one after another (appended: GCC 12 at -O3 warns falsely on "literal" + string).
std::string Joined(std::initializer_list<std::string_view> parts);

// Colour on standard output: a terminal that is not "dumb", and NO_COLOR unset or empty.
bool ColourWanted();

}  // namespace app
