/*
 * Sets up a drive in the city, runs it and settles its result. Start launches one of two routines,
 * for a test drive or a normal level; the normal one resets, reads the career record, builds spot,
 * route and obstacles, then spawns or re-places the car. GameFinish takes wins and crashes, pays,
 * and on a win moves the career on; RestartGame runs the normal set-up again. The steps meet in
 * currentSaveLevelData, currentVehicleData and the copied career indices. Saving may rebuild the
 * career record, so pointers into it must be fetched again after each save.
 */
#include "modes/CityManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "frame/AppValueEconomy.h"
#include "frame/AppValueNames.h"
#include "frame/AppValueSceneLoad.h"
#include "frame/MinimapCanvas.h"
#include "frame/SoundManager.h"
#include "frame/UILoading.h"
#include "frame/UIManager.h"
#include "frame/UIPrefabNames.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleManager.h"
#include "modes/LevelEndReward.h"
#include "modes/RadiusCheckController.h"
#include "modes/RouteLine.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/hud/NavigationElement.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleControllerSettings.h"
#include "services/AchievementManager.h"
#include "services/GameAnalyticsManager.h"
#include "services/PlayfabManager.h"
#include "services/RewardEvent.h"

namespace {

using Career = ParkLevelController;
using Levels = std::vector<Career::SaveLevelDatas>;

constexpr int kCareer = static_cast<int>(Career::GameModeList::CAREER);
// The career levels this device has won at least once, from the first: a win below it is a replay.
constexpr const char* kLevelsWonHere = "CareerLevelsWonHere";
using prefs::PlayerPrefs;
constexpr int kDrift = static_cast<int>(Career::GameModeList::DRIFT);
constexpr int kFree = static_cast<int>(Career::GameModeList::FREE);
// CreateObstacles accepts kinds from 0 up to this count, which relies on the enumerators running
// on from 0 without gaps.
constexpr int kObstacleNameCount = static_cast<int>(EnumNames(Career::ObstacleNames{}).size());

std::string Text(const engine::Vector3& v) {
  char buffer[96];
  // snprintf stops at the buffer's size, so very large coordinates are cut short and do not
  // overrun it.
  std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return buffer;
}

engine::Quaternion Rotation(const engine::Vector3& euler) { return engine::Quaternion::Euler(euler.x, euler.y, euler.z); }

bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void LogError(std::string_view operation, const std::string& detail) {
  std::string line(operation);
  engine::Log::Error(line.append(" -> CityManager -> ").append(detail));
}

// The pointer leads into the record itself: edits are live, and it goes stale when a save rebuilds
// the record.
Levels* CategoryLevels(Career::ParkSystem& system, int category) {
  if (category < 0 || static_cast<size_t>(category) >= system.gameModeCategory.size()) return nullptr;
  return &system.gameModeCategory[static_cast<size_t>(category)].modeRule.saveLevelDatas;
}

const Career::SaveLevelDatas* EditorLevel(const Career::ParkSystem& editor, int category, int index) {
  if (category < 0 || static_cast<size_t>(category) >= editor.gameModeCategory.size()) return nullptr;
  const Levels& levels = editor.gameModeCategory[static_cast<size_t>(category)].modeRule.saveLevelDatas;
  if (index < 0 || static_cast<size_t>(index) >= levels.size()) return nullptr;
  return &levels[static_cast<size_t>(index)];
}

void Progression(analytics::ProgressionStatus status, int category, int season, int level) {
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance.get()) {
    analytics->AnaliticPlayerProgression(status, static_cast<Career::GameModeList>(category), season, level);
  }
}

void Badge(AchievementsID id) {
  if (AchievementManager* badges = AchievementManager::Instance.get()) badges->SetAchievement(id);
}

void Pay(int money) {
  if (AppValueEconomy* values = AppValueEconomy::Held()) values->GameMoneyEconomy(money);
}

void Open(UIPrefabNames screen) {
  if (UIManager* ui = UIManager::Instance.get()) ui->UICreatePrefabs(screen);
}

void LoadingBar(float value) {
  if (UILoading* loading = UILoading::Instance.get()) loading->TargetSliderValue = value;
}

// Takes a pointer to member so that one helper serves different folder names; the fallback is used
// while no app values are held.
std::string Folder(std::string AppValueNames::*member, const char* fallback) {
  if (const AppValueNames* values = AppValueNames::Held()) return values->*member;
  return fallback;
}

void SetKinematic(engine::GameObject& car, bool kinematic) {
  if (auto* body = car.GetComponent<physics::Rigidbody>()) body->isKinematic = kinematic;
}

}  // namespace

void CityManager::Awake() { Instance = this; }

void CityManager::Start() {
  // Emptying the car data makes the set-up take its spawning branch, not the one that re-places an
  // existing car.
  currentVehicleData = CurrentVehicleData{};
  SpawnPoint();
  const VehicleDatasetManager* vehicles = VehicleDatasetManager::Instance.get();
  if (vehicles && vehicles->TestVehicleDriveActive) {
    StartCoroutine(TestVehicleGameSetup());
  } else {
    StartCoroutine(GameSetup());
  }
}

// Makes the marker on first use, and again if the object has gone, so the returned reference can
// be used without a null test.
engine::GameObject& CityManager::SpawnPoint() {
  if (!VehicleSpawnPoint) VehicleSpawnPoint = &world().CreateObject("VehicleSpawnPoint");
  return *VehicleSpawnPoint;
}

