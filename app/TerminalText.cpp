/*
 * Makes text fit to print on a terminal: control characters become visible escapes, rich text
 * becomes ANSI sequences or plain text, and long lines are cut. DrawRichText runs each span
 * through EscapeControls before adding its own sequences, so the ESC bytes in its result are the
 * ones it wrote itself.
 */
#include "app/TerminalText.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/engine/Utf8Text.h"
#include "platform/ui/RichText.h"

namespace app {

std::string EscapeControls(std::string_view text, bool keepLineBreaks) {
  std::string out;
  out.reserve(text.size());
  char buf[8];
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n' && keepLineBreaks) {
      out += '\n';
    } else if (c < 0x20 || c == 0x7F) {
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      // C1 controls (U+0080..U+009F) drive some terminals as ESC sequences do.
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(text[i + 1]));
      out += buf;
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string DrawRichText(std::string_view text, bool ansi) {
  std::string out;
  for (const ui::RichSpan& span : ui::ParseRichText(text)) {
    const std::string shown = EscapeControls(span.text, true);
    const bool styled = ansi && (span.color || span.bold || span.italic);
    if (!styled) {
      out += shown;
      continue;
    }
    if (span.bold) out += "\x1b[1m";
    if (span.italic) out += "\x1b[3m";
    if (span.color) {
      // Clamped before scaling, so the number stays within 0 to 255: 0.5 gives 127.5, sent as 128.
      auto channel = [](float v) { return std::to_string(static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255))); };
      out += "\x1b[38;2;";
      out += channel(span.color->r);
      out += ';';
      out += channel(span.color->g);
      out += ';';
      out += channel(span.color->b);
      out += 'm';
    }
    out += shown;
    // The reset ends each styled span, so no style runs on into the next one.
    out += "\x1b[0m";
  }
  return out;
}

std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out.append(p);
  return out;
}

bool ColourWanted() {
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour && *noColour) return false;
  const char* term = std::getenv("TERM");
  if (term && std::strcmp(term, "dumb") == 0) return false;
  return ::isatty(STDOUT_FILENO) == 1;
}

std::string CutLongLines(std::string_view text) {
  std::string out;
  // Capped, since a huge text may shrink to very little once its lines are cut.
  out.reserve(std::min(text.size(), 4 * kLongestLine));
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    if (line.size() > kLongestLine) {
      // Not inside a character: back to the start of the one that would be split.
      const std::size_t cut = engine::Utf8CharacterStart(line, kLongestLine);
      // The notice comes on top of the kept bytes: 1500 ASCII bytes give the first 1000 and "...
      // (500 more bytes)".
      out.append(line.substr(0, cut)).append("... (").append(std::to_string(line.size() - cut)).append(" more bytes)");
    } else {
      out.append(line);
    }
    // A last line without a break gets none added; a text that ends in one keeps it, and the loop
    // ends on the empty rest.
    if (end == text.size()) break;
    out += '\n';
    text.remove_prefix(end + 1);
  }
  return out;
}

}  // namespace app
