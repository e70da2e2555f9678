#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/BackendClient.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

// The game's only door to the backend account service: the login with the platform's player
// id, the display name, the one download handed to the owners of saved data, and the uploads
// those owners make. A login success also starts the room service connection and the online
// badge.
class PlayfabManager : public engine::Component {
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
  // Sends the pending uploads that may go: after the login and its download, stored in an
  // earlier frame, one in flight per key.
  void Update() override;

  // Logs in with the platform's player id as custom id, making the account when missing.
  void StartPlayfabManager(std::string userID);

  // Queues the pair as the key's newest value (replacing one not yet sent); it goes out once
  // the login and its download are done, in the order asked, one request per key at a time.
  static engine::Routine SetUserData(std::string keyID, std::string data);
  // The sign-in's own write of the player record is not a change the download must keep.
  void ForgetLocalChange(const std::string& keyID) { changedThisRun_.erase(keyID); }
  // The one download of all user data; waits for the login like an upload.
  engine::Routine GetPlayerData();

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

 private:
  struct PendingUpload {
    std::string data;
    std::uint64_t order = 0;
    std::uint64_t frame = 0;  // the frame that asked; its store commits at that frame's end
  };
  void Queue(std::string keyID, std::string data);
  void Send(std::string keyID, std::string data);
  void Sent(const std::string& keyID);
  void RequestUserData();
  void OnDownloadFailed(backend::BackendError error);
  bool KeepsLocal(const std::string& keyID) const;

  std::map<std::string, PendingUpload> pending_;
  std::set<std::string> inFlight_;
  std::set<std::string> changedThisRun_;
  std::uint64_t nextOrder_ = 0;
  bool downloadPending_ = false;
};
