#pragma once
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The game's log file, "carpark.log" in the data folder. It never follows a link at its
// place, and at its size bound it moves to "carpark.log.1" (replacing the one before) and
// starts anew. Lines written before it opens are kept and written first.
class LogFile {
 public:
  static constexpr std::uintmax_t kMaxBytes = 1 << 20;
  static constexpr const char* kName = "carpark.log";

  explicit LogFile(std::uintmax_t maxBytes = kMaxBytes) : maxBytes_(maxBytes) {}
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Opens the log in `folder`; the error text when it cannot (a link, not a regular file).
  std::string Open(const std::filesystem::path& folder);
  void Write(std::string_view line);

 private:
  std::string OpenLocked();
  void Close();

  std::mutex mutex_;
  std::uintmax_t maxBytes_;
  std::filesystem::path path_;
  int fd_ = -1;
  std::uintmax_t size_ = 0;
  std::vector<std::string> early_;
};

}  // namespace app
