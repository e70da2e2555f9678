/*
 * Keeps typed values in a sorted map guarded by one mutex and mirrors them into a single SQLite
 * table. Opening connects, prepares the statements and loads the rows; a file SQLite calls corrupt
 * is salvaged, renamed and replaced. Setters wrap their change in a Batch for Impl::Commit, which
 * either runs a transaction and then updates the map, or, when deferred, updates the map and
 * gathers the operations for Impl::Flush. After a failure Flush decides whether to wait or to
 * rebuild the file from the map. Getters read the map alone.
 */
#include "platform/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/engine/Log.h"
#include "platform/files/Files.h"
#include "platform/prefs/SqliteDatabase.h"

namespace prefs {
namespace {

using Value = std::variant<int, float, std::string>;

// Stored in the kind column; never renumber.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;

// The value column has no declared type, so SQLite applies no conversion and the text "12" stays
// text instead of becoming a number. The table keeps its implicit rowid, which Salvage needs to
// resume a scan past damage.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value)";

// Extended result codes are on, so the low byte holds the primary code: 517 (SQLITE_BUSY_SNAPSHOT)
// & 0xff is 5, SQLITE_BUSY, and gives Busy. I/O errors and corruption both land in Failed; Flush
// tells them apart with an integrity check.
WriteStatus StatusFromCode(int rc) {
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW: return WriteStatus::Ok;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return WriteStatus::Busy;
    case SQLITE_FULL: return WriteStatus::Full;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN: return WriteStatus::ReadOnly;
    default: return WriteStatus::Failed;
  }
}

std::string_view TypeName(const Value& v) {
  // The cases follow the order of the alternatives in Value; reordering the variant would mislabel
  // the log lines here and break the cast in TypeOf.
  switch (v.index()) {
    case 0: return "an int";
    case 1: return "a float";
    default: return "a string";
  }
}

std::string Quoted(std::string_view key) {
  std::string out;
  out.reserve(key.size() + 2);
  out += '"';
  out += key;
  out += '"';
  return out;
}

// One stored row as the store keeps it in memory; false when the row does not read.
bool DecodeRow(const SqliteStatement& row, int first, std::string& key, Value& value) {
  key = row.ColumnText(first);
  const long long kind = row.ColumnInt(first + 1);
  // The type is asked before any value is read from this column, because SQLite leaves it
  // undefined once a getter has converted the value.
  const int type = row.ColumnType(first + 2);
  if (kind == kKindInt && type == SQLITE_INTEGER) {
    const long long v = row.ColumnInt(first + 2);
    // A number outside int makes the row unreadable instead of wrapping: 2147483648 is refused,
    // 2147483647 is kept.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    value = static_cast<int>(v);
    return true;
  }
  if (kind == kKindFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
    value = static_cast<float>(row.ColumnDouble(first + 2));
    return true;
  }
  if (kind == kKindFloat && type == SQLITE_NULL) {
    // SQLite stores a NaN as NULL.
    value = std::numeric_limits<float>::quiet_NaN();
    return true;
  }
  if (kind == kKindString && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
    value = row.ColumnText(first + 2);
    return true;
  }
  return false;
}

bool IsLocalTrouble(WriteStatus s) {
  // Nothing is wrong with the file itself: keep the writes and try again later.
  return s == WriteStatus::Full || s == WriteStatus::ReadOnly || s == WriteStatus::Busy;
}

// A store that cannot commit keeps gathering; past this many writes it rewrites everything
// from memory instead, so the gathered list does not grow without end.
constexpr size_t kMostGatheredWrites = 10000;

}  // namespace

// Commit and Flush take the mutex themselves. The other methods take no lock, so their caller must
// hold it or, as in PreferenceStore::Open, be the sole user of the object. The mutex is not
// recursive: code holding it must not call Commit or Flush.
struct PreferenceStore::Impl {
  std::filesystem::path path;
  OpenOptions options;
  // Declared before the statements so that it is destroyed after them: sqlite3_close refuses a
  // connection that still has unfinalized statements.
  SqliteDatabase db;
  SqliteStatement upsert;
  SqliteStatement remove;
  SqliteStatement removeAll;
  mutable std::mutex mutex;
  std::map<std::string, Value, std::less<>> values;

