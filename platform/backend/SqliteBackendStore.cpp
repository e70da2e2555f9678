/*
 * Keeps the accounts in one SQLite file and lets many requests share a single disk sync. A request
 * takes the connection with Acquire, writes between BeginWrite and Commit or Rollback, notes its
 * CommitMark, gives the lease back and then waits in Sync. The syncer thread commits the gathered
 * transaction and wakes the waiting requests. One mutex guards the connection, the statements and
 * the batch numbers, so Sync must not be called by a thread that still holds a lease.
 */
#include "platform/backend/SqliteBackendStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/backend/BackendSchema.h"

namespace backend {
namespace {

// The file holds every account's secrets' digests and data: the owner's alone, made so before
// the first write, and so is one an older run left open to all. SQLite gives its journal and
// shared-memory files the database file's mode.
void KeepToOwner(const std::string& path) {
  // The mode given to open counts only when the file is created, so the fchmod sets it again for a
  // file that already exists.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    (void)::fchmod(fd, 0600);
    ::close(fd);
  }
  // These two can be left over from an earlier run. symlink_status looks at the entry itself, so a
  // link is passed over, as is a missing file.
  for (const char* beside : {"-wal", "-shm"}) {
    std::error_code ec;
    const std::filesystem::path other(path + beside);
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(other, ec))) {
      std::filesystem::permissions(other, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::replace, ec);
    }
  }
}

}  // namespace

std::unique_ptr<SqliteBackendStore> SqliteBackendStore::Open(const std::string& path, std::string& error) {
  std::unique_ptr<SqliteBackendStore> store(new SqliteBackendStore());
  const std::filesystem::path file(path);
  if (path != ":memory:" && file.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
  }
  if (path != ":memory:") KeepToOwner(path);
  if (store->db_.Open(path) != SQLITE_OK) {
    error = "cannot open " + path;
    return nullptr;
  }
  // Set before the first statement, so that a lock held by another connection is waited for, up to
  // 2 seconds, instead of failing at once.
  store->db_.SetBusyTimeout(2000);
  // In WAL mode, FULL syncs the log at each commit; Sync relies on this when it reports a batch as
  // durable.
  if (store->db_.Exec("PRAGMA journal_mode=WAL") != SQLITE_OK || store->db_.Exec("PRAGMA synchronous=FULL") != SQLITE_OK ||
      store->db_.Exec(kBackendSchema) != SQLITE_OK) {
    error = store->db_.LastError();
    return nullptr;
  }
  // A file from before the per-player limit: its entries are counted by their size.
  StoreRows columns;
  if (!store->Run("SELECT name FROM pragma_table_info('user_data') WHERE name = 'cost'", {}, &columns)) {
    error = store->db_.LastError();
    return nullptr;
  }
  // No row means the column is missing. The cast to BLOB makes length count bytes, not characters:
  // "é" counts 2. One transaction covers both steps, so a column with unfilled costs is never left
  // behind.
  if (columns.empty() &&
      store->db_.Exec("BEGIN IMMEDIATE;"
                      "ALTER TABLE user_data ADD COLUMN cost BIGINT NOT NULL DEFAULT 0;"
                      "UPDATE user_data SET cost = length(CAST(key AS BLOB)) + length(CAST(value AS BLOB));"
                      "COMMIT;") != SQLITE_OK) {
    // Read before the ROLLBACK, which would replace the error.
    error = store->db_.LastError();
    store->db_.Exec("ROLLBACK");
    return nullptr;
  }
  // Sessions of a file from before they expired are kept for one more day, then go.
  StoreRows old;
  if (!store->Run("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'sessions'", {}, &old)) {
    error = store->db_.LastError();
    return nullptr;
  }
  // The copy and the drop share a transaction, so the old table is either moved whole or still
  // there for the next Open.
  if (!old.empty()) {
    const auto graceEnd = std::chrono::duration_cast<std::chrono::milliseconds>(
                              (std::chrono::system_clock::now() + std::chrono::hours(24)).time_since_epoch())
                              .count();
    if (store->db_.Exec("BEGIN IMMEDIATE") != SQLITE_OK ||
        !store->Run("INSERT OR IGNORE INTO login_sessions (ticket_digest, title, player_id, created, expires) "
                    "SELECT ticket_digest, title, player_id, 0, ?1 FROM sessions",
                    {std::to_string(graceEnd)}, nullptr) ||
        !store->Run("DROP TABLE sessions", {}, nullptr) || store->db_.Exec("COMMIT") != SQLITE_OK) {
      error = store->db_.LastError();
      store->db_.Exec("ROLLBACK");
      return nullptr;
    }
  }
  // Started last: until here no other thread knows the store, so the steps above need no lock. A
  // failed Open returns with no thread to join.
  store->syncer_ = std::thread([raw = store.get()] { raw->SyncLoop(); });
  return store;
}

