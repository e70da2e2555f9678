#pragma once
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

  void Awake() override;
  void Start() override;

  // Every 5 s a new offset from 8000 to 11999, for the life of the process.
  engine::Routine FakeAddPlayerCount();
};
