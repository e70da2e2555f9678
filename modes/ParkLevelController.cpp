#include "modes/ParkLevelController.h"

#include "frame/PersistentManager.h"

engine::Ref<ParkLevelController> ParkLevelController::Instance;

void ParkLevelController::Awake() { ClaimPersistentInstance(Instance, *this); }

void ParkLevelController::PlayfabGetData(std::string) {}

void ParkLevelController::PlayfabGetDataLevelIndex(std::string) {}

void ParkLevelController::GetParkSystem() {}

void ParkLevelController::CheckModeActive() { ++CheckModeActiveRuns; }
