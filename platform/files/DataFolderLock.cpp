/*
 * Reserves a folder for one process by keeping its directory open under an exclusive flock.
 * Acquire passes the open descriptor to the object it returns, and the lock lasts until that
 * object closes it, on destruction or when another lock is moved into it.
 */
#include "platform/files/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace files {

std::optional<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder, Refusal& refusal,
                                                      std::string& error) {
  refusal = Refusal::Unusable;
  std::error_code ec;
  if (std::filesystem::is_symlink(folder, ec)) {
    error = "the data folder " + folder.string() + " is a symbolic link";
    return std::nullopt;
  }
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot create the data folder " + folder.string() + ": " + ec.message();
    return std::nullopt;
  }
  // O_NOFOLLOW makes the open itself refuse a symbolic link, and O_CLOEXEC keeps programs started
  // later from inheriting the descriptor and holding the lock on.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open the data folder " + folder.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, since close may overwrite errno.
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) {
      refusal = Refusal::InUse;
      error = "the data folder " + folder.string() + " is in use by another game";
    } else {
      error = "cannot lock the data folder " + folder.string() + ": " + std::strerror(why);
    }
    return std::nullopt;
  }
  refusal = Refusal::None;
  return DataFolderLock(fd);
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so the descriptor is closed only once.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

}  // namespace files
