#pragma once
#include <string>

#include "platform/prefs/WriteStatus.h"
#include "texts/LanguageList.h"

// Why the disk refused a save, in the player's words: the toasts that say a save failed add
// it after their own text.
enum class StorageFailure {
  DiskFull,
  ReadOnly,
  NoPermission,
  FileInTheWay,    // a file stands where a folder goes
  FolderInTheWay,  // a folder stands where a file goes
  Busy,            // another program holds the store
  Other,
};

namespace storage_failure {

// From the error number of a failed file or folder call.
StorageFailure FromError(int error);
StorageFailure FromWrite(prefs::WriteStatus status);
// "THE DISK IS FULL", in that language.
std::string Text(StorageFailure failure, LanguageList language);
// Joins a toast's words and the reason as the language writes a colon.
std::string WithReason(const std::string& words, StorageFailure failure, LanguageList language);

}  // namespace storage_failure
