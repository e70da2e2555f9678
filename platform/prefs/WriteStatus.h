#pragma once
#include <string_view>

namespace prefs {

// Outcome of a write to the preference store. Anything but Ok means nothing of the
// write (or of the whole batch) was kept.
enum class WriteStatus {
  Ok,
  Busy,      // another connection holds the file locked
  Full,      // the disk or the database size limit is full
  ReadOnly,  // the file or its folder cannot be written
  Failed,    // any other storage error
  NoStore,   // no store is open or installed
};

constexpr std::string_view WriteStatusName(WriteStatus s) {
  switch (s) {
    case WriteStatus::Ok: return "Ok";
    case WriteStatus::Busy: return "Busy";
    case WriteStatus::Full: return "Full";
    case WriteStatus::ReadOnly: return "ReadOnly";
    case WriteStatus::Failed: return "Failed";
    case WriteStatus::NoStore: return "NoStore";
  }
  return "Failed";
}

}  // namespace prefs
