/*
 * Forwards each preference call to one process-wide store kept in a mutex-guarded slot. A call
 * first takes its own shared pointer to the store, then works through that pointer, falling back
 * to a default or a logged NoStore when the slot is empty. CommitHold keeps such a pointer for its
 * whole life, so its hold and its release reach the same store even if Use installs another in
 * between.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <mutex>
#include <utility>

#include "platform/engine/Log.h"

namespace prefs {
namespace {

struct Slot {
  std::mutex mutex;
  std::shared_ptr<PreferenceStore> store;
};

// A function-local static is built on first use, so calls made during static initialisation
// elsewhere find it ready.
Slot& Installed() {
  static Slot slot;
  return slot;
}

// Returns a copy, so the lock covers only the pointer and not the store's work, and a store
// replaced during a call lives until that call ends.
std::shared_ptr<PreferenceStore> Store() {
  auto& slot = Installed();
  std::lock_guard lock(slot.mutex);
  return slot.store;
}

// Built by appending: GCC 12 at -O3 reports a false -Wrestrict inside chained operator+.
WriteStatus NoStore(std::string_view prefix, std::string_view key = {}) {
  // SetInt on key gold logs: PlayerPrefs: no store installed, "gold" was not kept. Deleting it
  // puts the word deleting before the key.
  std::string line = "PlayerPrefs: no store installed, ";
  line.append(prefix);
  if (!key.empty()) {
    line.append("\"").append(key).append("\"");
  }
  line.append(" was not kept");
  engine::Log::Error(line);
  return WriteStatus::NoStore;
}

}  // namespace

void PlayerPrefs::Use(std::shared_ptr<PreferenceStore> store) {
  auto& slot = Installed();
  std::lock_guard lock(slot.mutex);
  slot.store = std::move(store);
}

std::shared_ptr<PreferenceStore> PlayerPrefs::Current() { return Store(); }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  auto s = Store();
  return s ? s->GetInt(key, defaultValue) : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  auto s = Store();
  return s ? s->GetFloat(key, defaultValue) : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  auto s = Store();
  return s ? s->GetString(key, defaultValue) : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
  auto s = Store();
  return s && s->HasKey(key);
}

std::vector<std::string> PlayerPrefs::Keys() {
  auto s = Store();
  return s ? s->Keys() : std::vector<std::string>{};
}

WriteStatus PlayerPrefs::SetInt(std::string_view key, int value) {
  auto s = Store();
  return s ? s->SetInt(key, value) : NoStore("", key);
}

WriteStatus PlayerPrefs::SetFloat(std::string_view key, float value) {
  auto s = Store();
  return s ? s->SetFloat(key, value) : NoStore("", key);
}

WriteStatus PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  auto s = Store();
  return s ? s->SetString(key, value) : NoStore("", key);
}

WriteStatus PlayerPrefs::DeleteKey(std::string_view key) {
  auto s = Store();
  return s ? s->DeleteKey(key) : NoStore("deleting ", key);
}

WriteStatus PlayerPrefs::DeleteAll() {
  auto s = Store();
  return s ? s->DeleteAll() : NoStore("deleting every key");
}

WriteStatus PlayerPrefs::Commit(const Batch& batch) {
  auto s = Store();
  return s ? s->Commit(batch) : NoStore("a batch");
}

WriteStatus PlayerPrefs::Flush(bool retry) {
  auto s = Store();
  // Without a store nothing was gathered, so this is Ok and logs nothing, unlike the writes.
  return s ? s->Flush(retry) : WriteStatus::Ok;
}

CommitHold::CommitHold() : store_(Store()) {
  if (store_) store_->HoldCommits();
}

CommitHold::~CommitHold() { Release(); }

CommitHold::CommitHold(CommitHold&& other) noexcept : store_(std::move(other.store_)) { other.store_.reset(); }

CommitHold& CommitHold::operator=(CommitHold&& other) noexcept {
  if (this != &other) {
    // The hold owned so far must end before its pointer is overwritten, or that store would never
    // get its ReleaseCommits.
    Release();
    store_ = std::move(other.store_);
    other.store_.reset();
  }
  return *this;
}

void CommitHold::Release() {
  // Emptying the pointer first makes a second Release, or the destructor after one, do nothing;
  // each hold is released once.
  if (auto s = std::exchange(store_, nullptr)) s->ReleaseCommits();
}

}  // namespace prefs