  bool deferred = false;
  // Operations already applied to `values` but not yet committed to the file. A failed flush
  // leaves them in place.
  Batch pending;
  int holds = 0;
  // Set when a flush arrives during a hold, so that the last ReleaseCommits knows one is owed.
  bool flushAsked = false;
  // The file does not hold what memory holds: the next flush writes every value.
  bool rewriteAll = false;
  bool failing = false;
  bool retryEachFlush = false;
  // Size of `pending` at the last failed flush. With 5 gathered writes then and 5 now, Flush
  // returns Failed without touching the disk, unless a retry is forced; a size of 6 makes it try
  // again.
  size_t pendingAtFailure = 0;
  long long commits = 0;
  std::function<void(WriteStatus)> notice;

  bool InMemory() const { return path == kMemoryPath; }

  // Opens the connection and prepares the statements. Returns the SQLite code of the first
  // failure.
  int Connect(const std::string& file, std::string& error) {
    // The order matters: the busy timeout must be in place before the first statement that can
    // meet a lock, and the table must exist before statements naming it can be prepared.
    int rc = db.Open(file);
    if (rc == SQLITE_OK) rc = db.SetBusyTimeout(options.busyTimeoutMs);
    if (rc == SQLITE_OK) rc = SwitchToWal();
    if (rc == SQLITE_OK) rc = db.Exec("PRAGMA synchronous=FULL");
    if (rc == SQLITE_OK) rc = db.Exec(kSchema);
    if (rc == SQLITE_OK) {
      rc = upsert.Prepare(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)");
    }
    if (rc == SQLITE_OK) rc = remove.Prepare(db, "DELETE FROM prefs WHERE key = ?1");
    if (rc == SQLITE_OK) rc = removeAll.Prepare(db, "DELETE FROM prefs");
    if (rc != SQLITE_OK) {
      // Read the message before Disconnect, since it belongs to the connection. When opening
      // itself failed there is none, and the text comes from the code alone.
      error = db.IsOpen() ? db.LastError() : sqlite3_errstr(rc);
      Disconnect();
    }
    return rc;
  }

  // Assigning an empty statement finalizes the old one. All three must go before Close, or
  // sqlite3_close would fail with SQLITE_BUSY and leave the connection open.
  void Disconnect() {
    upsert = {};
    remove = {};
    removeAll = {};
    db.Close();
  }

  // The pragma answers with the mode in force, which stays the old one when the switch
  // cannot happen (another connection reading, a file system without shared memory).
  int SwitchToWal() {
    SqliteStatement pragma;
    int rc = pragma.Prepare(db, "PRAGMA journal_mode=WAL");
    if (rc != SQLITE_OK) return rc;
    rc = pragma.Step();
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    const std::string mode = pragma.ColumnText(0);
    if (mode != "wal" && !(InMemory() && mode == "memory")) {
      engine::Log::Warning("PlayerPrefs: store " + path.string() + " stays in journal mode \"" + mode +
                           "\", not WAL; every commit is still synchronous");
    }
    return SQLITE_OK;
  }

  int Open(const std::string& file, std::string& error) {
    int rc = Connect(file, error);
    if (rc == SQLITE_OK) rc = Load();
    if (rc != SQLITE_OK) {
      // Connect has already filled `error` when it fails; a failure in Load has not, so the
      // message is fetched here before the connection closes.
      if (error.empty()) error = db.IsOpen() ? db.LastError() : sqlite3_errstr(rc);
      Disconnect();
    }
    return rc;
  }

