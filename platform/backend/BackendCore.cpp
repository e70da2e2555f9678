/*
 * Answers account requests: an operation name, a ticket and a JSON body become a status and a JSON
 * reply, with the state kept in an SQL store. Handle checks the request's shape and passes it on.
 * Login trades a custom id and secret for a session row, and the other operations act for the
 * player that row names. Writes keep one order: lease a connection, commit, take the commit mark,
 * release the lease, Sync, and then report success.
 */
#include "platform/backend/BackendCore.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>
#include <array>
#include <cctype>
#include <chrono>
#include <map>
#include <utility>
#include <vector>

#include "platform/backend/SecretHash.h"
#include "platform/engine/HexText.h"
#include "platform/engine/SecureRandom.h"
#include "platform/engine/Utf8Text.h"
#include "platform/rooms/RoomTicket.h"

namespace backend {
namespace {

// The count is not stored beside the hash, so changing it would make the secrets of existing
// accounts stop matching.
constexpr int kHashIterations = 10000;
constexpr std::size_t kSaltBytes = 16;

// Tickets are kept as their digest, so the database never holds a usable one. Every call but
// the login digests one: the one-shot SHA256 spares the provider look-up of EVP_Digest.
std::string TicketDigest(std::string_view ticket) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> out{};
  if (!SHA256(reinterpret_cast<const unsigned char*>(ticket.data()), ticket.size(), out.data())) return {};
  return engine::HexText(out.data(), out.size());
}

// CRYPTO_memcmp takes equally long wherever the texts differ, so the timing does not tell how much
// of a hash matched. The sizes are compared first because it reads the same number of bytes from
// both.
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// The status is repeated in the body as "code", so a client can read the outcome from the JSON
// alone.
CoreReply Error(int status, std::string_view name, std::string_view message) {
  json::Value body = json::Value::object();
  body["code"] = status;
  body["error"] = std::string(name);
  body["errorMessage"] = std::string(message);
  return {status, json::Dump(body)};
}

// Takes data by value and moves it in, so a large map of user data is not copied.
CoreReply Ok(json::Value data) {
  json::Value body = json::Value::object();
  body["code"] = 200;
  body["data"] = std::move(data);
  return {200, json::Dump(body)};
}

CoreReply Invalid(std::string_view message) { return Error(400, "InvalidRequest", message); }

// A text member of the body, or nothing when it is missing or not a text.
const std::string* TextOf(const json::Value& body, const char* name) {
  // The body must be an object, which Handle has checked. The pointer returned points into the
  // body and is valid as long as the body lives unchanged.
  const auto it = body.find(name);
  if (it == body.end() || !it->is_string()) return nullptr;
  return it->get_ptr<const std::string*>();
}

// Accepts the bytes 0x20 to 0x7E, so one byte is one character and the callers' size limits count
// both. An empty text passes: callers that need one must check its size themselves.
bool Printable(std::string_view text) {
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative without the cast.
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b > 0x7E) return false;
  }
  return true;
}

