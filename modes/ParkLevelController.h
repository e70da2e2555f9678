#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "frame/GameModeList.h"
#include "frame/MenuCareer.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

// The career of parking levels and the open or locked state of the three game modes. A
// persistent manager: the first copy lives for the run. The record and indices live in the
// preference store and go to the backend at each level advance; downloads are not applied.
class ParkLevelController : public engine::Component, public MenuCareer {
 public:
  using GameModeList = ::GameModeList;
  enum class ModeActive : int { Open, Locked };
  enum class GameBehaviorType : int { SimulatorMode, RacingMode, DriftMode, SemiArcadeMode, FunMode };
  // Resource names of parked-car templates in "AICars".
  enum class ObstacleNames : int {
    Big_Bus,
    Big_Bus_Metro,
    Car_1_Red,
    Car_1_White,
    Car_3_Black,
    Car_3_Blue,
    Car_6,
    Car_8,
    Car_10,
    City_Bus,
    City_Bus_Red,
    Jeep,
    Minibus
  };

  struct Obstacles {
    ObstacleNames obstacleName = ObstacleNames::Big_Bus;
    engine::Vector3 ObstaclePosition;
    engine::Vector3 ObstacleRotation;
    // The car spawned for it in the current build; never stored.
    engine::Ref<engine::GameObject> ObstacleGameobject;
    template <class V>
    void Fields(V& v) {
      v("obstacleName", obstacleName);
      v("ObstaclePosition", ObstaclePosition);
      v("ObstacleRotation", ObstacleRotation);
    }
    template <class V>
    void NotStored(V& v) {
      v(ObstacleGameobject);
    }
  };

  struct SaveLevelDatas {
    int levelIndex = 0;
    std::string saveCarName;
    engine::Vector3 StartPosition;
    engine::Vector3 StartRotation;
    engine::Vector3 FinishPosition;
    engine::Vector3 FinishRotation;
    std::vector<Obstacles> obstacles;
    template <class V>
    void Fields(V& v) {
      v("levelIndex", levelIndex);
      v("saveCarName", saveCarName);
      v("StartPosition", StartPosition);
      v("StartRotation", StartRotation);
      v("FinishPosition", FinishPosition);
      v("FinishRotation", FinishRotation);
      v("obstacles", obstacles);
    }
  };

  struct ModeRule {
    GameBehaviorType gameBehaviorType = GameBehaviorType::SimulatorMode;
    int LevelCountInSeason = 0;
    int StartCrashMaxCount = 3;
    int StartRewardMoneyCountLevel = 500;
    int StartRewardFailedCoinCount = 100;
    int LevelIncreaseCoinCount = 65;
    int LevelMaxMoney = 5000;
    int StartRewardGoldCount = 50;
    int SeasonIncreaseGOLDCount = 25;
    int StartRewardMoneyCount = 10000;
    int SeasonIncreaseMoneyCount = 7500;
    std::vector<SaveLevelDatas> saveLevelDatas;
    template <class V>
    void Fields(V& v) {
      v("gameBehaviorType", gameBehaviorType);
      v("LevelCountInSeason", LevelCountInSeason);
      v("StartCrashMaxCount", StartCrashMaxCount);
      v("StartRewardMoneyCountLevel", StartRewardMoneyCountLevel);
      v("StartRewardFailedCoinCount", StartRewardFailedCoinCount);
      v("LevelIncreaseCoinCount", LevelIncreaseCoinCount);
      v("LevelMaxMoney", LevelMaxMoney);
      v("StartRewardGoldCount", StartRewardGoldCount);
      v("SeasonIncreaseGOLDCount", SeasonIncreaseGOLDCount);
      v("StartRewardMoneyCount", StartRewardMoneyCount);
      v("SeasonIncreaseMoneyCount", SeasonIncreaseMoneyCount);
      v("saveLevelDatas", saveLevelDatas);
    }
  };

  struct GameModeCategory {
    std::string GameModeName;
    GameModeList gameModeList = GameModeList::CAREER;
    ModeRule modeRule;
    template <class V>
    void Fields(V& v) {
      v("GameModeName", GameModeName);
      v("gameModeList", gameModeList);
      v("modeRule", modeRule);
    }
  };