void CityManager::Update() {
  engine::GameObject* car = currentVehicleData.VehiclePrefab.get();
  if (engine::GameObject* route = GPSPrefabInScene.get(); car && route) {
    // The route object travels with the car, so what measures from it starts at the car's present
    // position.
    route->transform().SetPosition(car->transform().position());
  }
  VehicleDatasetManager* vehicles = VehicleDatasetManager::Instance.get();
  if (vehicles && vehicles->TestVehicleDriveActive && TestVehicleStart) {
    // Tested before subtracting, so the end comes one frame after the time runs out. Clearing
    // TestVehicleDriveActive first makes the end screen open once.
    if (TestVehicleDriveTimeTemp <= 0) {
      vehicles->TestVehicleDriveActive = false;
      Open(UIPrefabNames::TestDriveEnd);
    } else {
      TestVehicleDriveTimeTemp -= world().time().deltaTime;
    }
  }
  AdvanceCrashCoolDown();
}

// While this runs, GameFinish counts no further crash, so one long scrape costs one crash. With 1
// s left and frames of 0.5 s, two frames subtract down to 0 and the third clears the flag.
void CityManager::AdvanceCrashCoolDown() {
  if (!CarCrashCountActive) return;
  if (CarCrashCountTimerTemp <= 0) {
    CarCrashCountActive = false;
    CarCrashCountTimerTemp = 0;
  } else {
    CarCrashCountTimerTemp -= world().time().deltaTime;
  }
}

void CityManager::QuickSound(bool restore) {
  if (SoundManager* sound = SoundManager::Instance.get()) StartCoroutine(sound->QuickSound(restore));
}

// setupRunning_ spans the whole routine and must be cleared on each way out; left set, it would
// make RestartGame ignore all later restarts.
engine::Routine CityManager::GameSetup() {
  setupRunning_ = true;
  QuickSound(false);
  co_await GameReset();

  LoadingBar(0.5f);
  if (VehicleDatasetManager* vehicles = VehicleDatasetManager::Instance.get()) {
    VehicleIndex = vehicles->GetSelectedVehicleIndex();
  }
  if (!ParkLevelController::Instance) {
    // Nothing to build without the career record; the start-up always makes it.
    LogError("GameSetup", "no career record, the city stays empty");
    setupRunning_ = false;
    co_return;
  }
  // Has to come before UpdateCity, which places everything from the level chosen here.
  UpdateParkDataParameter();
  co_await UpdateCity();

  LoadingBar(0.7f);
  // The first set-up spawns a car. A restart finds the old one still there and just puts it back,
  // which spares loading the template again.
  if (!currentVehicleData.VehiclePrefab) {
    co_await StartLoadVehicle();
    // SpawnVehicle has already asked for the menu scene in this case, so the set-up just stops.
    if (!currentVehicleData.VehiclePrefab) {
      setupRunning_ = false;
      co_return;
    }
  } else {
    PlaceCarAtSpawn();
  }
  // Depends on gameModeCategoryIndex, which UpdateParkDataParameter has filled in by now.
  UpdateVehiclePhysics();
  co_await FinishSetup();
  setupRunning_ = false;
}

// Skips UpdateCity and the career indices: a test drive needs just the first free-mode start and a
// route object, so no parking spot or obstacles are built.
engine::Routine CityManager::TestVehicleGameSetup() {
  setupRunning_ = true;
  QuickSound(false);
  co_await GameReset();

  ImmortalActive = true;
  LoadingBar(0.5f);
  if (ParkLevelController* career = ParkLevelController::Instance.get()) {
    // The lookup returns a copy. If it finds no level, currentSaveLevelData keeps what it held
    // before.
    if (const auto level = PlayableFirstLevel(*career, kFree)) currentSaveLevelData = *level;
  }
  SpawnPoint().transform().SetPosition(currentSaveLevelData.StartPosition);
  SpawnPoint().transform().SetRotation(Rotation(currentSaveLevelData.StartRotation));
  LoadingBar(0.7f);
  EnsureRouteObject(currentSaveLevelData.StartPosition);

  if (!currentVehicleData.VehiclePrefab) {
    VehicleDatasetManager* vehicles = VehicleDatasetManager::Instance.get();
    int index = vehicles ? vehicles->TestVehicleIndex : 0;
    std::string name = vehicles ? vehicles->TestVehicleName : std::string();
    const size_t count = vehicles ? vehicles->currentVehicleDataset.VehicleData.size() : 0;
    if (vehicles && (index < 0 || static_cast<size_t>(index) >= count)) {
      LogError("TestVehicleGameSetup", "test car position " + std::to_string(index) + " is not in the collection, "
                                       "the selected car drives");
      index = vehicles->GetSelectedVehicleIndex();
      // A negative index becomes a huge unsigned number in the cast and fails this test too.
      if (static_cast<size_t>(index) < count) {
        name = std::string(engine::EnumName(vehicles->currentVehicleDataset.VehicleData[static_cast<size_t>(index)].vehicleID));
      }
    }
    // The index may have been changed just above. SpawnVehicle can still switch to the first car
    // of the collection when the name has no template.
    co_await SpawnVehicle(index, name, true);
    if (!currentVehicleData.VehiclePrefab) {
      setupRunning_ = false;
      co_return;
    }
  } else {
    PlaceCarAtSpawn();
  }

  Open(UIPrefabNames::GamePlay);
  LoadingBar(1);
  if (UILoading* loading = UILoading::Instance.get()) co_await loading->WaitLoading();
  TestVehicleStart = true;
  if (const VehicleDatasetManager* vehicles = VehicleDatasetManager::Instance.get()) {
    // Loaded after the loading screen has gone, so loading does not eat into the drive. No wait
    // lies between this and the start flag, so Update cannot see the one without the other.
    TestVehicleDriveTimeTemp = vehicles->TestVehicleDriveTime;
  }
  ShowCarOnMinimap();
  QuickSound(true);
  setupRunning_ = false;
}

