#include "platform/backend/PostgresBackendStore.h"

#include <libpq-fe.h>

#include <cctype>
#include <functional>
#include <map>

#include "platform/backend/BackendSchema.h"

namespace backend {

namespace {

// Our statements are written with ?N; PostgreSQL numbers its parameters $N. The SQL is ours,
// so a question mark is never inside a quoted text.
std::string Numbered(std::string_view sql) {
  std::string out(sql);
  for (char& c : out) {
    if (c == '?') c = '$';
  }
  return out;
}

std::string ErrorOf(PGconn* connection) {
  std::string text = connection ? PQerrorMessage(connection) : "out of memory";
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

void Quiet(void*, const char*) {}

}  // namespace

class PostgresBackendStore::Connection : public StoreConnection {
 public:
  explicit Connection(const std::string& conninfo) : connection_(PQconnectdb(conninfo.c_str())) {
    if (connection_) PQsetNoticeProcessor(connection_, Quiet, nullptr);
  }
  ~Connection() override {
    if (connection_) PQfinish(connection_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool Ok() const { return connection_ && PQstatus(connection_) == CONNECTION_OK; }
  std::string Error() const { return ErrorOf(connection_); }

  // A connection the server dropped is opened again before it is lent out, without the
  // statements it had prepared.
  void Mend() {
    if (connection_ && PQstatus(connection_) != CONNECTION_OK) {
      PQreset(connection_);
      prepared_.clear();
    }
  }

  bool Run(std::string_view sql, std::initializer_list<std::string_view> params, StoreRows* rows) override {
    if (!connection_) return false;
    std::vector<std::string> texts(params.begin(), params.end());
    std::vector<const char*> values;
    values.reserve(texts.size());
    for (const std::string& text : texts) values.push_back(text.c_str());
    // Texts are sent with their length: a NUL inside one cannot cut it short.
    std::vector<int> lengths;
    std::vector<int> formats(texts.size(), 0);
    for (const std::string& text : texts) lengths.push_back(static_cast<int>(text.size()));
    PGresult* result = nullptr;
    if (texts.empty()) {
      // Fixed SQL without parameters may hold several statements (the schema).
      result = PQexec(connection_, Numbered(sql).c_str());
    } else {
      const std::string* name = Prepared(sql);
      if (!name) return false;
      result = PQexecPrepared(connection_, name->c_str(), static_cast<int>(values.size()), values.data(),
                              lengths.data(), formats.data(), 0);
    }
    const ExecStatusType status = PQresultStatus(result);
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok && !texts.empty()) {
      // A statement the server no longer knows (dropped by a pooler in between) is prepared
      // again next time, instead of failing on this connection for good.
      const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
      const auto known = prepared_.find(sql);
      if (state && std::string_view(state) == "26000" && known != prepared_.end()) prepared_.erase(known);
    }
    if (ok && rows && status == PGRES_TUPLES_OK) {
      const int count = PQntuples(result);
      const int columns = PQnfields(result);
      for (int r = 0; r < count; ++r) {
        StoreRow& row = rows->emplace_back();
        for (int c = 0; c < columns; ++c) {
          row.emplace_back(PQgetvalue(result, r, c), static_cast<std::size_t>(PQgetlength(result, r, c)));
        }
      }
    }
    PQclear(result);
    return ok;
  }

  bool BeginWrite() override { return Run("BEGIN", {}, nullptr); }

  std::string BytesOf(std::string_view expression) const override {
    return "octet_length(" + std::string(expression) + ")";
  }

 private:
  // The name of the statement prepared for `sql` on this connection, prepared now when it is
  // the first time; nothing when PostgreSQL refused it. A request then costs the server no
  // parsing or planning, most of what a small query costs it.
  const std::string* Prepared(std::string_view sql) {
    const auto found = prepared_.find(sql);
    if (found != prepared_.end()) return &found->second;
    std::string name = "carpark" + std::to_string(prepared_.size() + 1);
    PGresult* result = PQprepare(connection_, name.c_str(), Numbered(sql).c_str(), 0, nullptr);
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    if (!ok) return nullptr;
    return &prepared_.emplace(std::string(sql), std::move(name)).first->second;
  }

  PGconn* connection_;
  std::map<std::string, std::string, std::less<>> prepared_;
};

std::unique_ptr<PostgresBackendStore> PostgresBackendStore::Open(const std::string& conninfo, std::string& error) {
  std::unique_ptr<PostgresBackendStore> store(new PostgresBackendStore());
  for (std::size_t i = 0; i < kConnections; ++i) {
    auto connection = std::make_unique<Connection>(conninfo);
    if (!connection->Ok()) {
      // The location may hold a password: only libpq's own message is shown.
      error = "cannot connect to PostgreSQL: " + connection->Error();
      return nullptr;
    }
    store->idle_.push_back(connection.get());
    store->all_.push_back(std::move(connection));
  }
  // Several processes may start at once on a new database: one makes the schema at a time.
  Connection& first = *store->all_.front();
  if (!first.Run("SELECT pg_advisory_lock(7430)", {}, nullptr)) {
    error = "cannot lock the PostgreSQL schema: " + first.Error();
    return nullptr;
  }
  const bool made = first.Run(kBackendSchema, {}, nullptr);
  const std::string why = made ? std::string() : first.Error();
  first.Run("SELECT pg_advisory_unlock(7430)", {}, nullptr);
  if (!made) {
    error = "cannot make the PostgreSQL schema: " + why;
    return nullptr;
  }
  return store;
}

PostgresBackendStore::~PostgresBackendStore() = default;

BackendStore::Lease PostgresBackendStore::Acquire() {
  std::unique_lock lock(mutex_);
  returned_.wait(lock, [this] { return !idle_.empty(); });
  Connection* connection = idle_.back();
  idle_.pop_back();
  lock.unlock();
  connection->Mend();
  std::shared_ptr<void> hold(nullptr, [this, connection](void*) {
    {
      std::lock_guard back(mutex_);
      idle_.push_back(connection);
    }
    returned_.notify_one();
  });
  return Lease(connection, std::move(hold));
}

}  // namespace backend
