/*
 * Checks what the game reports to its analytics and attribution services, using clients that
 * record calls instead of sending them. The fixture loads the menu scene and then clears the
 * recorded analytics, so each test compares the complete list of calls of one type made by its own
 * steps. Some tests call the analytics manager directly, others reach it through the economy, an
 * ad placement or an application pause.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/AppValueEconomy.h"
#include "frame/AppValuePlayerRecord.h"
#include "modes/ParkLevelController.h"
#include "platform/analytics/RecordingAnalyticsClient.h"
#include "platform/attribution/AttributionClient.h"
#include "platform/attribution/RecordingAttributionClient.h"
#include "services/AdjustManager.h"
#include "services/AdsManager.h"
#include "services/GameAnalyticsManager.h"
#include "tests/support/GameFixture.h"

namespace {

using analytics::ProgressionEventCall;
using analytics::ProgressionStatus;
using analytics::ResourceEventCall;
using analytics::ResourceFlow;
using analytics::TimerCall;
using testing_support::GameFixture;

struct GameAnalyticsManagerTest : ::testing::Test {
  GameFixture game;
  std::shared_ptr<attribution::RecordingAttributionClient> attribution =
      std::make_shared<attribution::RecordingAttributionClient>();

  GameAnalyticsManagerTest() {
    // Installed before the menu is loaded, so the scene's attribution sender already works with
    // the recording client.
    attribution::AttributionClient::Install(attribution);
    game.LoadMenu();
    game.RunFrames(2);
    // The scene load may record calls of its own; without this the exact list comparisons below
    // would include them.
    game.analytics().Clear();
  }
  // The installed client is global state, so it is taken out again before the next test. The
  // destructor body runs while the game member still exists.
  ~GameAnalyticsManagerTest() override { attribution::AttributionClient::Install(nullptr); }

  GameAnalyticsManager& Analytics() { return *GameAnalyticsManager::Instance; }
};

// These texts become part of the event names, so a changed letter or a lost colon would start a
// separate series of events. Most carry a single trailing colon, after which the caller appends
// its value.
TEST_F(GameAnalyticsManagerTest, EveryFamilyPrefixIsSpelledAsTheServiceExpectsIt) {
  const GameAnalyticsManager& a = Analytics();
  const std::vector<std::pair<std::string, std::string>> prefixes = {
      {a.Counter_UI_Start, "Counter_UI_Start:"},
      {a.Counter_Button_Career, "Counter_Button_Career:"},
      {a.Counter_Button_Store, "Counter_Button_Store:"},
      {a.Counter_Button_Multiplayer, "Counter_Button_Multiplayer:"},
      {a.Counter_Button_Multiplayer_CreateRoom, "Counter_Button_Multiplayer_CreateRoom:"},
      {a.Counter_Button_Multiplayer_StartGame, "Counter_Button_Multiplayer_StartGame:"},
      {a.Counter_Button_Discord, "Counter_Button_Discord:"},
      {a.Counter_Button_LuckyWheel, "Counter_Button_LuckyWheel:"},
      {a.Counter_Button_GamePause, "Counter_Button_GamePause:"},
      {a.Counter_Button_PhotoMode, "Counter_Button_PhotoMode:"},
      {a.Counter_Button_Settings_Controller, "Counter_Button_Settings_Controller:"},
      {a.Counter_Button_Settings_AcceleratorSensitivity, "Counter_Button_Settings_AcceleratorSensitivity:"},
      {a.Counter_Button_Settings_Graphics, "Counter_Button_Settings_Graphics:"},
      {a.Counter_Button_Settings_Music, "Counter_Button_Settings_Music:"},
      {a.Counter_Button_Settings_Sound, "Counter_Button_Settings_Sound:"},
      {a.Counter_Button_EngineStart_Vehicles, "Counter_Button_EngineStart_Vehicles:"},
      {a.Counter_Tested_Vehicles, "Counter_Tested_Vehicles:"},
      {a.Counter_Purchased_Vehicles, "Counter_Purchased_Vehicles:"},
      {a.Modification_Tuning, "Modification_Tuning:"},
      {a.Modification_Color, "Modification_Color:"},
      {a.Modification_Skin, "Modification_Skin:"},
      {a.Modification_Neon, "Modification_Neon:"},
      {a.Modification_Wheel, "Modification_Wheel:"},
      {a.Modification_Spoiler, "Modification_Spoiler:"},
      {a.Modification_Roof, "Modification_Roof:"},
      {a.Modification_Decal, "Modification_Decal:"},
      {a.Counter_DailyReward, "Counter_DailyReward:"},
      {a.Counter_Start_LuckyWheel, "Counter_Start_LuckyWheel:"},
      {a.Counter_ProfileAvatar, "Counter_ProfileAvatar:"},
  };
  for (const auto& [field, text] : prefixes) EXPECT_EQ(field, text);

  // The name is sent exactly as joined. Nothing is put between "Car01" and the second prefix, and
  // the last colon stays.
  Analytics().AnalyticDiscover(a.Counter_Purchased_Vehicles + "Car01" + a.Modification_Spoiler);
  EXPECT_EQ(game.analytics().DesignEventNames(),
            std::vector<std::string>{"Counter_Purchased_Vehicles:Car01Modification_Spoiler:"});
}

// The sign of the change picks the flow and the amount is sent without it: 0 is reported as a
// source of 0, and -750 as a sink of 750.
TEST_F(GameAnalyticsManagerTest, BalanceChangesAreSourcesFromZeroUpAndSinksOfTheAbsoluteAmount) {
  AppValueEconomy& values = *AppValueEconomy::Held();
  ASSERT_TRUE(values.GameMoneyEconomy(0));
  ASSERT_TRUE(values.GameMoneyEconomy(-750));
  EXPECT_EQ(game.analytics().Of<ResourceEventCall>(),
            (std::vector<ResourceEventCall>{{ResourceFlow::Source, "PelkMoney", 0, "Default", "default"},
                                            {ResourceFlow::Sink, "PelkMoney", 750, "Default", "default"}}));
}

TEST_F(GameAnalyticsManagerTest, ProgressionNamesTheModeSeasonAndLevelAndDropsSeasonsAbove500) {
  using Mode = ParkLevelController::GameModeList;
  // The integer division 37 / 10 gives season 3, hence "S_3" beside "L_37". Season 500 is still
  // reported, while 501 sends no event at all, so the list below has two entries for three calls.
  Analytics().AnaliticPlayerProgression(ProgressionStatus::Start, Mode::CAREER, 37 / 10, 37);
  Analytics().AnaliticPlayerProgression(ProgressionStatus::Fail, Mode::DRIFT, 500, 0);
  Analytics().AnaliticPlayerProgression(ProgressionStatus::Complete, Mode::FREE, 501, 5010);
  EXPECT_EQ(game.analytics().Of<ProgressionEventCall>(),
            (std::vector<ProgressionEventCall>{{ProgressionStatus::Start, "CAREER", "S_3", "L_37"},
                                               {ProgressionStatus::Fail, "DRIFT", "S_500", "L_0"}}));
}

TEST_F(GameAnalyticsManagerTest, ThePendingPlacementsTimerIsHeldWhileTheAppIsPaused) {
  // As the front end reports the app going to the background and coming back.
  game.world().ApplicationPause(true);  // nothing pending: nothing happens
  game.world().ApplicationPause(false);
  EXPECT_TRUE(game.analytics().Of<TimerCall>().empty());

  // Asking for a rewarded ad leaves its placement pending, which gives the pause something to
  // hold. The pause records true and the return false, both under the placement's name.
  AdsManager::Instance->ShowAdReward("rewardedStoreVideo");
  game.world().ApplicationPause(true);
  game.world().ApplicationPause(false);
  EXPECT_EQ(game.analytics().Of<TimerCall>(),
            (std::vector<TimerCall>{{"rewardedStoreVideo", true}, {"rewardedStoreVideo", false}}));
}

TEST_F(GameAnalyticsManagerTest, TheCustomUserIdIsTheDeviceIdADashAndThePlayersName) {
  AppValuePlayerRecord::PlayerData& player = AppValuePlayerRecord::Held()->playerData;
  // Both parts have to be set before StartGameAnalytics, which reads them to build the id.
  player.DeviceID = "device-under-test";
  player.name = "Driver 4711";
  Analytics().StartGameAnalytics();
  EXPECT_EQ(game.analytics().Of<analytics::CustomUserIdCall>(),
            std::vector<analytics::CustomUserIdCall>{{"device-under-test-Driver 4711"}});
}

TEST_F(GameAnalyticsManagerTest, TheMenuScenesAttributionSenderTracksTheStoreOpening) {
  ASSERT_TRUE(AdjustManager::Instance);
  AdjustManager::Instance->SetEvent("StoreOpen");
  EXPECT_EQ(attribution->TrackedEvents(), std::vector<std::string>{"StoreOpen"});

  // Not kept across scene loads: the next menu scene brings its own.
  AdjustManager* first = AdjustManager::Instance.get();
  // Leaving the menu scene empties Instance, so code that runs in other scenes has to test it
  // before use.
  game.world().LoadSceneNow(1);
  EXPECT_FALSE(AdjustManager::Instance);
  game.LoadMenu();
  ASSERT_TRUE(AdjustManager::Instance);
  EXPECT_NE(AdjustManager::Instance.get(), first);
}

}  // namespace