// The wait sits between opening the game screen and showing the minimap, so the map and the
// restored sound come when loading has ended.
engine::Routine CityManager::FinishSetup() {
  Open(UIPrefabNames::GamePlay);
  LoadingBar(1);
  if (UILoading* loading = UILoading::Instance.get()) co_await loading->WaitLoading();
  ShowCarOnMinimap();
  QuickSound(true);
}

void CityManager::ShowCarOnMinimap() {
  if (VehicleManager* car = currentVehicleData.vehicleManager.get()) car->SetHudNavigationSystem(true, mapProfile);
  if (MinimapCanvas* minimap = MinimapCanvas::Live()) minimap->SetHUDNavigatioCanvas(true);
}

void CityManager::PlaceCarAtSpawn() {
  engine::GameObject* car = currentVehicleData.VehiclePrefab.get();
  if (!car) return;
  // Kinematic during the move so the physics body follows its object.
  SetKinematic(*car, true);
  car->transform().SetPosition(SpawnPoint().transform().position());
  car->transform().SetRotation(SpawnPoint().transform().rotation());
  // Set to false whatever it was before; this also releases a car that GameFinish froze at the end
  // of the last attempt.
  SetKinematic(*car, false);
}

// Clears the counts and rewards of the last attempt. It runs before the career is read again, so
// gameModeCategoryIndex is still that of the level just left.
engine::Routine CityManager::GameReset() {
  SeasonUnlock = false;
  CarCrashCount = 0;
  rewardGameWin = 0;
  rewardGameLost = 0;
  CarCrashReward = 0;
  TotalReward = 0;
  GameEndRewardedVideoWatch = false;
  if (engine::GameObject* spot = ParkTriggerControllerInScene.get()) world().Destroy(spot);
  // The empty reference tells UpdateCity to build a new spot; in modes other than career none is
  // built.
  ParkTriggerControllerInScene.reset();
  if (gameModeCategoryIndex == kCareer) {
    if (engine::GameObject* route = GPSPrefabInScene.get()) {
      if (RouteLine* line = route->GetComponent<RouteLine>()) {
        line->StartCoroutine(line->FirstCreatePathActiveCheck());
      }
    }
  }
  ResetObstacle();
  // Cleared here, so each new attempt can offer the continue popup once.
  GameEndContinueRewardADS = false;
  GameEndActive = false;
  co_await engine::NextFrame{};
}

// The set-ups pause at several awaits. Two at once would interleave there, both writing the
// current level and both building spots and obstacles, hence the guard.
void CityManager::RestartGame() {
  if (setupRunning_) {
    engine::Log::Warning("RestartGame -> CityManager -> a set-up is running, the restart is ignored");
    return;
  }
  if (UIManager* ui = UIManager::Instance.get()) StartCoroutine(ui->UIPopupDestroyPrefabTransformAnimation());
  StartCoroutine(GameSetup());
}

void CityManager::UpdateParkDataParameter() {
  ParkLevelController* career = ParkLevelController::Instance.get();
  if (!career) {
    LogError("UpdateParkDataParameter", "no career record");
    return;
  }
  // Called before the fields below are read, so the copies are taken from what it leaves in the
  // record.
  career->GetParkSystem();
  gameModeCategoryIndex = career->GameModeCategoryIndex;
  levelIndex = career->LevelIndex;
  seasonIndex = career->SeasonIndex;
  currentSeasonIndex = career->SeasonIndex;
  seasonProgress = career->SeasonProgress;
  seasonPercentiles = career->SeasonPercentiles;
  // Comes after the indices it works from, and before the report, because it can lower levelIndex
  // when a level cannot be made.
  CreateParkData();
  Progression(analytics::ProgressionStatus::Start, gameModeCategoryIndex, seasonIndex, levelIndex);
}

// All four vectors must be finite, but just the two positions must lie in the city. CityBounds is
// a ground rectangle whose y and height run along world z: x -100 with width 200 accepts -100 to
// 100, edges included.
bool CityManager::LevelUsable(const Career::SaveLevelDatas& level) const {
  for (const engine::Vector3& at : {level.StartPosition, level.StartRotation, level.FinishPosition, level.FinishRotation}) {
    if (!Finite(at)) return false;
  }
  // Bounds without an area count as not set, so finite numbers are then enough.
  if (CityBounds.width <= 0 || CityBounds.height <= 0) return true;
  auto inside = [this](const engine::Vector3& at) {
    return at.x >= CityBounds.x && at.x <= CityBounds.x + CityBounds.width && at.z >= CityBounds.y &&
           at.z <= CityBounds.y + CityBounds.height;
  };
  return inside(level.StartPosition) && inside(level.FinishPosition);
}

