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

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value)";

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

}  // namespace

struct PreferenceStore::Impl {
  std::filesystem::path path;
  SqliteDatabase db;
  SqliteStatement upsert;
  SqliteStatement remove;
  SqliteStatement removeAll;
  mutable std::mutex mutex;
  std::map<std::string, Value, std::less<>> values;

  // Opens the connection and loads every row. Returns the SQLite code of the first failure.
  int Open(const std::string& file, const OpenOptions& options, std::string& error) {
    int rc = db.Open(file);
    if (rc == SQLITE_OK) rc = db.SetBusyTimeout(options.busyTimeoutMs);
    if (rc == SQLITE_OK) rc = db.Exec("PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK) rc = db.Exec("PRAGMA synchronous=FULL");
    if (rc == SQLITE_OK) rc = db.Exec(kSchema);
    if (rc == SQLITE_OK) {
      rc = upsert.Prepare(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)");
    }
    if (rc == SQLITE_OK) rc = remove.Prepare(db, "DELETE FROM prefs WHERE key = ?1");
    if (rc == SQLITE_OK) rc = removeAll.Prepare(db, "DELETE FROM prefs");
    if (rc == SQLITE_OK) rc = Load();
    if (rc != SQLITE_OK) {
      error = db.IsOpen() ? db.LastError() : sqlite3_errstr(rc);
      upsert = {};
      remove = {};
      removeAll = {};
      db.Close();
    }
    return rc;
  }

  int Load() {
    SqliteStatement select;
    int rc = select.Prepare(db, "SELECT key, kind, value FROM prefs");
    if (rc != SQLITE_OK) return rc;
    while ((rc = select.Step()) == SQLITE_ROW) {
      std::string key = select.ColumnText(0);
      const long long kind = select.ColumnInt(1);
      const int type = select.ColumnType(2);
      if (kind == kKindInt && type == SQLITE_INTEGER) {
        const long long v = select.ColumnInt(2);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
          values.emplace(std::move(key), static_cast<int>(v));
          continue;
        }
      } else if (kind == kKindFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        values.emplace(std::move(key), static_cast<float>(select.ColumnDouble(2)));
        continue;
      } else if (kind == kKindFloat && type == SQLITE_NULL) {
        // SQLite stores a NaN as NULL.
        values.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
        continue;
      } else if (kind == kKindString && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
        values.emplace(std::move(key), select.ColumnText(2));
        continue;
      }
      engine::Log::Warning("PlayerPrefs: skipped unreadable stored key " + Quoted(key));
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
    stmt->Reset();
    return rc;
  }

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

  WriteStatus Commit(const Batch& batch, std::string_view what) {
    std::lock_guard lock(mutex);
    if (batch.Empty()) return WriteStatus::Ok;
    if (!db.IsOpen()) return Fail(SQLITE_MISUSE, what, "store is closed");
    int rc = db.Exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return Fail(rc, what, db.LastError());
    for (const auto& op : batch.Ops()) {
      rc = Run(op);
      if (rc != SQLITE_OK) {
        std::string error = db.LastError();
        db.Exec("ROLLBACK");
        return Fail(rc, what, error);
      }
    }
    rc = db.Exec("COMMIT");
    if (rc != SQLITE_OK) {
      std::string error = db.LastError();
      if (sqlite3_get_autocommit(db.Handle()) == 0) db.Exec("ROLLBACK");
      return Fail(rc, what, error);
    }
    for (const auto& op : batch.Ops()) Apply(op);
    return WriteStatus::Ok;
  }

  static WriteStatus Fail(int rc, std::string_view what, std::string_view error) {
    WriteStatus status = StatusFromCode(rc);
    if (status == WriteStatus::Ok) status = WriteStatus::Failed;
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
  for (int n = 1; n < 100; ++n) {
    std::filesystem::path target = path;
    target += ".corrupt-" + std::to_string(n);
    if (std::filesystem::exists(target, ec)) continue;
    std::filesystem::rename(path, target, ec);
    if (ec) return false;
    for (const char* suffix : {"-wal", "-shm"}) {
      std::filesystem::path side = path;
      side += suffix;
      std::filesystem::path sideTarget = target;
      sideTarget += suffix;
      if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, sideTarget, ec);
    }
    movedTo = target.string();
    return true;
  }
  return false;
}

}  // namespace

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PreferenceStore::~PreferenceStore() = default;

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
  int rc = impl->Open(path.string(), options, result.error);
  result.status = OpenStatus::Ok;
  if (!memory && ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT)) {
    std::string movedTo;
    if (SetAside(path, movedTo)) {
      engine::Log::Error("PlayerPrefs: store " + path.string() + " is unreadable (" +
                         result.error + "); set aside as " + movedTo + ", starting a new store");
      impl = std::make_unique<Impl>();
      impl->path = path;
      result.error.clear();
      rc = impl->Open(path.string(), options, result.error);
      result.status = OpenStatus::Recovered;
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
  return static_cast<ValueType>(it->second.index());
}

std::vector<std::string> PreferenceStore::Keys() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<std::string> keys;
  keys.reserve(impl_->values.size());
  for (const auto& [key, value] : impl_->values) keys.push_back(key);
  return keys;
}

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

const std::filesystem::path& PreferenceStore::Path() const { return impl_->path; }

}  // namespace prefs
