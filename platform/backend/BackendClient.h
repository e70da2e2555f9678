#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace backend {

// A failed request as the service reports it.
struct BackendError {
  std::string Error;         // the service's error name, e.g. "AccountNotFound"
  std::string ErrorMessage;  // what went wrong, for people
  // Why a request got no answer at all, for a caller that says it in its own words.
  // WrongHost: a trusted certificate for another host than the one named ("the certificate is
  // for localhost, not 127.0.0.1").
  enum class Unanswered { No, Unreachable, UntrustedServer, UnreadableCaFile, WrongHost };
  Unanswered unanswered = Unanswered::No;

  // A readable text for the log.
  std::string GenerateErrorReport() const;
};

struct LoginResult {
  std::string PlayFabId;  // the backend's player id
  bool NewlyCreated = false;
};

struct UpdateUserTitleDisplayNameResult {
  std::string DisplayName;
};

struct UserDataRecord {
  std::string Value;
};

struct GetUserDataResult {
  // Absent when the service sent no data map at all.
  std::optional<std::map<std::string, UserDataRecord>> Data;
};

struct UpdateUserDataResult {
  std::uint32_t DataVersion = 0;
};

// A room ticket: the player's id and display name signed by the backend, for a room server.
struct GetRoomTicketResult {
  std::string Ticket;
  std::int64_t ExpiresInSeconds = 0;
};

template <class Result>
using Success = std::function<void(const Result&)>;
using Failure = std::function<void(const BackendError&)>;

// The backend account service as the game sees it: a title, one login with a custom id, a
// display name and named user-data texts. Every answer is delivered later, on the main thread
// (through the engine's main-thread queue), never inside the call that asked.
class BackendClient {
 public:
  virtual ~BackendClient() = default;

  virtual bool HasTitleId() const = 0;
  virtual void SetTitleId(std::string titleId) = 0;

  // The first login of a custom id registers the secret; later ones must present it.
  virtual void LoginWithCustomID(std::string customId, std::string secret, bool createAccount,
                                 Success<LoginResult> onSuccess, Failure onError) = 0;
  virtual void UpdateUserTitleDisplayName(std::string displayName,
                                          Success<UpdateUserTitleDisplayNameResult> onSuccess, Failure onError) = 0;
  // All keys of that player's user data.
  virtual void GetUserData(std::string playFabId, Success<GetUserDataResult> onSuccess, Failure onError) = 0;
  // Per key, the text the caller last knew the service to hold (nullopt: no such key).
  using ExpectedValues = std::map<std::string, std::optional<std::string>>;
  // Writes the given keys of the logged-in player's user data. With expected values, the
  // service writes nothing when one of them no longer holds and fails with "Conflict".
  virtual void UpdateUserData(std::map<std::string, std::string> data, ExpectedValues ifUnchanged,
                              Success<UpdateUserDataResult> onSuccess, Failure onError) = 0;
  void UpdateUserData(std::map<std::string, std::string> data, Success<UpdateUserDataResult> onSuccess,
                      Failure onError) {
    UpdateUserData(std::move(data), {}, std::move(onSuccess), std::move(onError));
  }

  // A fresh room ticket of the logged-in player, naming its current display name. A backend
  // that issues none fails with "NotAvailable".
  virtual void GetRoomTicket(Success<GetRoomTicketResult> onSuccess, Failure onError) = 0;

  // The installed client; a local one until another is installed.
  static BackendClient& Get();
  // Installs a client; nullptr installs a fresh local one.
  static void Install(std::shared_ptr<BackendClient> client);
  static std::shared_ptr<BackendClient> Installed();
};

}  // namespace backend
