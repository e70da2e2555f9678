#pragma once
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace prefs {

class SqliteStatement;

// One owned SQLite connection. Text from outside only ever reaches it as bound
// parameters of a prepared statement.
class SqliteDatabase {
 public:
  SqliteDatabase() = default;
  ~SqliteDatabase();
  SqliteDatabase(SqliteDatabase&& other) noexcept;
  SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Returns the SQLite result code; on failure the object stays closed. A read-only
  // connection never creates the file.
  int Open(const std::string& path, bool readOnly = false);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }

  // Runs fixed SQL written in this code (pragmas, schema, transaction control).
  int Exec(const char* sql);
  int SetBusyTimeout(int ms);
  std::string LastError() const;
  sqlite3* Handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// One owned prepared statement.
class SqliteStatement {
 public:
  SqliteStatement() = default;
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Returns the SQLite result code.
  int Prepare(SqliteDatabase& db, const char* sql);
  bool IsPrepared() const { return stmt_ != nullptr; }

  // Parameters are numbered from 1.
  int BindInt(int index, long long value);
  int BindDouble(int index, double value);
  int BindText(int index, std::string_view value);

  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  // Clears the bindings and makes the statement ready to run again.
  void Reset();

  // The columns of the current row.
  int ColumnCount() const;
  int ColumnType(int column) const;
  long long ColumnInt(int column) const;
  double ColumnDouble(int column) const;
  std::string ColumnText(int column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace prefs
