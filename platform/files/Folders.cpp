#include "platform/files/Folders.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/engine/Log.h"

namespace files {

Status CreateFolder(std::string_view relativePath) {
  const auto path = ResolveDataPath(relativePath);
  if (!path) return Status::BadPath;
  std::error_code ec;
  std::filesystem::create_directories(*path, ec);
  if (!ec && std::filesystem::is_directory(*path, ec)) return Status::Ok;
  engine::Log::Error("Files: creating folder \"" + std::string(relativePath) +
                     "\" failed: " + (ec ? ec.message() : std::string("a file of that name is in the way")));
  return Status::Failed;
}

bool FolderExists(std::string_view relativePath) {
  const auto path = ResolveDataPath(relativePath);
  if (!path) return false;
  std::error_code ec;
  return std::filesystem::is_directory(*path, ec);
}

}  // namespace files