  // A row that does not decode is left out of memory but stays in the file. An error in the middle
  // of the scan, unlike a bad row, fails the whole open and can lead to salvage.
  int Load() {
    SqliteStatement select;
    int rc = select.Prepare(db, "SELECT key, kind, value FROM prefs");
    if (rc != SQLITE_OK) return rc;
    while ((rc = select.Step()) == SQLITE_ROW) {
      std::string key;
      Value value;
      if (DecodeRow(select, 0, key, value)) {
        values.emplace(std::move(key), std::move(value));
      } else {
        engine::Log::Warning("PlayerPrefs: skipped unreadable stored key " + Quoted(key));
      }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  int Run(const Batch::Op& op) {
    SqliteStatement* stmt = nullptr;
    int rc = SQLITE_OK;
    std::visit(
        [&](const auto& o) {
          using T = std::decay_t<decltype(o)>;
          if constexpr (std::is_same_v<T, Batch::DeleteAllOp>) {
            stmt = &removeAll;
          } else if constexpr (std::is_same_v<T, Batch::DeleteKeyOp>) {
            stmt = &remove;
            rc = stmt->BindText(1, o.key);
          } else {
            stmt = &upsert;
            rc = stmt->BindText(1, o.key);
            if constexpr (std::is_same_v<T, Batch::SetIntOp>) {
              if (rc == SQLITE_OK) rc = stmt->BindInt(2, kKindInt);
              if (rc == SQLITE_OK) rc = stmt->BindInt(3, o.value);
            } else if constexpr (std::is_same_v<T, Batch::SetFloatOp>) {
              if (rc == SQLITE_OK) rc = stmt->BindInt(2, kKindFloat);
              // Widening float to double is exact, so the cast back in DecodeRow returns the same
              // value; a NaN travels as NULL.
              if (rc == SQLITE_OK) rc = stmt->BindDouble(3, static_cast<double>(o.value));
            } else {
              if (rc == SQLITE_OK) rc = stmt->BindInt(2, kKindString);
              if (rc == SQLITE_OK) rc = stmt->BindText(3, o.value);
            }
          }
        },
        op);
    if (rc == SQLITE_OK) {
      rc = stmt->Step();
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    // Runs after failures too: a statement that has been stepped must be reset before it accepts
    // new bindings for the next operation.
    stmt->Reset();
    return rc;
  }

  // Repeats on `values` what Run does to the table. The two must stay in step for each kind of
  // operation, or reads would differ from what the next start loads.
  void Apply(const Batch::Op& op) {
    std::visit(
        [&](const auto& o) {
          using T = std::decay_t<decltype(o)>;
          if constexpr (std::is_same_v<T, Batch::DeleteAllOp>) {
            values.clear();
          } else if constexpr (std::is_same_v<T, Batch::DeleteKeyOp>) {
            if (auto it = values.find(o.key); it != values.end()) values.erase(it);
          } else {
            values.insert_or_assign(o.key, Value(o.value));
          }
        },
        op);
  }

  // One transaction over the operations; on failure everything is rolled back.
  int Transaction(const std::vector<Batch::Op>& ops, std::string& error) {
    if (!db.IsOpen()) {
      error = "store is closed";
      return SQLITE_MISUSE;
    }
    // IMMEDIATE takes the write lock at once, so a competing writer makes this line fail after the
    // busy timeout, before any operation has run.
    int rc = db.Exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
      error = db.LastError();
      return rc;
    }
    for (const auto& op : ops) {
      rc = Run(op);
      if (rc != SQLITE_OK) {
        // Take the message first: the ROLLBACK is a new call on the connection and replaces it.
        error = db.LastError();
        db.Exec("ROLLBACK");
        return rc;
      }
    }
    if (options.commitFault) {
      if (const int injected = options.commitFault(); injected != SQLITE_OK) {
        error = sqlite3_errstr(injected);
        db.Exec("ROLLBACK");
        return injected;
      }
    }
    rc = db.Exec("COMMIT");
    if (rc != SQLITE_OK) {
      error = db.LastError();
      // SQLite may roll back by itself when a commit fails, as on a full disk, but a busy one
      // leaves the transaction open. Autocommit 0 means it is still open, and the next BEGIN would
      // then fail.
      if (sqlite3_get_autocommit(db.Handle()) == 0) db.Exec("ROLLBACK");
      return rc;
    }
    ++commits;
    return SQLITE_OK;
  }

  // Every value of memory, replacing whatever the file holds.
  std::vector<Batch::Op> Everything() const {
    // The leading DeleteAllOp removes rows that memory no longer has, so the file ends up equal to
    // memory. Three values give four operations, hence the extra slot.
    std::vector<Batch::Op> ops;
    ops.reserve(values.size() + 1);
    ops.emplace_back(Batch::DeleteAllOp{});
    for (const auto& entry : values) {
      const auto& key = entry.first;  // a plain name: lambdas cannot capture a structured binding in clang 14
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) {
              ops.emplace_back(Batch::SetIntOp{key, v});
            } else if constexpr (std::is_same_v<T, float>) {
              ops.emplace_back(Batch::SetFloatOp{key, v});
            } else {
              ops.emplace_back(Batch::SetStringOp{key, v});
            }
          },
          entry.second);
    }
    return ops;
  }

  // Immediate mode: memory changes only once the file has it.
  WriteStatus Commit(const Batch& batch, std::string_view what) {
    std::lock_guard lock(mutex);
    if (batch.Empty()) return WriteStatus::Ok;
    if (deferred) {
      for (const auto& op : batch.Ops()) {
        pending.Add(op);
        Apply(op);
      }
      // At 10001 gathered writes the list is dropped. Nothing is lost, since each operation was
      // already applied to `values`, and rewriteAll makes the next flush write that map whole.
      if (pending.Size() > kMostGatheredWrites) {
        pending.Clear();
        rewriteAll = true;
      }
      return WriteStatus::Ok;
    }
    std::string error;
    const int rc = Transaction(batch.Ops(), error);
    if (rc != SQLITE_OK) return Fail(rc, what, error);
    for (const auto& op : batch.Ops()) Apply(op);
    return WriteStatus::Ok;
  }

  // Returns the outcome and whether the failure notice is due.
  std::pair<WriteStatus, bool> Flush(bool retry) {
    std::lock_guard lock(mutex);
    // Ok here means postponed, not saved: ReleaseCommits runs the flush when the count drops to
    // zero.
    if (holds > 0) {
      flushAsked = true;
      return {WriteStatus::Ok, false};
    }
    flushAsked = false;
    if (pending.Empty() && !rewriteAll) return {WriteStatus::Ok, false};
    // After a failure, a frame without new writes does not try again.
    if (failing && !retry && !retryEachFlush && pending.Size() == pendingAtFailure) return {WriteStatus::Failed, false};

    std::string error;
    int rc = Transaction(rewriteAll ? Everything() : pending.Ops(), error);
    if (rc == SQLITE_OK) return {Saved(), false};
    WriteStatus status = StatusOf(rc);
    if (IsLocalTrouble(status)) return Failing(status, "the writes are kept in memory: " + error);
    // An I/O error or a quota says nothing about the file: only one that fails its own
    // check is set aside. Otherwise it stays, memory keeps everything, and the next commit
    // tries again.
    if (InMemory() || !FailsIntegrityCheck()) {
      // Such errors pass: every later flush tries again, not only one with new writes.
      retryEachFlush = true;
      return Failing(status, "the store file is kept and the writes stay in memory: " + error);
    }

    // The file itself is failing: keep its bytes aside and start a fresh one from memory.
    std::string why = error;
    std::string movedTo;
    if (!InMemory()) {
      // Close before renaming, as an open connection could keep writing to the moved file. Connect
      // then creates an empty store under the old name; Load is not called, because memory is the
      // newer copy.
      Disconnect();
      if (!SetAsideFile(movedTo)) {
        rc = SQLITE_CANTOPEN;
        error = "cannot set the store file aside";
      } else {
        error.clear();
        rc = Connect(path.string(), error);
      }
    }
    if (rc != SQLITE_CANTOPEN || InMemory()) {
      if (db.IsOpen()) rc = Transaction(Everything(), error);
    }
    if (rc == SQLITE_OK) {
      std::string line = "PlayerPrefs: commit failed (" + why + ")";
      if (!movedTo.empty()) line += "; store set aside as " + movedTo;
      line += ", every value written into a fresh store";
      engine::Log::Error(line);
      return {Saved(), false};
    }
    // The fresh file may lack everything, so writing only `pending` next time would lose the older
    // values.
    rewriteAll = true;
    status = StatusOf(rc);
    return Failing(status, "healing the store failed too: " + why + "; " + error);
  }

  // The only place that ends a failing spell. Clearing `failing` also lets the next failure raise
  // the notice again.
  WriteStatus Saved() {
    pending.Clear();
    rewriteAll = false;
    retryEachFlush = false;
    if (failing) {
      failing = false;
      engine::Log::Info("PlayerPrefs: progress is being saved again");
    }
    return WriteStatus::Ok;
  }

  std::pair<WriteStatus, bool> Failing(WriteStatus status, const std::string& detail) {
    // Only the change from working to failing is reported to the caller as due for a notice;
    // repeated failures return false.
    const bool first = !failing;
    failing = true;
    pendingAtFailure = pending.Size();
    std::string line = "PlayerPrefs: commit of ";
    line += rewriteAll ? std::string("every value") : std::to_string(pending.Size()) + " writes";
    line += " failed (";
    line += WriteStatusName(status);
    line += "), ";
    line += detail;
    engine::Log::Error(line);
    return {status, first};
  }

  // For codes already known to be failures. A commitFault of 256 differs from SQLITE_OK, yet 256 &
  // 0xff is 0 and would read as Ok; it becomes Failed.
  static WriteStatus StatusOf(int rc) {
    const WriteStatus status = StatusFromCode(rc);
    return status == WriteStatus::Ok ? WriteStatus::Failed : status;
  }

  bool SetAsideFile(std::string& movedTo);

  // True only when the check runs and reports damage; a check that cannot run (the disk
  // failing) is no proof the file is bad.
  bool FailsIntegrityCheck() {
    if (!db.IsOpen()) return false;
    SqliteStatement check;
    if (check.Prepare(db, "PRAGMA integrity_check(1)") != SQLITE_OK) {
      return (sqlite3_errcode(db.Handle()) & 0xff) == SQLITE_CORRUPT ||
             (sqlite3_errcode(db.Handle()) & 0xff) == SQLITE_NOTADB;
    }
    const int rc = check.Step();
    if (rc == SQLITE_ROW) return check.ColumnText(0) != "ok";
    // 266 (SQLITE_IOERR_READ) has low byte 10, which is neither code, so a failed read is not
    // taken as damage.
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
  }

  // Reports a failed immediate write. It leaves `failing` and the notice alone, since the caller
  // receives the status directly.
  static WriteStatus Fail(int rc, std::string_view what, std::string_view error) {
    const WriteStatus status = StatusOf(rc);
    std::string line = "PlayerPrefs: ";
    line += what;
    line += " failed and was rolled back (";
    line += WriteStatusName(status);
    line += "): ";
    line += error;
    engine::Log::Error(line);
    return status;
  }

  template <class T>
  const T* Find(std::string_view key, std::string_view asked) const {
    auto it = values.find(key);
    if (it == values.end()) return nullptr;
    // The type must match exactly: an int 3 asked for as a float is not converted but gives
    // nullptr and a warning. The pointer leads into `values`, so callers copy the value before
    // they release the mutex.
    if (const T* v = std::get_if<T>(&it->second)) return v;
    engine::Log::Warning("PlayerPrefs: " + Quoted(key) + " holds " +
                         std::string(TypeName(it->second)) + ", read as " + std::string(asked) +
                         " gives the default");
    return nullptr;
  }
};

