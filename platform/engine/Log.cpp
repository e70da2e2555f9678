/*
 * Hands each log entry to a process-wide list of sinks guarded by one mutex. Every sink gets the
 * next id, counting up from 1, and removal matches on it. LogCapture is a sink too: it registers
 * itself on construction, gathers entries in its own vector and unregisters on destruction.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct SinkList {
  std::mutex mutex;
  int nextId = 1;
  std::vector<std::pair<int, Log::Sink>> sinks;
};

SinkList& Sinks() {
  static SinkList list;
  return list;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  auto& list = Sinks();
  // Sinks run from a copy with the lock released, so a sink may log, add or remove sinks without
  // deadlock. One removed meanwhile can still get this entry.
  std::vector<std::pair<int, Sink>> copy;
  {
    std::lock_guard lock(list.mutex);
    copy = list.sinks;
  }
  const LogEntry entry{level, std::string(text)};
  for (auto& [id, sink] : copy) sink(entry);
}

int Log::AddSink(Sink sink) {
  auto& list = Sinks();
  std::lock_guard lock(list.mutex);
  const int id = list.nextId++;
  list.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& list = Sinks();
  std::lock_guard lock(list.mutex);
  std::erase_if(list.sinks, [id](const auto& s) { return s.first == id; });
}

LogCapture::LogCapture() {
  id_ = Log::AddSink([this](const LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

std::vector<std::string> LogCapture::Lines() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) out.push_back(e.text);
  return out;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts entries, not occurrences: a line holding the fragment twice adds one.
int LogCapture::Count(std::string_view fragment) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.text.find(fragment) != std::string::npos;
  }));
}

}  // namespace engine
