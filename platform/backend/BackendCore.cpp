#include "platform/backend/BackendCore.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sqlite3.h>

#include <array>
#include <cctype>
#include <system_error>
#include <vector>

#include "platform/engine/SecureRandom.h"
#include "platform/engine/Utf8Text.h"

namespace backend {
namespace {

constexpr int kHashIterations = 10000;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

std::string Hex(const unsigned char* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out.push_back(kDigits[data[i] >> 4]);
    out.push_back(kDigits[data[i] & 0x0F]);
  }
  return out;
}

std::string HashSecret(std::string_view secret, std::string_view salt) {
  std::array<unsigned char, kHashBytes> out{};
  const int ok = PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()),
                                   reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                                   kHashIterations, EVP_sha256(), static_cast<int>(out.size()), out.data());
  return ok == 1 ? Hex(out.data(), out.size()) : std::string();
}

// Tickets are kept as their digest, so the database never holds a usable one.
std::string TicketDigest(std::string_view ticket) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
  unsigned int size = 0;
  if (EVP_Digest(ticket.data(), ticket.size(), out.data(), &size, EVP_sha256(), nullptr) != 1) return {};
  return Hex(out.data(), size);
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

CoreReply Error(int status, std::string_view name, std::string_view message) {
  json::Value body = json::Value::object();
  body["code"] = status;
  body["error"] = std::string(name);
  body["errorMessage"] = std::string(message);
  return {status, json::Dump(body)};
}

CoreReply Ok(json::Value data) {
  json::Value body = json::Value::object();
  body["code"] = 200;
  body["data"] = std::move(data);
  return {200, json::Dump(body)};
}

CoreReply Invalid(std::string_view message) { return Error(400, "InvalidRequest", message); }

// A text member of the body, or nothing when it is missing or not a text.
const std::string* TextOf(const json::Value& body, const char* name) {
  const auto it = body.find(name);
  if (it == body.end() || !it->is_string()) return nullptr;
  return it->get_ptr<const std::string*>();
}

bool Printable(std::string_view text) {
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b > 0x7E) return false;
  }
  return true;
}

