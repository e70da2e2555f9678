#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

// What is known of the disk and folder the game could not use.
struct DataFolderFacts {
  bool readOnlyDisk = false;
  std::optional<std::uint64_t> freeBytes;  // none when it could not be told
  bool writable = true;                     // by this user
  bool systemFolder = false;                // on a file system without a disk (/proc, /sys)
};

// Below this much free space the disk counts as full.
inline constexpr std::uint64_t kFullDiskBytes = 1024 * 1024;

DataFolderFacts LookAtDataFolder(const std::filesystem::path& folder);
// What failed and what to do about it, to follow the error: "the disk is full: free some
// space, or choose another folder with --data-dir DIR".
std::string DataFolderHint(const DataFolderFacts& facts);

// Whether a file can be made and written in the folder (a store on read-only media still
// opens and reads, and only its first save would fail): empty when it can, else why not.
std::string WriteCheck(const std::filesystem::path& folder);

}  // namespace app