namespace {

// Moves a damaged store file and its journal files aside so that a new store can begin
// while the old bytes stay on disk for a look later.
bool SetAside(const std::filesystem::path& path, std::string& movedTo) {
  std::error_code ec;
  // Takes the first free name from .corrupt-1 to .corrupt-999, so earlier damaged copies are not
  // overwritten; with all taken it returns false.
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path target = path;
    target += ".corrupt-" + std::to_string(n);
    if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) continue;
    std::filesystem::rename(path, target, ec);
    if (ec) return false;
    // The journal files follow under the target's name: the old store stays matched with its own
    // WAL, and the new one does not find a foreign WAL beside it.
    for (const char* suffix : {"-wal", "-shm"}) {
      std::filesystem::path side = path;
      side += suffix;
      std::filesystem::path sideTarget = target;
      sideTarget += suffix;
      if (std::filesystem::exists(std::filesystem::symlink_status(side, ec))) {
        std::filesystem::rename(side, sideTarget, ec);
      }
    }
    movedTo = target.string();
    return true;
  }
  return false;
}

// Every row of a damaged store that still reads, in row order. A damaged page stops a scan,
// so after a failure the scan looks for the first row id past the damage and goes on there.
struct Salvaged {
  std::map<std::string, Value, std::less<>> rows;
  long long unreadable = 0;  // rows seen that did not read, and damaged stretches skipped
  bool opened = false;
};