  struct ParkSystem {
    std::string parkSystemName;
    // Indexed by GameModeList.
    std::vector<GameModeCategory> gameModeCategory;
    template <class V>
    void Fields(V& v) {
      v("parkSystemName", parkSystemName);
      v("gameModeCategory", gameModeCategory);
    }
  };

  // A calendar date and time on the device's local timeline, in seconds from 1970-01-01 00:00.
  using LocalDateTime = long long;

  static engine::Ref<ParkLevelController> Instance;

  ParkSystem parkSystem;
  int GameModeCategoryIndex = 0;
  int LevelIndex = 0;
  int SeasonIndex = 0;
  float SeasonProgress = 0;
  float SeasonPercentiles = 0;
  bool CareerModeActive = false;
  bool DriftModeActive = false;
  bool FreeModeActive = false;
  std::string CareerModeActiveText = "CareerModeActive";
  std::string DriftModeActiveText = "DriftModeActive";
  std::string FreeModeActiveText = "FreeModeActive";
  std::string DriftModeTimerText = "DriftModeTimer";
  std::string FreeModeTimerText = "FreeModeTimer";
  // Midnight at the start of the day after the stored opening date.
  LocalDateTime DriftModeNextDay = 0;
  LocalDateTime FreeModeNextDay = 0;

  // Checks asked for from outside (the mode screen, the daily clock), counted.
  int CheckModeActiveRuns = 0;

  void Awake() override;
  void Start() override;

  void CheckAndUpdateParkSystem();
  void SaveParkSystem(bool IsUpdate);
  void GetParkSystem() override;
  int MenuSeasonIndex() const override { return SeasonIndex; }
  float MenuSeasonPercentiles() const override { return SeasonPercentiles; }
  void GetModeActive();
  void CheckModeActive() override;
  int GetRewardMoneyLevel(int levelIndex) const;
  int GetFailRewardMoneyLevel() const;
  int GetRewardGoldSeason(int seasonIndex) const;
  int GetRewardMoneySeason(int seasonIndex) const;
  void SetLevelForSeason(int seasonIndex);
  void UpdateParkSystem(GameModeList gameModeList, std::string vehicleName, engine::Vector3 startPos,
                        engine::Vector3 startRot, engine::Vector3 finishPos, engine::Vector3 finishRot);
  bool CheckSeasonReward();
  void PlayfabSaveData(std::string KeyID, std::string data);
  // The account's career record and level, handed over in this order by the download: when
  // the account's level is further than this device's, its record and level are taken.
  void PlayfabGetData(std::string dataJSON) override;
  void PlayfabGetDataLevelIndex(std::string dataJSON) override;

  // The current category's levels per season; 0 without a usable category.
  int LevelCountInSeason() const;

  // Where stored records that could not be read whole are kept before they are stored over.
  static constexpr const char* kParkSystemDataBackupKey = "ParkSystemDataBackup";
  // Far beyond any career record.
  static constexpr size_t kMaxTextBytes = 8u << 20;

  // Reads a stored record field by field: a field that does not read takes the value of
  // `fallback` (the editor record) and adds a line to `repaired`. False, with `error`, for a
  // text that holds no usable record (one category per mode is required).
  static bool ReadParkSystem(std::string_view text, ParkSystem& out, std::string& error,
                             const ParkSystem& fallback = {}, std::vector<std::string>* repaired = nullptr);

 private:
  const ModeRule* CareerRule() const;
  const GameModeCategory* CurrentCategory() const;
  void ExpireDayStamps();

  bool started_ = false;
  // The stored record was found unreadable and said so; a store starts afresh.
  bool unreadableSaid_ = false;
  // The account's career record of the download under way, until its level arrives.
  std::string accountRecord_;
};

constexpr std::array<std::string_view, 2> EnumNames(ParkLevelController::ModeActive) { return {"Open", "Locked"}; }
constexpr std::array<std::string_view, 5> EnumNames(ParkLevelController::GameBehaviorType) {
  return {"SimulatorMode", "RacingMode", "DriftMode", "SemiArcadeMode", "FunMode"};
}
constexpr std::array<std::string_view, 13> EnumNames(ParkLevelController::ObstacleNames) {
  return {"Big_Bus", "Big_Bus_Metro", "Car_1_Red", "Car_1_White", "Car_3_Black", "Car_3_Blue", "Car_6",
          "Car_8",   "Car_10",        "City_Bus",  "City_Bus_Red", "Jeep",       "Minibus"};
}
