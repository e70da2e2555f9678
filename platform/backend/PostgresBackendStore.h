#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend/BackendStore.h"

namespace backend {

// The store in a PostgreSQL database, for several server processes at once: a small pool of
// libpq connections. Writes to one account queue behind the row lock of that account, so an
// update made by another process at the same moment is never lost.
class PostgresBackendStore : public BackendStore {
 public:
  static constexpr std::size_t kConnections = 8;

  static std::unique_ptr<PostgresBackendStore> Open(const std::string& conninfo, std::string& error);
  ~PostgresBackendStore() override;
  Lease Acquire() override;

 private:
  class Connection;
  PostgresBackendStore() = default;

  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<Connection>> all_;
  std::vector<Connection*> idle_;
};

}  // namespace backend
