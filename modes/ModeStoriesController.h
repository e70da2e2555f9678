#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "frame/VehicleID.h"
#include "modes/ModeMissionList.h"
#include "modes/ModeStoriesList.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/PersistentInstance.h"

// The mission record holder: four stories of levels, each level one mission. A persistent
// manager; the editor record is stored at the first run and only the stored copy is read
// afterwards, so it also carries each story's progress. Kept on the device only.
class ModeStoriesController : public engine::Component {
 public:
  struct PoliceSpawner {
    std::string PoliceCarName;  // template name in "AIPoliceCars"
    engine::Vector3 startPosition;
    engine::Vector3 startRotation;
    template <class V>
    void Fields(V& v) {
      v("PoliceCarName", PoliceCarName);
      v("startPosition", startPosition);
      v("startRotation", startRotation);
    }
  };

  struct ModeMissions {
    ModeMissionList modeMissionList = ModeMissionList::Duration;
    float MaxTime = 0;
    bool NotToCrash = false;
    float ReachAverageSpeed = 0;
    float ReachAverageSpeedTimer = 0;
    bool TrafficRules = false;
    bool PoliceTracking = false;
    float PoliceTrackingTimer = 0;
    float PoliceTrackingMinDistance = 0;
    float PoliceTrackingMinSpeed = 0;
    std::vector<PoliceSpawner> policeSpawner;
    // Cars spawned for the running mission; each mission start empties and refills it, so
    // it is never stored.
    std::vector<engine::Ref<engine::GameObject>> PolicePrefabTemp;
    float ReachSpeed = 0;
    float ReachSpeedMaxTime = 0;
    VehicleID SpecialVehicleDeliveryName = VehicleID::ALVESSA_PICO_2012;
    float SpecialVehicleDeliveryNameMaxTime = 0;
    float ReachTimeToStay = 0;
    float TimeToStayTargetSpeed = 0;
    float TimeToStaySpeedMaxTime = 0;
    float EnterRadarTargetSpeed = 0;
    float EnterRadarMaxTime = 0;
    float ReachRunForTheSpecifiedTime = 0;
    float RunForTheSpecifiedTimeMinSpeed = 0;
    std::vector<PoliceSpawner> SpecialVehicleSpawner;
    std::vector<engine::Ref<engine::GameObject>> SpecialVehiclePrefabTemp;  // as PolicePrefabTemp
    template <class V>
    void Fields(V& v) {
      v("modeMissionList", modeMissionList);
      v("MaxTime", MaxTime);
      v("NotToCrash", NotToCrash);
      v("ReachAverageSpeed", ReachAverageSpeed);
      v("ReachAverageSpeedTimer", ReachAverageSpeedTimer);
      v("TrafficRules", TrafficRules);
      v("PoliceTracking", PoliceTracking);
      v("PoliceTrackingTimer", PoliceTrackingTimer);
      v("PoliceTrackingMinDistance", PoliceTrackingMinDistance);
      v("PoliceTrackingMinSpeed", PoliceTrackingMinSpeed);
      v("policeSpawner", policeSpawner);
      v("ReachSpeed", ReachSpeed);
      v("ReachSpeedMaxTime", ReachSpeedMaxTime);
      v("SpecialVehicleDeliveryName", SpecialVehicleDeliveryName);
      v("SpecialVehicleDeliveryNameMaxTime", SpecialVehicleDeliveryNameMaxTime);
      v("ReachTimeToStay", ReachTimeToStay);
      v("TimeToStayTargetSpeed", TimeToStayTargetSpeed);
      v("TimeToStaySpeedMaxTime", TimeToStaySpeedMaxTime);
      v("EnterRadarTargetSpeed", EnterRadarTargetSpeed);
      v("EnterRadarMaxTime", EnterRadarMaxTime);
      v("ReachRunForTheSpecifiedTime", ReachRunForTheSpecifiedTime);
      v("RunForTheSpecifiedTimeMinSpeed", RunForTheSpecifiedTimeMinSpeed);
      v("SpecialVehicleSpawner", SpecialVehicleSpawner);
    }
    template <class V>
    void NotStored(V& v) {
      v(PolicePrefabTemp);
      v(SpecialVehiclePrefabTemp);
    }
  };

