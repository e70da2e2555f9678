/*
 * Drives the daily reward calendar popup in a simulated menu scene: a time reply answered by hand
 * sets the date, the popup opens, slots are pressed, and the resulting balance, preferences, log,
 * outbox and car records are compared. ReadNewDay has to run before Open, because it loads the
 * scene whose managers the popup and the helpers reach through their Instance pointers. A claim
 * goes through a slot's DayButton and moves DayCount on, while AdsWatchADSReward pays the claimed
 * slot again without moving it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "frame/AppValueEconomy.h"
#include "frame/UIManager.h"
#include "frame/VehicleDatasetManager.h"
#include "platform/engine/EnumName.h"
#include "platform/http/HttpClient.h"
#include "platform/http/LocalHttpClient.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/ScreenReader.h"
#include "services/DailyRewardTimeManager.h"
#include "services/RewardEvent.h"
#include "services/UIDailyReward.h"
#include "services/UploadOutbox.h"
#include "tests/support/GameFixture.h"

namespace {

using http::HttpResponse;
using prefs::PlayerPrefs;
using testing_support::GameFixture;

// What a slot shows, derived from the objects active in it rather than from the rule that chose
// them.
enum class Slot { Claimable, Claimed, Locked };

// The menu scene after a reading of 2026-12-18, with the calendar popup open.
struct CalendarTest : ::testing::Test {
  GameFixture game;
  std::shared_ptr<http::LocalHttpClient> time = std::make_shared<http::LocalHttpClient>();

  // The local client is installed before a menu is loaded, so the first reading already goes to
  // it. Loading is left to ReadNewDay.
  CalendarTest() {
    http::HttpClient::Install(time);
    game.UseTimeService();
  }

  // claimed: rewards claimed so far; the last day seen was the day before.
  void ReadNewDay(int claimed) {
    // The stored values must be in place before the reply is answered, because the reading
    // compares its date with them. 2026-12-17 against 2026-12-18 is a new day, so a reward becomes
    // due as long as claimed is at most 12.
    PlayerPrefs::SetString("DaySave", "2026-12-17");
    PlayerPrefs::SetInt("DayCount", claimed);
    PlayerPrefs::SetString("GetDailyReward", "No");
    game.LoadMenu();
    // The request has to be pending before Answer can reply to it, so frames run first; the frames
    // after the reply let the reading coroutine pick it up.
    game.RunFrames(2);
    time->Answer(HttpResponse::Success(R"({"datetime":"2026-12-18T09:00:00-05:00"})"));
    game.RunFrames(2);
    // A failing ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(DailyRewardTimeManager::Instance->DateTime, "2026-12-18");
  }
  UIDailyReward& Open() {
    UIManager::Instance->UIPopupCreatePrefabs(UIPrefabNames::DailyReward);
    // This half second counts towards the popup's close button delay, so tests that measure the
    // delay have to include it.
    game.RunFor(0.5);
    UIDailyReward* popup = engine::FindObjectOfType<UIDailyReward>();
    EXPECT_NE(popup, nullptr);
    return *popup;
  }
  // Exactly one of the three objects may be active. If that fails, the check reports it and the
  // result falls back on the order frame, claimed, locked.
  static Slot StateOf(const UIDailyReward::Day& day) {
    const bool frame = day.FrameBG->activeSelf();
    const bool claimed = day.DayConfirmCheckBG->activeSelf();
    const bool locked = day.DayLockCheckBG->activeSelf();
    EXPECT_EQ(int(frame) + int(claimed) + int(locked), 1);
    return frame ? Slot::Claimable : claimed ? Slot::Claimed : Slot::Locked;
  }
  int Money() const { return AppValueEconomy::Held()->MONEY; }
  // The pointer leads to the record inside the current dataset, so setting isBuy through it
  // changes what the popup sees. It is null when no record has the id.
  VehicleData* Car(VehicleID id) {
    for (VehicleData& record : VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData) {
      if (record.vehicleID == id) return &record;
    }
    return nullptr;
  }
};

TEST_F(CalendarTest, TheNextSlotIsClaimableOnceAndTheVideoPaysItAgain) {
  ReadNewDay(0);
  UIDailyReward& popup = Open();
  ASSERT_EQ(popup.daySettings.size(), 14u);
  // Slot 0 counts as claimed from the start. With DayCount 0, index 0 is claimed, index 0 + 1 is
  // claimable and higher indexes are locked.
  EXPECT_EQ(StateOf(popup.daySettings[0]), Slot::Claimed);
  EXPECT_EQ(StateOf(popup.daySettings[1]), Slot::Claimable);
  EXPECT_EQ(StateOf(popup.daySettings[2]), Slot::Locked);
  EXPECT_EQ(popup.daySettings[1].DayPriceText->text, "1000");
  EXPECT_FALSE(popup.CloseButton->activeSelf()) << "the start-up's calendar hides its close button";
  EXPECT_FALSE(popup.ADSEarn->activeSelf());
  const int before = Money();
  popup.daySettings[2].DayButton->Press();
  EXPECT_EQ(Money(), before) << "a locked slot pays nothing";
  // Events recorded so far are dropped, so the Counter_DailyReward check below can only be met by
  // the claim.
  game.analytics().Clear();
  ASSERT_TRUE(popup.daySettings[1].DayButton->Press());
  EXPECT_EQ(Money(), before + 1000);
  EXPECT_EQ(DailyRewardTimeManager::Instance->DayCount, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("DayCount"), 1);
  // The stored "No" is what keeps a later reading of the same date from offering the reward again.
  EXPECT_EQ(PlayerPrefs::GetString("GetDailyReward"), "No");
  EXPECT_EQ(PlayerPrefs::GetString("DaySave"), "2026-12-18");
  EXPECT_FALSE(DailyRewardTimeManager::Instance->DailyRewardActive);
  EXPECT_TRUE(game.log().Contains("REWARD"));
  EXPECT_TRUE(game.Sent("Counter_DailyReward:Day1"));
  EXPECT_TRUE(popup.CloseButton->activeSelf());
  EXPECT_TRUE(popup.ADSEarn->activeSelf());
  EXPECT_EQ(StateOf(popup.daySettings[1]), Slot::Claimed);
  // Slot 2 is now DayCount + 1, but it stays locked because no reward is active until a later date
  // is read.
  EXPECT_EQ(StateOf(popup.daySettings[2]), Slot::Locked);

  popup.daySettings[1].DayButton->Press();
  EXPECT_EQ(Money(), before + 1000) << "one claim per day";

  // The day's reward is the account's once; the videos add as any video.
  const std::string day = "Reward:Day:" + std::to_string(DailyRewardTimeManager::DayNumber("2026-12-18"));
  // The claim leaves an outbox entry keyed by the day's number, so one date maps to one key
  // however often the slot is paid.
  ASSERT_TRUE(UploadOutbox::Find(day));
  const auto paid = RewardEvent::FromOutbox(day, UploadOutbox::Find(day)->value);
  ASSERT_TRUE(paid);
  EXPECT_EQ(paid->money, 1000);
  // The claim and two videos make 1000 + 2 * 1000 = 3000. The outbox entry and DayCount must stay
  // as the claim left them.
  popup.AdsWatchADSReward();
  popup.AdsWatchADSReward();
  EXPECT_EQ(Money(), before + 3000) << "each completed video pays the slot again";
  EXPECT_EQ(UploadOutbox::Find(day)->value, paid->OutboxValue());
  EXPECT_EQ(PlayerPrefs::GetInt("DayCount"), 1);

  // Another reading of the same date offers nothing.
  DailyRewardTimeManager& clock = *DailyRewardTimeManager::Instance;
  // The reading is started by hand, and one frame lets its request go out before it is answered.
  // Only the time of day differs from the first reply, 23:00 instead of 09:00.
  clock.StartCoroutine(clock.GetTime());
  game.RunFrame();
  time->Answer(HttpResponse::Success(R"({"datetime":"2026-12-18T23:00:00-05:00"})"));
  game.RunFrames(2);
  EXPECT_FALSE(clock.DailyRewardActive);
}

// Looks at the popup through the screen view, so it checks the texts given for each day button and
// not the fields behind them.
TEST_F(CalendarTest, EveryDaySaysItsAmountWithSeparatorsAndCurrency) {
  ReadNewDay(0);
  UIDailyReward& popup = Open();
  const ui::ScreenView view = ui::ReadScreen({&popup.gameObject()});
  struct Case {
    const char* day;
    std::vector<std::string> details;
  };
  // A car day pays its amount in money once the car is owned.
  const Case cases[] = {
      {"Day1", {"1,000 money", "ZIRODEZA"}},
      {"Day2", {"5 gold", "ROZOZIRU"}},
      {"Day7", {"25,000 money", "CAR"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    const auto button = std::find_if(view.buttons.begin(), view.buttons.end(),
                                     [&c](const ui::ButtonView& b) { return b.name == c.day; });
    // Stops here when no button has the name, because the end iterator must not be dereferenced
    // below.
    ASSERT_NE(button, view.buttons.end());
    std::vector<std::string> shown;
    // Details outside the expected list are skipped and the rest keep their order. Extra text on a
    // button is therefore tolerated, while a missing, repeated or reordered expected text fails.
    for (const std::string& d : button->details) {
      if (std::find(c.details.begin(), c.details.end(), d) != c.details.end()) shown.push_back(d);
    }
    EXPECT_EQ(shown, c.details) << testing::PrintToString(button->details);
  }
}

TEST_F(CalendarTest, TheCloseButtonShowsAfterTenSecondsOrAtOnceFromTheMenu) {
  ReadNewDay(0);
  UIDailyReward& popup = Open();
  // Open has already used 0.5 seconds: 0.5 + 9.3 = 9.8 is still short of ten, and the next 0.3
  // brings it to 10.1.
  game.RunFor(9.3);
  EXPECT_FALSE(popup.CloseButton->activeSelf());
  game.RunFor(0.3);
  EXPECT_TRUE(popup.CloseButton->activeSelf());

  // Open finds the popup by its type, so the first one has to be gone before the second is
  // created.
  UIManager::Instance->UIPopupDestroyPrefabTransform();
  game.RunFrames(2);
  // Set by hand, since the reward still waiting keeps the flag false. With it true the button
  // shows without the ten second delay.
  DailyRewardTimeManager::Instance->CloseButtonActive = true;
  EXPECT_TRUE(Open().CloseButton->activeSelf());
}

// The video repeats the payment of a slot claimed in the popup. Without a claim there is nothing
// to repeat, even though slot 1 is claimable.
TEST_F(CalendarTest, WithoutAVideoClaimTheExtraVideoPaysNothing) {
  ReadNewDay(0);
  UIDailyReward& popup = Open();
  const int before = Money();
  popup.AdsWatchADSReward();
  EXPECT_EQ(Money(), before);
}

// With 12 claims, index 13 is the claimable one and also the last of the 14 slots. An unowned car
// is unlocked, which raises the dataset version by one and pays no money; once it is owned, the
// same slot pays its Price.
TEST_F(CalendarTest, TheThirteenthClaimIsTheLastAndACarRewardUnlocksThenPaysMoney) {
  ReadNewDay(12);
  UIDailyReward& popup = Open();
  EXPECT_EQ(StateOf(popup.daySettings[12]), Slot::Claimed);
  EXPECT_EQ(StateOf(popup.daySettings[13]), Slot::Claimable);
  UIDailyReward::Day& last = popup.daySettings[13];
  ASSERT_TRUE(last.RewardCarActive);
  VehicleData* car = Car(VehicleID::DORVEN_STRAVO_1969);
  ASSERT_NE(car, nullptr);
  ASSERT_FALSE(car->isBuy);
  const int version = VehicleDatasetManager::Instance->currentVehicleDataset.VehicleDatasetVersion;
  const int before = Money();

  ASSERT_TRUE(last.DayButton->Press());
  EXPECT_TRUE(Car(VehicleID::DORVEN_STRAVO_1969)->isBuy);
  EXPECT_EQ(VehicleDatasetManager::Instance->currentVehicleDataset.VehicleDatasetVersion, version + 1);
  EXPECT_EQ(Money(), before);
  EXPECT_TRUE(game.log().Contains("REWARD CAR"));
  EXPECT_EQ(PlayerPrefs::GetInt("DayCount"), 13);

  popup.AdsWatchADSReward();
  EXPECT_EQ(Money(), before + last.Price) << "the car is owned now";
  EXPECT_TRUE(game.log().Contains("REWARD MONEY"));

  // No later date offers a reward.
  DailyRewardTimeManager& clock = *DailyRewardTimeManager::Instance;
  // DayCount is now 13, one past the last claimable count of 12. The date is new, yet no reward
  // becomes active and the close button is free to show at once.
  clock.StartCoroutine(clock.GetTime());
  game.RunFrame();
  time->Answer(HttpResponse::Success(R"({"datetime":"2026-12-19T09:00:00-05:00"})"));
  game.RunFrames(2);
  EXPECT_FALSE(clock.DailyRewardActive);
  EXPECT_TRUE(clock.CloseButtonActive);
}

// A car slot that names no car neither unlocks nor pays, at the claim as well as at the video.
TEST_F(CalendarTest, ACarSlotWithoutACarNameUnlocksNoCar) {
  ReadNewDay(0);
  UIDailyReward& popup = Open();
  UIDailyReward::Day& day = popup.daySettings[1];
  day.RewardCarActive = true;
  day.RewardCarName = "";
  // A price other than zero makes a wrong payment visible in the balance.
  day.Price = 700;
  const int version = VehicleDatasetManager::Instance->currentVehicleDataset.VehicleDatasetVersion;
  // Owned cars are counted over the whole dataset, so an unlock of whichever record would show.
  int owned = 0;
  for (const VehicleData& record : VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData) {
    owned += record.isBuy ? 1 : 0;
  }
  const int before = Money();
  // The press is still accepted as a claim although it gives nothing.
  ASSERT_TRUE(day.DayButton->Press());
  popup.AdsWatchADSReward();
  int ownedAfter = 0;
  for (const VehicleData& record : VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData) {
    ownedAfter += record.isBuy ? 1 : 0;
  }
  EXPECT_EQ(ownedAfter, owned);
  EXPECT_EQ(Money(), before) << "no owned car pays its price either";
  EXPECT_EQ(VehicleDatasetManager::Instance->currentVehicleDataset.VehicleDatasetVersion, version);
  EXPECT_FALSE(game.log().Contains("REWARD CAR"));
  EXPECT_FALSE(game.log().Contains("REWARD MONEY"));
}

// RewardCarName is matched as part of the car's enum name, and each matching record is handled by
// itself: unlocked when not owned, paid for when owned.
TEST_F(CalendarTest, ACarNameMatchingSeveralCarsUnlocksEachAndPaysForTheOwnedOnes) {
  ReadNewDay(0);
  UIDailyReward& popup = Open();
  UIDailyReward::Day& day = popup.daySettings[1];
  day.RewardCarActive = true;
  day.RewardCarName = "ORVANTE_";
  day.Price = 700;
  Car(VehicleID::ORVANTE_FULMIRA_2018)->isBuy = true;
  // Counted from the dataset with the same substring, so the expected log count follows the data
  // when cars are added.
  int matching = 0;
  for (const VehicleData& record : VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData) {
    if (engine::EnumName(record.vehicleID).find("ORVANTE_") != std::string_view::npos) ++matching;
  }
  ASSERT_GE(matching, 3);
  const int before = Money();

  ASSERT_TRUE(day.DayButton->Press());
  for (VehicleID id : {VehicleID::ORVANTE_GRANDEZZA_1967, VehicleID::ORVANTE_FULMIRA_2018,
                       VehicleID::ORVANTE_DELMARO_2019, VehicleID::ORVANTE_NOTTURNIA_2023}) {
    EXPECT_TRUE(Car(id)->isBuy) << engine::EnumName(id);
  }
  EXPECT_EQ(Money(), before + 700) << "only the car already owned pays money";
  // One match was owned beforehand and pays 700 instead of unlocking. With four matches that
  // leaves three "REWARD CAR" entries.
  EXPECT_EQ(game.log().Count("REWARD CAR"), matching - 1);
}

}  // namespace
