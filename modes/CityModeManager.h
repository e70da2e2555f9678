#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/VehicleData.h"
#include "frame/VehicleID.h"
#include "modes/ModeMissionList.h"
#include "modes/ModeStoriesController.h"
#include "modes/ModeStoriesList.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/hud/MinimapProfile.h"
#include "platform/ui/Text.h"

class RouteLine;
class VehicleManager;
class MissionPanel;
namespace vehicle {
class VehicleController;
}

// The mission city's scene manager: sets the scene up, offers a story's current level at its
// start spot, starts the accepted mission, runs its kind's rule every frame, ends it with a
// result, advances the story on a win and returns the city to free roaming. With the drift
// flag set the same set-up runs drift instead, without spots.
class CityModeManager : public engine::Component {
 public:
  // The car the player drives now.
  struct CurrentVehicleData {
    std::string vehicleName;  // the selected record's name, also while a swapped car is driven
    engine::Ref<engine::GameObject> VehiclePrefab;
    std::optional<VehicleData> vehicleData;  // none for the special cars of Cargo and Taxi
    engine::Ref<VehicleManager> vehicleManager;
  };
  using SaveLevelDatas = ModeStoriesController::SaveLevelDatas;

  // Set when it wakes and never cleared: reads null once the mission city is gone.
  static inline engine::Ref<CityModeManager> Instance;

  int VehicleIndex = 0;
  // The car's spawn pose; while a mission runs it stands at the finish as its marker.
  engine::Ref<engine::GameObject> VehicleSpawnPoint;
  CurrentVehicleData currentVehicleData;
  // The level offered or running, a copy taken at each offer; none before the first.
  std::optional<SaveLevelDatas> currentSaveLevelDatas;
  engine::Prefab GPSPrefab;
  bool GPSActive = false;
  engine::Ref<engine::GameObject> GPSPrefabInScene;
  int CameraModeIndex = 0;

  float TempMaxTime = 0;
  float TempCurrentTime = 0;
  bool TempMaxTimeNotToCrash = false;
  float TempReachAverageSpeed = 0;
  float TempReachAverageSpeedTimer = 0;
  float TempCurrentReachAverageSpeedTimer = 0;
  float TempCurrentReachAverageSpeed = 0;
  int TempReachAverageSpeedCounter = 0;
  bool TempTrafficRules = false;
  bool TempPoliceTracking = false;
  float TempPoliceTrackingTimer = 0;
  float TempPoliceTrackingTimerCounter = 0;
  float TempPoliceTrackingMinDistance = 0;
  float TempPoliceTrackingMinSpeed = 0;
  float TempReachSpeed = 0;
  float TempReachSpeedMaxTime = 0;
  float TempCurrentReachSpeedMaxTime = 0;
  VehicleID TempSpecialVehicleDeliveryName = VehicleID::ALVESSA_PICO_2012;
  float TempSpecialVehicleDeliveryNameMaxTime = 0;
  float TempCurrentSpecialVehicleDeliveryNameMaxTime = 0;
  engine::Vector3 SpecialVehicleDeliveryNameLastPosition;
  engine::Vector3 SpecialVehicleDeliveryNameLastRotation;
  // The parked own car while a special or delivery car is driven.
  CurrentVehicleData SpecialVehicleDeliveryNameCurrentVehicleData;
  float TempReachTimeToStay = 0;
  float TempTimeToStayTargetSpeed = 0;
  float TempTimeToStaySpeedMaxTime = 0;
  float TempCurrentReachTimeToStay = 0;
  float TempCurrentTimeToStaySpeedMaxTime = 0;
  float TempEnterRadarTargetSpeed = 0;
  float TempEnterRadarMaxTime = 0;
  float TempCurrentEnterRadarMaxTime = 0;
  float TempRunForTheSpecifiedTime = 0;
  float TempRunForTheSpecifiedTimeMinSpeed = 0;
  float TempCurrentRunForTheSpecifiedTime = 0;

  bool GameModeStartActive = false;
  ModeStoriesList selectedModeStoriesList = ModeStoriesList::Cargo;
  engine::Ref<ui::Text> UIGamePlayModeDescriptionText;
  engine::Ref<ui::Text> UIGamePlayModeStoryDescriptionText;
  engine::Ref<engine::GameObject> ModeTarget1BG;
  engine::Ref<engine::GameObject> ModeCurrent1BG;
  engine::Ref<engine::GameObject> ModeTarget2BG;
  engine::Ref<engine::GameObject> ModeCurrent2BG;
  engine::Ref<engine::GameObject> ModeInfoBG;
  engine::Ref<ui::Text> ModeTarget1Text;
  engine::Ref<ui::Text> ModeCurrent1Text;
  engine::Ref<ui::Text> ModeTarget2Text;
  engine::Ref<ui::Text> ModeCurrent2Text;
  engine::Ref<ui::Text> ModeInfoText;
  std::shared_ptr<const hud::MinimapProfile> mapProfile;
  float GameFinishDistance = 5;  // metres
  engine::Ref<engine::GameObject> ModeTaxiPeople;

