#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace prefs {

// Stored texts that could not be read, kept before anything is stored over them: the last
// three distinct ones per key, the newest under `backupKey` itself, the older two under
// `backupKey` + "2" and + "3". A text already kept is not kept twice.
class UnreadableBackups {
 public:
  static constexpr int kSlots = 3;

  // The installed store's slot keys for backupKey, newest first.
  static std::vector<std::string> SlotKeys(std::string_view backupKey);
  static void Keep(std::string_view backupKey, std::string_view text);
  // The kept texts, newest first.
  static std::vector<std::string> Kept(std::string_view backupKey);
};

}  // namespace prefs
