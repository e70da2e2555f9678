#pragma once
#include <string_view>

#include "platform/files/Files.h"

// Folders of the persistent data folder, by paths relative to it (refused like file paths).
namespace files {

// Creates the folder and any missing parents; Ok when it already exists.
[[nodiscard]] Status CreateFolder(std::string_view relativePath);
// The same, telling errno's value of a failure in `failure` (0 on success).
[[nodiscard]] Status CreateFolder(std::string_view relativePath, int& failure);
bool FolderExists(std::string_view relativePath);

}  // namespace files
