#include "multiplayer/PhotonMultiplayerManager.h"

#include "frame/PersistentManager.h"
#include "platform/engine/World.h"

engine::Ref<PhotonMultiplayerManager> PhotonMultiplayerManager::Instance;

void PhotonMultiplayerManager::Awake() { ClaimPersistentInstance(Instance, *this); }

void PhotonMultiplayerManager::Start() {
  gameVersion = "3.00";
  StartCoroutine(FakeAddPlayerCount());
}

engine::Routine PhotonMultiplayerManager::FakeAddPlayerCount() {
  for (;;) {
    FakePlayerCount = engine::Random::Range(8000, 12000);
    co_await engine::WaitForSeconds(5);
  }
}

std::vector<PhotonMultiplayerManager::RegionsDataClass>* PhotonMultiplayerManager::GetRegionsList() {
  if (!EnabledRegionCodes) return nullptr;
  regionsList_.clear();
  for (const std::string& code : *EnabledRegionCodes) {
    for (const RegionsDataClass& region : regionsDataClasses) {
      if (region.RegionCode == code) regionsList_.push_back(region);
    }
  }
  return &regionsList_;
}

engine::Routine PhotonMultiplayerManager::SetRegionsChange(std::string regionCode, bool bestRegion) {
  if (!GetRegionsList()) co_return;
  RequestedRegionCode = std::move(regionCode);
  RequestedBestRegion = bestRegion;
}

void PhotonMultiplayerManager::ConnectToRegionMaster(std::string userID, std::string nickName) {
  connectRequests.push_back({std::move(userID), std::move(nickName)});
}
