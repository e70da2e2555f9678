/*
 * Plays the backend service out of maps in memory. A service call first records its request, then
 * lets a preset failure win, then checks the login where it needs one, and only after that reads
 * or changes an account. Changes take effect inside the call itself, while the answer is posted to
 * the main-thread queue, so a caller's callback runs later than the change it reports. A login
 * stores the session that the other calls depend on.
 */
#include "platform/backend/LocalBackendClient.h"

#include <functional>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace backend {
namespace {

// Answers go through the main-thread queue, so they arrive in a later drain of the frame loop.
void Deliver(std::function<void()> answer) {
  // Without a current world there is no queue, so the callback never runs, yet a change the call
  // already made to an account stays.
  if (engine::World* world = engine::World::CurrentOrNull()) {
    world->mainThread().Post(std::move(answer));
  } else {
    engine::Log::Warning("LocalBackendClient -> no world to deliver an answer to; dropped");
  }
}

template <class Result>
void Answer(const Success<Result>& onSuccess, Result result) {
  if (!onSuccess) return;
  // The closure holds its own copy of the callback and the result, because the caller's references
  // may be gone when the queue runs it.
  Deliver([onSuccess, result = std::move(result)] { onSuccess(result); });
}

void Reject(const Failure& onError, BackendError error) {
  if (!onError) return;
  Deliver([onError, error = std::move(error)] { onError(error); });
}

const BackendError kNotLoggedIn{"NotAuthenticated", "no player is logged in"};

}  // namespace

// A new map entry is recognised by its empty PlayFabId. The counter is shared by all titles, so
// the first two accounts get LOCAL1 and LOCAL2 even under different titles. The reference stays
// valid while other accounts are added, since a std::map does not move its entries.
LocalBackendClient::Account& LocalBackendClient::AccountOf(const std::string& customId) {
  Account& account = accounts_[Key{titleId_, customId}];
  if (account.PlayFabId.empty()) account.PlayFabId = "LOCAL" + std::to_string(++madeAccounts_);
  return account;
}

// The session is a key with the title as it was at login, so a later SetTitleId does not move the
// player to another account. Null means that nobody is logged in.
LocalBackendClient::Account* LocalBackendClient::LoggedInAccount() {
  if (!session_) return nullptr;
  const auto it = accounts_.find(*session_);
  return it == accounts_.end() ? nullptr : &it->second;
}

void LocalBackendClient::Fail(Call call, BackendError error) { failures_[call] = std::move(error); }

// The pointer leads into failures_ and holds only until Succeed erases that entry. Callers pass
// the error on by value at once.
const BackendError* LocalBackendClient::FailureOf(Call call) const {
  const auto it = failures_.find(call);
  return it == failures_.end() ? nullptr : &it->second;
}

std::vector<LocalBackendClient::Request> LocalBackendClient::RequestsOf(Call call) const {
  std::vector<Request> out;
  for (const Request& r : requests_) {
    if (r.call == call) out.push_back(r);
  }
  return out;
}

void LocalBackendClient::LoginWithCustomID(std::string customId, std::string secret, bool createAccount,
                                           Success<LoginResult> onSuccess, Failure onError) {
  requests_.push_back(
      {.call = Call::Login, .titleId = titleId_, .customId = customId, .secret = secret, .createAccount = createAccount});
  if (const BackendError* error = FailureOf(Call::Login)) return Reject(onError, *error);
  // Existence is looked up before AccountOf, which would make the account and so hide that it is
  // new. Each refusal returns before session_ is set, so a failed login leaves an earlier session
  // in place.
  const Key key{titleId_, customId};
  const bool exists = accounts_.contains(key);
  if (!exists && !createAccount) return Reject(onError, {"AccountNotFound", "no account for that custom id"});
  const Account& account = AccountOf(customId);
  session_ = key;
  Answer(onSuccess, LoginResult{account.PlayFabId, !exists});
}

