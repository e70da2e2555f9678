/*
 * Appends lines to a size-bounded log file and holds them in memory until a folder is known. Open,
 * Write and the rotation share the descriptor and byte count under one mutex; OpenLocked and Close
 * take no lock themselves.
 */
#include "app/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {
namespace {

bool WriteAll(int fd, std::string_view data) {
  // write may take only part of the data, so the loop goes on with what is left.
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

LogFile::~LogFile() { Close(); }

void LogFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::string LogFile::Open(const std::filesystem::path& folder) {
  std::lock_guard lock(mutex_);
  path_ = folder / kName;
  std::string error = OpenLocked();
  if (error.empty()) {
    for (const std::string& line : early_) {
      WriteAll(fd_, line);
      size_ += line.size();
    }
  }
  // Dropped even when the open failed: path_ is set by now, so Write no longer queues lines
  // either.
  early_.clear();
  return error;
}

std::string LogFile::OpenLocked() {
  Close();
  // No link is followed, and a FIFO put in its place cannot hold the game at the open.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) return std::strerror(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return "not a regular file";
  }
  ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
  fd_ = fd;
  // Counting starts from what the file already holds, so the bound spans runs.
  size_ = static_cast<std::uintmax_t>(st.st_size);
  return {};
}

void LogFile::Write(std::string_view text) {
  std::string line(text);
  line += '\n';
  std::lock_guard lock(mutex_);
  if (path_.empty()) {
    early_.push_back(std::move(line));
    return;
  }
  if (fd_ < 0) return;
  // With a bound of 100 and 90 bytes written, a 10-byte line fits and an 11-byte one rotates. An
  // empty file takes a line of any length.
  if (size_ > 0 && size_ + line.size() > maxBytes_) {
    std::filesystem::path old = path_;
    old += ".1";
    Close();
    std::error_code ec;
    std::filesystem::rename(path_, old, ec);  // replaces the old file, or a link there, without following it
    if (!OpenLocked().empty()) return;
  }
  if (WriteAll(fd_, line)) size_ += line.size();
}

}  // namespace app