  // The folder of the police and chasing car templates.
  static constexpr const char* kPoliceFolder = "AIPoliceCars";
  // The nearest police distance while no police car is out.
  static constexpr const char* kInfiniteDistanceText = "\xE2\x88\x9E";  // "∞"

  void Awake() override;
  void Start() override;
  void Update() override;

  engine::Routine GameSetup();
  engine::Routine UpdateCity();
  engine::Routine StartLoadVehicle(std::string selectedVehicle);
  void UpdateVehiclePhysics();

  void UIModeCheck(ModeStoriesList modeStoriesList);
  void SetUIModeDeactive();
  // The accepted offer: the driving screen asks, the manager runs ModeStart on itself so that
  // a screen closed meanwhile (the pause) does not cut the start short. Ignored while a
  // start or a mission runs.
  void RequestModeStart();
  engine::Routine ModeStart(ModeStoriesList modeStoriesList);
  void GameModeFinish(bool isWin);
  engine::Routine GameReset();
  void UISet(bool ModeAcceptBGActive, bool ModeStoriesActive);
  engine::Routine UIAnimation();
  void UIModeStart(bool active);
  void UIModeUpdate(bool target1, bool current1, bool target2, bool current2, bool info);
  bool UIModeCheckGameobjects() const;
  void UpdateModeDataParameter(ModeStoriesList modeStoriesList);
  engine::Routine SetUIGameFinishText(bool isWin);
  // The result of the mission that just ended while it is shown (its 5 s), else empty: a
  // driving screen refreshed meanwhile keeps it.
  const std::string& ShownResult() const { return shownResult_; }

  // Seconds as text in one of the mission formats ("#0:00.000" for the readouts); "error" for
  // an unknown format. A negative or non-finite time reads as 0.
  static std::string FloatToTime(float toConvert, std::string_view format);
  // A readout value: at most seven significant digits, no trailing zeros.
  static std::string GeneralNumber(float value);

  void SetGPSTargetPoint(engine::Transform& targetPoint);
  bool GPSCheckInsideNavmesh(const engine::Vector3& center, float range) const;
  engine::Vector3 GPSGetNearestPosition(const engine::Vector3& center, float range) const;

  void Missions(ModeMissionList modeMissionList);
  engine::Routine SetModSpecialVehicle(bool myVehicleActive);
  engine::Routine SpecilModeRequest();
  engine::Routine StartSpecialLoadVehicle(std::string selectedVehicle);
  engine::Routine StartSpecialLoadVehicleForMissions(std::string selectedVehicle);

  // The running level's kind, when a level is held.
  std::optional<ModeMissionList> CurrentMissionKind() const;
  // The driven car's controller; null while a swapped car loads.
  vehicle::VehicleController* CurrentCar() const;
  // A special or delivery car is loading: there is no car to drive yet.
  bool SpecialLoadPending() const { return specialLoad_.valid() && specialLoadRunning_; }

 private:
  void RunKindRule(float dt);
  bool Arrived() const;
  void WriteTimes(float limit, float counter);
  void WriteTarget2(const std::string& label, const std::string& value);
  void WriteCurrent2(const std::string& label, const std::string& value);
  void SpawnChasers(const std::vector<ModeStoriesController::PoliceSpawner>& spawners,
                    std::vector<engine::Ref<engine::GameObject>>& into);
  void DestroyAll(std::vector<engine::Ref<engine::GameObject>>& cars);
  // Each screen's cover fades in (false) or away (true), on the screen's own routine.
  static void Fade(const std::vector<engine::Ref<engine::Component>>& screens, bool fadeAway);
  void ParkOwnCar();
  void BringOwnCarBack(const engine::Vector3& position, const engine::Quaternion& rotation);
  // The special car could not be made: the own car comes back where it was parked.
  void SpecialLoadFailed(const std::string& what);
  std::vector<MissionPanel*> Screens() const;
  void SetFinishMarker(bool enabled);
  RouteLine* Route() const;
  void ResetTaxiPassenger();
  engine::Routine LoadSpecial(std::string selectedVehicle, bool withRecord);

  bool starting_ = false;
  std::string shownResult_;
  int resultSerial_ = 0;
  engine::RoutineHandle specialLoad_{};
  bool specialLoadRunning_ = false;
  bool ownCarParked_ = false;
  engine::RoutineHandle uiAnimation_{};
};
