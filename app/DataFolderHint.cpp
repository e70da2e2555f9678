#include "app/DataFolderHint.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

DataFolderFacts LookAtDataFolder(const std::filesystem::path& folder) {
  DataFolderFacts facts;
  // The folder may not be there yet: its nearest existing parent tells of the disk.
  std::error_code ec;
  std::filesystem::path at = folder;
  while (!at.empty() && !std::filesystem::exists(at, ec) && at.has_parent_path() && at.parent_path() != at) {
    at = at.parent_path();
  }
  struct statvfs disk {};
  if (!at.empty() && ::statvfs(at.c_str(), &disk) == 0) {
    facts.readOnlyDisk = (disk.f_flag & ST_RDONLY) != 0;
    // A file system of no blocks is the kernel's (/proc, /sys): no disk, so none is full.
    facts.systemFolder = disk.f_blocks == 0;
    if (!facts.systemFolder) facts.freeBytes = static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
  }
  facts.writable = !at.empty() && ::access(at.c_str(), W_OK) == 0;
  return facts;
}

std::string WriteCheck(const std::filesystem::path& folder) {
  const std::filesystem::path probe = folder / (".write-check-" + std::to_string(::getpid()));
  auto make = [&] { return ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600); };
  int fd = make();
  // Left by a start killed at this very step under the same process id.
  if (fd < 0 && errno == EEXIST && ::unlink(probe.c_str()) == 0) fd = make();
  if (fd < 0) return std::strerror(errno);
  std::string error;
  if (::write(fd, "x", 1) != 1) error = std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return error;
}

std::string DataFolderHint(const DataFolderFacts& facts) {
  constexpr const char* kElsewhere = "choose another folder with --data-dir DIR";
  if (facts.systemFolder) return std::string("it is a system folder, not on a disk: ") + kElsewhere;
  if (facts.readOnlyDisk) return std::string("the disk it is on is read-only: ") + kElsewhere;
  if (facts.freeBytes && *facts.freeBytes < kFullDiskBytes) {
    return std::string("the disk is full: free some space, or ") + kElsewhere;
  }
  if (!facts.writable) return std::string("the folder is read-only for you: make it writable, or ") + kElsewhere;
  return kElsewhere;
}

}  // namespace app
