#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

using StoreRow = std::vector<std::string>;
using StoreRows = std::vector<StoreRow>;

// One database connection lent to one request. Statements are fixed SQL written in this code
// with ?1..?N placeholders; outside text only ever reaches the database as those parameters.
// Every value comes back as text.
class StoreConnection {
 public:
  virtual ~StoreConnection() = default;
  // False when the statement failed; `rows` (when given) receives what it returned.
  virtual bool Run(std::string_view sql, std::initializer_list<std::string_view> params, StoreRows* rows = nullptr) = 0;
  // Opens a transaction that will write: it waits for other writers up front, so two requests
  // never both read and then both write on stale rows.
  virtual bool BeginWrite() = 0;
  // Ends the transaction. Its writes may become durable only with a later Sync (see there).
  virtual bool Commit() { return Run("COMMIT", {}, nullptr); }
  virtual void Rollback() { Run("ROLLBACK", {}, nullptr); }
  // What to hand to BackendStore::Sync for the last committed transaction.
  virtual std::uint64_t CommitMark() const { return 0; }
  // The SQL for the size in bytes of a text expression.
  virtual std::string BytesOf(std::string_view expression) const = 0;
};

// Where accounts, sessions and user data live: SQLite in a file (the default), or a
// PostgreSQL database that several server processes share.
class BackendStore {
 public:
  // A connection for as long as the lease lives; another request waits for it meanwhile.
  class Lease {
   public:
    Lease(StoreConnection* connection, std::shared_ptr<void> hold)
        : connection_(connection), hold_(std::move(hold)) {}
    StoreConnection* operator->() const { return connection_; }
    StoreConnection& operator*() const { return *connection_; }
    explicit operator bool() const { return connection_ != nullptr; }

   private:
    StoreConnection* connection_;
    std::shared_ptr<void> hold_;  // gives the connection back when the last copy goes
  };

  virtual ~BackendStore() = default;
  // "postgresql://..." or "postgres://..." opens PostgreSQL; anything else is a SQLite file
  // (":memory:" for one in memory). The schema is made when missing. Empty with `error` set
  // when the store cannot be opened.
  static std::unique_ptr<BackendStore> Open(const std::string& location, std::string& error);
  static bool IsPostgres(std::string_view location);

  virtual Lease Acquire() = 0;
  // Called with no lease held, after a committed write and before it is acknowledged: waits
  // until that write is on disk. A store may gather the writes of several requests into one
  // sync; false when the sync failed, and with it the write.
  virtual bool Sync(std::uint64_t mark) {
    (void)mark;
    return true;
  }
};

// Rolls back whatever did not commit when it goes out of scope.
class StoreTransaction {
 public:
  explicit StoreTransaction(StoreConnection& connection) : connection_(connection), open_(connection.BeginWrite()) {}
  ~StoreTransaction() {
    if (open_) connection_.Rollback();
  }
  StoreTransaction(const StoreTransaction&) = delete;
  StoreTransaction& operator=(const StoreTransaction&) = delete;
  bool Opened() const { return open_; }
  bool Commit() {
    if (!open_) return false;
    open_ = false;
    if (connection_.Commit()) return true;
    connection_.Rollback();
    return false;
  }

 private:
  StoreConnection& connection_;
  bool open_;
};

}  // namespace backend