SqliteBackendStore::~SqliteBackendStore() {
  if (syncer_.joinable()) {
    {
      // Set under the mutex, so the change can't fall between the syncer's check and its sleep.
      // The syncer still commits a waiting batch before it ends.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    committed_.notify_all();
    syncer_.join();
  }
}

BackendStore::Lease SqliteBackendStore::Acquire() {
  // The lock travels with the lease and keeps other requests and the syncer off the connection
  // until it is released.
  auto lock = std::make_shared<std::unique_lock<std::mutex>>(mutex_);
  return Lease(static_cast<StoreConnection*>(this), std::move(lock));
}

bool SqliteBackendStore::Run(std::string_view sql, std::initializer_list<std::string_view> params, StoreRows* rows) {
  // Statements are kept by their SQL text, so values belong in `params`; text with values written
  // in would add an entry for each value.
  auto found = statements_.find(sql);
  if (found == statements_.end()) {
    prefs::SqliteStatement statement;
    if (statement.Prepare(db_, std::string(sql).c_str()) != SQLITE_OK) return false;
    found = statements_.emplace(std::string(sql), std::move(statement)).first;
  }
  prefs::SqliteStatement& statement = found->second;
  statement.Reset();
  int index = 1;
  for (const std::string_view param : params) statement.BindText(index++, param);
  int rc = SQLITE_ROW;
  while ((rc = statement.Step()) == SQLITE_ROW) {
    // Rows nobody asked for are still stepped through, since the statement has to reach
    // SQLITE_DONE to count as a success.
    if (!rows) continue;
    StoreRow& row = rows->emplace_back();
    const int columns = statement.ColumnCount();
    for (int c = 0; c < columns; ++c) row.push_back(statement.ColumnText(c));
  }
  // A statement left unreset would keep its read open and could hold up a later COMMIT or DROP
  // TABLE.
  statement.Reset();
  return rc == SQLITE_DONE;
}

bool SqliteBackendStore::BeginWrite() {
  // The first writer opens the transaction and later ones join it. The savepoint lets one request
  // undo its own writes without touching those of the others.
  if (!batchOpen_) {
    if (!Run("BEGIN IMMEDIATE", {}, nullptr)) return false;
    batchOpen_ = true;
    ++batch_;
  }
  return Run("SAVEPOINT request", {}, nullptr);
}

bool SqliteBackendStore::Commit() {
  if (!Run("RELEASE request", {}, nullptr)) return false;
  // Marks the batch as worth syncing and becomes the caller's CommitMark. Nothing is durable yet:
  // RELEASE only folds the savepoint into the open transaction.
  committedBatch_ = batch_;
  committed_.notify_one();
  return true;
}

void SqliteBackendStore::Rollback() {
  // ROLLBACK TO undoes the writes but leaves the savepoint in place, so it has to be released as
  // well.
  Run("ROLLBACK TO request", {}, nullptr);
  Run("RELEASE request", {}, nullptr);
  // Nobody waits to sync a transaction no request committed into: it ends here, so it never
  // holds the file's write lock.
  if (batchOpen_ && committedBatch_ != batch_) {
    Run("ROLLBACK", {}, nullptr);
    batchOpen_ = false;
  }
}

// The expression is put into the SQL as it stands, so it has to be a column or placeholder, not a
// value.
std::string SqliteBackendStore::BytesOf(std::string_view expression) const {
  return "length(CAST(" + std::string(expression) + " AS BLOB))";
}

bool SqliteBackendStore::Sync(std::uint64_t mark) {
  std::unique_lock lock(mutex_);
  // With mark 0, when nothing was ever committed, this returns at once. Otherwise it waits for the
  // batch: requests A and B that both committed into batch 7 wake on the same sync.
  synced_.wait(lock, [&] { return syncedBatch_ >= mark; });
  return std::find(failedBatches_.begin(), failedBatches_.end(), mark) == failedBatches_.end();
}

// Syncs the gathering transaction whenever a request committed into it. Waking takes a
// moment, in which the requests queued behind the last sync add their writes.
void SqliteBackendStore::SyncLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    committed_.wait(lock, [this] { return stopping_ || (batchOpen_ && committedBatch_ == batch_); });
    if (batchOpen_ && committedBatch_ == batch_) {
      const std::uint64_t mark = batch_;
      // The mutex stays held during the COMMIT, so new requests queue in Acquire and then gather
      // in the next batch. If it fails, every request of this batch gets false from Sync.
      if (!Run("COMMIT", {}, nullptr)) {
        Run("ROLLBACK", {}, nullptr);
        failedBatches_.push_back(mark);
        if (failedBatches_.size() > 64) failedBatches_.erase(failedBatches_.begin());
      }
      batchOpen_ = false;
      syncedBatch_ = mark;
      synced_.notify_all();
    }
    if (stopping_) return;
  }
}

}  // namespace backend
