#include "platform/backend/SqliteBackendStore.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/backend/BackendSchema.h"

namespace backend {

std::unique_ptr<SqliteBackendStore> SqliteBackendStore::Open(const std::string& path, std::string& error) {
  std::unique_ptr<SqliteBackendStore> store(new SqliteBackendStore());
  const std::filesystem::path file(path);
  if (path != ":memory:" && file.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
  }
  if (store->db_.Open(path) != SQLITE_OK) {
    error = "cannot open " + path;
    return nullptr;
  }
  store->db_.SetBusyTimeout(2000);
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
  if (columns.empty() &&
      store->db_.Exec("BEGIN IMMEDIATE;"
                      "ALTER TABLE user_data ADD COLUMN cost BIGINT NOT NULL DEFAULT 0;"
                      "UPDATE user_data SET cost = length(CAST(key AS BLOB)) + length(CAST(value AS BLOB));"
                      "COMMIT;") != SQLITE_OK) {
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
  if (!old.empty()) {
    const auto graceEnd = std::chrono::duration_cast<std::chrono::milliseconds>(
                              (std::chrono::system_clock::now() + std::chrono::hours(24)).time_since_epoch())
                              .count();
    if (!store->BeginWrite() ||
        !store->Run("INSERT OR IGNORE INTO login_sessions (ticket_digest, title, player_id, created, expires) "
                    "SELECT ticket_digest, title, player_id, 0, ?1 FROM sessions",
                    {std::to_string(graceEnd)}, nullptr) ||
        !store->Run("DROP TABLE sessions", {}, nullptr) || !store->Commit()) {
      error = store->db_.LastError();
      store->db_.Exec("ROLLBACK");
      return nullptr;
    }
  }
  return store;
}

BackendStore::Lease SqliteBackendStore::Acquire() {
  auto lock = std::make_shared<std::unique_lock<std::mutex>>(mutex_);
  return Lease(static_cast<StoreConnection*>(this), std::move(lock));
}

bool SqliteBackendStore::Run(std::string_view sql, std::initializer_list<std::string_view> params, StoreRows* rows) {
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
    if (!rows) continue;
    StoreRow& row = rows->emplace_back();
    const int columns = statement.ColumnCount();
    for (int c = 0; c < columns; ++c) row.push_back(statement.ColumnText(c));
  }
  statement.Reset();
  return rc == SQLITE_DONE;
}

bool SqliteBackendStore::BeginWrite() { return Run("BEGIN IMMEDIATE", {}, nullptr); }

std::string SqliteBackendStore::BytesOf(std::string_view expression) const {
  return "length(CAST(" + std::string(expression) + " AS BLOB))";
}

}  // namespace backend
