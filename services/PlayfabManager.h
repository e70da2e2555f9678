#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "frame/MenuSignIn.h"
#include "platform/backend/BackendClient.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "services/CountedRewards.h"
#include "services/RewardEvent.h"
#include "services/UploadOutbox.h"

// The game's only door to the backend account service: the login with the platform's player
// id, the display name, the one download handed to the owners of saved data, and the uploads
// those owners make. A login success also starts the room service connection and the online
// badge.
class PlayfabManager : public engine::Component, public MenuSignIn {
 public:
  // One user-data update as it was sent.
  struct UserDataUpload {
    std::string keyID;
    std::string data;
    friend bool operator==(const UserDataUpload&, const UserDataUpload&) = default;
  };

  static engine::Ref<PlayfabManager> Instance;

  std::string PlayfabTitleID;  // from the settings file
  std::string MyPlayfabID;     // empty until a login succeeded: the gate of every upload

  // Every update handed to the backend client, in order.
  std::vector<UserDataUpload> sentUserData;

  PlayfabManager();

  void Awake() override;
  std::string MenuSignInProblem() const override { return loginProblem_; }
  // Sends the outbox once the login and its download are done and the store has committed
  // it: one request at a time holding every waiting entry, again after a failure with a
  // backoff of up to a minute.
  void Update() override;

  // Logs in with the platform's player id as custom id, making the account when missing.
  void StartPlayfabManager(std::string userID);

  // Puts the pair into the outbox as the key's newest value, in this frame's commit; it goes
  // out once the login and its download are done and stays until acknowledged.
  static engine::Routine SetUserData(std::string keyID, std::string data);
  static void Queue(const std::string& keyID, const std::string& data);
  // A reward of a one-time event, already paid here: it waits in the outbox under the event's
  // name, in this frame's commit, and the account counts it unless another device's payment of
  // that event came first (then this device takes it back at the download). Put after the
  // balance change it goes with. Nothing for an event that paid nothing.
  static void RewardOnce(const RewardEvent& event);
  // Longest wait between two tries of a failed request, in seconds.
  static constexpr double kMostBackoffSeconds = 60;
  // The sign-in's own write of the player record is not a change the download must keep.
  void ForgetLocalChange(const std::string& keyID) { changedThisRun_.erase(keyID); }
  // The one download of all user data; waits for the login and for a request in flight.
  engine::Routine GetPlayerData();
  // A request to the backend is on its way.
  bool UploadInFlight() const { return inFlight_.has_value(); }

  // Answers of the backend client, on the main thread.
  void OnLoginSuccess(backend::LoginResult result);
  void OnLoginSuccess(std::string playFabId);
  void OnLoginFailure(backend::BackendError error);
  void OnLoginFailure(std::string errorReport);
  void OnDisplayName(backend::UpdateUserTitleDisplayNameResult result);
  void SetDataSuccess(backend::UpdateUserDataResult result);
  // Hands each key present to its owner, in a fixed order; no map means nothing is applied.
  void GetUserDataSuccess(backend::GetUserDataResult result);
  void GetUserDataSuccess(std::optional<std::map<std::string, std::string>> data);
  void ErrorPlayfab(backend::BackendError error);

  // Connects to the room service under the backend id and raises the online badge.
  void StartPhotonManager(std::string nicname);

  // The room ticket of this sign-in, which a room server checks to know who the player is: ""
  // while there is none (a backend that issues none, or not yet signed in). Asked for after the
  // display name is set, before the room connection starts, and renewed before it runs out.
  const std::string& RoomTicket() const { return roomTicket_; }
  void OnRoomTicket(backend::GetRoomTicketResult result);
  void OnRoomTicketFailed(backend::BackendError error);
  // A failed renewal is tried again after this many seconds.
  static constexpr double kTicketRetrySeconds = 30;

 private:
  void Send(std::vector<UploadOutbox::Entry> entries);
  void OnUploaded(backend::UpdateUserDataResult result);
  void OnUploadFailed(backend::BackendError error);
  void Backoff();
  void RequestUserData();
  // The failed login's toast with its reason, once the loading screen has gone.
  engine::Routine ShowLoginFailure(std::string text);
  // The failed sign-in's text on the toast and the status line.
  std::string loginProblem_;
  void OnDownloadFailed(backend::BackendError error);
  bool KeepsLocal(const std::string& keyID) const;
  static bool IsBalance(const std::string& keyID);
  // A record merged field by field against what both sides last agreed on.
  static bool KeepsTextBase(const std::string& keyID);
  // What this device paid for events another device had counted first is taken off it.
  void MergeBalance(const std::map<std::string, backend::UserDataRecord>& data, bool Gold, long long countedElsewhere);
  // The account's counted events, read from the download; an account without a readable
  // record counts what its career and badges show as done.
  void ReadCounted(const std::map<std::string, backend::UserDataRecord>& data);
  // The waiting events the account has counted leave the outbox; returns, per balance key,
  // what this device paid for those another device counted (this device's mark tells its own;
  // nothing: no mark reads).
  std::map<std::string, long long> SettleEvents(const std::optional<OutboxMark>& mark);
  // Of those, the daily claims: each took a calendar slot here that it does not keep.
  int daysCountedElsewhere_ = 0;
  void RequestRoomTicket();
  engine::Routine RenewRoomTicket(double seconds);

  std::optional<std::vector<UploadOutbox::Entry>> inFlight_;
  // The events the account has counted, and their text as an upload expects it unchanged
  // (nullopt: none there); the text an upload in flight writes.
  CountedRewards counted_;
  std::optional<std::string> countedText_;
  std::optional<std::string> sendingCounted_;
  // This device's mark as the server last held it, and the one an upload in flight writes.
  OutboxMark serverMark_;
  std::string sendingMark_;
  // Per balance key, the text this device last knew the server to hold (nullopt: none there):
  // an upload writes only while it still holds, so two devices' changes add up.
  std::map<std::string, std::optional<std::string>> serverBalances_;
  int conflictsInRow_ = 0;
  std::set<std::string> changedThisRun_;
  std::optional<unsigned long long> emptyAtPuts_;
  std::string userID_;
  bool downloadPending_ = false;
  bool downloadFailed_ = false;
  bool silentLogin_ = false;
  bool loginNeeded_ = false;
  double backoffSeconds_ = 0;
  double nextAttempt_ = 0;
  std::string roomTicket_;
  // The display name whose room connection waits for the first ticket.
  std::optional<std::string> connectAs_;
  bool renewing_ = false;
};
