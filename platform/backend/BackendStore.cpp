/*
 * Picks the database by the location's prefix alone, matched in lower case: the two PostgreSQL
 * schemes go to that store, and everything else is handed to SQLite.
 */
#include "platform/backend/BackendStore.h"

#include "platform/backend/PostgresBackendStore.h"
#include "platform/backend/SqliteBackendStore.h"

namespace backend {

bool BackendStore::IsPostgres(std::string_view location) {
  return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

std::unique_ptr<BackendStore> BackendStore::Open(const std::string& location, std::string& error) {
  if (IsPostgres(location)) return PostgresBackendStore::Open(location, error);
  return SqliteBackendStore::Open(location, error);
}

}  // namespace backend