void LocalBackendClient::UpdateUserTitleDisplayName(std::string displayName,
                                                    Success<UpdateUserTitleDisplayNameResult> onSuccess,
                                                    Failure onError) {
  requests_.push_back({.call = Call::UpdateDisplayName, .titleId = titleId_, .displayName = displayName});
  if (const BackendError* error = FailureOf(Call::UpdateDisplayName)) return Reject(onError, *error);
  Account* account = LoggedInAccount();
  if (!account) return Reject(onError, kNotLoggedIn);
  // Copied here because the answer below moves the string away.
  account->DisplayName = displayName;
  Answer(onSuccess, UpdateUserTitleDisplayNameResult{std::move(displayName)});
}

void LocalBackendClient::GetUserData(std::string playFabId, Success<GetUserDataResult> onSuccess, Failure onError) {
  requests_.push_back({.call = Call::GetUserData, .titleId = titleId_, .playFabId = playFabId});
  if (const BackendError* error = FailureOf(Call::GetUserData)) return Reject(onError, *error);
  if (!LoggedInAccount()) return Reject(onError, kNotLoggedIn);
  const Account* found = nullptr;
  // The map is ordered by title and custom id, so finding a PlayFabId takes a walk over the
  // accounts. Only those of the current title count, and the player found need not be the one
  // logged in.
  for (const auto& [key, account] : accounts_) {
    if (key.first == titleId_ && account.PlayFabId == playFabId) found = &account;
  }
  if (!found) return Reject(onError, {"AccountNotFound", "no player with that id"});
  GetUserDataResult result;
  // A player without any data still gets a map, an empty one. Only this flag leaves Data unset,
  // which a caller can tell apart.
  if (!replyWithoutDataMap) {
    // What the service held when the request reached it.
    auto& data = result.Data.emplace();
    for (const auto& [name, value] : found->UserData) data[name] = UserDataRecord{value};
  }
  Answer(onSuccess, std::move(result));
}

void LocalBackendClient::GetRoomTicket(Success<GetRoomTicketResult> onSuccess, Failure onError) {
  requests_.push_back({.call = Call::GetRoomTicket, .titleId = titleId_});
  if (const BackendError* error = FailureOf(Call::GetRoomTicket)) return Reject(onError, *error);
  const Account* account = LoggedInAccount();
  if (!account) return Reject(onError, kNotLoggedIn);
  if (!issuesRoomTickets) return Reject(onError, {"NotAvailable", "this backend issues no room tickets"});
  // The counter rises only for a ticket really issued, and before it is used: the first one for a
  // player named Ann reads ticket-1-Ann.
  Answer(onSuccess, GetRoomTicketResult{"ticket-" + std::to_string(++roomTicketsIssued) + "-" + account->DisplayName, roomTicketSeconds});
}

void LocalBackendClient::UpdateUserData(std::map<std::string, std::string> data, ExpectedValues ifUnchanged,
                                        Success<UpdateUserDataResult> onSuccess, Failure onError) {
  requests_.push_back({.call = Call::UpdateUserData, .titleId = titleId_, .data = data, .ifUnchanged = ifUnchanged});
  if (const BackendError* error = FailureOf(Call::UpdateUserData)) return Reject(onError, *error);
  Account* account = LoggedInAccount();
  if (!account) return Reject(onError, kNotLoggedIn);
  // Every expectation is checked before the first write, so a conflict leaves all values as they
  // were. An expectation without a value means the name must not exist yet: with a expected as "1"
  // and b as nothing, the update passes only if a holds "1" and b is absent.
  for (const auto& [name, expected] : ifUnchanged) {
    const auto held = account->UserData.find(name);
    const bool same = expected ? held != account->UserData.end() && held->second == *expected
                               : held == account->UserData.end();
    if (!same) return Reject(onError, {"Conflict", "a value changed since it was read: read it again"});
  }
  // Names that are not in the update keep their values. The version rises by one per accepted
  // call, however many names it wrote.
  for (auto& [name, value] : data) account->UserData[name] = std::move(value);
  Answer(onSuccess, UpdateUserDataResult{++account->DataVersion});
}

}  // namespace backend
