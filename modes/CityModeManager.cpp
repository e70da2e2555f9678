/*
 * Runs a city driving session: it prepares the scene and the player's car, then offers a story
 * mission, starts it, judges it each frame and ends it. GameSetup does the preparation;
 * UIModeCheck picks the level, RequestModeStart launches ModeStart, and Update hands the running
 * mission to RunKindRule until GameModeFinish closes it. These steps share currentSaveLevelDatas
 * (the level), currentVehicleData (the car being driven) and the starting_ and GameModeStartActive
 * flags that keep two missions from overlapping. Missions copies the level's limits into the Temp
 * fields, so it has to run before the judging begins. Cargo, taxi and delivery missions park the
 * own car and drive a loaded one, and the own car returns at the end.
 */
#include "modes/CityModeManager.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "frame/AppValueFlags.h"
#include "frame/AppValueNames.h"
#include "frame/MinimapCanvas.h"
#include "frame/SoundManager.h"
#include "frame/UILoading.h"
#include "frame/UIManager.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleManager.h"
#include "modes/AIPeopleModeController.h"
#include "modes/MissionPanel.h"
#include "modes/ModeTriggerController.h"
#include "modes/RouteLine.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/World.h"
#include "platform/hud/NavigationElement.h"
#include "platform/hud/NavigationSystem.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/PoseMath.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleControllerSettings.h"
#include "texts/LanguageManager.h"

