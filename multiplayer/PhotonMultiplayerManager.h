#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

// The room service entry. So far it holds the network status the main menu reads and keeps
// the online-count offset moving; the connection comes with the room service client.
class PhotonMultiplayerManager : public engine::Component {
 public:
  struct RegionsDataClass {
    std::string RegionCode;
    std::string RegionName;
  };

  static engine::Ref<PhotonMultiplayerManager> Instance;

  std::string gameVersion;
  std::vector<RegionsDataClass> regionsDataClasses;
  bool PhotonNetworkActive = false;
  int CountOfPlayers = 0;
  int Ping = 0;
  std::string SelectedRegionName;
  int FakePlayerCount = 0;
  // The region code the service is connected to (or connecting to).
  std::string CurrentRegionCode;
  // The service's enabled region codes in its order; none until the service delivered them.
  std::optional<std::vector<std::string>> EnabledRegionCodes;
  // The last region change asked for; the room service client takes it over.
  std::string RequestedRegionCode;
  bool RequestedBestRegion = false;
  // The connection the backend sign-in asked for, each time it asked; the room service client
  // takes it over.
  struct ConnectRequest {
    std::string userID;
    std::string nickName;
    friend bool operator==(const ConnectRequest&, const ConnectRequest&) = default;
  };
  std::vector<ConnectRequest> connectRequests;

  void Awake() override;
  void Start() override;

  // Every 5 s a new offset from 8000 to 11999, for the life of the process.
  engine::Routine FakeAddPlayerCount();

  // None until the service delivered its regions; then the configured regions it enables,
  // in its order. One shared list, refilled on every call.
  std::vector<RegionsDataClass>* GetRegionsList();
  // Run by the caller as its own routine. Without a region list it does nothing; the
  // reconnection itself comes with the room service client.
  engine::Routine SetRegionsChange(std::string regionCode, bool bestRegion);
  // Called by the backend sign-in with the backend player id and the display name.
  void ConnectToRegionMaster(std::string userID, std::string nickName);

 private:
  std::vector<RegionsDataClass> regionsList_;
};