bool ValidTitleId(std::string_view id) {
  if (id.empty() || id.size() > 32) return false;
  for (const char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

// Runs the statements of one request between BEGIN IMMEDIATE and COMMIT; anything that
// does not commit is rolled back when it goes out of scope.
class Transaction {
 public:
  explicit Transaction(prefs::SqliteDatabase& db) : db_(db), open_(db.Exec("BEGIN IMMEDIATE") == SQLITE_OK) {}
  ~Transaction() {
    if (open_) db_.Exec("ROLLBACK");
  }
  bool Opened() const { return open_; }
  bool Commit() {
    if (!open_) return false;
    const bool ok = db_.Exec("COMMIT") == SQLITE_OK;
    open_ = !ok;
    return ok;
  }

 private:
  prefs::SqliteDatabase& db_;
  bool open_;
};

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS accounts ("
    " title TEXT NOT NULL, custom_id TEXT NOT NULL, player_id TEXT NOT NULL,"
    " secret_salt TEXT NOT NULL, secret_hash TEXT NOT NULL,"
    " display_name TEXT NOT NULL DEFAULT '', data_version INTEGER NOT NULL DEFAULT 0,"
    " PRIMARY KEY (title, custom_id), UNIQUE (title, player_id));"
    "CREATE TABLE IF NOT EXISTS user_data ("
    " title TEXT NOT NULL, player_id TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,"
    " PRIMARY KEY (title, player_id, key));"
    "CREATE TABLE IF NOT EXISTS sessions ("
    " ticket_digest TEXT PRIMARY KEY, title TEXT NOT NULL, player_id TEXT NOT NULL);";

}  // namespace

std::unique_ptr<BackendCore> BackendCore::Open(const std::filesystem::path& path, std::string& error) {
  std::unique_ptr<BackendCore> core(new BackendCore());
  const std::string text = path.string();
  if (text != ":memory:" && path.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
  }
  if (core->db_.Open(text) != SQLITE_OK) {
    error = "cannot open " + text;
    return nullptr;
  }
  core->db_.SetBusyTimeout(2000);
  if (core->db_.Exec("PRAGMA journal_mode=WAL") != SQLITE_OK || core->db_.Exec("PRAGMA synchronous=FULL") != SQLITE_OK ||
      core->db_.Exec(kSchema) != SQLITE_OK) {
    error = core->db_.LastError();
    return nullptr;
  }
  return core;
}

BackendCore::~BackendCore() = default;

CoreReply BackendCore::Failed(const char* what) { return Error(500, "ServiceUnavailable", what); }

CoreReply BackendCore::Handle(std::string_view operation, std::string_view ticket, std::string_view body) {
  enum class Op { Login, DisplayName, GetData, UpdateData };
  Op op;
  if (operation == "LoginWithCustomID") {
    op = Op::Login;
  } else if (operation == "UpdateUserTitleDisplayName") {
    op = Op::DisplayName;
  } else if (operation == "GetUserData") {
    op = Op::GetData;
  } else if (operation == "UpdateUserData") {
    op = Op::UpdateData;
  } else {
    return Error(404, "UnknownOperation", "no such operation");
  }
  if (body.size() > kMaxBodyBytes) return Error(413, "RequestTooLarge", "the request body is too large");
  const std::optional<json::Value> parsed = json::Parse(body);
  if (!parsed || !parsed->is_object()) return Invalid("the body is not a JSON object");

  std::lock_guard lock(mutex_);
  if (op == Op::Login) return Login(*parsed);
  Session session;
  if (ticket.empty() || ticket.size() > kMaxTicketBytes || !FindSession(ticket, session)) {
    return Error(401, "NotAuthenticated", "a valid session ticket is required");
  }
  switch (op) {
    case Op::DisplayName: return DisplayName(session, *parsed);
    case Op::GetData: return GetData(session, *parsed);
    case Op::UpdateData: return UpdateData(session, *parsed);
    case Op::Login: break;
  }
  return Failed("unreachable");
}

bool BackendCore::FindSession(std::string_view ticket, Session& out) {
  prefs::SqliteStatement find;
  if (find.Prepare(db_, "SELECT title, player_id FROM sessions WHERE ticket_digest = ?1") != SQLITE_OK) return false;
  find.BindText(1, TicketDigest(ticket));
  if (find.Step() != SQLITE_ROW) return false;
  out.titleId = find.ColumnText(0);
  out.playerId = find.ColumnText(1);
  return true;
}

CoreReply BackendCore::Login(const json::Value& body) {
  const std::string* title = TextOf(body, "TitleId");
  const std::string* customId = TextOf(body, "CustomId");
  const std::string* secret = TextOf(body, "Secret");
  const auto create = body.find("CreateAccount");
  if (!title || !ValidTitleId(*title)) return Invalid("TitleId must be 1 to 32 letters or digits");
  if (!customId || customId->empty() || customId->size() > kMaxIdBytes || !Printable(*customId)) {
    return Invalid("CustomId must be 1 to 128 printable characters");
  }
  if (!secret || secret->size() < kMinSecretBytes || secret->size() > kMaxSecretBytes || !Printable(*secret)) {
    return Invalid("Secret must be 16 to 256 printable characters");
  }
  if (create != body.end() && !create->is_boolean()) return Invalid("CreateAccount must be true or false");
  const bool mayCreate = create != body.end() && create->get<bool>();

  Transaction transaction(db_);
  if (!transaction.Opened()) return Failed("the store is busy");
  prefs::SqliteStatement find;
  if (find.Prepare(db_, "SELECT player_id, secret_salt, secret_hash FROM accounts WHERE title = ?1 AND custom_id = ?2") !=
      SQLITE_OK) {
    return Failed("the store cannot be read");
  }
  find.BindText(1, *title);
  find.BindText(2, *customId);
  std::string playerId;
  bool created = false;
  const int row = find.Step();
  if (row == SQLITE_ROW) {
    playerId = find.ColumnText(0);
    const std::string salt = find.ColumnText(1);
    const std::string stored = find.ColumnText(2);
    find.Reset();
    const std::string presented = HashSecret(*secret, salt);
    if (presented.empty() || !SameText(presented, stored)) {
      return Error(401, "InvalidCredentials", "the secret does not match this custom id");
    }
  } else if (row != SQLITE_DONE) {
    return Failed("the store cannot be read");
  } else if (!mayCreate) {
    return Error(404, "AccountNotFound", "no account for that custom id");
  } else {
    const std::string salt = engine::SecureRandomHex(kSaltBytes);
    const std::string hash = salt.empty() ? std::string() : HashSecret(*secret, salt);
    playerId = engine::SecureRandomHex(8);
    if (hash.empty() || playerId.empty()) return Failed("no random numbers");
    for (char& c : playerId) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    prefs::SqliteStatement insert;
    if (insert.Prepare(db_,
                       "INSERT INTO accounts (title, custom_id, player_id, secret_salt, secret_hash) "
                       "VALUES (?1, ?2, ?3, ?4, ?5)") != SQLITE_OK) {
      return Failed("the store cannot be written");
    }
    insert.BindText(1, *title);
    insert.BindText(2, *customId);
    insert.BindText(3, playerId);
    insert.BindText(4, salt);
    insert.BindText(5, hash);
    if (insert.Step() != SQLITE_DONE) return Failed("the store cannot be written");
    created = true;
  }

  const std::string ticket = engine::SecureRandomHex(32);
  if (ticket.empty()) return Failed("no random numbers");
  prefs::SqliteStatement session;
  if (session.Prepare(db_, "INSERT INTO sessions (ticket_digest, title, player_id) VALUES (?1, ?2, ?3)") != SQLITE_OK) {
    return Failed("the store cannot be written");
  }
  session.BindText(1, TicketDigest(ticket));
  session.BindText(2, *title);
  session.BindText(3, playerId);
  if (session.Step() != SQLITE_DONE || !transaction.Commit()) return Failed("the store cannot be written");

  json::Value data = json::Value::object();
  data["PlayFabId"] = playerId;
  data["NewlyCreated"] = created;
  data["SessionTicket"] = ticket;
  return Ok(std::move(data));
}

CoreReply BackendCore::DisplayName(const Session& session, const json::Value& body) {
  const std::string* name = TextOf(body, "DisplayName");
  if (!name) return Invalid("DisplayName must be a text");
  const std::optional<std::size_t> length = engine::CleanTextLength(*name);
  if (!length || *length == 0 || *length > kMaxDisplayNameCodePoints) {
    return Invalid("DisplayName must be 1 to 30 characters of UTF-8 without control characters");
  }
  Transaction transaction(db_);
  if (!transaction.Opened()) return Failed("the store is busy");
  prefs::SqliteStatement update;
  if (update.Prepare(db_, "UPDATE accounts SET display_name = ?1 WHERE title = ?2 AND player_id = ?3") != SQLITE_OK) {
    return Failed("the store cannot be written");
  }
  update.BindText(1, *name);
  update.BindText(2, session.titleId);
  update.BindText(3, session.playerId);
  if (update.Step() != SQLITE_DONE || !transaction.Commit()) return Failed("the store cannot be written");
  json::Value data = json::Value::object();
  data["DisplayName"] = *name;
  return Ok(std::move(data));
}

CoreReply BackendCore::GetData(const Session& session, const json::Value& body) {
  const std::string* playerId = TextOf(body, "PlayFabId");
  if (!playerId) return Invalid("PlayFabId must be a text");
  // A session reads its own player's data only.
  if (*playerId != session.playerId) return Error(403, "NotAuthorized", "that player's data is not yours to read");
  Transaction transaction(db_);
  if (!transaction.Opened()) return Failed("the store is busy");
  prefs::SqliteStatement rows;
  if (rows.Prepare(db_, "SELECT key, value FROM user_data WHERE title = ?1 AND player_id = ?2 ORDER BY key") !=
      SQLITE_OK) {
    return Failed("the store cannot be read");
  }
  rows.BindText(1, session.titleId);
  rows.BindText(2, session.playerId);
  json::Value map = json::Value::object();
  int rc = SQLITE_ROW;
  while ((rc = rows.Step()) == SQLITE_ROW) {
    json::Value record = json::Value::object();
    record["Value"] = rows.ColumnText(1);
    map[rows.ColumnText(0)] = std::move(record);
  }
  if (rc != SQLITE_DONE) return Failed("the store cannot be read");
  prefs::SqliteStatement version;
  if (version.Prepare(db_, "SELECT data_version FROM accounts WHERE title = ?1 AND player_id = ?2") != SQLITE_OK) {
    return Failed("the store cannot be read");
  }
  version.BindText(1, session.titleId);
  version.BindText(2, session.playerId);
  if (version.Step() != SQLITE_ROW) return Failed("the account is gone");
  json::Value data = json::Value::object();
  data["Data"] = std::move(map);
  data["DataVersion"] = version.ColumnInt(0);
  version.Reset();
  transaction.Commit();
  return Ok(std::move(data));
}

CoreReply BackendCore::UpdateData(const Session& session, const json::Value& body) {
  const auto it = body.find("Data");
  if (it == body.end() || !it->is_object() || it->empty()) return Invalid("Data must be an object of texts");
  if (it->size() > kMaxKeysPerUpdate) return Invalid("too many keys in one update");
  for (const auto& [key, value] : it->items()) {
    if (key.empty() || key.size() > kMaxKeyBytes || !Printable(key)) return Invalid("a key must be 1 to 64 printable characters");
    if (!value.is_string()) return Invalid("every value must be a text");
    if (value.get_ref<const std::string&>().size() > kMaxValueBytes) return Invalid("a value is too long");
  }
  Transaction transaction(db_);
  if (!transaction.Opened()) return Failed("the store is busy");
  prefs::SqliteStatement upsert;
  if (upsert.Prepare(db_,
                     "INSERT INTO user_data (title, player_id, key, value) VALUES (?1, ?2, ?3, ?4) "
                     "ON CONFLICT (title, player_id, key) DO UPDATE SET value = excluded.value") != SQLITE_OK) {
    return Failed("the store cannot be written");
  }
  for (const auto& [key, value] : it->items()) {
    upsert.Reset();
    upsert.BindText(1, session.titleId);
    upsert.BindText(2, session.playerId);
    upsert.BindText(3, key);
    upsert.BindText(4, value.get_ref<const std::string&>());
    if (upsert.Step() != SQLITE_DONE) return Failed("the store cannot be written");
  }
  prefs::SqliteStatement bump;
  if (bump.Prepare(db_,
                   "UPDATE accounts SET data_version = data_version + 1 WHERE title = ?1 AND player_id = ?2 "
                   "RETURNING data_version") != SQLITE_OK) {
    return Failed("the store cannot be written");
  }
  bump.BindText(1, session.titleId);
  bump.BindText(2, session.playerId);
  if (bump.Step() != SQLITE_ROW) return Failed("the account is gone");
  const long long version = bump.ColumnInt(0);
  while (bump.Step() == SQLITE_ROW) {
  }
  if (!transaction.Commit()) return Failed("the store cannot be written");
  json::Value data = json::Value::object();
  data["DataVersion"] = version;
  return Ok(std::move(data));
}

}  // namespace backend
