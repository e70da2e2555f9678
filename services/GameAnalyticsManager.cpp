/*
 * Turns game events into calls on the analytics client, sending enum values under their names.
 * Balance changes arrive through a listener registered in Awake, while the other events come from
 * direct calls. Apart from Instance no state is kept here: the player record and the pending ad
 * placement are looked up at each call, and a missing one means nothing is sent.
 */
#include "services/GameAnalyticsManager.h"

#include <cmath>

#include "frame/AppValuePlayerRecord.h"
#include "frame/AppValuePlayerRecord.h"
#include "frame/BalanceNotice.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/PersistentInstance.h"
#include "services/AdsManager.h"

engine::Ref<GameAnalyticsManager> GameAnalyticsManager::Instance;

namespace {

constexpr int kLastReportedSeason = 500;

}  // namespace

void GameAnalyticsManager::Awake() {
  if (ClaimPersistentInstance(Instance, *this)) DesignEvents::Claim(*this);
  // The listener holds no pointer to this object but looks Instance up at each change, so one
  // arriving after the manager is gone is dropped.
  BalanceNotice::Listen("GameAnalyticsManager", [](const BalanceChange& change) {
    if (change.step != BalanceChange::Step::Taken) return;
    GameAnalyticsManager* analytics = Instance.get();
    if (!analytics) return;
    const EconomyCurrencies name = change.currency == BalanceChange::Currency::RozoZiru ? EconomyCurrencies::RozoZiru
                                                                                        : EconomyCurrencies::PelkMoney;
    // The fee's sign picks the flow and is stripped before sending: -250 goes out as a sink of
    // 250, while 0 counts as a source.
    analytics->AnalyticBalanceVirtualEconomy(change.fee >= 0, name, static_cast<float>(change.fee),
                                             EconomyItemType::Default, "default");
  });
}

void GameAnalyticsManager::StartGameAnalytics() {
  AppValuePlayerRecord* values = AppValuePlayerRecord::Held();
  if (values == nullptr) return;
  const AppValuePlayerRecord::PlayerData& player = values->playerData;
  // The name is part of the id, so a sign-in that changes it gives the same device a different id.
  analytics::AnalyticsClient::Get().SetCustomUserId(player.DeviceID + "-" + player.name);
}

void GameAnalyticsManager::OnApplicationPause(bool pauseStatus) {
  AdsManager* ads = AdsManager::Instance.get();
  if (ads == nullptr || ads->whichRewardSelect.empty()) return;
  auto& client = analytics::AnalyticsClient::Get();
  if (pauseStatus) {
    client.PauseTimer(ads->whichRewardSelect);
  } else {
    client.ResumeTimer(ads->whichRewardSelect);
  }
}

void GameAnalyticsManager::AnalyticDiscover(std::string name) { analytics::AnalyticsClient::Get().DesignEvent(name); }

void GameAnalyticsManager::AnalyticBalanceVirtualEconomy(bool sourceActive,
                                                         EconomyCurrencies SourceNameEconomyCurrencies, float amount,
                                                         EconomyItemType economyItemType, std::string itemID) {
  analytics::AnalyticsClient::Get().ResourceEvent(
      sourceActive ? analytics::ResourceFlow::Source : analytics::ResourceFlow::Sink,
      engine::EnumName(SourceNameEconomyCurrencies), std::fabs(amount), engine::EnumName(economyItemType), itemID);
}

void GameAnalyticsManager::AnaliticPlayerProgression(analytics::ProgressionStatus progressionStatus,
                                                     GameModeList gameModeList, int SeasonIndex,
                                                     int LevelIndex) {
  // Season 500 itself still goes out, as "S_500"; 501 is the first one dropped.
  if (SeasonIndex > kLastReportedSeason) return;
  analytics::AnalyticsClient::Get().ProgressionEvent(progressionStatus, engine::EnumName(gameModeList),
                                                     "S_" + std::to_string(SeasonIndex),
                                                     "L_" + std::to_string(LevelIndex));
}
