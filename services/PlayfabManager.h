#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

// The door to the backend account service. So far it carries the uploads (each waits for the
// login and is sent once), the login's result handlers and the hand-over of the download.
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
  std::string MyPlayfabID;

  // Every update sent, in order; the backend client carries them once it is there.
  std::vector<UserDataUpload> sentUserData;
  int dataVersion = 0;

  PlayfabManager();

  void Awake() override;

  // Waits frame by frame until the login has given a player id, then sends the single pair
  // once. The caller runs it on its own object, so a pending upload ends with that object.
  static engine::Routine SetUserData(std::string keyID, std::string data);

  void OnLoginSuccess(std::string playFabId);
  void OnLoginFailure(std::string errorReport);
  // The one download of all user data after the login; no map means nothing was saved.
  void GetUserDataSuccess(std::optional<std::map<std::string, std::string>> data);

 private:
  void Send(const std::string& keyID, const std::string& data);
};
