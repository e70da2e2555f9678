#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string text;
};

// The engine's log. Every line goes to each installed sink, in install order.
class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  static void Write(LogLevel level, std::string_view text);
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  // Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// Collects every log line while it lives; tests read it.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  std::vector<std::string> Lines() const;
  bool Contains(std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  void Clear() { entries_.clear(); }

 private:
  int id_ = 0;
  std::vector<LogEntry> entries_;
};

}  // namespace engine
