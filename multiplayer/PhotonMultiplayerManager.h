#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/rooms/RoomClient.h"

// The game's door to the room service: the connection under the backend player id and the
// display name, the network status the screens read, the regions and the switch between them.
// It owns the region switch, so closing the screen that asked for it never leaves the player
// offline.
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
  void Update() override;
  void OnDestroy() override;

  // Every 5 s a new offset from 8000 to 11999, for the life of the process.
  engine::Routine FakeAddPlayerCount();

  // None until the service delivered its regions; then the configured regions it enables,
  // in its order. One shared list, refilled on every call.
  std::vector<RegionsDataClass>* GetRegionsList();
  // Run by the caller as its own routine. Without a region list it does nothing; otherwise
  // the manager switches; a pick while a switch runs only replaces its target.
  engine::Routine SetRegionsChange(std::string regionCode, bool bestRegion);
  // The code of the region with the lowest round trip; "" before the region data.
  const std::string& BestRegionCode() const { return bestRegionCode_; }
  // Called by the backend sign-in with the backend player id and the display name.
  void ConnectToRegionMaster(std::string userID, std::string nickName);

 private:
  class ServiceListener final : public rooms::RoomListener {
   public:
    explicit ServiceListener(PhotonMultiplayerManager& owner) : owner_(owner) {}
    void OnConnectedToMaster() override;
    void OnDisconnected(rooms::DisconnectCause cause) override;

   private:
    PhotonMultiplayerManager& owner_;
  };

  engine::Routine SwitchRegion();
  void ConnectTo(const std::string& regionCode);

  std::vector<RegionsDataClass> regionsList_;
  ServiceListener listener_{*this};
  bool listening_ = false;
  std::string userId_;
  std::string nickName_;
  bool connectPending_ = false;
  std::string bestRegionCode_;
  std::string switchTarget_;
  bool switching_ = false;
};