// Tries the stored level if usable, then the editor's, then the stored one even if unusable, and
// gives nothing when neither list has a level. The result is a copy, so later saves cannot
// invalidate it.
std::optional<Career::SaveLevelDatas> CityManager::PlayableFirstLevel(Career& career, int category) {
  Levels* levels = CategoryLevels(career.parkSystem, category);
  const Career::SaveLevelDatas* editor = EditorLevel(editorParkSystem, category, 0);
  if (levels && !levels->empty() && LevelUsable(levels->front())) return levels->front();
  if (editor) {
    LogError("CreateParkData", "category " + std::to_string(category) + " has no usable first level, the editor's is played");
    return *editor;
  }
  if (levels && !levels->empty()) return levels->front();
  LogError("CreateParkData", "category " + std::to_string(category) + " has no level at all");
  return std::nullopt;
}

// Fills currentSaveLevelData. In career mode it first grows the stored list until levelIndex
// exists; wherever it returns early without a level, the previous one stays in place.
void CityManager::CreateParkData() {
  ParkLevelController* career = ParkLevelController::Instance.get();
  if (!career) return;
  const int L = levelIndex;
  // The other modes play their first level whatever levelIndex says.
  if (gameModeCategoryIndex != kCareer) {
    engine::Log::Info("LEVEL ->" + std::to_string(L));
    if (const auto level = PlayableFirstLevel(*career, gameModeCategoryIndex)) currentSaveLevelData = *level;
    return;
  }

  Levels* levels = CategoryLevels(career->parkSystem, kCareer);
  if (!levels) return;  // a record without a career never reads (ParkLevelController)
  if (levels->empty()) {
    const Career::SaveLevelDatas* first = EditorLevel(editorParkSystem, kCareer, 0);
    if (!first) {
      LogError("CreateParkData", "the career has no level and the editor none either");
      return;
    }
    LogError("CreateParkData", "the career has no level, the editor's first is stored");
    // Copied so the editor's own data stays unchanged when the index is set to 0.
    Career::SaveLevelDatas level = *first;
    level.levelIndex = 0;
    levels->push_back(std::move(level));
    career->SaveParkSystem(true);
    levels = CategoryLevels(career->parkSystem, kCareer);
  }

  int playing = L;
  const size_t storedCount = levels->size();
  // Levels are made one by one because each starts where the one before finished. With levels 0 to
  // 2 stored and levelIndex 5, this makes 3, 4 and 5 and stops at a size of 6.
  while (static_cast<size_t>(playing) >= levels->size()) {
    const int next = static_cast<int>(levels->size());
    if (!GenerateLevel(*career, next)) {
      // Never leave the index on a level that is not there.
      playing = next - 1;
      LogError("CreateParkData", "level " + std::to_string(next) + " could not be made, level " +
                                     std::to_string(playing) + " is played");
      career->LevelIndex = playing;
      career->SaveParkSystem(false);
      // Copied back from the career after its save, so these fields agree with the record even if
      // saving changed it.
      levelIndex = career->LevelIndex;
      seasonIndex = currentSeasonIndex = career->SeasonIndex;
      seasonProgress = career->SeasonProgress;
      seasonPercentiles = career->SeasonPercentiles;
      // That save rebuilt the record: the old list is gone.
      levels = CategoryLevels(career->parkSystem, kCareer);
      break;
    }
  }
  // One save for the whole batch, and none when the list did not grow.
  if (levels && levels->size() > storedCount) career->SaveParkSystem(true);
  // Saving may rebuild the record, so look the list up again.
  levels = CategoryLevels(career->parkSystem, kCareer);
  if (!levels || playing < 0 || static_cast<size_t>(playing) >= levels->size()) return;

  const Career::SaveLevelDatas& stored = (*levels)[static_cast<size_t>(playing)];
  if (!LevelUsable(stored)) {
    if (const Career::SaveLevelDatas* editor = EditorLevel(editorParkSystem, kCareer, playing)) {
      LogError("CreateParkData", "stored level " + std::to_string(playing) + " lies outside the city, the editor's is played");
      engine::Log::Info("LEVEL ->" + std::to_string(playing));
      // Played from the editor's data for this run; the stored level is left as it is.
      currentSaveLevelData = *editor;
      return;
    }
    // Level 0 has no level before it to start from, so it cannot be remade and is played as
    // stored.
    if (playing > 0) {
      LogError("CreateParkData", "stored level " + std::to_string(playing) + " lies outside the city, it is made anew");
      RegenerateLevel(*career, playing);
      levels = CategoryLevels(career->parkSystem, kCareer);
    }
  }
  engine::Log::Info("LEVEL ->" + std::to_string(playing));
  // Indexed through the fresh list, since the reference taken above may be stale after the remake.
  // If the remake found no point, the old level is still there and is played.
  currentSaveLevelData = (*levels)[static_cast<size_t>(playing)];
}

