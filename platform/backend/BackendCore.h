#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backend/AddressRateLimit.h"
#include "platform/backend/BackendStore.h"
#include "platform/json/Json.h"
#include "platform/rooms/RoomKeys.h"

namespace backend {

// One answer of the core: an HTTP-like status and a JSON text, either
// {"code":200,"data":{...}} or {"code":N,"error":"Name","errorMessage":"..."}.
struct CoreReply {
  int status = 200;
  std::string body;
};

// What one player or one address may take, so that no account outgrows the reply the game
// accepts and no address floods the store with accounts or sessions.
struct BackendLimits {
  // The game keeps a handful of keys and one small mark per device it was installed on, so
  // the bytes are the real bound: the count only stops a flood of tiny keys.
  std::size_t maxKeysPerPlayer = 256;
  // What a player's entries add to the reading reply, escaped as JSON; the game takes replies
  // of at most 4 MiB.
  std::size_t maxBytesPerPlayer = 3 << 20;
  std::int64_t sessionLifetimeMs = 24LL * 60 * 60 * 1000;
  std::size_t maxSessionsPerAccount = 8;
  // Per peer address: a burst, then one more every so many milliseconds.
  std::size_t loginBurst = 30;
  std::int64_t loginRefillMs = 2000;
  std::size_t createBurst = 5;
  std::int64_t createRefillMs = 60 * 1000;
  // How long a room ticket admits its player to a room server.
  std::int64_t roomTicketLifetimeMs = 10LL * 60 * 1000;
};

// Milliseconds on the wall clock; tests hand in their own.
using BackendClock = std::function<std::int64_t()>;

// The account and user-data service itself, without a transport: per title id, accounts
// opened by a custom id and a client secret, session tickets, a display name and named
// user-data texts with a version. Kept in a BackendStore (SQLite by default, PostgreSQL for
// several processes), one transaction per write, outside text only ever bound as parameters.
// Safe to call from several threads; the secret's hash is worked out while no store
// connection is held.
//
// Operations (each a JSON object body; every one but the login carries the session ticket):
//   LoginWithCustomID {TitleId, CustomId, Secret, CreateAccount} -> {PlayFabId, NewlyCreated, SessionTicket}
//   UpdateUserTitleDisplayName {DisplayName} -> {DisplayName}
//   GetUserData {PlayFabId} -> {Data: {key: {Value}}, DataVersion}
//   UpdateUserData {Data: {key: text}, IfUnchanged: {key: text or null}} -> {DataVersion}
//     (IfUnchanged is optional; when a key no longer holds that text, or null's key exists,
//     nothing is written and the answer is a 409 "Conflict")
//   GetRoomTicket {} -> {Ticket, ExpiresInSeconds}
//     (a room ticket naming the player's id and display name, signed by the key handed to
//     IssueRoomTickets; without one the answer is a 501 "NotAvailable")
class BackendCore {
 public:
  static constexpr std::size_t kMaxBodyBytes = 1 << 20;
  static constexpr std::size_t kMaxKeyBytes = 64;
  static constexpr std::size_t kMaxValueBytes = 512 * 1024;
  static constexpr std::size_t kMaxKeysPerUpdate = 16;
  static constexpr std::size_t kMaxIdBytes = 128;
  static constexpr std::size_t kMinSecretBytes = 16;
  static constexpr std::size_t kMaxSecretBytes = 256;
  static constexpr std::size_t kMaxDisplayNameCodePoints = 30;
  static constexpr std::size_t kMaxTicketBytes = 128;

  // Opens (or creates) the SQLite store at the path, creating its folder; ":memory:" keeps it
  // in memory. Empty with `error` set when it cannot be opened.
  static std::unique_ptr<BackendCore> Open(const std::filesystem::path& path, std::string& error);
  // The store at `location` (a SQLite path or a "postgresql://" address), with these limits
  // and clock (the system's when empty).
  static std::unique_ptr<BackendCore> Open(const std::string& location, const BackendLimits& limits, BackendClock clock,
                                           std::string& error);
  ~BackendCore();
  BackendCore(const BackendCore&) = delete;
  BackendCore& operator=(const BackendCore&) = delete;

  // One request. `ticket` is the caller's session ticket (empty for the login); `peer` the
  // caller's network address, empty for a caller in this process (not rate limited).
  CoreReply Handle(std::string_view operation, std::string_view ticket, std::string_view body,
                   std::string_view peer = {});

  // Room tickets are signed with this key from now on; set before serving.
  void IssueRoomTickets(const rooms::SigningKey& key) { roomKey_ = key; }

 private:
  BackendCore(std::unique_ptr<BackendStore> store, const BackendLimits& limits, BackendClock clock);
  struct Session {
    std::string titleId;
    std::string playerId;
  };
  CoreReply Login(const json::Value& body, std::string_view peer);
  CoreReply DisplayName(const Session& session, const json::Value& body);
  CoreReply GetData(std::string_view ticket, const json::Value& body);
  CoreReply UpdateData(const Session& session, const json::Value& body);
  CoreReply RoomTicket(const Session& session);
  // The update's transaction on a lent connection; false with the refusal in `refused`.
  bool WriteData(StoreConnection& connection, const Session& session, const json::Value& entries,
                 const json::Value& expected, std::map<std::string, std::size_t>& costs, std::int64_t& version, CoreReply& refused);
  bool FindSession(std::string_view ticket, Session& out);
  CoreReply Failed(const char* what);
  static CoreReply NotAuthenticated();

  std::unique_ptr<BackendStore> store_;
  BackendLimits limits_;
  BackendClock clock_;
  AddressRateLimit logins_;
  AddressRateLimit creations_;
  std::optional<rooms::SigningKey> roomKey_;
};

}  // namespace backend
