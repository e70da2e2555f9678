#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace files {

// One game per data folder: an exclusive lock on the folder itself, which the system drops
// when the process ends, however it ends, so no lock file is ever left behind.
class DataFolderLock {
 public:
  enum class Refusal { None, InUse, Unusable };

  // Takes the lock on the data folder, creating the folder. Nothing, with the reason, when
  // another process holds it or the folder cannot be used (a symbolic link is refused).
  static std::optional<DataFolderLock> Acquire(const std::filesystem::path& folder, Refusal& refusal,
                                               std::string& error);

  ~DataFolderLock();
  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace files