// Chooses the finish for a new level from the city's target points, within a ring around the given
// centre that widens with the index. Gives nothing when there is no generator or no point beyond
// the inner radius.
std::optional<CityManager::PickedPoint> CityManager::PickTargetPoint(int index, const engine::Vector3& centre) {
  EnsureRouteObject(centre);
  engine::GameObject* route = GPSPrefabInScene.get();
  RadiusCheckController* generator = route ? route->GetComponent<RadiusCheckController>() : nullptr;
  if (!generator) {
    LogError("CreateParkData", "the route object has no target-point generator");
    return std::nullopt;
  }
  // Measured from the previous level's spot: the car stands there after a win, and the route
  // object may only just have been made.
  route->transform().SetPosition(centre);
  // Looked up by name just while it is unset; the generator then keeps it for later picks.
  if (!generator->TargetPointsParent) {
    if (engine::GameObject* parent = world().Find(generator->TargetPointsParentName)) {
      generator->TargetPointsParent = parent;
    }
  }
  generator->rangeArea = static_cast<float>(index) * 100;
  // The inner radius grows by 10 per level but stops at 200. Level 3 asks for 30 to 300, level 25
  // for 200 to 2500.
  generator->rangeAreaIgnore = std::min(static_cast<float>(index) * 10, 200.0f);

  engine::Transform* point = generator->RandomSelectTransform();
  if (!point) {
    // An empty ring: the farthest point beyond the inner radius keeps the level a drive.
    float farthest = generator->rangeAreaIgnore;
    engine::GameObject* parent = generator->TargetPointsParent.get();
    // Without a parent the loop runs over an empty list, and the error below reports that no point
    // was found.
    for (engine::Transform* child : parent ? parent->transform().Children() : std::vector<engine::Transform*>{}) {
      const float d = engine::Vector3::Distance(child->position(), centre);
      if (d > farthest) {
        farthest = d;
        point = child;
      }
    }
  }
  if (!point) {
    LogError("CreateParkData", "the city has no target point for level " + std::to_string(index));
    return std::nullopt;
  }
  return PickedPoint{point->position(), engine::EulerAngles(point->localRotation)};
}

std::string CityManager::SelectedVehicleName() const {
  const VehicleDatasetManager* vehicles = VehicleDatasetManager::Instance.get();
  if (!vehicles) return {};
  const auto& records = vehicles->currentVehicleDataset.VehicleData;
  if (VehicleIndex < 0 || static_cast<size_t>(VehicleIndex) >= records.size()) return {};
  return records[static_cast<size_t>(VehicleIndex)].VehicleName;
}

bool CityManager::GenerateLevel(Career& career, int index) {
  Levels* levels = CategoryLevels(career.parkSystem, kCareer);
  // The index may equal the size, which appends, but may not skip ahead. Index 0 is refused
  // because it has no level before it.
  if (!levels || index <= 0 || static_cast<size_t>(index) > levels->size()) return false;
  const Career::SaveLevelDatas previous = (*levels)[static_cast<size_t>(index) - 1];
  const auto point = PickTargetPoint(index, previous.FinishPosition);
  if (!point) return false;
  // Stored by the caller once every missing level is made: a write and an upload each would
  // stall the loading screen for a stored index far past the list.
  Career::SaveLevelDatas level;
  MakeLevel(level, index, previous, *point);
  levels->push_back(std::move(level));
  engine::Log::Info("SAVE->" + std::to_string(index));
  return true;
}

// Rewrites a stored level in place, so the index must already exist. If no point is found the
// level stays as it was.
void CityManager::RegenerateLevel(Career& career, int index) {
  Levels* levels = CategoryLevels(career.parkSystem, kCareer);
  if (!levels || index <= 0 || static_cast<size_t>(index) >= levels->size()) return;
  const Career::SaveLevelDatas previous = (*levels)[static_cast<size_t>(index) - 1];
  const auto point = PickTargetPoint(index, previous.FinishPosition);
  if (!point) return;
  Career::SaveLevelDatas& level = (*levels)[static_cast<size_t>(index)];
  MakeLevel(level, index, previous, *point);
  // The start and finish have moved, so obstacles placed for the old drive are dropped.
  level.obstacles.clear();
  engine::Log::Info("SAVE->" + std::to_string(index));
  // Saves at once, unlike GenerateLevel. The level reference may be stale afterwards, and the
  // caller has to fetch its list again.
  career.SaveParkSystem(true);
}

void CityManager::MakeLevel(Career::SaveLevelDatas& level, int index, const Career::SaveLevelDatas& previous,
                            const PickedPoint& point) const {
  level.levelIndex = index;
  level.saveCarName = SelectedVehicleName();
  // Stored 1 unit above the last finish, and UpdateCity adds another 1 for the spawn: a finish at
  // height 0 gives a stored start at 1 and a car placed at 2.
  level.StartPosition = previous.FinishPosition + engine::Vector3{0, 1, 0};
  level.StartRotation = previous.FinishRotation;
  level.FinishPosition = point.position;
  level.FinishRotation = point.rotation;
}

void CityManager::EnsureRouteObject(const engine::Vector3& at) {
  // An existing route object is left where it stands; the position given matters just for a new
  // one.
  if (GPSPrefabInScene) return;
  if (!GPSPrefab) {
    LogError("UpdateCity", "no route object template");
    return;
  }
  GPSPrefabInScene = world().Instantiate(GPSPrefab, at, engine::Quaternion::Identity());
}

