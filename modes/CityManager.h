#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

// The parking city's scene manager. So far only the attempt state that the rewarded grants
// and end screens read and write; the career's set-up comes with the city.
class CityManager : public engine::Component {
 public:
  struct CurrentVehicleData {
    engine::Ref<engine::GameObject> VehiclePrefab;  // the spawned player car
  };

  // Alive only while the parking city is loaded.
  static inline engine::Ref<CityManager> Instance;

  // Copies of the career values taken at set-up.
  int gameModeCategoryIndex = 0;
  int levelIndex = 0;
  int seasonIndex = 0;
  // The parking spot of the current career level, or none.
  engine::Ref<engine::GameObject> ParkTriggerControllerInScene;
  // The route object, made once per scene.
  engine::Ref<engine::GameObject> GPSPrefabInScene;
  // Collisions do not count (free drive, drift, test drive).
  bool ImmortalActive = false;
  // The chase camera preset chosen on the driving screen; kept across its re-creation.
  int CameraModeIndex = 0;

  // The attempt's end, as the crash and win rules leave it.
  bool SeasonUnlock = false;
  bool GameWin = false;
  int rewardGameWin = 0;
  int rewardGameLost = 0;
  int CarCrashReward = 0;
  int TotalReward = 0;                     // money of the current attempt's end
  bool GameEndRewardedVideoWatch = false;  // the triple-reward video was watched on this end
  int CarCrashCount = 0;
  int CarCrashCountMax = 3;  // counted crashes that end the attempt
  // Crashes count only once the engine button was pressed.
  bool DamageActiveFromStartEngine = false;
  bool GameEndActive = false;  // the attempt has ended and the car is frozen
  CurrentVehicleData currentVehicleData;

  // Restarts asked for (pause screen, end screens, city border), counted; the level's set-up
  // comes with the city.
  int RestartGameRuns = 0;

  void Awake() override { Instance = this; }
  void RestartGame() { ++RestartGameRuns; }
  // A set-up was asked for; the set-up itself comes with the city.
  bool GameSetupActive() const { return RestartGameRuns > 0; }
  // So far only the win's mark; the crash and win rules come with the city.
  void GameFinish(bool win) {
    if (win && DamageActiveFromStartEngine && !GameEndActive) GameWin = true;
  }
};
