/*
 * Checks the analytics events and the lucky wheel's free spin on a loaded menu scene. Calls on the
 * analytics manager or the wheel end up as records in the fixture's analytics client, which the
 * tests compare whole. Each test clears those records after its set-up and before the calls it
 * measures, since events left from earlier would break the exact comparisons.
 */
#include <gtest/gtest.h>

#include "frame/SoundManager.h"
#include "services/GameAnalyticsManager.h"
#include "services/UILuckyWheel.h"
#include "tests/support/GameFixture.h"

namespace {

using testing_support::GameFixture;

struct ServicesTest : ::testing::Test {
  GameFixture game;
  ServicesTest() {
    game.LoadMenu();
    game.RunFrame();
  }
};

TEST_F(ServicesTest, DesignAndEconomyEventsReachTheAnalyticsClient) {
  GameAnalyticsManager& analytics = *GameAnalyticsManager::Instance;
  game.analytics().Clear();
  analytics.AnalyticDiscover(analytics.Counter_UI_Start + "MainMenu");
  // The flag picks the flow and the amount loses its sign: false with -100 is recorded as a Sink
  // of 100. The zero in the next call is still sent, as a Source of 0.
  analytics.AnalyticBalanceVirtualEconomy(false, GameAnalyticsManager::EconomyCurrencies::PelkMoney, -100,
                                          GameAnalyticsManager::EconomyItemType::Default, "default");
  analytics.AnalyticBalanceVirtualEconomy(true, GameAnalyticsManager::EconomyCurrencies::RozoZiru, 0,
                                          GameAnalyticsManager::EconomyItemType::LuckWheel, "3");
  EXPECT_EQ(game.analytics().DesignEventNames(), std::vector<std::string>{"Counter_UI_Start:MainMenu"});
  const auto resources = game.analytics().Of<analytics::ResourceEventCall>();
  ASSERT_EQ(resources.size(), 2u);
  EXPECT_EQ(resources[0], (analytics::ResourceEventCall{analytics::ResourceFlow::Sink, "PelkMoney", 100, "Default",
                                                        "default"}));
  EXPECT_EQ(resources[1], (analytics::ResourceEventCall{analytics::ResourceFlow::Source, "RozoZiru", 0, "LuckWheel",
                                                        "3"}));
}

TEST_F(ServicesTest, AFreeSpinStartsOnlyWhileTheWheelIsIdle) {
  engine::GameObject& popup = game.world().CreateObject("LuckyWheel");
  UILuckyWheel& wheel = popup.AddComponent<UILuckyWheel>();
  wheel.SpinStart(true);
  EXPECT_EQ(wheel.SpinCount, 0);  // not started yet
  game.RunFrame();
  game.analytics().Clear();
  wheel.SpinStart(true);
  // The second call meets a wheel already turning and must leave no trace: one spin, one event and
  // one log line.
  wheel.SpinStart(true);
  EXPECT_EQ(wheel.SpinCount, 1);
  // SpinWheelActive is false while a spin runs, so it must not be read as "the wheel is turning".
  EXPECT_FALSE(wheel.SpinWheelActive);
  EXPECT_EQ(game.analytics().DesignEventNames(), std::vector<std::string>{"Counter_Start_LuckyWheel:"});
  EXPECT_EQ(game.log().Count("SpinStart()"), 1);
}

}  // namespace