// Must run before SetAside, while the file and its WAL still carry their names. It walks the table
// in batches by rowid and jumps over stretches that fail.
Salvaged Salvage(const std::filesystem::path& path) {
  Salvaged out;
  SqliteDatabase db;
  // Read-write, because a read-only connection cannot read a WAL file without its index.
  if (db.Open(path.string()) != SQLITE_OK) return out;
  // Lets the schema load even when it names pages past a cut-off end; nothing is written.
  db.Exec("PRAGMA writable_schema=ON");
  SqliteStatement next;
  if (next.Prepare(db, "SELECT rowid, key, kind, value FROM prefs WHERE rowid > ?1 ORDER BY rowid LIMIT 64") !=
      SQLITE_OK) {
    return out;
  }
  out.opened = true;
  // Reads up to 64 rows after `after`; false when the read hit damage before the end.
  long long after = std::numeric_limits<long long>::min();
  // `keep` is false for probes, which test whether a start reads without storing rows or moving
  // `after`.
  auto readFrom = [&](long long from, bool keep, bool& done) {
    next.BindInt(1, from);
    int rc = SQLITE_OK;
    int seen = 0;
    while ((rc = next.Step()) == SQLITE_ROW) {
      ++seen;
      if (!keep) continue;
      // Moves on even for a row that does not decode, so the next batch does not meet it again.
      after = next.ColumnInt(0);
      std::string key;
      Value value;
      if (DecodeRow(next, 1, key, value)) {
        out.rows.insert_or_assign(std::move(key), std::move(value));
      } else {
        ++out.unreadable;
      }
    }
    next.Reset();
    // Fewer than 64 rows means the end was reached. A table of 128 rows takes three reads, of 64,
    // 64 and 0.
    done = rc == SQLITE_DONE && seen < 64;
    return rc == SQLITE_DONE;
  };
  for (int guard = 0; guard < 100000; ++guard) {
    bool done = false;
    if (readFrom(after, true, done)) {
      if (done) break;
      continue;
    }
    // Damage after `after`: find a start beyond it that reads, then the nearest such start.
    ++out.unreadable;
    long long bad = after;
    long long good = 0;
    bool found = false;
    // Probe distances double. If rows 11 to 20 are damaged and `after` is 10, starts 11, 12, 14
    // and 18 fail and 26 reads.
    for (long long step = 1; step > 0 && step < (1LL << 62); step *= 2) {
      if (bad > std::numeric_limits<long long>::max() - step) break;
      bool ignored = false;
      if (readFrom(bad + step, false, ignored)) {
        good = bad + step;
        found = true;
        break;
      }
    }
    if (!found) break;
    long long lo = bad;
    long long hi = good;
    // Halves the gap, with `lo` failing and `hi` reading. For 10 and 26 the probes at 18, 22, 20
    // and 19 leave `hi` at 20, so the scan resumes with row 21.
    while (hi - lo > 1) {
      const long long mid = lo + (hi - lo) / 2;
      bool ignored = false;
      (readFrom(mid, false, ignored) ? hi : lo) = mid;
    }
    after = hi;
  }
  return out;
}

}  // namespace

