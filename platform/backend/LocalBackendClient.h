#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/BackendClient.h"

namespace backend {

// The backend kept in memory: per title, one account per custom id with its display name and
// user data. The desktop's client and the tests' fake: tests preset an account's data, make
// calls fail and read every request in order.
class LocalBackendClient : public BackendClient {
 public:
  enum class Call { Login, UpdateDisplayName, GetUserData, UpdateUserData, GetRoomTicket };

  struct Request {
    Call call = Call::Login;
    std::string titleId;
    std::string customId;     // login
    std::string secret;
    bool createAccount = false;
    std::string displayName;  // display name
    std::string playFabId;    // get user data
    std::map<std::string, std::string> data;  // update user data
    ExpectedValues ifUnchanged;
  };

  struct Account {
    std::string PlayFabId;
    std::string DisplayName;
    std::map<std::string, std::string> UserData;
    std::uint32_t DataVersion = 0;
  };

  bool HasTitleId() const override { return !titleId_.empty(); }
  void SetTitleId(std::string titleId) override { titleId_ = std::move(titleId); }
  const std::string& TitleId() const { return titleId_; }

  void LoginWithCustomID(std::string customId, std::string secret, bool createAccount, Success<LoginResult> onSuccess,
                         Failure onError) override;
  void UpdateUserTitleDisplayName(std::string displayName, Success<UpdateUserTitleDisplayNameResult> onSuccess,
                                  Failure onError) override;
  void GetUserData(std::string playFabId, Success<GetUserDataResult> onSuccess, Failure onError) override;
  // Tickets "ticket-<n>-<name>" that no room server takes; none while `issuesRoomTickets` is false.
  void GetRoomTicket(Success<GetRoomTicketResult> onSuccess, Failure onError) override;
  bool issuesRoomTickets = false;
  std::int64_t roomTicketSeconds = 600;
  int roomTicketsIssued = 0;
  using BackendClient::UpdateUserData;
  void UpdateUserData(std::map<std::string, std::string> data, ExpectedValues ifUnchanged,
                      Success<UpdateUserDataResult> onSuccess, Failure onError) override;

  // The account of that custom id under the current title, made when missing.
  Account& AccountOf(const std::string& customId);

  // Every later call of that kind fails with the error, until Succeed.
  void Fail(Call call, BackendError error = {"ServiceUnavailable", "the local backend was told to fail"});
  void Succeed(Call call) { failures_.erase(call); }
  // Downloads answer without a data map, as for a player the service has nothing for.
  bool replyWithoutDataMap = false;

  const std::vector<Request>& Requests() const { return requests_; }
  std::vector<Request> RequestsOf(Call call) const;

 private:
  using Key = std::pair<std::string, std::string>;  // title, custom id
  Account* LoggedInAccount();
  const BackendError* FailureOf(Call call) const;

  std::string titleId_;
  std::map<Key, Account> accounts_;
  std::optional<Key> session_;
  std::map<Call, BackendError> failures_;
  std::vector<Request> requests_;
  int madeAccounts_ = 0;
};

}  // namespace backend
