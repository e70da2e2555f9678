#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Files of the persistent data folder. Every path given here is relative to that folder;
// a path that is absolute, empty or climbs out of it ("..") is refused, because file names
// are built from car names and names from peers must never reach outside the folder. For
// the same reason no symbolic link is followed: not the data folder, not a folder inside it,
// not the file.
namespace files {

enum class Status {
  Ok,
  BadPath,   // refused: absolute, empty, or leaving the data folder
  NotFound,  // no such file
  Failed,    // the file system refused or failed (logged)
};

// $XDG_DATA_HOME/carpark, else $HOME/.local/share/carpark, unless a folder was set.
std::filesystem::path PersistentDataPath();
// Chooses the data folder (the app's --data-dir, a test's temporary folder); an empty
// path returns to the default.
void SetPersistentDataPath(const std::filesystem::path& path);

// The full path of a file in the data folder, or nothing when the relative path is refused.
std::optional<std::filesystem::path> ResolveDataPath(std::string_view relativePath);

// Writes a temporary file beside the target, flushes it to disk and renames it over the
// target, creating folders as needed (each new folder synced into its parent). On failure
// the old file is left as it was, except that a folder that cannot be synced after the
// rename is a failure too: the new file is in place but may not survive a power cut.
[[nodiscard]] Status WriteFileAtomic(std::string_view relativePath, std::string_view bytes);
// The same, telling errno's value of a failure in `failure` (0 on success).
[[nodiscard]] Status WriteFileAtomic(std::string_view relativePath, std::string_view bytes, int& failure);
// The whole file, or nothing when it is missing, unreadable or the path is refused.
std::optional<std::string> ReadFile(std::string_view relativePath);
[[nodiscard]] Status DeleteFile(std::string_view relativePath);
bool FileExists(std::string_view relativePath);

// The folder at a relative path, reached without following links and made when `create` is
// set; false, with errno's value, otherwise (Folders.h builds on it).
bool ReachFolder(std::string_view relativePath, bool create, int& error);

}  // namespace files