bool PreferenceStore::Impl::SetAsideFile(std::string& movedTo) { return SetAside(path, movedTo); }

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PreferenceStore::~PreferenceStore() {
  // Whatever is still gathered gets its last chance; nobody is left to tell.
  impl_->notice = nullptr;
  // With a hold left over, Flush would only record the request and commit nothing.
  impl_->holds = 0;
  (void)impl_->Flush(true);
}

PreferenceStore::OpenResult PreferenceStore::Open(const std::filesystem::path& path,
                                                  OpenOptions options) {
  OpenResult result;
  const bool memory = path == kMemoryPath;
  if (!memory && path.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
      result.error = "cannot create folder " + path.parent_path().string() + ": " + ec.message();
      engine::Log::Error("PlayerPrefs: " + result.error);
      return result;
    }
  }
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  impl->options = options;
  int rc = impl->Open(path.string(), result.error);
  result.status = OpenStatus::Ok;
  if (!memory && ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT)) {
    Salvaged salvaged = Salvage(path);
    std::string movedTo;
    if (SetAside(path, movedTo)) {
      engine::Log::Error("PlayerPrefs: store " + path.string() + " is unreadable (" +
                         result.error + "); set aside as " + movedTo + ", starting a new store");
      // A new Impl drops whatever a scan that broke off had already put into `values`.
      impl = std::make_unique<Impl>();
      impl->path = path;
      impl->options = options;
      result.error.clear();
      rc = impl->Open(path.string(), result.error);
      result.status = OpenStatus::Recovered;
      if (rc == SQLITE_OK && salvaged.opened) {
        impl->values = std::move(salvaged.rows);
        std::string error;
        if (impl->Transaction(impl->Everything(), error) != SQLITE_OK) {
          // Memory has them; the first flush writes them all.
          impl->rewriteAll = true;
          engine::Log::Error("PlayerPrefs: the saved rows could not be written yet: " + error);
        }
        engine::Log::Warning("PlayerPrefs: " + std::to_string(impl->values.size()) +
                             " rows of the unreadable store saved, " + std::to_string(salvaged.unreadable) +
                             (salvaged.unreadable == 1 ? " row or damaged stretch" : " rows or damaged stretches") +
                             " lost");
      }
    }
  }
  if (rc != SQLITE_OK) {
    result.status = OpenStatus::Failed;
    engine::Log::Error("PlayerPrefs: cannot open store " + path.string() + ": " + result.error);
    return result;
  }
  result.store = std::shared_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
  return result;
}

