#pragma once
#include <string>

// The player record as the running game holds it: read, changed and saved by the screens and
// services that show or sign in the player. Held by AppValueController.
class AppValuePlayerRecord {
 public:
  // The player record, stored under "PlayerData" locally and on the backend.
  struct PlayerData {
    std::string ID;
    std::string name;
    std::string DeviceID;
    bool LoginActive = false;
    std::string AvatarIndex;

    template <class V>
    void Fields(V& v) {
      v("ID", ID);
      v("name", name);
      v("DeviceID", DeviceID);
      v("LoginActive", LoginActive);
      v("AvatarIndex", AvatarIndex);
    }
    friend bool operator==(const PlayerData&, const PlayerData&) = default;
  };

  // The running game's holder; null before it wakes and after it goes.
  static AppValuePlayerRecord* Held();

  PlayerData playerData;

  // Loads the held record from the store; a text that does not parse keeps the held record.
  virtual void PlayerDataGet() = 0;
  // Reloads first when asked, stamps this device's id, stores and uploads the record.
  virtual void PlayerDataSave(bool update) = 0;

 protected:
  virtual ~AppValuePlayerRecord() = default;
};
