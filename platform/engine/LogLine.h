#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

// Outside text in a log line: control characters (C0, DEL, the C1 range as UTF-8), bytes that
// start no well-formed UTF-8 character and the backslash written as escapes ("\x0a", "\\"), so
// a line break, a terminal escape or a broken character from a peer never reaches the log as such.
std::string EscapedLogLine(std::string_view line);

// Lines to a sink, escaped, at most `perSecond` a second; what is left out is counted in a
// line of its own when the next second begins. Safe to share between threads.
class LimitedLog {
 public:
  using Sink = std::function<void(std::string_view)>;
  LimitedLog(Sink sink, int perSecond) : sink_(std::move(sink)), perSecond_(perSecond) {}
  // The count of what was left out is not lost at the end.
  ~LimitedLog();
  LimitedLog(const LimitedLog&) = delete;
  LimitedLog& operator=(const LimitedLog&) = delete;
  // `second` is the caller's clock in whole seconds.
  void Write(std::string_view line, std::int64_t second);
  void Write(std::string_view line);

 private:
  void FlushLeftOut();
  Sink sink_;
  int perSecond_;
  std::mutex mutex_;
  std::int64_t second_ = -1;
  int lines_ = 0;
  int leftOut_ = 0;
};

}  // namespace engine