PreferenceStore::OpenResult PreferenceStore::OpenInDataFolder(OpenOptions options) {
  return Open(files::PersistentDataPath() / kFileName, options);
}

std::shared_ptr<PreferenceStore> PreferenceStore::OpenMemory() {
  auto result = Open(std::filesystem::path(kMemoryPath));
  return result.store;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  std::lock_guard lock(impl_->mutex);
  const int* v = impl_->Find<int>(key, "an int");
  return v != nullptr ? *v : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  std::lock_guard lock(impl_->mutex);
  const float* v = impl_->Find<float>(key, "a float");
  return v != nullptr ? *v : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(impl_->mutex);
  const std::string* v = impl_->Find<std::string>(key, "a string");
  return v != nullptr ? *v : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->values.find(key) != impl_->values.end();
}

std::optional<ValueType> PreferenceStore::TypeOf(std::string_view key) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return std::nullopt;
  // Holds only while ValueType lists Int, Float and String in the order of the alternatives in
  // Value: a stored float has index 1, ValueType::Float.
  return static_cast<ValueType>(it->second.index());
}

std::vector<std::string> PreferenceStore::Keys() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<std::string> keys;
  keys.reserve(impl_->values.size());
  for (const auto& [key, value] : impl_->values) keys.push_back(key);
  return keys;
}

// Like the other single writes, this is a batch of one for Impl::Commit. The text passed along
// serves only the failure log.
WriteStatus PreferenceStore::SetInt(std::string_view key, int value) {
  Batch b;
  b.SetInt(std::string(key), value);
  return impl_->Commit(b, "writing " + Quoted(key));
}

WriteStatus PreferenceStore::SetFloat(std::string_view key, float value) {
  Batch b;
  b.SetFloat(std::string(key), value);
  return impl_->Commit(b, "writing " + Quoted(key));
}

WriteStatus PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Batch b;
  b.SetString(std::string(key), std::string(value));
  return impl_->Commit(b, "writing " + Quoted(key));
}

WriteStatus PreferenceStore::DeleteKey(std::string_view key) {
  Batch b;
  b.DeleteKey(std::string(key));
  return impl_->Commit(b, "deleting " + Quoted(key));
}

WriteStatus PreferenceStore::DeleteAll() {
  Batch b;
  b.DeleteAll();
  return impl_->Commit(b, "deleting every key");
}

WriteStatus PreferenceStore::Commit(const Batch& batch) {
  return impl_->Commit(batch, "a batch of " + std::to_string(batch.Size()) + " writes");
}

// The inner scope releases the mutex before Flush, which locks it again. Turning deferral off
// passes retry, so writes stuck after an earlier failure are tried too.
void PreferenceStore::DeferCommits(bool defer) {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->deferred = defer;
  }
  if (!defer) (void)Flush(true);
}

WriteStatus PreferenceStore::Flush(bool retry) {
  auto [status, notify] = impl_->Flush(retry);
  // Copied under the lock and called without it, so the notice may itself use the store without
  // deadlocking.
  std::function<void(WriteStatus)> notice;
  if (notify) {
    std::lock_guard lock(impl_->mutex);
    notice = impl_->notice;
  }
  if (notice) notice(status);
  return status;
}

size_t PreferenceStore::PendingWrites() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->pending.Size();
}

void PreferenceStore::HoldCommits() {
  std::lock_guard lock(impl_->mutex);
  ++impl_->holds;
}

void PreferenceStore::ReleaseCommits() {
  bool flush = false;
  {
    std::lock_guard lock(impl_->mutex);
    // A release without a matching hold is ignored instead of driving the count below zero.
    if (impl_->holds > 0) --impl_->holds;
    flush = impl_->holds == 0 && impl_->flushAsked;
  }
  if (flush) (void)Flush(true);
}

void PreferenceStore::SetSaveFailureNotice(std::function<void(WriteStatus)> notice) {
  std::lock_guard lock(impl_->mutex);
  impl_->notice = std::move(notice);
}

long long PreferenceStore::Commits() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->commits;
}


}  // namespace prefs