bool ValidTitleId(std::string_view id) {
  if (id.empty() || id.size() > 32) return false;
  // Compares ASCII ranges directly, so the locale has no say in what a letter is.
  for (const char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

// What an entry adds to the reading reply: `"key":{"Value":"..."},` with both texts escaped.
std::size_t EntryCost(const std::string& key, const std::string& value) {
  constexpr std::size_t kFraming = 12;  // the quotes, colons, braces, comma and "Value" around the texts
  // Dumping counts the quotes and escapes too. Key a with value hi costs 3 + 4 + 12 = 19, the
  // length of "a":{"Value":"hi"}, with its comma.
  return json::Dump(json::Value(key)).size() + json::Dump(json::Value(value)).size() + kFraming;
}

std::int64_t SystemMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Reads leading digits and stops at the first other character, so "12x" gives 12 and an empty text
// 0. It expects a non-negative number that fits 64 bits, such as the versions and costs kept in
// the store.
std::int64_t Number(const std::string& text) {
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::unique_ptr<BackendCore> BackendCore::Open(const std::filesystem::path& path, std::string& error) {
  return Open(path.string(), BackendLimits{}, nullptr, error);
}

std::unique_ptr<BackendCore> BackendCore::Open(const std::string& location, const BackendLimits& limits,
                                               BackendClock clock, std::string& error) {
  std::unique_ptr<BackendStore> store = BackendStore::Open(location, error);
  if (!store) return nullptr;
  return std::unique_ptr<BackendCore>(new BackendCore(std::move(store), limits, std::move(clock)));
}

// An empty clock means system time; passing another one steers session expiry and both rate
// limits. Logins and account creations have separate limiters, and making an account from a known
// address takes a turn from each.
BackendCore::BackendCore(std::unique_ptr<BackendStore> store, const BackendLimits& limits, BackendClock clock)
    : store_(std::move(store)),
      limits_(limits),
      clock_(clock ? std::move(clock) : BackendClock(SystemMilliseconds)),
      logins_(limits.loginBurst, limits.loginRefillMs),
      creations_(limits.createBurst, limits.createRefillMs) {}

BackendCore::~BackendCore() = default;

// For failures on the service's side, hence 500. The text goes to the client as it stands.
CoreReply BackendCore::Failed(const char* what) { return Error(500, "ServiceUnavailable", what); }

// A missing, over-long, unknown or expired ticket gets this same reply, so the answer does not
// tell which it was.
CoreReply BackendCore::NotAuthenticated() { return Error(401, "NotAuthenticated", "a valid session ticket is required"); }

// The checks go from cheap to costly: operation name, body size, JSON, then the ticket.
// GetRoomTicket reads nothing from its body, yet still needs a JSON object there.
CoreReply BackendCore::Handle(std::string_view operation, std::string_view ticket, std::string_view body,
                              std::string_view peer) {
  enum class Op { Login, DisplayName, GetData, UpdateData, RoomTicket };
  Op op;
  if (operation == "LoginWithCustomID") {
    op = Op::Login;
  } else if (operation == "UpdateUserTitleDisplayName") {
    op = Op::DisplayName;
  } else if (operation == "GetUserData") {
    op = Op::GetData;
  } else if (operation == "UpdateUserData") {
    op = Op::UpdateData;
  } else if (operation == "GetRoomTicket") {
    op = Op::RoomTicket;
  } else {
    return Error(404, "UnknownOperation", "no such operation");
  }
  // Checked before parsing, so an oversized body costs no parsing work.
  if (body.size() > kMaxBodyBytes) return Error(413, "RequestTooLarge", "the request body is too large");
  const std::optional<json::Value> parsed = json::Parse(body);
  if (!parsed || !parsed->is_object()) return Invalid("the body is not a JSON object");

  // Login comes before the ticket check because it is the call that hands tickets out.
  if (op == Op::Login) return Login(*parsed, peer);
  if (ticket.empty() || ticket.size() > kMaxTicketBytes) return NotAuthenticated();
  // GetData checks the ticket inside its own query, so it must branch off before FindSession would
  // spend a separate one.
  if (op == Op::GetData) return GetData(ticket, *parsed);
  Session session;
  if (!FindSession(ticket, session)) return NotAuthenticated();
  switch (op) {
    case Op::DisplayName: return DisplayName(session, *parsed);
    case Op::UpdateData: return UpdateData(session, *parsed);
    case Op::RoomTicket: return RoomTicket(session);
    // Both have returned above; they are listed so that the switch names each operation.
    case Op::GetData:
    case Op::Login: break;
  }
  return Failed("unreachable");
}

// Looks up who a ticket belongs to. A false return covers a store failure as well as an unknown or
// expired ticket, and leaves out untouched. A session whose expiry equals the current time has
// already ended.
bool BackendCore::FindSession(std::string_view ticket, Session& out) {
  const std::string digest = TicketDigest(ticket);
  const std::string now = std::to_string(clock_());
  StoreRows rows;
  {
    // The digest and the time are worked out before the lease, so the connection is held for just
    // the one statement.
    BackendStore::Lease db = store_->Acquire();
    if (!db->Run("SELECT title, player_id FROM login_sessions WHERE ticket_digest = ?1 AND expires > ?2",
                 {digest, now}, &rows)) {
      return false;
    }
  }
  if (rows.empty() || rows.front().size() < 2) return false;
  out.titleId = rows.front()[0];
  out.playerId = rows.front()[1];
  return true;
}

// Finds or makes the account, then opens a new session for it. Malformed fields are refused before
// the rate limit, so they cost no turn, and the limit comes before the store look-up and the
// hashing, so a refused login costs neither.
CoreReply BackendCore::Login(const json::Value& body, std::string_view peer) {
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
  // A missing CreateAccount counts as false.
  const bool mayCreate = create != body.end() && create->get<bool>();
  // One reading of the clock serves the limiters and both session times, so a session lasts
  // exactly sessionLifetimeMs.
  const std::int64_t now = clock_();
  // An empty peer, a call that names no address, is not limited.
  if (!peer.empty() && !logins_.Take(peer, now)) {
    return Error(429, "TooManyRequests", "too many logins from this address; try again later");
  }

  // The stored salt and hash; the hash of what was presented is worked out with no store
  // connection held, so one login never holds up the others.
  auto find = [&](StoreRows& rows) {
    BackendStore::Lease db = store_->Acquire();
    return db->Run("SELECT player_id, secret_salt, secret_hash FROM accounts WHERE title = ?1 AND custom_id = ?2",
                   {*title, *customId}, &rows);
  };
  // Hashes the presented secret with the row's own salt. HashSecret's empty result counts as a
  // mismatch, so a failed hash cannot equal an empty stored one.
  auto matches = [&](const StoreRow& row) {
    const std::string presented = HashSecret(*secret, row[1], kHashIterations);
    return !presented.empty() && SameText(presented, row[2]);
  };
  StoreRows found;
  if (!find(found)) return Failed("the store cannot be read");
  std::string playerId;
  bool created = false;
  // An existing account opens by its secret whether or not CreateAccount was set; the reply then
  // says NewlyCreated false.
  if (!found.empty()) {
    if (!matches(found.front())) return Error(401, "InvalidCredentials", "the secret does not match this custom id");
    playerId = found.front()[0];
  } else if (!mayCreate) {
    return Error(404, "AccountNotFound", "no account for that custom id");
  } else {
    // Taken on top of the login turn, and spent even if another request wins the insert below.
    if (!peer.empty() && !creations_.Take(peer, now)) {
      return Error(429, "TooManyRequests", "too many new accounts from this address; try again later");
    }
    const std::string salt = engine::SecureRandomHex(kSaltBytes);
    // An empty salt skips the hashing and leaves the hash empty, so one check below covers both
    // failures.
    const std::string hash = salt.empty() ? std::string() : HashSecret(*secret, salt, kHashIterations);
    playerId = engine::SecureRandomHex(8);
    if (hash.empty() || playerId.empty()) return Failed("no random numbers");
    for (char& c : playerId) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    StoreRows inserted;
    {
      BackendStore::Lease db = store_->Acquire();
      // With DO NOTHING, RETURNING yields a row just when this statement inserted it. Of two first
      // logins racing for one custom id, one gets its player id back and the other gets no row,
      // which is not an error.
      if (!db->Run("INSERT INTO accounts (title, custom_id, player_id, secret_salt, secret_hash) "
                   "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (title, custom_id) DO NOTHING RETURNING player_id",
                   {*title, *customId, playerId, salt, hash}, &inserted)) {
        return Failed("the store cannot be written");
      }
    }
    if (inserted.empty()) {
      // Another request made this account a moment ago: it opens with its own secret only.
      found.clear();
      if (!find(found) || found.empty()) return Failed("the store cannot be read");
      if (!matches(found.front())) return Error(401, "InvalidCredentials", "the secret does not match this custom id");
      // Replaces the id generated above, which was not stored; a session opened under it would
      // point at no account.
      playerId = found.front()[0];
    } else {
      created = true;
    }
  }

  // The plain ticket leaves in the reply, while the store gets its digest, so a lost ticket cannot
  // be read back and needs a new login.
  const std::string ticket = engine::SecureRandomHex(32);
  if (ticket.empty()) return Failed("no random numbers");
  const std::string digest = TicketDigest(ticket);
  const std::string nowText = std::to_string(now);
  const std::string expires = std::to_string(now + limits_.sessionLifetimeMs);
  // The newest sessions of an account stay, up to the limit.
  const std::string prune =
      "DELETE FROM login_sessions WHERE title = ?1 AND player_id = ?2 AND ticket_digest <> ?3 AND ticket_digest NOT IN "
      "(SELECT ticket_digest FROM login_sessions WHERE title = ?1 AND player_id = ?2 AND ticket_digest <> ?3 "
      "ORDER BY created DESC LIMIT " +
      std::to_string(limits_.maxSessionsPerAccount > 0 ? limits_.maxSessionsPerAccount - 1 : 0) + ")";
  std::uint64_t mark = 0;
  {
    BackendStore::Lease db = store_->Acquire();
    // Declared after the lease, so it is destroyed first, while the connection is still held.
    StoreTransaction transaction(*db);
    if (!transaction.Opened()) return Failed("the store is busy");
    // Insert and prune commit together. With a limit of 5 the prune keeps the new session and the
    // 4 newest others; a limit of 0 or 1 keeps the new one alone. The new session is spared by its
    // digest, so another created in the same millisecond cannot push it out.
    if (!db->Run("INSERT INTO login_sessions (ticket_digest, title, player_id, created, expires) "
                 "VALUES (?1, ?2, ?3, ?4, ?5)",
                 {digest, *title, playerId, nowText, expires}) ||
        !db->Run(prune, {*title, playerId, digest}) || !transaction.Commit()) {
      return Failed("the store cannot be written");
    }
    // Expired sessions of anyone go a few at a time, apart from the login's own transaction so
    // that two logins never hold each other's rows; a failure here is only put off.
    mark = db->CommitMark();
    // The result is ignored on purpose, since FindSession refuses expired rows whether or not they
    // are still stored. The limit of 100 bounds what one login spends on clearing up.
    db->Run("DELETE FROM login_sessions WHERE ticket_digest IN "
            "(SELECT ticket_digest FROM login_sessions WHERE expires <= ?1 ORDER BY expires LIMIT 100)",
            {nowText});
  }
  // Called once the lease is released, so the connection is free for others meanwhile. The ticket
  // goes out after this succeeds.
  if (!store_->Sync(mark)) return Failed("the store cannot be written");

  json::Value data = json::Value::object();
  data["PlayFabId"] = playerId;
  data["NewlyCreated"] = created;
  data["SessionTicket"] = ticket;
  return Ok(std::move(data));
}

// Stores the name for the session's player; the body has no say in whose name changes.
CoreReply BackendCore::DisplayName(const Session& session, const json::Value& body) {
  const std::string* name = TextOf(body, "DisplayName");
  if (!name) return Invalid("DisplayName must be a text");
  // Counts code points, not bytes: 30 two-byte letters take 60 bytes and still fit.
  const std::optional<std::size_t> length = engine::CleanTextLength(*name);
  if (!length || *length == 0 || *length > kMaxDisplayNameCodePoints) {
    return Invalid("DisplayName must be 1 to 30 characters of UTF-8 without control characters");
  }
  std::uint64_t mark = 0;
  {
    BackendStore::Lease db = store_->Acquire();
    StoreTransaction transaction(*db);
    if (!transaction.Opened()) return Failed("the store is busy");
    if (!db->Run("UPDATE accounts SET display_name = ?1 WHERE title = ?2 AND player_id = ?3",
                 {*name, session.titleId, session.playerId}) ||
        !transaction.Commit()) {
      return Failed("the store cannot be written");
    }
    mark = db->CommitMark();
  }
  // Success is reported after Sync, so a client is not told of a name whose write failed here.
  if (!store_->Sync(mark)) return Failed("the store cannot be written");
  json::Value data = json::Value::object();
  data["DisplayName"] = *name;
  return Ok(std::move(data));
}

// Issues a signed ticket and writes nothing to the store. Without a room key this backend has
// nothing to sign with, hence 501.
CoreReply BackendCore::RoomTicket(const Session& session) {
  if (!roomKey_) return Error(501, "NotAvailable", "this backend issues no room tickets");
  StoreRows rows;
  {
    BackendStore::Lease db = store_->Acquire();
    // The name is read for each ticket rather than kept in the session, so a rename shows in the
    // next ticket.
    if (!db->Run("SELECT display_name FROM accounts WHERE title = ?1 AND player_id = ?2", {session.titleId, session.playerId},
                 &rows)) {
      return Failed("the store cannot be read");
    }
  }
  if (rows.empty() || rows[0].empty() || rows[0][0].empty()) return Invalid("the player has no display name yet");
  // Whole seconds: 90500 ms become 90. The same rounded value sets the expiry and is reported, so
  // the two agree.
  const std::int64_t lifetime = limits_.roomTicketLifetimeMs / 1000;
  rooms::RoomTicketClaims claims{session.playerId, rows[0][0], clock_() / 1000 + lifetime};
  json::Value data = json::Value::object();
  data["Ticket"] = rooms::IssueRoomTicket(*roomKey_, claims);
  data["ExpiresInSeconds"] = lifetime;
  return Ok(std::move(data));
}

// Reads the player's entries and checks the session in one query. An empty result means the
// request was refused, and the reason is worked out afterwards.
CoreReply BackendCore::GetData(std::string_view ticket, const json::Value& body) {
  const std::string* playerId = TextOf(body, "PlayFabId");
  // The session's own player is the only one it reads; its check and the read are one
  // statement, so a read costs the store one round trip, and the version and the entries it
  // counts are one moment of the store.
  StoreRows rows;
  // Without a player id the query is skipped and the rows stay empty, so the block below still
  // reports a bad ticket before a bad body.
  if (playerId) {
    const std::string digest = TicketDigest(ticket);
    const std::string now = std::to_string(clock_());
    BackendStore::Lease db = store_->Acquire();
    // The LEFT JOINs keep the session's row even when the account or its entries are missing. A
    // valid session for the named player thus gives at least one row, and an empty result cannot
    // be mistaken for a player without data.
    if (!db->Run("SELECT a.player_id, a.data_version, u.key, u.value FROM login_sessions s"
                 " LEFT JOIN accounts a ON a.title = s.title AND a.player_id = s.player_id"
                 " LEFT JOIN user_data u ON u.title = a.title AND u.player_id = a.player_id"
                 " WHERE s.ticket_digest = ?1 AND s.expires > ?2 AND s.player_id = ?3 ORDER BY u.key",
                 {digest, now, *playerId}, &rows)) {
      return Failed("the store cannot be read");
    }
  }
  if (rows.empty()) {
    // Why nothing was read: no valid session, no player named, or another player's data.
    Session session;
    // This second look-up is made just for refused reads; a successful one does not pay for it.
    if (!FindSession(ticket, session)) return NotAuthenticated();
    if (!playerId) return Invalid("PlayFabId must be a text");
    return Error(403, "NotAuthorized", "that player's data is not yours to read");
  }
  // The session matched but the join found no account, so the player id came back empty.
  if (rows.front().size() < 4 || rows.front()[0].empty()) return Failed("the account is gone");
  // The version is repeated in each joined row, so the first one is enough.
  const std::int64_t version = Number(rows.front()[1]);
  json::Value map = json::Value::object();
  for (StoreRow& row : rows) {
    // An account without entries reads as one row without a key.
    if (row[2].empty()) continue;
    json::Value record = json::Value::object();
    // Moves the text out of the row, so a long value is not held twice.
    record["Value"] = std::move(row[3]);
    map[row[2]] = std::move(record);
  }
  rows.clear();
  json::Value data = json::Value::object();
  data["Data"] = std::move(map);
  data["DataVersion"] = version;
  return Ok(std::move(data));
}

// Checks whatever needs no store before leasing a connection, then leaves the write to WriteData.
CoreReply BackendCore::UpdateData(const Session& session, const json::Value& body) {
  const auto it = body.find("Data");
  if (it == body.end() || !it->is_object() || it->empty()) return Invalid("Data must be an object of texts");
  if (it->size() > kMaxKeysPerUpdate) return Invalid("too many keys in one update");
  // Worked out before the lease, since dumping long values takes time. WriteData uses these costs
  // for the size limit and stores them with the entries.
  std::map<std::string, std::size_t> costs;
  for (const auto& [key, value] : it->items()) {
    if (key.empty() || key.size() > kMaxKeyBytes || !Printable(key)) return Invalid("a key must be 1 to 64 printable characters");
    if (!value.is_string()) return Invalid("every value must be a text");
    if (value.get_ref<const std::string&>().size() > kMaxValueBytes) return Invalid("a value is too long");
    costs[key] = EntryCost(key, value.get_ref<const std::string&>());
  }
  // What the writer last knew the server to hold, key by key (null: no such key); when one of
  // them changed meanwhile, the update writes nothing.
  static const json::Value kNoneExpected = json::Value::object();
  // Points at a shared empty object or into the body, so nothing is copied. Without IfUnchanged
  // there is nothing to compare and the write goes ahead.
  const json::Value* expected = &kNoneExpected;
  if (const auto check = body.find("IfUnchanged"); check != body.end()) {
    if (!check->is_object()) return Invalid("IfUnchanged must be an object of texts or nulls");
    if (check->size() > kMaxKeysPerUpdate) return Invalid("too many keys in one update");
    // These keys need not appear in Data: a write to one key may depend on another staying as it
    // was.
    for (const auto& [key, value] : check->items()) {
      if (key.empty() || key.size() > kMaxKeyBytes || !Printable(key)) return Invalid("a key must be 1 to 64 printable characters");
      if (!value.is_string() && !value.is_null()) return Invalid("IfUnchanged must be an object of texts or nulls");
      if (value.is_string() && value.get_ref<const std::string&>().size() > kMaxValueBytes) return Invalid("a value is too long");
    }
    expected = &*check;
  }
  std::uint64_t mark = 0;
  std::int64_t version = 0;
  {
    BackendStore::Lease db = store_->Acquire();
    CoreReply refused;
    // On a refusal the reply is already in refused, and returning here gives the lease back.
    if (!WriteData(*db, session, *it, *expected, costs, version, refused)) return refused;
    // Taken while the connection is still leased, so it belongs to this write's commit.
    mark = db->CommitMark();
  }
  if (!store_->Sync(mark)) return Failed("the store cannot be written");
  json::Value data = json::Value::object();
  data["DataVersion"] = version;
  return Ok(std::move(data));
}

// Runs in one transaction: raise the version, compare the expected values, check the limits, write
// the entries, commit. A refusal returns before the commit, so neither the raised version nor part
// of the entries is kept. The caller gets the version or the refusal, by the return value.
bool BackendCore::WriteData(StoreConnection& connection, const Session& session, const json::Value& entries,
                            const json::Value& expected, std::map<std::string, std::size_t>& costs,
                            std::int64_t& version, CoreReply& refused) {
  auto fail = [&refused](CoreReply reply) {
    refused = std::move(reply);
    return false;
  };
  StoreTransaction transaction(connection);
  if (!transaction.Opened()) return fail(Failed("the store is busy"));
  // Raising the version first locks the account: a write to it from another request or
  // another process waits here, and the sizes below are the latest.
  StoreRows bumped;
  if (!connection.Run("UPDATE accounts SET data_version = data_version + 1 WHERE title = ?1 AND player_id = ?2 "
               "RETURNING data_version",
               {session.titleId, session.playerId}, &bumped)) {
    return fail(Failed("the store cannot be written"));
  }
  // No row came back, so the session outlived its account.
  if (bumped.empty() || bumped.front().empty()) return fail(Failed("the account is gone"));
  // Read under that lock, so no other write comes between the check and this one.
  for (const auto& [key, value] : expected.items()) {
    StoreRows held;
    if (!connection.Run("SELECT value FROM user_data WHERE title = ?1 AND player_id = ?2 AND key = ?3",
                        {session.titleId, session.playerId, key}, &held)) {
      return fail(Failed("the store cannot be read"));
    }
    // Null expects no row for the key, so an empty stored text is still a conflict. A text expects
    // a row holding exactly that text, so a key deleted meanwhile conflicts too.
    const bool same = value.is_null() ? held.empty()
                                      : !held.empty() && !held.front().empty() &&
                                            held.front()[0] == value.get_ref<const std::string&>();
    if (!same) return fail(Error(409, "Conflict", "a value changed since it was read: read it again"));
  }
  StoreRows stored;
  // Reads the stored costs instead of the values, so the check does not load the player's data.
  if (!connection.Run("SELECT key, cost FROM user_data WHERE title = ?1 AND player_id = ?2",
               {session.titleId, session.playerId}, &stored)) {
    return fail(Failed("the store cannot be read"));
  }
  // The totals are those after the write: the new entries plus the stored ones they leave alone.
  // With a at 19 and b at 30 stored, writing a at 25 and c at 20 gives 3 keys and 25 + 20 + 30 =
  // 75 bytes.
  std::size_t keys = costs.size();
  std::size_t bytes = 0;
  for (const auto& [key, cost] : costs) bytes += cost;
  for (const StoreRow& row : stored) {
    // A key being overwritten is already counted at its new cost.
    if (row.size() < 2 || costs.contains(row[0])) continue;
    ++keys;
    bytes += static_cast<std::size_t>(Number(row[1]));
  }
  // A total equal to the limit still passes, here and for the bytes.
  if (keys > limits_.maxKeysPerPlayer) {
    return fail(Error(400, "DataLimitExceeded",
                      "a player keeps at most " + std::to_string(limits_.maxKeysPerPlayer) + " keys of user data"));
  }
  if (bytes > limits_.maxBytesPerPlayer) {
    return fail(Error(400, "DataLimitExceeded",
                      "a player keeps at most " + std::to_string(limits_.maxBytesPerPlayer) + " bytes of user data"));
  }
  for (const auto& [key, value] : entries.items()) {
    // Overwrites a key that exists, with excluded naming the row just offered. The cost changes
    // with the value, or later totals would be wrong. Stored keys that Data does not name stay as
    // they are.
    if (!connection.Run("INSERT INTO user_data (title, player_id, key, value, cost) VALUES (?1, ?2, ?3, ?4, ?5) "
                 "ON CONFLICT (title, player_id, key) DO UPDATE SET value = excluded.value, cost = excluded.cost",
                 {session.titleId, session.playerId, key, value.get_ref<const std::string&>(),
                  std::to_string(costs[key])})) {
      return fail(Failed("the store cannot be written"));
    }
  }
  if (!transaction.Commit()) return fail(Failed("the store cannot be written"));
  // Set after the commit, so the caller receives a version that was really written.
  version = Number(bumped.front()[0]);
  return true;
}

}  // namespace backend