namespace {

using K = ModeMissionList;
constexpr const char* kLogTail = " -> CityModeManager -> ";

// An empty reference is ignored, so callers need not check whether a rebuilt screen still has the
// panel.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}
void ShowText(const engine::Ref<ui::Text>& text, bool shown) {
  if (ui::Text* t = text.get()) t->gameObject().SetActive(shown);
}
void SetText(const engine::Ref<ui::Text>& label, const std::string& text) {
  if (ui::Text* t = label.get()) t->text = text;
}

// LogLine("GameSetup", "no selected car to load") gives "GameSetup -> CityModeManager -> no
// selected car to load".
std::string LogLine(const char* event, const std::string& detail) {
  std::string line(event);
  line.append(kLogTail).append(detail);
  return line;
}

// Level poses and the parked car's pose are stored as Euler angles in a Vector3; this turns them
// back into a rotation.
engine::Quaternion FromEuler(const engine::Vector3& e) { return engine::Quaternion::Euler(e.x, e.y, e.z); }

std::string PositionText(const engine::Vector3& v) {
  // Very large coordinates could need more than 96 characters; snprintf then cuts the text instead
  // of writing past the buffer.
  char out[96];
  std::snprintf(out, sizeof out, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return out;
}

// Stored template names are looked up in one folder only: a plain name, never a path.
bool PlainTemplateName(const std::string& name) {
  // Both slash kinds are refused, so "Sub/Car" fails while "Car_1" passes. An empty name fails
  // too, because it would leave only the folder to load.
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

// Falls back to "Vehicles" while no AppValueNames object is held, so a load path can still be
// built.
std::string VehicleFolder() {
  const AppValueNames* values = AppValueNames::Held();
  return values ? values->VehicleResourcesFolderName : "Vehicles";
}

// Gives null when there is no dataset manager or the index is out of range. The pointer leads into
// the dataset's own vector, so use it at once and look it up again after a wait instead of keeping
// it.
const VehicleData* SelectedRecord(int index) {
  const VehicleDatasetManager* vehicles = VehicleDatasetManager::Instance.get();
  if (!vehicles) return nullptr;
  const auto& records = vehicles->currentVehicleDataset.VehicleData;
  if (index < 0 || index >= static_cast<int>(records.size())) return nullptr;
  return &records[static_cast<size_t>(index)];
}

// Moves a car in one jump. The body is kinematic during the move so that physics does not drive it
// meanwhile, and its earlier flag is put back afterwards, so a body that was already kinematic
// stays so.
void PlaceCar(engine::GameObject& car, const engine::Vector3& position, const engine::Quaternion& rotation) {
  auto* body = car.GetComponent<physics::Rigidbody>();
  const bool kinematic = body && body->isKinematic;
  if (body) body->isKinematic = true;
  car.transform().SetPosition(position);
  car.transform().SetRotation(rotation);
  if (body) body->isKinematic = kinematic;
}

// No car counts as speed 0, so a missing car fails a positive minimum speed.
float CarSpeed(const vehicle::VehicleController* car) { return car ? car->speed : 0.0f; }

}  // namespace

void CityModeManager::Awake() { Instance = this; }

void CityModeManager::Start() { StartCoroutine(GameSetup()); }

// ---------------------------------------------------------------------------------------------
// Set-up

engine::Routine CityModeManager::GameSetup() {
  // Sound goes off before the rest of the set-up and comes back as its last step; the coroutine
  // waits for each switch to finish before going on.
  if (SoundManager* sound = SoundManager::Instance.get()) {
    engine::Routine silence = sound->QuickSound(false);
    co_await silence;
  }
  // Flags, counters and mission panels are cleared before anything loads, so Update has no running
  // mission to judge during set-up.
  co_await GameReset();
  if (UILoading* loading = UILoading::Instance.get()) loading->TargetSliderValue = 0.5f;
  // VehicleIndex has to be set before the car is loaded: SelectedRecord is called with it here, in
  // StartLoadVehicle and in LoadSpecial.
  if (VehicleDatasetManager* vehicles = VehicleDatasetManager::Instance.get()) {
    VehicleIndex = vehicles->GetSelectedVehicleIndex();
  }
  co_await UpdateCity();
  if (UILoading* loading = UILoading::Instance.get()) loading->TargetSliderValue = 0.7f;
  // A car that is already held is only moved to the spawn point. Otherwise the selected record's
  // template is loaded, and without a valid record set-up goes on with no car.
  if (engine::GameObject* held = currentVehicleData.VehiclePrefab.get()) {
    if (engine::GameObject* spawn = VehicleSpawnPoint.get()) {
      PlaceCar(*held, spawn->transform().position(), spawn->transform().rotation());
    }
  } else if (const VehicleData* record = SelectedRecord(VehicleIndex)) {
    co_await StartLoadVehicle(record->VehicleResourcesName);
  } else {
    engine::Log::Error(LogLine("GameSetup", "no selected car to load"));
  }
  // Called after the car is in the scene, so in drift mode the search for navigation markers also
  // reaches any that came with the car.
  UpdateVehiclePhysics();
  if (UIManager* screens = UIManager::Instance.get()) screens->UICreatePrefabs(UIPrefabNames::GamePlay);
  if (UILoading* loading = UILoading::Instance.get()) {
    loading->TargetSliderValue = 1;
    engine::Routine wait = loading->WaitLoading();
    co_await wait;
  }
  if (VehicleManager* car = currentVehicleData.vehicleManager.get()) car->SetHudNavigationSystem(true, mapProfile);
  if (MinimapCanvas* minimap = MinimapCanvas::Live()) minimap->SetHUDNavigatioCanvas(true);
  // VehicleSpawnPoint doubles as the finish marker once a mission starts, so its navigation
  // element stays off until then.
  SetFinishMarker(false);
  ResetTaxiPassenger();
  if (SoundManager* sound = SoundManager::Instance.get()) {
    engine::Routine restore = sound->QuickSound(true);
    co_await restore;
  }
}

engine::Routine CityModeManager::UpdateCity() {
  // Created once; a later call finds the existing object and keeps it.
  if (!GPSPrefabInScene && GPSPrefab) GPSPrefabInScene = world().Instantiate(GPSPrefab);
  const AppValueFlags* values = AppValueFlags::Held();
  // In drift mode the mission spots are hidden through their parent object, which takes everything
  // under that parent with it. A spot without a parent is left as it is.
  if (values && values->DriftModeActive) {
    for (ModeTriggerController* spot : world().FindObjectsOfType<ModeTriggerController>(true)) {
      if (engine::Transform* parent = spot->transform().parent()) parent->gameObject().SetActive(false);
    }
  }
  co_await engine::NextFrame{};
}

// Loads the chosen car and makes it the driven one. The name is taken by value because the
// coroutine goes on after the caller's string may have gone.
engine::Routine CityModeManager::StartLoadVehicle(std::string selectedVehicle) {
  // Emptied first, so that while the load runs CurrentCar finds no car and Update judges nothing.
  // If the load fails it stays empty.
  currentVehicleData = {};
  auto request = world().resources().LoadAsync(VehicleFolder() + "/" + selectedVehicle);
  while (!request->isDone) co_await engine::NextFrame{};
  engine::Log::Info(std::string("isDone-->").append(request->isDone ? "True" : "False"));
  // The record and the spawn point are fetched after the wait, because either could have changed
  // or gone while frames passed.
  const VehicleData* record = SelectedRecord(VehicleIndex);
  const engine::Prefab prefab = request->prefab();
  engine::GameObject* spawn = VehicleSpawnPoint.get();
  if (!record || !prefab || !spawn) {
    engine::Log::Error(LogLine("StartLoadVehicle", "no car template " + selectedVehicle));
    co_return;
  }
  currentVehicleData.vehicleName = record->VehicleName;
  currentVehicleData.vehicleData = *record;
  engine::GameObject* car = world().Instantiate(prefab, spawn->transform().position(), spawn->transform().rotation());
  // Held inactive while the vehicle manager and the controller are set up, then switched on as a
  // finished car.
  car->SetActive(false);
  currentVehicleData.VehiclePrefab = car;
  if (auto* manager = car->GetComponent<VehicleManager>()) {
    currentVehicleData.vehicleManager = manager;
    manager->ModificationMain(*record);
    manager->DriverActivite(true);
  }
  if (auto* controller = car->GetComponent<vehicle::VehicleController>()) controller->canControl = true;
  car->SetActive(true);
  // Placed once more after activation, this time with the body held kinematic, so the car starts
  // exactly on the spawn pose.
  PlaceCar(*car, spawn->transform().position(), spawn->transform().rotation());
  co_await engine::NextFrame{};
}

// Selects behaviour 2 for drift mode and 0 otherwise. Drift mode also switches off the navigation
// elements found in the scene, since it has no mission spots to point at.
void CityModeManager::UpdateVehiclePhysics() {
  const AppValueFlags* values = AppValueFlags::Held();
  if (values && values->DriftModeActive) {
    vehicle::VehicleControllerSettings::SetBehavior(2);
    for (hud::NavigationElement* marker : world().FindObjectsOfType<hud::NavigationElement>(true)) {
      marker->SetEnabled(false);
    }
  } else {
    vehicle::VehicleControllerSettings::SetBehavior(0);
  }
}

// ---------------------------------------------------------------------------------------------
// Every frame

void CityModeManager::Update() {
  // The route object follows the car each frame, whether or not a mission is running.
  engine::GameObject* car = currentVehicleData.VehiclePrefab.get();
  if (car && GPSPrefabInScene) GPSPrefabInScene->transform().SetPosition(car->transform().position());
  if (GameModeStartActive && UIModeCheckGameobjects()) {
    // The driving screen was rebuilt (the pause): take its panels and show this mission's.
    UISet(false, true);
    // If the panels are still missing after the refresh, the frame is skipped before RunKindRule,
    // so no mission time passes while the screen is away.
    if (UIModeCheckGameobjects()) return;
    // Also needed for the text references: UIModeUpdate takes them from the children of the new
    // panels, and the old ones belonged to the screen that went away.
    UIModeStart(true);
  }
  if (!currentSaveLevelDatas || !GameModeStartActive) return;
  // A swapped car still loading leaves nothing to judge this frame.
  if (!CurrentCar()) return;
  RunKindRule(static_cast<float>(world().time().deltaTime));
}

// Null when there is no car, when it is inactive (parked or still being set up) or when it has no
// controller. Update uses this to stop the mission clock while a swapped car loads.
vehicle::VehicleController* CityModeManager::CurrentCar() const {
  engine::GameObject* car = currentVehicleData.VehiclePrefab.get();
  if (!car || !car->activeInHierarchy()) return nullptr;
  return car->GetComponent<vehicle::VehicleController>();
}

// Empty when no level has been chosen, which callers have to tell apart from a real mission kind.
std::optional<ModeMissionList> CityModeManager::CurrentMissionKind() const {
  if (!currentSaveLevelDatas) return std::nullopt;
  return currentSaveLevelDatas->modeMissions.modeMissionList;
}

// Straight-line distance to the finish, height included. The comparison is strict, so a car at
// exactly GameFinishDistance has not arrived yet.
bool CityModeManager::Arrived() const {
  engine::GameObject* car = currentVehicleData.VehiclePrefab.get();
  if (!car || !currentSaveLevelDatas) return false;
  return engine::Vector3::Distance(car->transform().position(), currentSaveLevelDatas->FinishPosition) <
         GameFinishDistance;
}

// Fills the first pair of rows: the limit as target and the elapsed time as current. A limit of
// 75.5 s reads as the label followed by ": 1:15.500".
void CityModeManager::WriteTimes(float limit, float counter) {
  const LanguageManager* texts = LanguageManager::Instance.get();
  std::string target = texts ? texts->ModeTargetTimeText : std::string();
  std::string current = texts ? texts->ModeCurrentTimeText : std::string();
  SetText(ModeTarget1Text, target.append(": ").append(FloatToTime(limit, "#0:00.000")));
  SetText(ModeCurrent1Text, current.append(": ").append(FloatToTime(counter, "#0:00.000")));
}

void CityModeManager::WriteTarget2(const std::string& label, const std::string& value) {
  std::string text = label;
  SetText(ModeTarget2Text, text.append(": ").append(value));
}

void CityModeManager::WriteCurrent2(const std::string& label, const std::string& value) {
  std::string text = label;
  SetText(ModeCurrent2Text, text.append(": ").append(value));
}

// Advances and judges the running mission for one frame. It needs a chosen level, which Update
// checks first. After a GameModeFinish call the case still goes on to write its readouts, so code
// added below such a call must not assume that the mission is still active.
void CityModeManager::RunKindRule(float dt) {
  const ModeMissionList kind = currentSaveLevelDatas->modeMissions.modeMissionList;
  vehicle::VehicleController* car = CurrentCar();
  const float speed = CarSpeed(car);
  // A default-built table stands in when there is no language manager, so the label reads below
  // need no null checks.
  static const LanguageManager kNoTexts;
  const LanguageManager& texts = LanguageManager::Instance ? *LanguageManager::Instance : kNoTexts;
  switch (kind) {
    case K::Duration:
      // The limit is tested before the time is added. With a limit of 60, a counter at 59.99 and a
      // frame of 0.02 s, the counter becomes 60.01 and arriving in that frame still wins; the next
      // frame loses.
      if (TempCurrentTime >= TempMaxTime) {
        GameModeFinish(false);
      } else {
        TempCurrentTime += dt;
        if (Arrived()) GameModeFinish(true);
      }
      WriteTimes(TempMaxTime, TempCurrentTime);
      break;
    // These kinds have no clock and cannot be lost here: arriving wins, and a loss takes a
    // GameModeFinish(false) call from elsewhere.
    case K::NotToCrash:
    case K::TrafficRules:
      if (Arrived()) GameModeFinish(true);
      break;
    case K::AverageSpeed: {
      // Counted before the division, so the divisor is at least 1. The average is per frame, not
      // weighted by time: three frames at 60, 90 and 120 give 270 / 3 = 90.
      TempReachAverageSpeedCounter += 1;
      TempCurrentReachAverageSpeed += speed;
      const float average = TempCurrentReachAverageSpeed / static_cast<float>(TempReachAverageSpeedCounter);
      if (TempCurrentReachAverageSpeedTimer >= TempReachAverageSpeedTimer) {
        GameModeFinish(false);
      } else {
        TempCurrentReachAverageSpeedTimer += dt;
        // Arriving settles the mission either way; reaching the finish with too low an average
        // loses at once, even with time left.
        if (Arrived()) GameModeFinish(average >= TempReachAverageSpeed);
      }
      WriteTimes(TempReachAverageSpeedTimer, TempCurrentReachAverageSpeedTimer);
      WriteTarget2(texts.ModeTargetAvarageSpeedText, GeneralNumber(TempReachAverageSpeed));
      char fixed[64];
      std::snprintf(fixed, sizeof fixed, "%.1f", static_cast<double>(average));
      WriteCurrent2(texts.ModeCurrentAvarageSpeedText, fixed);
      break;
    }
    case K::PoliceTracking: {
      // Starts at infinity so that the first chaser found replaces it. If none is left it stays
      // infinite and the readout shows kInfiniteDistanceText. The distance only feeds the readout;
      // in this case the player wins by lasting until the timer runs out.
      float nearest = std::numeric_limits<float>::infinity();
      engine::GameObject* own = currentVehicleData.VehiclePrefab.get();
      for (const auto& police : currentSaveLevelDatas->modeMissions.PolicePrefabTemp) {
        if (police && own) {
          nearest = std::min(nearest,
                             engine::Vector3::Distance(own->transform().position(), police->transform().position()));
        }
      }
      if (TempPoliceTrackingTimerCounter >= TempPoliceTrackingTimer) {
        GameModeFinish(true);
      } else {
        TempPoliceTrackingTimerCounter += dt;
      }
      WriteTimes(TempPoliceTrackingTimer, TempPoliceTrackingTimerCounter);
      WriteTarget2(texts.ModeTheClosestVehicleDistanceText,
                   std::isinf(nearest) ? std::string(kInfiniteDistanceText) : GeneralNumber(nearest));
      break;
    }
    case K::ReachSpeed:
      if (TempCurrentReachSpeedMaxTime >= TempReachSpeedMaxTime) {
        GameModeFinish(false);
      } else {
        TempCurrentReachSpeedMaxTime += dt;
        // A single frame at or above the target is enough; the speed does not have to be held.
        if (speed >= TempReachSpeed) GameModeFinish(true);
      }
      WriteTimes(TempReachSpeedMaxTime, TempCurrentReachSpeedMaxTime);
      WriteTarget2(texts.ModeReachSpeedText, GeneralNumber(TempReachSpeed));
      break;
    // Same rule as Duration, with its own limit and counter. The clock stands still while the
    // delivery car loads, because Update returns before this point when CurrentCar is null.
    case K::SpecialVehicleDelivery:
      if (TempCurrentSpecialVehicleDeliveryNameMaxTime >= TempSpecialVehicleDeliveryNameMaxTime) {
        GameModeFinish(false);
      } else {
        TempCurrentSpecialVehicleDeliveryNameMaxTime += dt;
        if (Arrived()) GameModeFinish(true);
      }
      WriteTimes(TempSpecialVehicleDeliveryNameMaxTime, TempCurrentSpecialVehicleDeliveryNameMaxTime);
      break;
    case K::TimeToStaySpeed: {
      // The overall limit is tested first, so when the limit and the holding time are both reached
      // in the same frame, the mission is lost.
      if (TempCurrentTimeToStaySpeedMaxTime >= TempTimeToStaySpeedMaxTime) {
        GameModeFinish(false);
      } else {
        TempCurrentTimeToStaySpeedMaxTime += dt;
        if (speed >= TempTimeToStayTargetSpeed) {
          if (TempCurrentReachTimeToStay >= TempReachTimeToStay) {
            GameModeFinish(true);
          } else {
            TempCurrentReachTimeToStay += dt;
          }
        } else {
          // The speed must be held without a break. With 5 s required, one frame below the target
          // after 4.9 s sends the count back to 0.
          TempCurrentReachTimeToStay = 0;
        }
      }
      WriteTimes(TempTimeToStaySpeedMaxTime, TempCurrentTimeToStaySpeedMaxTime);
      WriteTarget2(texts.ModeTargetSpeedText, GeneralNumber(TempTimeToStayTargetSpeed));
      std::string stay = GeneralNumber(TempCurrentReachTimeToStay);
      WriteCurrent2(texts.ModeStayTimeText, stay.append("/").append(GeneralNumber(TempReachTimeToStay)).append(" sec"));
      break;
    }
    case K::EnterRadar:
      if (TempCurrentEnterRadarMaxTime >= TempEnterRadarMaxTime) {
        GameModeFinish(false);
      } else {
        TempCurrentEnterRadarMaxTime += dt;
        // Only the speed in the arriving frame counts. With a target of 120, arriving at 118 loses
        // and arriving at 120 wins.
        if (Arrived()) GameModeFinish(speed >= TempEnterRadarTargetSpeed);
      }
      WriteTimes(TempEnterRadarMaxTime, TempCurrentEnterRadarMaxTime);
      WriteTarget2(texts.ModeTargetSpeedText, GeneralNumber(TempEnterRadarTargetSpeed));
      break;
    // Lasting the whole time wins. A loss has to be reported through GameModeFinish(false), which
    // ignores it while the car is fast enough.
    case K::RunForTheSpecifiedTime:
      if (TempCurrentRunForTheSpecifiedTime >= TempRunForTheSpecifiedTime) {
        GameModeFinish(true);
      } else {
        TempCurrentRunForTheSpecifiedTime += dt;
      }
      WriteTimes(TempRunForTheSpecifiedTime, TempCurrentRunForTheSpecifiedTime);
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Offer, start and end

void CityModeManager::UIModeCheck(ModeStoriesList modeStoriesList) {
  // A level taken while a start is under way would change the mission under it.
  if (GameModeStartActive || starting_) return;
  // Set before UISet, which reads this field to choose the texts. The car swap and the progress
  // report use it later as well.
  selectedModeStoriesList = modeStoriesList;
  UpdateModeDataParameter(modeStoriesList);
  UISet(true, false);
}

// Finds the story's current level and makes it the chosen one. currentSaveLevelDatas is written
// only when the story index and the level index are both in range; a story out of range is logged,
// a level out of range is not.
void CityModeManager::UpdateModeDataParameter(ModeStoriesList modeStoriesList) {
  const ModeStoriesController* stories = ModeStoriesController::Instance.get();
  const int s = static_cast<int>(modeStoriesList);
  if (!stories || s < 0 || s >= static_cast<int>(stories->modeStories.modeStoriesCategory.size())) {
    engine::Log::Error(LogLine("UpdateModeDataParameter", "no story " + std::to_string(s)));
    return;
  }
  const auto& story = stories->modeStories.modeStoriesCategory[static_cast<size_t>(s)];
  engine::Log::Info("currentIndex->" + std::to_string(story.CurrentModeLevelIndex));
  const auto& levels = story.modeRule.saveLevelDatas;
  if (story.CurrentModeLevelIndex < 0 || story.CurrentModeLevelIndex >= static_cast<int>(levels.size())) return;
  currentSaveLevelDatas = levels[static_cast<size_t>(story.CurrentModeLevelIndex)];
}

// Searched anew on each call, so a rebuilt screen is picked up. The plain pointers are good for
// immediate use only; code that waits keeps engine::Ref instead.
std::vector<MissionPanel*> CityModeManager::Screens() const { return world().FindObjectsOfType<MissionPanel>(); }

// Takes the panels from the mission screens found, fills in the story and goal texts, and shows or
// hides the accept and stories panels. Texts go to each screen, but the members keep the panels of
// the last one, so the readout rows act on that screen alone.
void CityModeManager::UISet(bool ModeAcceptBGActive, bool ModeStoriesActive) {
  const int s = static_cast<int>(selectedModeStoriesList);
  int l = 0;
  if (const ModeStoriesController* stories = ModeStoriesController::Instance.get()) {
    const auto& list = stories->modeStories.modeStoriesCategory;
    if (s >= 0 && s < static_cast<int>(list.size())) l = list[static_cast<size_t>(s)].CurrentModeLevelIndex;
  }
  const LanguageManager* texts = LanguageManager::Instance.get();
  const std::string story = texts ? LanguageManager::At(texts->ModeStoryTexts, s, l) : std::string();
  const std::string goal = texts ? LanguageManager::At(texts->ModeDescriptionTexts, s, l) : std::string();
  for (MissionPanel* screen : Screens()) {
    ModeTarget1BG = screen->ModeTarget1BG;
    ModeCurrent1BG = screen->ModeCurrent1BG;
    ModeTarget2BG = screen->ModeTarget2BG;
    ModeCurrent2BG = screen->ModeCurrent2BG;
    ModeInfoBG = screen->ModeInfoBG;
    UIGamePlayModeDescriptionText = screen->ModeDescriptionText;
    UIGamePlayModeStoryDescriptionText = screen->ModeStoryDescriptionText;
    // An earlier UIAnimation may have hidden these two texts, so they are shown again before the
    // new hiding timer starts.
    ShowText(UIGamePlayModeDescriptionText, true);
    ShowText(UIGamePlayModeStoryDescriptionText, true);
    Show(screen->ModeAcceptBG, ModeAcceptBGActive);
    Show(screen->ModeStories, ModeStoriesActive);
    SetText(screen->ModeNameText, std::string(engine::EnumName(selectedModeStoriesList)));
    SetText(screen->StoryDescriptionText, story);
    SetText(screen->ModeStoryDescriptionText, story);
    SetText(screen->ModeDescriptionText, goal);
  }
  // The hiding counts from the latest showing.
  if (uiAnimation_.valid()) StopCoroutine(uiAnimation_);
  uiAnimation_ = StartCoroutine(UIAnimation());
}

// The story text goes after 10 s and the goal text 5 s later, 15 s after the showing.
engine::Routine CityModeManager::UIAnimation() {
  co_await engine::WaitForSeconds(10);
  ShowText(UIGamePlayModeStoryDescriptionText, false);
  co_await engine::WaitForSeconds(5);
  ShowText(UIGamePlayModeDescriptionText, false);
}

// Chooses which readout rows a mission kind needs. The first pair holds the times, the second a
// target and its current value: AverageSpeed uses all four, while PoliceTracking has only a
// distance and leaves the last one hidden.
void CityModeManager::UIModeStart(bool active) {
  if (!active) {
    UIModeUpdate(false, false, false, false, false);
    return;
  }
  // Without a level the value becomes -1, which matches no kind, so the default branch hides all
  // the rows.
  switch (CurrentMissionKind().value_or(static_cast<K>(-1))) {
    case K::Duration:
    case K::SpecialVehicleDelivery:
    case K::RunForTheSpecifiedTime: UIModeUpdate(true, true, false, false, true); break;
    case K::NotToCrash:
    case K::TrafficRules: UIModeUpdate(false, false, false, false, true); break;
    case K::AverageSpeed:
    case K::TimeToStaySpeed: UIModeUpdate(true, true, true, true, true); break;
    case K::PoliceTracking:
    case K::ReachSpeed:
    case K::EnterRadar: UIModeUpdate(true, true, true, false, true); break;
    default: UIModeUpdate(false, false, false, false, false); break;
  }
  // Has to follow UIModeUpdate, which is what points ModeInfoText at the label inside the info
  // panel.
  if (const ui::Text* goal = UIGamePlayModeDescriptionText.get()) SetText(ModeInfoText, goal->text);
}

// Shows or hides the five rows and looks up the label in each. Nothing happens while ModeTarget1BG
// is missing, as when no driving screen has been taken yet.
void CityModeManager::UIModeUpdate(bool target1, bool current1, bool target2, bool current2, bool info) {
  if (!ModeTarget1BG) return;
  // The rows hold references to the members, so assigning row.text below changes the member
  // itself, even though the rows are const.
  const struct {
    engine::Ref<engine::GameObject>& panel;
    engine::Ref<ui::Text>& text;
    bool shown;
  } rows[] = {{ModeTarget1BG, ModeTarget1Text, target1},
              {ModeCurrent1BG, ModeCurrent1Text, current1},
              {ModeTarget2BG, ModeTarget2Text, target2},
              {ModeCurrent2BG, ModeCurrent2Text, current2},
              {ModeInfoBG, ModeInfoText, info}};
  for (const auto& row : rows) {
    engine::GameObject* panel = row.panel.get();
    if (!panel) continue;
    panel->SetActive(row.shown);
    engine::Transform* first = panel->transform().GetChild(0);
    // The label is expected on the panel's first child. Without one the reference is cleared, and
    // SetText then skips it.
    row.text = first ? first->gameObject().GetComponent<ui::Text>() : nullptr;
  }
}

// True means that at least one of the five panels is gone, not that they are all there.
bool CityModeManager::UIModeCheckGameobjects() const {
  return !ModeTarget1BG || !ModeCurrent1BG || !ModeTarget2BG || !ModeCurrent2BG || !ModeInfoBG;
}

void CityModeManager::SetUIModeDeactive() {
  for (MissionPanel* screen : Screens()) screen->SetAcceptModeStart(false);
}

void CityModeManager::RequestModeStart() {
  // Ignored without a level, during a running mission and while an earlier start is still waiting,
  // so two starts cannot overlap.
  if (starting_ || GameModeStartActive || !currentSaveLevelDatas) return;
  StartCoroutine(ModeStart(selectedModeStoriesList));
}

engine::Routine CityModeManager::ModeStart(ModeStoriesList /*modeStoriesList*/) {
  if (!currentSaveLevelDatas) co_return;
  // Covers the waits below, during which GameModeStartActive is still false; without it
  // UIModeCheck could replace the level halfway through the start.
  starting_ = true;
  UIModeStart(true);
  const ModeMissionList kind = currentSaveLevelDatas->modeMissions.modeMissionList;
  // The spawn point is moved to the finish and serves as the marker there. From here on its pose
  // is the level's finish, not the place where the car first stood.
  if (engine::GameObject* marker = VehicleSpawnPoint.get()) {
    marker->transform().SetPosition(currentSaveLevelDatas->FinishPosition);
    marker->transform().SetRotation(FromEuler(currentSaveLevelDatas->FinishRotation));
    SetFinishMarker(true);
    // These three kinds are won by time or speed, not by arriving, so they get neither a marker
    // nor a route.
    if (kind == K::PoliceTracking || kind == K::ReachSpeed || kind == K::RunForTheSpecifiedTime) {
      SetFinishMarker(false);
    } else {
      SetGPSTargetPoint(marker->transform());
    }
  }
  // Loads the limits and clears this kind's counters; it has to be done before GameModeStartActive
  // is set and RunKindRule starts comparing them.
  Missions(kind);
  co_await SetModSpecialVehicle(false);
  co_await SpecilModeRequest();
  UISet(false, true);
  // Both flags change with no wait between them, so no other code can run at a moment when the
  // start is over but the mission is not yet active.
  starting_ = false;
  GameModeStartActive = true;
}

// Ends the running mission: clears the route and the chasers, shows the result, reports a win and
// brings the own car back. Without a running mission the call does nothing.
void CityModeManager::GameModeFinish(bool isWin) {
  if (!GameModeStartActive || !currentSaveLevelDatas) return;
  ModeStoriesController::ModeMissions& mission = currentSaveLevelDatas->modeMissions;
  const float speed = CarSpeed(CurrentCar());
  if (mission.modeMissionList == K::PoliceTracking) {
    // A reported loss only counts below the minimum speed. With a minimum of 50, a report at 60 is
    // dropped and the chase goes on, while one at 40 ends it. Wins skip this test.
    if (!isWin && speed >= TempPoliceTrackingMinSpeed) return;
    DestroyAll(mission.PolicePrefabTemp);
  } else if (mission.modeMissionList == K::RunForTheSpecifiedTime) {
    if (!isWin && speed >= TempRunForTheSpecifiedTimeMinSpeed) return;
    DestroyAll(mission.SpecialVehiclePrefabTemp);
  }
  // Stopped before anything else runs, so a second report in the same frame is ignored.
  GameModeStartActive = false;
  engine::Log::Info(std::string("MODE BITTI ->").append(isWin ? "True" : "False"));
  if (RouteLine* route = Route()) route->ClearPathWayPrevious();
  StartCoroutine(SetUIGameFinishText(isWin));
  SetFinishMarker(false);
  if (isWin) {
    if (ModeStoriesController* stories = ModeStoriesController::Instance.get()) {
      // Reported before the cars are exchanged. LoadSpecial names a swapped car after the selected
      // record, so a win in a loaded taxi goes under the player's chosen car.
      stories->UpdateModeSystem(selectedModeStoriesList, currentVehicleData.vehicleName);
    }
  }
  vehicle::VehicleControllerSettings::SetAutomaticGear(true);
  // Comes before SetModSpecialVehicle(true), so the gears are reset on the car that drove the
  // mission.
  if (vehicle::VehicleController* car = CurrentCar()) {
    car->StartShiftGear(0);
    car->neutralGear = false;
  }
  // Bringing the car back, the reset and the result text run side by side as coroutines; none of
  // them waits for another to finish.
  StartCoroutine(SetModSpecialVehicle(true));
  ResetTaxiPassenger();
  StartCoroutine(GameReset());
}

// Shows the result for 5 s on the mission screens. resultSerial_ tells an overtaken run to stop:
// if a second result comes 3 s after the first, the first wakes at 5 s, finds a newer number and
// leaves the text, and the second clears it at 8 s.
engine::Routine CityModeManager::SetUIGameFinishText(bool isWin) {
  const LanguageManager* texts = LanguageManager::Instance.get();
  const std::string result = texts ? (isWin ? texts->MissionSuccess : texts->MissionFailed) : std::string();
  // References instead of pointers, because a screen can be destroyed during the wait; the cast
  // below then gives null and that screen is skipped.
  std::vector<engine::Ref<engine::Component>> shown;
  shownResult_ = result;
  const int serial = ++resultSerial_;
  for (MissionPanel* screen : Screens()) {
    Show(screen->ModeStories, true);
    Show(screen->ModeAcceptBG, false);
    SetText(screen->ModeGameFinishText, result);
    shown.emplace_back(&screen->PanelScreen());
  }
  co_await engine::WaitForSeconds(5);
  // A later result keeps its own 5 s.
  if (serial != resultSerial_) co_return;
  shownResult_.clear();
  for (const auto& screen : shown) {
    if (auto* s = dynamic_cast<MissionPanel*>(screen.get())) SetText(s->ModeGameFinishText, "");
  }
  co_await engine::NextFrame{};
}

// Puts the mission state back to idle. The speed sum, its frame count and the held time are not
// cleared here but in Missions.
engine::Routine CityModeManager::GameReset() {
  GameModeStartActive = false;
  GPSActive = false;
  // The path check runs on the route object itself, not on this manager.
  if (RouteLine* route = Route()) route->StartCoroutine(route->FirstCreatePathActiveCheck());
  UIModeStart(false);
  TempCurrentTime = 0;
  TempCurrentReachAverageSpeedTimer = 0;
  // Missions does not clear this counter, so a new chase relies on this reset to start at 0.
  TempPoliceTrackingTimerCounter = 0;
  TempCurrentReachSpeedMaxTime = 0;
  TempCurrentSpecialVehicleDeliveryNameMaxTime = 0;
  TempCurrentTimeToStaySpeedMaxTime = 0;
  TempCurrentEnterRadarMaxTime = 0;
  TempCurrentRunForTheSpecifiedTime = 0;
  co_await engine::NextFrame{};
}

// ---------------------------------------------------------------------------------------------
// Time format and route target

std::string CityModeManager::FloatToTime(float toConvert, std::string_view format) {
  // In single precision, as the readouts always were: 75.56 shows .56, not .55.
  const float t = std::isfinite(toConvert) && toConvert > 0 ? toConvert : 0.0f;
  // Negative, infinite and NaN input has become 0 by now. Minutes are not turned into hours: 3725
  // s gives 62 minutes and 5 seconds.
  const long long m = static_cast<long long>(std::floor(t / 60));
  const long long s = static_cast<long long>(std::floor(t)) % 60;
  // Each fraction is scaled from the whole time, wrapped and cut, not rounded. 75.5 s gives 755
  // mod 10 = 5 tenths, 7550 mod 100 = 50 hundredths and 75500 mod 1000 = 500 thousandths.
  const float tenths = 10 * t, hundredths = 100 * t, thousandths = 1000 * t;
  const long long d1 = static_cast<long long>(std::floor(std::fmod(tenths, 10.0f)));
  const long long d2 = static_cast<long long>(std::floor(std::fmod(hundredths, 100.0f)));
  const long long d3 = static_cast<long long>(std::floor(std::fmod(thousandths, 1000.0f)));
  char out[96];
  if (format == "0:00.0" || format == "#0:00.0") {
    std::snprintf(out, sizeof out, "%lld:%02lld.%lld", m, s, d1);
  } else if (format == "0:00.00" || format == "#0:00.00") {
    std::snprintf(out, sizeof out, "%lld:%02lld.%02lld", m, s, d2);
  } else if (format == "0:00.000" || format == "#0:00.000") {
    std::snprintf(out, sizeof out, "%lld:%02lld.%03lld", m, s, d3);
  } else if (format == "#0:00") {
    std::snprintf(out, sizeof out, "%lld:%02lld", m, s);
  } else if (format == "#00:00") {
    std::snprintf(out, sizeof out, "%02lld:%02lld", m, s);
  } else if (format == "00.0") {
    // The formats from here down drop the minutes and put a colon before the fraction, so 75.5 s
    // in "00.0" reads "15:5".
    std::snprintf(out, sizeof out, "%02lld:%lld", s, d1);
  } else if (format == "#0.0") {
    std::snprintf(out, sizeof out, "%lld:%lld", s, d1);
  } else if (format == "00.00") {
    std::snprintf(out, sizeof out, "%02lld:%02lld", s, d2);
  } else if (format == "00.000" || format == "#00.000") {
    std::snprintf(out, sizeof out, "%02lld:%03lld", s, d3);
  } else {
    // An unknown format gives this word as the text instead of failing.
    return "error";
  }
  return out;
}

// Up to seven significant digits without trailing zeros: 120 prints as "120" and 87.5 as "87.5".
std::string CityModeManager::GeneralNumber(float value) {
  char out[64];
  std::snprintf(out, sizeof out, "%.7g", static_cast<double>(value));
  return out;
}

// Tells whether a walkable or jump area lies within range of the point. Each area index becomes
// one bit of the mask; other areas do not count.
bool CityModeManager::GPSCheckInsideNavmesh(const engine::Vector3& center, float range) const {
  const int mask = (1 << navigation::NavMesh::GetAreaFromName("Walkable")) |
                   (1 << navigation::NavMesh::GetAreaFromName("Jump"));
  return navigation::NavMesh::SamplePosition(center, range, mask).has_value();
}

// Accepts any area. The zero vector stands for "nothing found", so a hit exactly at the origin
// cannot be told from a miss.
engine::Vector3 CityModeManager::GPSGetNearestPosition(const engine::Vector3& center, float range) const {
  const auto hit = navigation::NavMesh::SamplePosition(center, range, navigation::NavMesh::AllAreas);
  return hit ? hit->position : engine::Vector3{};
}

// Null until the route object exists. Inactive children are searched too, so a hidden route line
// is still found.
RouteLine* CityModeManager::Route() const {
  engine::GameObject* route = GPSPrefabInScene.get();
  return route ? route->GetComponentInChildren<RouteLine>(true) : nullptr;
}

// Aims the route at the finish. A target within 0.5 of a walkable or jump area is followed as an
// object; for any other, the route gets the nearest reachable position instead.
void CityModeManager::SetGPSTargetPoint(engine::Transform& targetPoint) {
  RouteLine* route = Route();
  if (route) route->pathOffset = {0, -0.5f, 0};
  const engine::Vector3 at = targetPoint.position();
  if (GPSCheckInsideNavmesh(at, 0.5f)) {
    if (route) route->TargetPoint = &targetPoint.gameObject();
    engine::Log::Info("ICINDE->" + PositionText(at));
  } else {
    // The search radius grows by 5 each round, from 0 to 45, and stops at the first hit, so the
    // point stays close to the target. If all ten rounds miss, TargetPosition keeps its earlier
    // value.
    for (int i = 0; i < 10; ++i) {
      const engine::Vector3 nearest = GPSGetNearestPosition(at, 5.0f * static_cast<float>(i));
      if (nearest.x != 0 || nearest.y != 0 || nearest.z != 0) {
        if (route) route->TargetPosition = nearest;
        break;
      }
    }
    engine::Log::Info("DISINDA->" + PositionText(route ? route->TargetPosition : engine::Vector3{}));
    // Cleared so that the route does not keep an object from an earlier mission next to the new
    // position.
    if (route) route->TargetPoint = nullptr;
  }
  GPSActive = true;
}

// ---------------------------------------------------------------------------------------------
// Mission kinds

void CityModeManager::Missions(ModeMissionList modeMissionList) {
  // The limits are copied whatever the kind, and the judging reads the copies. The lists of
  // spawned chasers, in contrast, live in the level's own mission data, where RunKindRule and
  // GameModeFinish find them.
  ModeStoriesController::ModeMissions& m = currentSaveLevelDatas->modeMissions;
  TempMaxTime = m.MaxTime;
  TempMaxTimeNotToCrash = m.NotToCrash;
  TempReachAverageSpeed = m.ReachAverageSpeed;
  TempReachAverageSpeedTimer = m.ReachAverageSpeedTimer;
  TempTrafficRules = m.TrafficRules;
  TempPoliceTracking = m.PoliceTracking;
  TempPoliceTrackingTimer = m.PoliceTrackingTimer;
  TempPoliceTrackingMinDistance = m.PoliceTrackingMinDistance;
  TempPoliceTrackingMinSpeed = m.PoliceTrackingMinSpeed;
  TempReachSpeed = m.ReachSpeed;
  TempReachSpeedMaxTime = m.ReachSpeedMaxTime;
  TempSpecialVehicleDeliveryName = m.SpecialVehicleDeliveryName;
  TempSpecialVehicleDeliveryNameMaxTime = m.SpecialVehicleDeliveryNameMaxTime;
  TempReachTimeToStay = m.ReachTimeToStay;
  TempTimeToStayTargetSpeed = m.TimeToStayTargetSpeed;
  TempTimeToStaySpeedMaxTime = m.TimeToStaySpeedMaxTime;
  TempEnterRadarTargetSpeed = m.EnterRadarTargetSpeed;
  TempEnterRadarMaxTime = m.EnterRadarMaxTime;
  TempRunForTheSpecifiedTime = m.ReachRunForTheSpecifiedTime;
  TempRunForTheSpecifiedTimeMinSpeed = m.RunForTheSpecifiedTimeMinSpeed;
  switch (modeMissionList) {
    case K::Duration: TempCurrentTime = 0; break;
    case K::AverageSpeed:
      TempCurrentReachAverageSpeedTimer = 0;
      TempCurrentReachAverageSpeed = 0;
      TempReachAverageSpeedCounter = 0;
      break;
    case K::PoliceTracking: SpawnChasers(m.policeSpawner, m.PolicePrefabTemp); break;
    case K::ReachSpeed: TempCurrentReachSpeedMaxTime = 0; break;
    case K::SpecialVehicleDelivery: {
      TempCurrentSpecialVehicleDeliveryNameMaxTime = 0;
      // Has to come before the load: LoadSpecial empties currentVehicleData as it begins, and the
      // own car would be lost if it had not been saved.
      ParkOwnCar();
      // An unfinished earlier load is stopped, otherwise two loads would both write
      // currentVehicleData.
      if (SpecialLoadPending()) StopCoroutine(specialLoad_);
      specialLoad_ = StartCoroutine(
          StartSpecialLoadVehicleForMissions(std::string(engine::EnumName(m.SpecialVehicleDeliveryName))));
      break;
    }
    case K::TimeToStaySpeed:
      TempCurrentReachTimeToStay = 0;
      TempCurrentTimeToStaySpeedMaxTime = 0;
      break;
    case K::EnterRadar: TempCurrentEnterRadarMaxTime = 0; break;
    case K::RunForTheSpecifiedTime:
      TempCurrentRunForTheSpecifiedTime = 0;
      SpawnChasers(m.SpecialVehicleSpawner, m.SpecialVehiclePrefabTemp);
      break;
    case K::NotToCrash:
    case K::TrafficRules: break;
  }
}

// Creates the chasers of one mission and lists them in into. A faulty entry is logged and skipped,
// and the others still appear.
void CityModeManager::SpawnChasers(const std::vector<ModeStoriesController::PoliceSpawner>& spawners,
                                   std::vector<engine::Ref<engine::GameObject>>& into) {
  // Drops the references only; cars of an earlier mission have to be destroyed through DestroyAll
  // beforehand.
  into.clear();
  for (const auto& spawner : spawners) {
    // A NaN or infinite pose would carry on into each distance and physics step that uses the car,
    // so the entry is dropped before anything is created.
    if (!physics::IsFinite(spawner.startPosition) || !physics::IsFinite(spawner.startRotation)) {
      engine::Log::Warning(LogLine("Missions", "skipped a chaser with a pose that is not finite"));
      continue;
    }
    engine::Prefab prefab;
    if (PlainTemplateName(spawner.PoliceCarName)) {
      prefab = world().resources().LoadTemplate(std::string(kPoliceFolder).append("/").append(spawner.PoliceCarName));
    }
    if (!prefab) {
      engine::Log::Warning(LogLine("Missions", "no chaser template \"" + spawner.PoliceCarName + "\""));
      continue;
    }
    engine::GameObject* car = world().Instantiate(prefab);
    // Set for both kinds that spawn cars here, PoliceTracking and RunForTheSpecifiedTime.
    car->tag = "Police";
    into.emplace_back(car);
    car->transform().SetPosition(spawner.startPosition);
    car->transform().SetRotation(FromEuler(spawner.startRotation));
  }
}

// Cars that are already gone are skipped. The list keeps its dead references until SpawnChasers
// clears it.
void CityModeManager::DestroyAll(std::vector<engine::Ref<engine::GameObject>>& cars) {
  for (const auto& car : cars) {
    if (engine::GameObject* c = car.get()) world().Destroy(c);
  }
}

// Saves the own car's data and pose, then hides it. A Cargo or Taxi story with a delivery mission
// gets here twice, from Missions and from SetModSpecialVehicle; by the second call
// currentVehicleData no longer describes the own car.
void CityModeManager::ParkOwnCar() {
  // Parked once per mission: a second swap must not park the swapped car in its place.
  if (ownCarParked_) return;
  engine::GameObject* own = currentVehicleData.VehiclePrefab.get();
  if (own) {
    SpecialVehicleDeliveryNameLastPosition = own->transform().position();
    SpecialVehicleDeliveryNameLastRotation = engine::EulerAngles(own->transform().rotation());
  }
  SpecialVehicleDeliveryNameCurrentVehicleData = currentVehicleData;
  if (own) own->SetActive(false);
  ownCarParked_ = true;
}

// Makes the parked car the driven one again. Call it only while ownCarParked_ is set, since
// otherwise the saved data is from an earlier mission. The car is placed before it is shown, so it
// does not appear at its old spot first.
void CityModeManager::BringOwnCarBack(const engine::Vector3& position, const engine::Quaternion& rotation) {
  currentVehicleData = SpecialVehicleDeliveryNameCurrentVehicleData;
  ownCarParked_ = false;
  if (engine::GameObject* own = currentVehicleData.VehiclePrefab.get()) {
    PlaceCar(*own, position, rotation);
    own->SetActive(true);
  }
}

// Lets the mission go on in the own car, at the pose where it was parked, when the special car
// cannot be loaded. The minimap and the panels are then pointed back at it.
void CityModeManager::SpecialLoadFailed(const std::string& what) {
  engine::Log::Error(LogLine("SetModSpecialVehicle", "no car template " + what + ", the own car goes on"));
  if (!ownCarParked_) return;
  BringOwnCarBack(SpecialVehicleDeliveryNameLastPosition, FromEuler(SpecialVehicleDeliveryNameLastRotation));
  if (MinimapCanvas* minimap = MinimapCanvas::Live()) {
    if (hud::NavigationSystem* system = minimap->MinimapSystem()) system->ChangePlayer(currentVehicleData.VehiclePrefab.get());
  }
  for (MissionPanel* screen : Screens()) screen->UIUpdate();
}

// Called with false at a mission's start to swap cars for Cargo and Taxi, and with true at its end
// to bring the own car back. For a delivery mission the swap is begun by Missions, so here only
// the return applies.
engine::Routine CityModeManager::SetModSpecialVehicle(bool myVehicleActive) {
  const ModeStoriesList story = selectedModeStoriesList;
  const bool swapsCar = story == ModeStoriesList::Cargo || story == ModeStoriesList::Taxi;
  if (swapsCar && !myVehicleActive) {
    ParkOwnCar();
    // Also replaces the load that Missions began when a Cargo or Taxi story has a delivery
    // mission; the story's own car is the one that comes.
    if (SpecialLoadPending()) StopCoroutine(specialLoad_);
    specialLoad_ = StartCoroutine(
        StartSpecialLoadVehicle(story == ModeStoriesList::Taxi ? "_Taxi_Vehicle" : "_Cargo_Vehicle"));
    for (MissionPanel* screen : Screens()) screen->UIUpdate();
    // Waits for one frame, not for the load. Update holds the mission clock until the new car is
    // active.
    co_await engine::NextFrame{};
    co_return;
  }
  const bool delivery = CurrentMissionKind() == K::SpecialVehicleDelivery;
  if (myVehicleActive && (swapsCar || delivery) && ownCarParked_) {
    // The own car comes back where the swapped car stands, or where it was parked when that
    // car never came (its load is called off, so a late load cannot replace it).
    engine::Vector3 position = SpecialVehicleDeliveryNameLastPosition;
    engine::Quaternion rotation = FromEuler(SpecialVehicleDeliveryNameLastRotation);
    if (SpecialLoadPending()) {
      StopCoroutine(specialLoad_);
      // A stopped coroutine never reaches its own line that lowers this flag, so it has to be
      // lowered here.
      specialLoadRunning_ = false;
    } else if (engine::GameObject* special = currentVehicleData.VehiclePrefab.get()) {
      position = special->transform().position();
      rotation = special->transform().rotation();
      world().Destroy(special);
    }
    // Between the two cars nothing is driven, so during the half second below code that asks for
    // the car finds none.
    currentVehicleData = {};
    if (swapsCar) co_await engine::WaitForSeconds(0.5);
    BringOwnCarBack(position, rotation);
    if (swapsCar) {
      if (MinimapCanvas* minimap = MinimapCanvas::Live()) {
        if (hud::NavigationSystem* system = minimap->MinimapSystem()) system->ChangePlayer(currentVehicleData.VehiclePrefab.get());
      }
      for (MissionPanel* screen : Screens()) screen->UIUpdate();
    }
  }
  co_await engine::NextFrame{};
}

void CityModeManager::Fade(const std::vector<engine::Ref<engine::Component>>& screens, bool fadeAway) {
  for (const auto& screen : screens) {
    // Panels that have gone since the list was made fail the cast and are skipped.
    if (auto* shown = dynamic_cast<MissionPanel*>(screen.get())) shown->PanelScreen().StartCoroutine(shown->FadeImage(fadeAway));
  }
}

// Plays the story's opening after the car swap has been asked for: Mafia turns the car, Taxi lets
// the passenger board, and other stories only wait.
engine::Routine CityModeManager::SpecilModeRequest() {
  std::vector<engine::Ref<engine::Component>> screens;
  for (MissionPanel* screen : Screens()) screens.emplace_back(&screen->PanelScreen());
  co_await engine::WaitForSeconds(0.5);
  if (selectedModeStoriesList == ModeStoriesList::Mafia) {
    if (engine::GameObject* car = currentVehicleData.VehiclePrefab.get()) {
      // Only the heading changes: the car stays where it is and is turned to a yaw of 90.
      PlaceCar(*car, car->transform().position(), engine::Quaternion::Euler(0, 90, 0));
    }
    co_await engine::NextFrame{};
    co_return;
  }
  if (selectedModeStoriesList == ModeStoriesList::Taxi) {
    engine::GameObject* waitingObject = ModeTaxiPeople.get();
    AIPeopleModeController* waiting = waitingObject ? waitingObject->GetComponent<AIPeopleModeController>() : nullptr;
    if (waiting) {
      if (engine::GameObject* car = currentVehicleData.VehiclePrefab.get()) waiting->WalkActiveAnim(&car->transform());
    }
    // The boarding happens behind the cover: faded in while the passenger walks, out once seated.
    Fade(screens, false);
    co_await engine::WaitForSeconds(1);
    // Fetched again after the wait, because the passenger object may have been destroyed during
    // that second.
    waitingObject = ModeTaxiPeople.get();
    waiting = waitingObject ? waitingObject->GetComponent<AIPeopleModeController>() : nullptr;
    Fade(screens, true);
    if (waiting) {
      waiting->SetDeactive();
      waiting->EndWalk();
      // The taxi may still be loading; then there is no car here and the seating is skipped.
      // Inactive children are searched because the seated figure can be hidden until now.
      if (engine::GameObject* car = currentVehicleData.VehiclePrefab.get()) {
        if (auto* seated = car->GetComponentInChildren<AIPeopleModeController>(true)) {
          // The index is copied before the figure is switched on, so the seated passenger carries
          // the waiting one's choice.
          seated->RandomChildIndex = waiting->RandomChildIndex;
          seated->SetActive();
          seated->SitActiveAnim();
        }
      }
    }
    co_await engine::WaitForSeconds(1);
    co_await engine::NextFrame{};
    co_return;
  }
  co_await engine::NextFrame{};
}

// For Cargo and Taxi: the loaded car keeps its template's set-up, without the player's record
// being applied.
engine::Routine CityModeManager::StartSpecialLoadVehicle(std::string selectedVehicle) {
  co_await LoadSpecial(std::move(selectedVehicle), false);
}

// For delivery missions: the player's selected record is applied to the loaded car and its driver
// is switched on.
engine::Routine CityModeManager::StartSpecialLoadVehicleForMissions(std::string selectedVehicle) {
  co_await LoadSpecial(std::move(selectedVehicle), true);
}

// Loads a mission car and makes it the driven one. The own car must be parked beforehand. If no
// template is found, SpecialLoadFailed brings the own car back.
engine::Routine CityModeManager::LoadSpecial(std::string selectedVehicle, bool withRecord) {
  specialLoadRunning_ = true;
  currentVehicleData = {};
  std::shared_ptr<engine::ResourceRequest> request;
  // A refused name makes no request, so the loop below is skipped and the run ends in
  // SpecialLoadFailed.
  if (PlainTemplateName(selectedVehicle)) request = world().resources().LoadAsync(VehicleFolder() + "/" + selectedVehicle);
  while (request && !request->isDone) co_await engine::NextFrame{};
  engine::Log::Info(std::string("isDone-->").append(request && request->isDone ? "True" : "False"));
  // Lowered as soon as the waiting is over. From here to the car's placing there is no further
  // wait, so SetModSpecialVehicle meets either a pending load or a finished outcome.
  specialLoadRunning_ = false;
  const engine::Prefab prefab = request ? request->prefab() : nullptr;
  const VehicleData* record = SelectedRecord(VehicleIndex);
  if (!prefab || !currentSaveLevelDatas) {
    SpecialLoadFailed(selectedVehicle.empty() ? std::string("(none)") : selectedVehicle);
    co_return;
  }
  const engine::GameObject* spawn = VehicleSpawnPoint.get();
  const engine::Vector3 at = spawn ? spawn->transform().position() : engine::Vector3{};
  const engine::Quaternion facing = spawn ? spawn->transform().rotation() : engine::Quaternion{};
  // The name comes from the player's selected record, not from the loaded template; GameModeFinish
  // reports a win under it.
  currentVehicleData.vehicleName = record ? record->VehicleName : std::string();
  if (withRecord && record) currentVehicleData.vehicleData = *record;
  engine::GameObject* car = world().Instantiate(prefab, at, facing);
  car->SetActive(false);
  currentVehicleData.VehiclePrefab = car;
  if (auto* manager = car->GetComponent<VehicleManager>()) {
    currentVehicleData.vehicleManager = manager;
    if (withRecord && record) {
      manager->ModificationMain(*record);
      manager->DriverActivite(true);
    }
  }
  if (auto* controller = car->GetComponent<vehicle::VehicleController>()) controller->canControl = true;
  car->SetActive(true);
  // ModeStart has already moved the spawn point to the finish, so the car has to be taken from
  // there to the level's start.
  const engine::Vector3& start = currentSaveLevelDatas->StartPosition;
  const engine::Vector3& turn = currentSaveLevelDatas->StartRotation;
  // A stored start that is not finite leaves the car at the spawn pose.
  if (physics::IsFinite(start) && physics::IsFinite(turn)) PlaceCar(*car, start, FromEuler(turn));
  // The minimap follows the car that is driven: with the own car parked it would follow
  // nothing and vanish for the whole mission.
  if (MinimapCanvas* minimap = MinimapCanvas::Live()) {
    if (hud::NavigationSystem* system = minimap->MinimapSystem()) system->ChangePlayer(car);
  }
  co_await engine::NextFrame{};
}

// ---------------------------------------------------------------------------------------------

void CityModeManager::SetFinishMarker(bool enabled) {
  // Switches only the navigation element. The object itself stays active, because its pose is
  // still used for spawning and for the route.
  if (engine::GameObject* marker = VehicleSpawnPoint.get()) {
    if (auto* element = marker->GetComponent<hud::NavigationElement>()) element->SetEnabled(enabled);
  }
}

// Puts the waiting passenger back after set-up and after each finished mission, ready for the next
// taxi ride.
void CityModeManager::ResetTaxiPassenger() {
  if (engine::GameObject* people = ModeTaxiPeople.get()) {
    if (auto* passenger = people->GetComponent<AIPeopleModeController>()) passenger->SetReset();
  }
}
