#include "platform/files/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace files {
namespace {

constexpr const char* kGameFolder = "carpark";

struct Chosen {
  std::mutex mutex;
  std::filesystem::path path;
};

Chosen& ChosenPath() {
  static Chosen chosen;
  return chosen;
}

std::filesystem::path DefaultDataPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative values are invalid for this variable and are ignored.
  if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / kGameFolder;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / kGameFolder;
  }
  std::error_code ec;
  auto here = std::filesystem::current_path(ec);
  return (ec ? std::filesystem::path(".") : here) / (std::string(kGameFolder) + "-data");
}

void LogFailure(std::string_view what, std::string_view relativePath, std::string_view why) {
  std::string line = "Files: ";
  line += what;
  line += " \"";
  line += relativePath;
  line += "\" failed: ";
  line += why;
  engine::Log::Error(line);
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// An open folder of the data folder, reached one plain name at a time without following a
// symbolic link anywhere on the way: a link in place of a folder (or of the data folder
// itself) would send the game's files wherever it points.
class FolderHandle {
 public:
  FolderHandle() = default;
  explicit FolderHandle(int fd) : fd_(fd) {}
  ~FolderHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderHandle(FolderHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FolderHandle& operator=(FolderHandle&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  int fd() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::string Why(int error) {
  if (error == ELOOP) return "a symbolic link is in the way";
  if (error == ENOTDIR) return "a file of that name is in the way";
  return std::strerror(error);
}

// Opens a child folder; with `create`, makes it first when missing and syncs the parent, so
// that the new folder's name survives a power cut. Sets errno on failure.
FolderHandle OpenChild(const FolderHandle& parent, const std::string& name, bool create, bool& created) {
  FolderHandle child(::openat(parent.fd(), name.c_str(), kFolderFlags));
  if (!child.ok() && errno == ENOTDIR) {
    // Tell a link from a file: the kernel answers both with "not a folder".
    struct stat info {};
    if (::fstatat(parent.fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) errno = ELOOP;
    else errno = ENOTDIR;
  }
  if (child.ok() || errno != ENOENT || !create) return child;
  if (::mkdirat(parent.fd(), name.c_str(), 0755) != 0 && errno != EEXIST) return {};
  created = true;
  if (::fsync(parent.fd()) != 0) return {};
  return FolderHandle(::openat(parent.fd(), name.c_str(), kFolderFlags));
}

// The data folder itself, created with its parents when `create` is set.
FolderHandle OpenDataFolder(bool create, bool& created) {
  const std::filesystem::path root = PersistentDataPath();
  FolderHandle handle(::open(root.c_str(), kFolderFlags));
  if (handle.ok() || errno != ENOENT || !create) return handle;
  const std::filesystem::path parent = root.parent_path();
  std::error_code ec;
  std::filesystem::create_directories(parent, ec);
  if (ec) {
    errno = ec.value();
    return {};
  }
  FolderHandle above(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!above.ok()) return {};
  return OpenChild(above, root.filename().string(), true, created);
}

// The folder that holds a relative path's last part, and that part's name.
struct Place {
  FolderHandle folder;
  std::string name;
  int error = 0;
};

std::vector<std::string> Parts(std::string_view relativePath) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= relativePath.size()) {
    size_t end = relativePath.find('/', start);
    if (end == std::string_view::npos) end = relativePath.size();
    parts.emplace_back(relativePath.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

Place Reach(std::string_view relativePath, bool create) {
  Place place;
  std::vector<std::string> parts = Parts(relativePath);
  place.name = parts.back();
  parts.pop_back();
  bool created = false;
  FolderHandle folder = OpenDataFolder(create, created);
  for (const std::string& part : parts) {
    if (!folder.ok()) break;
    folder = OpenChild(folder, part, create, created);
  }
  if (!folder.ok()) place.error = errno;
  place.folder = std::move(folder);
  return place;
}

std::string TempName(const std::string& name) {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  return name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(random());
}

}  // namespace

std::filesystem::path PersistentDataPath() {
  auto& chosen = ChosenPath();
  std::lock_guard lock(chosen.mutex);
  return chosen.path.empty() ? DefaultDataPath() : chosen.path;
}

void SetPersistentDataPath(const std::filesystem::path& path) {
  auto& chosen = ChosenPath();
  std::lock_guard lock(chosen.mutex);
  chosen.path = path;
}

std::optional<std::filesystem::path> ResolveDataPath(std::string_view relativePath) {
  if (relativePath.empty() || relativePath.front() == '/' || relativePath.back() == '/') {
    return std::nullopt;
  }
  if (relativePath.find('\0') != std::string_view::npos ||
      relativePath.find('\\') != std::string_view::npos) {
    return std::nullopt;
  }
  // Every component must be a plain name: no "", ".", "..".
  size_t start = 0;
  while (start <= relativePath.size()) {
    size_t end = relativePath.find('/', start);
    if (end == std::string_view::npos) end = relativePath.size();
    const std::string_view part = relativePath.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    start = end + 1;
  }
  return PersistentDataPath() / std::filesystem::path(std::string(relativePath));
}

Status WriteFileAtomic(std::string_view relativePath, std::string_view bytes, int& failure) {
  failure = 0;
  if (!ResolveDataPath(relativePath)) {
    LogFailure("writing", relativePath, "path refused");
    failure = EINVAL;
    return Status::BadPath;
  }
  Place place = Reach(relativePath, /*create=*/true);
  if (!place.folder.ok()) {
    LogFailure("writing", relativePath, Why(place.error));
    failure = place.error;
    return Status::Failed;
  }
  const int dir = place.folder.fd();
  const std::string temp = TempName(place.name);
  const int fd = ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    failure = errno;
    LogFailure("writing", relativePath, Why(failure));
    return Status::Failed;
  }
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  // A link or folder in the target's place is not followed: a folder makes the rename fail,
  // a link is replaced itself.
  if (ok && ::renameat(dir, temp.c_str(), dir, place.name.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlinkat(dir, temp.c_str(), 0);
    LogFailure("writing", relativePath, Why(error));
    failure = error;
    return Status::Failed;
  }
  // Until the folder is synced the rename may be lost in a power cut: that is no success.
  if (::fsync(dir) != 0) {
    failure = errno;
    LogFailure("writing", relativePath, std::string("the folder could not be synced: ") + std::strerror(failure));
    return Status::Failed;
  }
  return Status::Ok;
}

Status WriteFileAtomic(std::string_view relativePath, std::string_view bytes) {
  int failure = 0;
  return WriteFileAtomic(relativePath, bytes, failure);
}

std::optional<std::string> ReadFile(std::string_view relativePath) {
  if (!ResolveDataPath(relativePath)) return std::nullopt;
  Place place = Reach(relativePath, /*create=*/false);
  if (!place.folder.ok()) {
    if (place.error != ENOENT) LogFailure("reading", relativePath, Why(place.error));
    return std::nullopt;
  }
  const int fd = ::openat(place.folder.fd(), place.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno != ENOENT && errno != EISDIR) LogFailure("reading", relativePath, Why(errno));
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      LogFailure("reading", relativePath, std::strerror(error));
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

namespace {

// A regular file at the place, never following a link.
bool IsRegularAt(const Place& place) {
  struct stat info {};
  return place.folder.ok() && ::fstatat(place.folder.fd(), place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISREG(info.st_mode);
}

}  // namespace

Status DeleteFile(std::string_view relativePath) {
  if (!ResolveDataPath(relativePath)) {
    LogFailure("deleting", relativePath, "path refused");
    return Status::BadPath;
  }
  Place place = Reach(relativePath, /*create=*/false);
  if (!IsRegularAt(place)) return Status::NotFound;
  if (::unlinkat(place.folder.fd(), place.name.c_str(), 0) != 0) {
    LogFailure("deleting", relativePath, std::strerror(errno));
    return Status::Failed;
  }
  return Status::Ok;
}

bool FileExists(std::string_view relativePath) {
  if (!ResolveDataPath(relativePath)) return false;
  return IsRegularAt(Reach(relativePath, /*create=*/false));
}

bool ReachFolder(std::string_view relativePath, bool create, int& error) {
  // The folder is the one that would hold a file inside it.
  std::string inside(relativePath);
  inside += "/.";
  Place place = Reach(inside, create);
  error = place.folder.ok() ? 0 : place.error;
  return place.folder.ok();
}

}  // namespace files
