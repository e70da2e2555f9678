/*
 * Escapes log lines and limits how many reach the sink each second. The limit comes first, so only
 * lines that pass are escaped; the rest raise a counter, reported ahead of the first line of a
 * different second or on destruction. The mutex is held while the sink runs, so a sink must not
 * write back to the same LimitedLog.
 */
#include "platform/engine/LogLine.h"

#include "platform/engine/Utf8Text.h"

namespace engine {

std::string EscapedLogLine(std::string_view line) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    // C1 controls, as UTF-8 (0xc2 0x80..0x9f), act as escapes on some terminals too.
    const bool c1 = c == 0xc2 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(line[i + 1]) <= 0x9f;
    if (c == '\\') {
      out.append("\\\\");
    } else if (c < 0x20 || c == 0x7f || c1) {
      // The ++i takes the lead byte along: 0xc2 0x85 comes out as \x85.
      const unsigned char shown = c1 ? static_cast<unsigned char>(line[++i]) : c;
      out.append("\\x").push_back(kHex[shown >> 4]);
      out.push_back(kHex[shown & 15]);
    } else if (c >= 0x80) {
      // A character whole, or a byte that starts none written as its escape.
      std::size_t next = i;
      // U+FFFD signals a bad sequence, yet may also stand in the text itself, as EF BF BD; that
      // one is kept.
      const bool whole = NextCodePoint(line, next) != U'\uFFFD' || line.substr(i, 3) == "\xEF\xBF\xBD";
      if (whole) {
        out.append(line.substr(i, next - i));
        i = next - 1;
      } else {
        out.append("\\x").push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
      }
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

LimitedLog::~LimitedLog() {
  std::lock_guard lock(mutex_);
  if (sink_) FlushLeftOut();
}

void LimitedLog::Write(std::string_view line, std::int64_t second) {
  std::lock_guard lock(mutex_);
  if (!sink_) return;
  if (second != second_) {
    FlushLeftOut();
    second_ = second;
    lines_ = 0;
  }
  if (++lines_ > perSecond_) {
    ++leftOut_;
    return;
  }
  sink_(EscapedLogLine(line));
}

void LimitedLog::Write(std::string_view line) {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  Write(line, std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

// Callers hold mutex_ and have checked sink_, as calling an empty std::function throws.
void LimitedLog::FlushLeftOut() {
  if (leftOut_ == 0) return;
  sink_(std::to_string(leftOut_) + " log lines left out");
  leftOut_ = 0;
}

}  // namespace engine