// Places the spawn point for all modes, but parking spot, route target and obstacles belong to the
// career, so other modes leave early.
engine::Routine CityManager::UpdateCity() {
  const Career::SaveLevelDatas level = currentSaveLevelData;
  SpawnPoint().transform().SetPosition(level.StartPosition + engine::Vector3{0, 1, 0});
  SpawnPoint().transform().SetRotation(Rotation(level.StartRotation));
  if (gameModeCategoryIndex != kCareer) {
    ImmortalActive = true;
    EnsureRouteObject(level.StartPosition);
    co_return;
  }

  ImmortalActive = false;
  if (!ParkTriggerControllerInScene) {
    if (ParkTriggerControllerPrefab) {
      ParkTriggerControllerInScene = world().Instantiate(ParkTriggerControllerPrefab);
    } else {
      LogError("UpdateCity", "no parking spot template");
    }
  }
  // Tested again because the template may be unset or build nothing; the rest of the set-up goes
  // on without a spot.
  if (engine::GameObject* spot = ParkTriggerControllerInScene.get()) {
    spot->transform().SetPosition(level.FinishPosition);
    spot->transform().SetRotation(Rotation(level.FinishRotation));
    // A template that brings its own navigation element keeps it and gets no second one.
    if (!spot->GetComponent<hud::NavigationElement>()) {
      spot->AddComponent<hud::NavigationElement>().settings = HUDNavigationElementSettings;
    }
  }
  EnsureRouteObject(level.StartPosition);

  engine::GameObject* route = GPSPrefabInScene.get();
  if (RouteLine* line = route ? route->GetComponent<RouteLine>() : nullptr) {
    const engine::Vector3 finish = level.FinishPosition;
    // A finish within 0.5 of the navigation mesh can be routed to directly, so the line follows
    // the spot object itself.
    if (GPSCheckInsideNavmesh(finish, 0.5f)) {
      line->TargetPoint = ParkTriggerControllerInScene;
      engine::Log::Info("ICINDE->" + Text(finish));
    } else {
      for (int i = 0; i < 10; ++i) {
        // The radius grows by 5 per try, from 0 to 45, and the first hit is taken, which keeps the
        // route's end near the real finish. A zero vector stands for no hit.
        const engine::Vector3 nearest = GPSGetNearestPosition(finish, 5.0f * static_cast<float>(i));
        if (nearest != engine::Vector3{}) {
          line->TargetPosition = nearest;
          break;
        }
      }
      // With the object target cleared, the fixed position is the one target left on the line.
      line->TargetPoint.reset();
      engine::Log::Info("DISINDA->" + Text(line->TargetPosition));
    }
  }
  co_await CreateObstacles();
}

// Builds the level's parked cars one after another, waiting for each template. One that cannot be
// built is logged and skipped, so a single bad entry does not stop the level.
engine::Routine CityManager::CreateObstacles() {
  TempLevel build;
  build.LevelName = std::to_string(currentSaveLevelData.levelIndex);
  const std::string folder = Folder(&AppValueNames::AICarsResourcesFolderName, "AICars");
  // Copied because the loop waits across frames, and currentSaveLevelData could be replaced
  // meanwhile.
  const std::vector<Career::Obstacles> obstacles = currentSaveLevelData.obstacles;
  // Taken by value: the scene object is attached to this copy, which then moves into the build
  // list, while the level data stays free of scene references.
  for (Career::Obstacles obstacle : obstacles) {
    const int kind = static_cast<int>(obstacle.obstacleName);
    if (kind < 0 || kind >= kObstacleNameCount) {
      LogError("CreateObstacles", "obstacle kind " + std::to_string(kind) + " is not a parked car, skipped");
      continue;
    }
    std::string path = folder;
    path.append("/").append(engine::EnumName(obstacle.obstacleName));
    if (!world().resources().Exists(path)) {
      LogError("CreateObstacles", "no template " + path + ", the obstacle is skipped");
      continue;
    }
    const auto request = world().resources().LoadAsync(path);
    while (!request->isDone) co_await engine::NextFrame{};
    const engine::Prefab prefab = request->prefab();
    engine::GameObject* car = prefab ? world().Instantiate(prefab) : nullptr;
    if (!car) {
      LogError("CreateObstacles", "template " + path + " does not load, the obstacle is skipped");
      continue;
    }
    car->transform().localPosition = obstacle.ObstaclePosition;
    car->transform().localRotation = Rotation(obstacle.ObstacleRotation);
    obstacle.ObstacleGameobject = car;
    build.tempLevelObstacles.push_back(std::move(obstacle));
  }
  // Added even when no car was built, so ResetObstacle can count one entry per career set-up.
  saveLevelDatas.push_back(std::move(build));
  co_await engine::NextFrame{};
}

// Removes the oldest builds until two are left, so the latest levels' cars stay in the city. With
// three entries the first is destroyed and the next set-up brings the list back to three.
void CityManager::ResetObstacle() {
  while (saveLevelDatas.size() >= 3) {
    for (const Career::Obstacles& obstacle : saveLevelDatas.front().tempLevelObstacles) {
      if (engine::GameObject* car = obstacle.ObstacleGameobject.get()) world().Destroy(car);
    }
    saveLevelDatas.erase(saveLevelDatas.begin());
  }
}

