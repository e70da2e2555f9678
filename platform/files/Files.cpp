#include "platform/files/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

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

// Makes a finished rename survive a power cut.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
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

Status WriteFileAtomic(std::string_view relativePath, std::string_view bytes) {
  const auto target = ResolveDataPath(relativePath);
  if (!target) {
    LogFailure("writing", relativePath, "path refused");
    return Status::BadPath;
  }
  const auto folder = target->parent_path();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    LogFailure("writing", relativePath, ec.message());
    return Status::Failed;
  }
  std::string temp = (folder / (target->filename().string() + ".tmp-XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    LogFailure("writing", relativePath, std::strerror(errno));
    return Status::Failed;
  }
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temp.c_str(), target->c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    LogFailure("writing", relativePath, std::strerror(error));
    return Status::Failed;
  }
  SyncFolder(folder);
  return Status::Ok;
}

std::optional<std::string> ReadFile(std::string_view relativePath) {
  const auto path = ResolveDataPath(relativePath);
  if (!path) return std::nullopt;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) {
    LogFailure("reading", relativePath, "cannot open");
    return std::nullopt;
  }
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) {
    LogFailure("reading", relativePath, "read error");
    return std::nullopt;
  }
  return std::move(out).str();
}

Status DeleteFile(std::string_view relativePath) {
  const auto path = ResolveDataPath(relativePath);
  if (!path) {
    LogFailure("deleting", relativePath, "path refused");
    return Status::BadPath;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*path, ec)) return Status::NotFound;
  if (!std::filesystem::remove(*path, ec) || ec) {
    LogFailure("deleting", relativePath, ec ? ec.message() : "not removed");
    return Status::Failed;
  }
  return Status::Ok;
}

bool FileExists(std::string_view relativePath) {
  const auto path = ResolveDataPath(relativePath);
  if (!path) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(*path, ec);
}

}  // namespace files
