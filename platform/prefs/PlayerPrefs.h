#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/Batch.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/WriteStatus.h"

namespace prefs {

// The store the game code talks to, bound to one PreferenceStore by the app or the test
// harness. With none installed, reads give their defaults and writes fail as NoStore.
// Failed writes are logged here, so a caller that has nothing better to do may ignore the
// status; batches should be checked.
class PlayerPrefs {
 public:
  static void Use(std::shared_ptr<PreferenceStore> store);
  static std::shared_ptr<PreferenceStore> Current();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static bool HasKey(std::string_view key);
  static std::vector<std::string> Keys();

  static WriteStatus SetInt(std::string_view key, int value);
  static WriteStatus SetFloat(std::string_view key, float value);
  static WriteStatus SetString(std::string_view key, std::string_view value);
  static WriteStatus DeleteKey(std::string_view key);
  static WriteStatus DeleteAll();
  [[nodiscard]] static WriteStatus Commit(const Batch& batch);

  // Commits what the installed store gathered (see PreferenceStore::Flush).
  static WriteStatus Flush(bool retry = false);
};

// Holds the installed store's commits while it lives: the writes of one action that spans
// frames (a routine) are committed together when the last hold ends.
class CommitHold {
 public:
  CommitHold();
  ~CommitHold();
  CommitHold(CommitHold&& other) noexcept;
  CommitHold& operator=(CommitHold&& other) noexcept;
  CommitHold(const CommitHold&) = delete;
  CommitHold& operator=(const CommitHold&) = delete;

  // Ends the hold now; the destructor then does nothing.
  void Release();

 private:
  std::shared_ptr<PreferenceStore> store_;
};

}  // namespace prefs
