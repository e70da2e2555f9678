#pragma once
#include <condition_variable>
#include <cstdint>
#include <map>
#include <vector>
#include <mutex>
#include <string>
#include <thread>

#include "platform/backend/BackendStore.h"
#include "platform/prefs/SqliteDatabase.h"

namespace backend {

// The store in one SQLite file (WAL, synced before a write is acknowledged). One connection,
// lent to one request at a time; its prepared statements are kept for the next request. The
// writes of requests that come while a sync runs are gathered into one transaction (each in a
// savepoint of its own) and synced together by a thread of the store.
class SqliteBackendStore : public BackendStore, private StoreConnection {
 public:
  static std::unique_ptr<SqliteBackendStore> Open(const std::string& path, std::string& error);
  ~SqliteBackendStore() override;
  Lease Acquire() override;
  bool Sync(std::uint64_t mark) override;

 private:
  SqliteBackendStore() = default;
  void SyncLoop();
  bool Run(std::string_view sql, std::initializer_list<std::string_view> params, StoreRows* rows) override;
  bool BeginWrite() override;
  bool Commit() override;
  void Rollback() override;
  std::uint64_t CommitMark() const override { return committedBatch_; }
  std::string BytesOf(std::string_view expression) const override;

  std::mutex mutex_;
  std::condition_variable synced_;
  std::condition_variable committed_;
  bool stopping_ = false;
  // The gathering transaction: open or not, its number, the last one synced and the ones whose
  // sync failed (few: each failure is looked at once by its requests).
  bool batchOpen_ = false;
  std::uint64_t batch_ = 0;
  std::uint64_t committedBatch_ = 0;
  std::uint64_t syncedBatch_ = 0;
  std::vector<std::uint64_t> failedBatches_;
  prefs::SqliteDatabase db_;
  std::map<std::string, prefs::SqliteStatement, std::less<>> statements_;
  std::thread syncer_;  // last: it stops before the rest goes
};

}  // namespace backend
