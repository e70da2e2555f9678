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