  struct SaveLevelDatas {
    int levelIndex = 0;
    std::string saveCarName;  // the car of the last win of this level
    engine::Vector3 StartPosition;
    engine::Vector3 StartRotation;
    engine::Vector3 FinishPosition;
    engine::Vector3 FinishRotation;
    ModeMissions modeMissions;
    template <class V>
    void Fields(V& v) {
      v("levelIndex", levelIndex);
      v("saveCarName", saveCarName);
      v("StartPosition", StartPosition);
      v("StartRotation", StartRotation);
      v("FinishPosition", FinishPosition);
      v("FinishRotation", FinishRotation);
      v("modeMissions", modeMissions);
    }
  };

  struct ModeRule {
    std::vector<SaveLevelDatas> saveLevelDatas;  // in play order
    template <class V>
    void Fields(V& v) {
      v("saveLevelDatas", saveLevelDatas);
    }
  };

  struct ModeStoriesCategory {
    std::string ModeStoryName;
    bool ModeActive = true;
    ModeStoriesList modeStoriesList = ModeStoriesList::Cargo;
    int CurrentModeLevelIndex = 0;  // the level offered next
    ModeRule modeRule;
    template <class V>
    void Fields(V& v) {
      v("ModeStoryName", ModeStoryName);
      v("ModeActive", ModeActive);
      v("modeStoriesList", modeStoriesList);
      v("CurrentModeLevelIndex", CurrentModeLevelIndex);
      v("modeRule", modeRule);
    }
  };

  struct ModeStories {
    std::string ModeStoriesName;
    // Indexed by ModeStoriesList.
    std::vector<ModeStoriesCategory> modeStoriesCategory;
    template <class V>
    void Fields(V& v) {
      v("ModeStoriesName", ModeStoriesName);
      v("modeStoriesCategory", modeStoriesCategory);
    }
  };

  static constexpr int kStoryCount = 4;
  // The mission texts cover this many levels of each story.
  static constexpr int kMaxLevelsInStory = 20;

  static inline engine::Ref<ModeStoriesController> Instance;

  ModeStories modeStories;
  std::string ModeStoriesDataText = "ModeStoriesData";
  // The version of the editor record's placements (starts, finishes, chasers), raised whenever
  // one of them is mended; 0: none to carry over. A stored record of an older version takes
  // the editor record's placements and keeps its progress.
  int PlacementsVersion = 0;
  // The preference key of the placements' version the stored record holds.
  std::string ModeStoriesPlacementsVersionText = "ModeStoriesPlacementsVersion";
  // The backend's copy of the record, so a store rebuilt from nothing gets the missions back.
  std::string PlayfabModeStoriesDataText = "ModeStoriesData";

  void Awake() override;
  void Start() override;

  void CheckAndUpdateModeSystem();
  // False when the stored text does not read: the held record is kept.
  bool GetModeSystem();
  // With IsUpdate the record also goes to the backend.
  void SaveModeSystem(bool IsUpdate);
  // The account's record from the login's download: taken only while no mission was ever won
  // here (a first start, a store rebuilt from nothing), so no mission pays twice.
  void PlayfabGetData(const std::string& dataJSON);
  // The advance after a won mission of the given story.
  void UpdateModeSystem(ModeStoriesList modeStoriesList, std::string vehicleName);

  // Reads a stored record; false, with `error`, for a text that holds no usable record (four
  // stories, each with at least one level). Level indices outside their story are set to 0.
  // A field that does not read takes the value of `fallback` (the editor record) and adds a
  // line to `repaired`.
  static bool ReadModeStories(std::string_view text, ModeStories& out, std::string& error,
                              const ModeStories& fallback = {}, std::vector<std::string>* repaired = nullptr);
  // Every level's start and finish poses and its police and chaser cars taken from `from`, for
  // the stories and levels both records hold; progress and won cars stay.
  static void TakePlacements(ModeStories& record, const ModeStories& from);

  // Where stored records that could not be read whole are kept before they are stored over.
  static constexpr const char* kModeStoriesDataBackupKey = "ModeStoriesDataBackup";
  // Far beyond any mission record.
  static constexpr size_t kMaxTextBytes = 8u << 20;

 private:
  bool started_ = false;
};
