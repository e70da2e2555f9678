#pragma once
#include <array>
#include <string>
#include <string_view>

#include "frame/DesignEvents.h"
#include "frame/GameModeList.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// The one entry through which every subsystem reports to the analytics service. Callers build
// a design event's name from one of the family prefixes below plus a suffix.
class GameAnalyticsManager : public engine::Component, public DesignEvents {
 public:
  enum class EconomyCurrencies : int { RozoZiru, PelkMoney };
  enum class EconomyItemType : int { Default, LuckWheel };

  static engine::Ref<GameAnalyticsManager> Instance;

  void Awake() override;

  // The custom user id: the player record's DeviceID, "-" and name. Runs after every sign-in
  // attempt, whatever its outcome.
  void StartGameAnalytics();
  // The app went to the background (true) or came back (false): the timer named by the
  // pending rewarded placement is held meanwhile. Nothing without a pending placement.
  void OnApplicationPause(bool pauseStatus) override;

  // One design event with exactly that name and no value.
  void AnalyticDiscover(std::string name) override;
  // One resource event: a source when sourceActive, else a sink, of the amount's absolute value.
  void AnalyticBalanceVirtualEconomy(bool sourceActive, EconomyCurrencies SourceNameEconomyCurrencies, float amount,
                                     EconomyItemType economyItemType, std::string itemID);
  // One progression event: the mode's name, "S_" + season and "L_" + level (both 0-based).
  // Seasons above 500 are not sent.
  void AnaliticPlayerProgression(analytics::ProgressionStatus progressionStatus,
                                 GameModeList gameModeList, int SeasonIndex, int LevelIndex);
};

constexpr std::array<std::string_view, 2> EnumNames(GameAnalyticsManager::EconomyCurrencies) {
  return {"RozoZiru", "PelkMoney"};
}
constexpr std::array<std::string_view, 2> EnumNames(GameAnalyticsManager::EconomyItemType) {
  return {"Default", "LuckWheel"};
}
