/*
 * Reduces two kinds of failure, system error numbers and preference write statuses, to one list of
 * reasons, and turns a reason into translated text. FromError or FromWrite comes first; its result
 * goes to Text for the reason alone or to WithReason for a full sentence.
 */
#include "frame/StorageFailure.h"

#include <cerrno>
#include <string_view>

#include "texts/TextTable.h"

namespace storage_failure {

// Takes the number as a value, so the caller should save errno before another call can change it.
StorageFailure FromError(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return StorageFailure::DiskFull;
    case EROFS: return StorageFailure::ReadOnly;
    case EACCES:
    case EPERM: return StorageFailure::NoPermission;
    // These arise when part of a path is not a folder, when the name is already taken, or when
    // symbolic links go round in a loop.
    case ENOTDIR:
    case EEXIST:
    case ELOOP: return StorageFailure::FileInTheWay;
    case EISDIR:
    case ENOTEMPTY: return StorageFailure::FolderInTheWay;
    default: return StorageFailure::Other;
  }
}

StorageFailure FromWrite(prefs::WriteStatus status) {
  switch (status) {
    case prefs::WriteStatus::Full: return StorageFailure::DiskFull;
    case prefs::WriteStatus::ReadOnly: return StorageFailure::ReadOnly;
    case prefs::WriteStatus::Busy: return StorageFailure::Busy;
    // Any status besides the three above ends in the general disk error text.
    default: return StorageFailure::Other;
  }
}

namespace {

std::string_view KeyOf(StorageFailure failure) {
  switch (failure) {
    case StorageFailure::DiskFull: return "DiskFullText";
    case StorageFailure::ReadOnly: return "DiskReadOnlyText";
    case StorageFailure::NoPermission: return "DiskNoPermissionText";
    case StorageFailure::FileInTheWay: return "DiskFileInTheWayText";
    case StorageFailure::FolderInTheWay: return "DiskFolderInTheWayText";
    case StorageFailure::Busy: return "DiskBusyText";
    // Other leaves the switch for the general text below. With no default label, a compiler can
    // warn about a new reason that has no key.
    case StorageFailure::Other: break;
  }
  return "DiskErrorText";
}

}  // namespace

std::string Text(StorageFailure failure, LanguageList language) {
  return TextTable::Game().Named(KeyOf(failure), language);
}

std::string WithReason(const std::string& words, StorageFailure failure, LanguageList language) {
  // French sets a narrow space before its colon.
  const char* colon = language == LanguageList::FR ? "\u00a0: " : ": ";
  // For Busy in English, the words are followed by ": " and the DiskBusyText entry.
  return words + colon + Text(failure, language);
}

}  // namespace storage_failure
