#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/json/Json.h"
#include "platform/prefs/SqliteDatabase.h"

namespace backend {

// One answer of the core: an HTTP-like status and a JSON text, either
// {"code":200,"data":{...}} or {"code":N,"error":"Name","errorMessage":"..."}.
struct CoreReply {
  int status = 200;
  std::string body;
};

// The account and user-data service itself, without a transport: per title id, accounts
// opened by a custom id and a client secret, session tickets, a display name and named
// user-data texts with a version. Kept in SQLite (WAL), one transaction per request, outside
// text only ever bound as parameters. Safe to call from several threads.
//
// Operations (each a JSON object body; every one but the login carries the session ticket):
//   LoginWithCustomID {TitleId, CustomId, Secret, CreateAccount} -> {PlayFabId, NewlyCreated, SessionTicket}
//   UpdateUserTitleDisplayName {DisplayName} -> {DisplayName}
//   GetUserData {PlayFabId} -> {Data: {key: {Value}}, DataVersion}
//   UpdateUserData {Data: {key: text}} -> {DataVersion}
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

  // Opens (or creates) the store at the path, creating its folder; ":memory:" keeps it in
  // memory. Empty with `error` set when it cannot be opened.
  static std::unique_ptr<BackendCore> Open(const std::filesystem::path& path, std::string& error);
  ~BackendCore();
  BackendCore(const BackendCore&) = delete;
  BackendCore& operator=(const BackendCore&) = delete;

  // One request. `ticket` is the caller's session ticket (empty for the login).
  CoreReply Handle(std::string_view operation, std::string_view ticket, std::string_view body);

 private:
  BackendCore() = default;
  struct Session {
    std::string titleId;
    std::string playerId;
  };
  CoreReply Login(const json::Value& body);
  CoreReply DisplayName(const Session& session, const json::Value& body);
  CoreReply GetData(const Session& session, const json::Value& body);
  CoreReply UpdateData(const Session& session, const json::Value& body);
  bool FindSession(std::string_view ticket, Session& out);
  CoreReply Failed(const char* what);

  std::mutex mutex_;
  prefs::SqliteDatabase db_;
};

}  // namespace backend
