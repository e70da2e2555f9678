#include "services/GameAnalyticsManager.h"

#include <cmath>

#include "frame/PersistentManager.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/engine/EnumName.h"

engine::Ref<GameAnalyticsManager> GameAnalyticsManager::Instance;

void GameAnalyticsManager::Awake() { ClaimPersistentInstance(Instance, *this); }

void GameAnalyticsManager::AnalyticDiscover(std::string name) { analytics::AnalyticsClient::Get().DesignEvent(name); }

void GameAnalyticsManager::AnalyticBalanceVirtualEconomy(bool sourceActive,
                                                         EconomyCurrencies SourceNameEconomyCurrencies, float amount,
                                                         EconomyItemType economyItemType, std::string itemID) {
  analytics::AnalyticsClient::Get().ResourceEvent(
      sourceActive ? analytics::ResourceFlow::Source : analytics::ResourceFlow::Sink,
      engine::EnumName(SourceNameEconomyCurrencies), std::fabs(amount), engine::EnumName(economyItemType), itemID);
}
