#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/Batch.h"
#include "platform/prefs/WriteStatus.h"

namespace prefs {

enum class ValueType { Int, Float, String };

struct OpenOptions {
  // How long a write waits for a lock held by another connection before it fails as Busy.
  int busyTimeoutMs = 250;
  // Tests only: asked before every COMMIT; a SQLite result code other than 0 makes that
  // commit fail with it, as a full disk or a damaged file would.
  std::function<int()> commitFault;
};

enum class OpenStatus {
  Ok,
  Recovered,  // the file was not a readable store: it was set aside and a new store begun
  Failed,
};

// The game's key-value store: typed values (int, float, string) under text keys, kept in
// one SQLite table (WAL, synchronous FULL). Reads are served from memory.
//
// By default every write is committed before it returns; a write that fails is rolled
// back, logged and returned as its status, and memory keeps what was committed.
//
// With commits deferred (the game: one commit per frame) a write changes memory at once and
// is gathered; Flush commits everything gathered in one transaction, so the writes of one
// action are kept all together or not at all. A flush that fails keeps memory as it is:
// a full disk, a read-only file, a held lock, an I/O error or a quota leave the file as it
// is and the writes gathered for the next flush; only a file that fails SQLite's integrity
// check is set aside (prefs.sqlite.corrupt-N) and the whole memory copy written into a
// fresh one. The failure notice hears when saving starts failing.
class PreferenceStore {
 public:
  static constexpr std::string_view kMemoryPath = ":memory:";
  static constexpr std::string_view kFileName = "prefs.sqlite";

  struct OpenResult {
    std::shared_ptr<PreferenceStore> store;  // empty when status is Failed
    OpenStatus status = OpenStatus::Failed;
    std::string error;
  };

  // Opens (or creates) the store at a file path, creating its folder. kMemoryPath gives a
  // store that lives only as long as the object.
  static OpenResult Open(const std::filesystem::path& path, OpenOptions options = {});
  // The store file kFileName in files::PersistentDataPath().
  static OpenResult OpenInDataFolder(OpenOptions options = {});
  // An in-memory store; never fails.
  static std::shared_ptr<PreferenceStore> OpenMemory();

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // A key stored under another type reads as the default (and logs a line).
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;
  std::optional<ValueType> TypeOf(std::string_view key) const;
  // Every key, sorted.
  std::vector<std::string> Keys() const;

  // Setting a key that holds another type replaces it.
  [[nodiscard]] WriteStatus SetInt(std::string_view key, int value);
  [[nodiscard]] WriteStatus SetFloat(std::string_view key, float value);
  [[nodiscard]] WriteStatus SetString(std::string_view key, std::string_view value);
  [[nodiscard]] WriteStatus DeleteKey(std::string_view key);
  [[nodiscard]] WriteStatus DeleteAll();
  // All of the batch or nothing of it.
  [[nodiscard]] WriteStatus Commit(const Batch& batch);

  // Gathers writes until Flush instead of committing each one.
  void DeferCommits(bool defer);
  // Commits what was gathered, healing a damaged file. While commits are held the writes
  // stay gathered and the flush happens when the last hold ends. A flush after a failure
  // retries only when something new was written, unless `retry` asks for it.
  [[nodiscard]] WriteStatus Flush(bool retry = false);
  size_t PendingWrites() const;
  // An action whose writes span frames holds commits until it is done (prefer CommitHold).
  void HoldCommits();
  void ReleaseCommits();
  // Called, outside the store's lock, each time saving starts failing (not at every retry).
  void SetSaveFailureNotice(std::function<void(WriteStatus)> notice);
  // Transactions committed since the store was opened.
  long long Commits() const;

 private:
  struct Impl;
  explicit PreferenceStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace prefs
