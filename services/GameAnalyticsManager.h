#pragma once
#include <array>
#include <string>
#include <string_view>

#include "modes/ParkLevelController.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// The one entry through which every subsystem reports to the analytics service. Callers build
// a design event's name from one of the family prefixes below plus a suffix.
class GameAnalyticsManager : public engine::Component {
 public:
  enum class EconomyCurrencies : int { RozoZiru, PelkMoney };
  enum class EconomyItemType : int { Default, LuckWheel };

  static engine::Ref<GameAnalyticsManager> Instance;

  std::string Counter_UI_Start = "Counter_UI_Start:";
  std::string Counter_Button_Career = "Counter_Button_Career:";
  std::string Counter_Button_Store = "Counter_Button_Store:";
  std::string Counter_Button_Multiplayer = "Counter_Button_Multiplayer:";
  std::string Counter_Button_Multiplayer_CreateRoom = "Counter_Button_Multiplayer_CreateRoom:";
  std::string Counter_Button_Multiplayer_StartGame = "Counter_Button_Multiplayer_StartGame:";
  std::string Counter_Button_Discord = "Counter_Button_Discord:";
  std::string Counter_Button_LuckyWheel = "Counter_Button_LuckyWheel:";
  std::string Counter_Button_GamePause = "Counter_Button_GamePause:";
  std::string Counter_Button_PhotoMode = "Counter_Button_PhotoMode:";
  std::string Counter_Button_Settings_Controller = "Counter_Button_Settings_Controller:";
  std::string Counter_Button_Settings_AcceleratorSensitivity = "Counter_Button_Settings_AcceleratorSensitivity:";
  std::string Counter_Button_Settings_Graphics = "Counter_Button_Settings_Graphics:";
  std::string Counter_Button_Settings_Music = "Counter_Button_Settings_Music:";
  std::string Counter_Button_Settings_Sound = "Counter_Button_Settings_Sound:";
  std::string Counter_Button_EngineStart_Vehicles = "Counter_Button_EngineStart_Vehicles:";
  std::string Counter_Tested_Vehicles = "Counter_Tested_Vehicles:";
  std::string Counter_Purchased_Vehicles = "Counter_Purchased_Vehicles:";
  std::string Modification_Tuning = "Modification_Tuning:";
  std::string Modification_Color = "Modification_Color:";
  std::string Modification_Skin = "Modification_Skin:";
  std::string Modification_Neon = "Modification_Neon:";
  std::string Modification_Wheel = "Modification_Wheel:";
  std::string Modification_Spoiler = "Modification_Spoiler:";
  std::string Modification_Roof = "Modification_Roof:";
  std::string Modification_Decal = "Modification_Decal:";
  std::string Counter_DailyReward = "Counter_DailyReward:";
  std::string Counter_Start_LuckyWheel = "Counter_Start_LuckyWheel:";
  std::string Counter_ProfileAvatar = "Counter_ProfileAvatar:";

  void Awake() override;

  // The custom user id: the player record's DeviceID, "-" and name. Runs after every sign-in
  // attempt, whatever its outcome.
  void StartGameAnalytics();
  // The app went to the background (true) or came back (false): the timer named by the
  // pending rewarded placement is held meanwhile. Nothing without a pending placement.
  void OnApplicationPause(bool pauseStatus) override;

  // One design event with exactly that name and no value.
  void AnalyticDiscover(std::string name);
  // One resource event: a source when sourceActive, else a sink, of the amount's absolute value.
  void AnalyticBalanceVirtualEconomy(bool sourceActive, EconomyCurrencies SourceNameEconomyCurrencies, float amount,
                                     EconomyItemType economyItemType, std::string itemID);
  // One progression event: the mode's name, "S_" + season and "L_" + level (both 0-based).
  // Seasons above 500 are not sent.
  void AnaliticPlayerProgression(analytics::ProgressionStatus progressionStatus,
                                 ParkLevelController::GameModeList gameModeList, int SeasonIndex, int LevelIndex);
};

constexpr std::array<std::string_view, 2> EnumNames(GameAnalyticsManager::EconomyCurrencies) {
  return {"RozoZiru", "PelkMoney"};
}
constexpr std::array<std::string_view, 2> EnumNames(GameAnalyticsManager::EconomyItemType) {
  return {"Default", "LuckWheel"};
}
