#pragma once
#include <map>
#include <mutex>
#include <string>

#include "platform/backend/BackendStore.h"
#include "platform/prefs/SqliteDatabase.h"

namespace backend {

// The store in one SQLite file (WAL, every commit synced). One connection, lent to one request
// at a time; its prepared statements are kept for the next request.
class SqliteBackendStore : public BackendStore, private StoreConnection {
 public:
  static std::unique_ptr<SqliteBackendStore> Open(const std::string& path, std::string& error);
  Lease Acquire() override;

 private:
  SqliteBackendStore() = default;
  bool Run(std::string_view sql, std::initializer_list<std::string_view> params, StoreRows* rows) override;
  bool BeginWrite() override;
  std::string BytesOf(std::string_view expression) const override;

  std::mutex mutex_;
  prefs::SqliteDatabase db_;
  std::map<std::string, prefs::SqliteStatement, std::less<>> statements_;
};

}  // namespace backend
