/*
 * Wraps a SQLite connection and a prepared statement in owners that release their handle on
 * destruction or reassignment and give it up when moved from. Most operations pass SQLite's result
 * codes straight back to the caller. A statement is prepared against an open database, then cycles
 * through binding, Step, column reads and Reset. Parameter indexes start at 1, column indexes at
 * 0.
 */
#include "platform/prefs/SqliteDatabase.h"

#include <sqlite3.h>

#include <utility>

namespace prefs {

SqliteDatabase::~SqliteDatabase() { Close(); }

SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)) {}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
  if (this != &other) {
    Close();
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

int SqliteDatabase::Open(const std::string& path, bool readOnly) {
  Close();
  sqlite3* db = nullptr;
  // A symbolic link in place of a store never sends its writes elsewhere.
  const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                    SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW;
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // sqlite3_open_v2 usually hands back a handle even when it fails, and it has to be closed;
    // closing null does nothing.
    sqlite3_close(db);
    return rc;
  }
  // From here on codes carry detail above the low byte, so callers compare rc & 0xff.
  sqlite3_extended_result_codes(db, 1);
  db_ = db;
  return SQLITE_OK;
}

void SqliteDatabase::Close() {
  if (db_ != nullptr) {
    // Every statement is owned and finalized before its database goes.
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

int SqliteDatabase::Exec(const char* sql) {
  if (db_ == nullptr) return SQLITE_MISUSE;
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

int SqliteDatabase::SetBusyTimeout(int ms) {
  if (db_ == nullptr) return SQLITE_MISUSE;
  return sqlite3_busy_timeout(db_, ms);
}

std::string SqliteDatabase::LastError() const {
  if (db_ == nullptr) return "database not open";
  return sqlite3_errmsg(db_);
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    stmt_ = std::exchange(other.stmt_, nullptr);
  }
  return *this;
}

int SqliteStatement::Prepare(SqliteDatabase& db, const char* sql) {
  sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  if (!db.IsOpen()) return SQLITE_MISUSE;
  return sqlite3_prepare_v2(db.Handle(), sql, -1, &stmt_, nullptr);
}

int SqliteStatement::BindInt(int index, long long value) {
  return sqlite3_bind_int64(stmt_, index, value);
}

int SqliteStatement::BindDouble(int index, double value) {
  return sqlite3_bind_double(stmt_, index, value);
}

int SqliteStatement::BindText(int index, std::string_view value) {
  // An empty view may carry a null pointer, which SQLite would store as NULL.
  const char* data = value.data() != nullptr ? value.data() : "";
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go away before Step.
  return sqlite3_bind_text64(stmt_, index, data, value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int SqliteStatement::Step() { return sqlite3_step(stmt_); }

void SqliteStatement::Reset() {
  // The reset result only repeats the error of the last Step, which the caller already has.
  // Clearing the bindings sets them to NULL, so no old value reaches the next run.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

int SqliteStatement::ColumnCount() const { return sqlite3_data_count(stmt_); }

int SqliteStatement::ColumnType(int column) const { return sqlite3_column_type(stmt_, column); }

long long SqliteStatement::ColumnInt(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

double SqliteStatement::ColumnDouble(int column) const {
  return sqlite3_column_double(stmt_, column);
}

std::string SqliteStatement::ColumnText(int column) const {
  const auto* text = sqlite3_column_text(stmt_, column);
  // Asked after the text, because sqlite3_column_text may convert the value and change its size.
  // Using the size instead of the terminator keeps text with embedded zero bytes whole.
  const int size = sqlite3_column_bytes(stmt_, column);
  if (text == nullptr || size <= 0) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

}  // namespace prefs