// Finds a template that exists, falling back to the first car of the collection. The index is
// passed by reference so that it changes with the car; otherwise one car would appear with
// another's record.
std::optional<std::string> CityManager::VehicleTemplatePath(int& index, const std::string& name) {
  const std::string folder = Folder(&AppValueNames::VehicleResourcesFolderName, "Vehicles");
  std::string path = folder;
  path.append("/").append(name);
  // An empty name would leave just the folder and a slash as the path, so it goes straight to the
  // fallback.
  if (!name.empty() && world().resources().Exists(path)) return path;
  const VehicleDatasetManager* vehicles = VehicleDatasetManager::Instance.get();
  if (vehicles && !vehicles->currentVehicleDataset.VehicleData.empty()) {
    const VehicleData& first = vehicles->currentVehicleDataset.VehicleData.front();
    std::string fallback = folder;
    fallback.append("/").append(first.VehicleResourcesName);
    if (world().resources().Exists(fallback)) {
      LogError("StartLoadVehicle", "no template " + path + ", the first car of the collection drives");
      index = 0;
      return fallback;
    }
  }
  return std::nullopt;
}

engine::Routine CityManager::StartLoadVehicle() {
  const VehicleDatasetManager* vehicles = VehicleDatasetManager::Instance.get();
  std::string name;
  if (vehicles && VehicleIndex >= 0 && static_cast<size_t>(VehicleIndex) < vehicles->currentVehicleDataset.VehicleData.size()) {
    name = vehicles->currentVehicleDataset.VehicleData[static_cast<size_t>(VehicleIndex)].VehicleResourcesName;
  }
  // With an index outside the collection the name is still empty, and SpawnVehicle then tries the
  // first car.
  co_await SpawnVehicle(VehicleIndex, name, false);
}

// Index and name are taken by value because the routine outlives the call expression across its
// waits. A failure leaves VehiclePrefab empty, which both set-ups read as the sign to stop.
engine::Routine CityManager::SpawnVehicle(int index, std::string templateName, bool activeAtOnce) {
  const std::optional<std::string> path = VehicleTemplatePath(index, templateName);
  engine::Prefab prefab;
  if (path) {
    const auto request = world().resources().LoadAsync(*path);
    while (!request->isDone) co_await engine::NextFrame{};
    engine::Log::Info(std::string("isDone-->") + (request->isDone ? "True" : "False"));
    prefab = request->prefab();
  }
  const VehicleDatasetManager* vehicles = VehicleDatasetManager::Instance.get();
  // Checked after the load, because the collection may have changed during the wait and the index
  // may no longer fit.
  const bool recorded =
      vehicles && index >= 0 && static_cast<size_t>(index) < vehicles->currentVehicleDataset.VehicleData.size();
  if (!prefab || !recorded) {
    LoadMenuScene("no car template can be loaded");
    co_return;
  }
  // A full copy, so the running drive does not depend on the collection's records staying in
  // place.
  const VehicleData record = vehicles->currentVehicleDataset.VehicleData[static_cast<size_t>(index)];
  const engine::Transform& spawn = SpawnPoint().transform();
  currentVehicleData.vehicleName = record.VehicleName;
  currentVehicleData.vehicleData = record;
  engine::GameObject* car = world().Instantiate(prefab, spawn.position(), spawn.rotation());
  if (!car) {
    LoadMenuScene("the car template builds nothing");
    co_return;
  }
  // Hidden while the modifications are applied below, so the car is not seen half fitted. The test
  // drive passes true and shows it from the start.
  if (!activeAtOnce) car->SetActive(false);
  currentVehicleData.VehiclePrefab = car;
  currentVehicleData.vehicleManager = car->GetComponent<VehicleManager>();
  // The player's car: it takes the driving screen's input and the chase camera follows it.
  if (auto* controller = car->GetComponent<vehicle::VehicleController>()) {
    controller->canControl = true;
    if (vehicle::VehicleCamera* camera = vehicle::VehicleCamera::ActivePlayerCamera()) camera->playerCar = controller;
  }
  if (VehicleManager* manager = currentVehicleData.vehicleManager.get()) {
    // The modifications come from the copied record, the same one kept in currentVehicleData.
    manager->ModificationMain(record);
    manager->DriverActivite(true);
    manager->SetSensor(true);
  }
  if (!activeAtOnce) {
    car->SetActive(true);
    car->transform().SetPosition(spawn.position());
    car->transform().SetRotation(spawn.rotation());
  }
}

// The routine that calls this must still return by itself; asking for a scene does not end it.
// Without scene values held, just the log line is written.
void CityManager::LoadMenuScene(const char* why) {
  LogError("GameSetup", std::string(why) + ", back to the menu");
  if (AppValueSceneLoad* values = AppValueSceneLoad::Held()) values->LoadScene(values->SceneMenuIndex);
}

void CityManager::UpdateVehiclePhysics() {
  // The setting is static and outlives the level, so it is written for all modes; otherwise the
  // drift behaviour would carry over into the next one.
  vehicle::VehicleControllerSettings::SetBehavior(gameModeCategoryIndex == kDrift ? 2 : 0);
}

bool CityManager::GPSCheckInsideNavmesh(engine::Vector3 center, float range) const {
  return navigation::NavMesh::SamplePosition(center, range, navigation::NavMesh::AllAreas).has_value();
}

// Gives the zero vector when nothing lies within range, which UpdateCity tests for.
engine::Vector3 CityManager::GPSGetNearestPosition(engine::Vector3 center, float range) const {
  const auto hit = navigation::NavMesh::SamplePosition(center, range, navigation::NavMesh::AllAreas);
  return hit ? hit->position : engine::Vector3{};
}

