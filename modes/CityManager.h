#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/VehicleData.h"
#include "modes/ParkLevelController.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/hud/MinimapProfile.h"
#include "platform/hud/NavigationElementSettings.h"

class VehicleManager;

// The parking city's scene manager: builds each attempt of a career level, the free drive and
// the car shop's test drive in timed steps behind the loading screen, keeps the attempt's
// crashes and money, and advances the career after a win. One per load of the city.
class CityManager : public engine::Component {
 public:
  // The driven car of the city.
  struct CurrentVehicleData {
    std::string vehicleName;
    engine::Ref<engine::GameObject> VehiclePrefab;  // the spawned player car
    VehicleData vehicleData;
    engine::Ref<VehicleManager> vehicleManager;
  };

  // The obstacles one build spawned.
  struct TempLevel {
    std::string LevelName;  // the build's level index as decimal text
    std::vector<ParkLevelController::Obstacles> tempLevelObstacles;
  };

  // Set when it wakes and never cleared: alive only while the parking city is loaded.
  static inline engine::Ref<CityManager> Instance;

  int VehicleIndex = 0;
  // The car's spawn placement, moved to each level's start; made under the manager when the
  // scene gives none.
  engine::Ref<engine::GameObject> VehicleSpawnPoint;
  CurrentVehicleData currentVehicleData;
  int gameModeCategoryIndex = 0;
  int levelIndex = 0;
  int seasonIndex = 0;
  int currentSeasonIndex = 0;
  float seasonProgress = 0;
  float seasonPercentiles = 0;
  bool SeasonUnlock = false;  // the last win completed a season
  ParkLevelController::SaveLevelDatas currentSaveLevelData;
  engine::Prefab ParkTriggerControllerPrefab;
  engine::Ref<engine::GameObject> ParkTriggerControllerInScene;
  engine::Prefab GPSPrefab;
  engine::Ref<engine::GameObject> GPSPrefabInScene;  // created once per scene
  bool GameWin = false;
  int CarCrashCountMax = 3;      // counted crashes that end the attempt
  float CarCrashCountTimer = 2;  // cool-down after a counted crash, seconds
  float CarCrashCountTimerTemp = 0;
  bool CarCrashCountActive = false;
  int CarCrashCount = 0;
  int rewardGameWin = 0;
  int rewardGameLost = 0;
  int CarCrashReward = 0;
  int TotalReward = 0;                     // money of the current attempt's end
  bool GameEndRewardedVideoWatch = false;  // the triple-reward video was watched on this end
  bool ImmortalActive = false;             // collisions do not count
  bool TestVehicleStart = false;
  float TestVehicleDriveTimeTemp = 0;
  // Crashes and wins count only once the engine button was pressed.
  bool DamageActiveFromStartEngine = false;
  bool GameEndContinueRewardADS = false;  // the continue was offered in this attempt
  int CameraModeIndex = 0;
  std::shared_ptr<const hud::MinimapProfile> mapProfile;
  std::vector<TempLevel> saveLevelDatas;  // the obstacles of the last builds, at most three
  std::shared_ptr<const hud::NavigationElementSettings> HUDNavigationElementSettings;
  bool GameEndActive = false;  // the attempt has ended and the car is frozen

  // The levels as the editor made them, for a stored level that cannot be played.
  ParkLevelController::ParkSystem editorParkSystem;
  // The city's ground on x and z (x, y = the lowest x and z); a stored start or finish outside
  // it is not played. Empty: no bounds.
  engine::Rect CityBounds{};

  void Awake() override;
  void Start() override;
  void Update() override;

  // The set-up steps, as timed routines.
  engine::Routine GameSetup();
  engine::Routine TestVehicleGameSetup();
  engine::Routine GameReset();
  engine::Routine UpdateCity();
  engine::Routine CreateObstacles();
  engine::Routine StartLoadVehicle();

  // Rebuilds the current level as a new attempt; ignored while a set-up runs.
  void RestartGame();
  void UpdateParkDataParameter();
  void CreateParkData();
  void ResetObstacle();
  void UpdateVehiclePhysics();
  bool GPSCheckInsideNavmesh(engine::Vector3 center, float range) const;
  // The zero vector when no mesh lies within the range.
  engine::Vector3 GPSGetNearestPosition(engine::Vector3 center, float range) const;

  // A parked car (true) or a crash (false).
  void GameFinish(bool win);
  // The level advance after a win.
  void NextParkDataParameter();

  // A set-up is running: restarts wait for it to end.
  bool GameSetupActive() const { return setupRunning_; }

 private:
  // The season reward the last level advance paid.
  int seasonRewardGold_ = 0;
  int seasonRewardMoney_ = 0;

  struct PickedPoint {
    engine::Vector3 position;
    engine::Vector3 rotation;
  };

  // VehicleSpawnPoint, made when the scene gives none.
  engine::GameObject& SpawnPoint();
  void QuickSound(bool restore);
  engine::Routine FinishSetup();
  void ShowCarOnMinimap();
  void PlaceCarAtSpawn();
  void EnsureRouteObject(const engine::Vector3& at);
  bool LevelUsable(const ParkLevelController::SaveLevelDatas& level) const;
  // Element 0 of a category, else the editor's first level of it.
  std::optional<ParkLevelController::SaveLevelDatas> PlayableFirstLevel(ParkLevelController& career, int category);
  // Appends level `index` made from the one before it; false when the city offers no bay.
  bool GenerateLevel(ParkLevelController& career, int index);
  // Makes stored level `index` anew in its place from the one before it.
  void RegenerateLevel(ParkLevelController& career, int index);
  // Fills `level` as level `index`: it starts on the spot of `previous` and ends at `point`.
  void MakeLevel(ParkLevelController::SaveLevelDatas& level, int index,
                 const ParkLevelController::SaveLevelDatas& previous, const PickedPoint& point) const;
  // A target point in the ring of level `index` around `centre`.
  std::optional<PickedPoint> PickTargetPoint(int index, const engine::Vector3& centre);
  std::string SelectedVehicleName() const;
  // The car's template path, else the first record's (then `index` becomes 0); none without either.
  std::optional<std::string> VehicleTemplatePath(int& index, const std::string& name);
  engine::Routine SpawnVehicle(int index, std::string templateName, bool activeAtOnce);
  void AdvanceCrashCoolDown();
  void LoadMenuScene(const char* why);

  bool setupRunning_ = false;
};
