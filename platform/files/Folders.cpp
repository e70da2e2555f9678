/*
 * Makes and looks up folders inside the data folder. Paths are screened by ResolveDataPath, then
 * walked by ReachFolder, which does no screening of its own, so that order must stay.
 */
#include "platform/files/Folders.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/engine/Log.h"

namespace files {

Status CreateFolder(std::string_view relativePath) {
  int failure = 0;
  return CreateFolder(relativePath, failure);
}

Status CreateFolder(std::string_view relativePath, int& failure) {
  failure = 0;
  if (!ResolveDataPath(relativePath)) {
    failure = EINVAL;
    return Status::BadPath;
  }
  int error = 0;
  // Folders that exist are simply opened on the way, so a repeated call gives Ok too; for "a/b/c",
  // a failure at b leaves a in place.
  if (ReachFolder(relativePath, /*create=*/true, error)) return Status::Ok;
  failure = error;
  std::string line = "Files: creating folder \"";
  line.append(relativePath).append("\" failed: ");
  line.append(error == ENOTDIR ? "a file of that name is in the way"
                               : error == ELOOP ? "a symbolic link is in the way" : std::strerror(error));
  engine::Log::Error(line);
  return Status::Failed;
}

bool FolderExists(std::string_view relativePath) {
  if (!ResolveDataPath(relativePath)) return false;
  int error = 0;
  return ReachFolder(relativePath, /*create=*/false, error);
}

}  // namespace files