// Called for a parked car with true and for a crash with false. A win pays and advances the career
// at once; a crash counts up to CarCrashCountMax before the attempt ends.
void CityManager::GameFinish(bool win) {
  // Until this flag is set neither wins nor crashes count.
  if (!DamageActiveFromStartEngine) return;
  ParkLevelController* career = ParkLevelController::Instance.get();
  const int failMoney = career ? career->GetFailRewardMoneyLevel() : 0;
  if (win) {
    // A car frozen under the continue popup is not parked: the popup decides the attempt.
    if (GameEndActive) return;
    GameWin = true;
    // Worked out before NextParkDataParameter, which raises levelIndex and would give the next
    // level's reward.
    const LevelEndReward reward = LevelEndReward::Win(career ? career->GetRewardMoneyLevel(levelIndex) : 0, failMoney,
                                                      CarCrashCount, CarCrashCountMax);
    rewardGameWin = reward.complete;
    CarCrashReward = reward.crash;
    TotalReward = reward.total;
    // A career level's first win on this device (a replayed season's level is not) and the
    // season reward it completes are paid once per account, by whichever device wins it first.
    const int won = levelIndex;
    // The stored number is one above the highest level won here. At 3, winning level 3 is a first
    // win and stores 4, while winning level 1 again is not.
    const bool firstWin = gameModeCategoryIndex == kCareer && won >= 0 && won >= PlayerPrefs::GetInt(kLevelsWonHere);
    if (firstWin) PlayerPrefs::SetInt(kLevelsWonHere, won + 1);
    Pay(TotalReward);
    if (CarCrashCount == 0) Badge(AchievementsID::BadgeMasterDriver);
    // Must stand between the payment and RewardOnce: it fills the season amounts that RewardOnce
    // passes on.
    NextParkDataParameter();
    if (firstWin) {
      PlayfabManager::RewardOnce({std::string(RewardEvent::kLevel), std::to_string(won), seasonRewardGold_,
                                  TotalReward + seasonRewardMoney_});
    }
    Open(UIPrefabNames::GameEnd);
    Progression(analytics::ProgressionStatus::Complete, gameModeCategoryIndex, seasonIndex, levelIndex);
    return;
  }

  // A crash counts when no cool-down runs and the attempt is not already over. It then starts the
  // cool-down that Update counts down.
  if (!CarCrashCountActive && !GameEndActive) {
    ++CarCrashCount;
    CarCrashCountActive = true;
    CarCrashCountTimerTemp = CarCrashCountTimer;
    if (UIManager* ui = UIManager::Instance.get()) ui->UIUpdateGamePlayForUIAnimation();
  }
  // With a maximum of 3, the first two crashes end here and the third goes on to close the
  // attempt.
  if (CarCrashCount < CarCrashCountMax) return;
  GameWin = false;
  const LevelEndReward reward = LevelEndReward::Loss(failMoney, CarCrashCount, CarCrashCountMax);
  rewardGameLost = reward.complete;
  CarCrashReward = reward.crash;
  TotalReward = reward.total;
  // Further contacts after the end refresh the reward fields above but pay nothing and open no
  // second screen.
  if (GameEndActive) return;
  GameEndActive = true;
  if (engine::GameObject* car = currentVehicleData.VehiclePrefab.get()) SetKinematic(*car, true);
  // The first time an attempt reaches the limit it offers the popup and pays nothing. Once that
  // offer is used, reaching this point again with GameEndActive cleared pays and shows the end
  // screen.
  if (!GameEndContinueRewardADS) {
    if (UIManager* ui = UIManager::Instance.get()) ui->UIPopupCreatePrefabs(UIPrefabNames::UIPopupGameEndContinue);
    GameEndContinueRewardADS = true;
    return;
  }
  Pay(TotalReward);
  Open(UIPrefabNames::GameEnd);
  Progression(analytics::ProgressionStatus::Fail, gameModeCategoryIndex, seasonIndex, levelIndex);
}

// Moves the career one level on, pays a season reward if one is due, and then reads the new level
// in.
void CityManager::NextParkDataParameter() {
  ParkLevelController* career = ParkLevelController::Instance.get();
  if (!career) return;
  career->LevelIndex += 1;
  Badge(AchievementsID::BadgeEnthusiastic);
  career->SaveParkSystem(true);
  // Zeroed on each win, so amounts from an earlier season are not reported again.
  seasonRewardGold_ = 0;
  seasonRewardMoney_ = 0;
  if (career->CheckSeasonReward()) {
    SeasonUnlock = true;
    engine::Log::Info("NextParkDataParameter -> CheckSeasonReward -> lastSeasonIndex -> " + std::to_string(seasonIndex));
    if (AppValueEconomy* values = AppValueEconomy::Held()) {
      // seasonIndex is still the season just played, because the copies are refreshed at the end
      // of this method.
      const int gold = career->GetRewardGoldSeason(seasonIndex);
      const int money = career->GetRewardMoneySeason(seasonIndex);
      // Noted just when the economy accepts the amount, so RewardOnce does not report a reward
      // that was not paid.
      if (values->GameGoldEconomy(gold)) seasonRewardGold_ = gold;
      if (values->GameMoneyEconomy(money)) seasonRewardMoney_ = money;
    }
  }
  // Comes last, since it overwrites seasonIndex and levelIndex with the values of the next level.
  UpdateParkDataParameter();
}
