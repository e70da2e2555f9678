/*
 * Plays the wheel popup from spin to payout and checks where it stops, which balance changes, and
 * what the status line, the log and the analytics say. A spin's length is forced by seeding the
 * game's generator with a seed found by search, so the stop and the prize are known beforehand.
 * SpinWheelActive is true while the wheel is idle and false while it turns, and tests wait for it
 * before they read a result. The wheel keeps its angle between spins, so their order within a test
 * matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "frame/AppValueEconomy.h"
#include "frame/UIManager.h"
#include "platform/analytics/RecordingAnalyticsClient.h"
#include "platform/engine/RandomSource.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/UILuckyWheel.h"
#include "services/UIPopupDirectStore.h"
#include "tests/support/GameFixture.h"
#include "texts/LanguageManager.h"

namespace {

using testing_support::GameFixture;

// A seed whose first spin draws exactly `steps` half slices.
std::uint32_t SeedFor(int steps) {
  // Gives each seed a fresh source and compares its first draw, taken from the same range as the
  // spin's. About one seed in 75 fits, so the limit is far off for a length within the range.
  for (std::uint32_t seed = 1; seed < 100000; ++seed) {
    engine::RandomSource source(seed);
    if (source.Range(100, 175) == steps) return seed;
  }
  // Marks the test as failed without stopping it; the caller goes on with seed 0.
  ADD_FAILURE() << "no seed for " << steps;
  return 0;
}

// The menu scene with the wheel popup open; its template has eight slices of 45 degrees.
struct LuckyWheelTest : ::testing::Test {
  GameFixture game;
  UILuckyWheel* wheel = nullptr;

  LuckyWheelTest() {
    game.LoadMenu();
    game.RunFrames(2);
    UIManager::Instance->UIPopupCreatePrefabs(UIPrefabNames::LuckyWheel);
    game.RunFor(0.5);
    wheel = engine::FindObjectOfType<UILuckyWheel>();
  }
  const LanguageManager& texts() const { return *LanguageManager::Instance; }
  AppValueEconomy& values() { return *AppValueEconomy::Held(); }
  // Sets the stored balance and the one in memory together, so the two agree when the spin begins.
  void SetMoney(int money) {
    prefs::PlayerPrefs::SetInt("MONEY", money);
    values().MONEY = money;
  }
  // The seed has to be set right before SpinStart, whose draw must be the first. A failed
  // assertion here leaves this helper but not the test that called it.
  void Spin(int steps, bool free) {
    engine::Random::InitState(SeedFor(steps));
    wheel->SpinStart(free);
    ASSERT_EQ(wheel->randVal, steps);
  }
  bool RunUntilIdle() {
    // Turns false when the wheel has not come to rest within the limit, so callers assert on it.
    return game.RunUntil([this] { return wheel->SpinWheelActive; }, 20);
  }
  std::string Info() const { return wheel->InfoText->text; }
};

TEST_F(LuckyWheelTest, HalfSliceStepsStopOnABoundaryAndPayTheSliceUnderThePointer) {
  ASSERT_NE(wheel, nullptr);
  ASSERT_EQ(wheel->rewards.size(), 8u);
  // Despite its name this is the angle of one slice: 360 / 8 = 45.
  EXPECT_EQ(wheel->totalAngle, 45.0f);
  EXPECT_EQ(wheel->SpendCountText->text, "750");
  EXPECT_EQ(wheel->rewards[2].PriceText->text, std::to_string(wheel->rewards[2].Price));

  struct Case {
    int steps;
    int angle;  // where the wheel stops, from where the last spin stopped
    int slice;
  };
  // 100 half slices end on a boundary; 101 need one more half slice. The wheel keeps its angle.
  const Case cases[] = {{100, 90, 2}, {101, 225, 5}, {100, 315, 7}};
  // A half slice is 22.5 degrees. 100 of them make 2250, six turns and 90, which is slice 2. 101
  // make 2272.5, and the extra half gives 2295, six turns and 135: from 90 the wheel stops at 225,
  // slice 5. Another 100 add 90, so it ends at 315, slice 7.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    const UILuckyWheel::Rewards& prize = wheel->rewards[static_cast<std::size_t>(c.slice)];
    const int gold = values().GOLD;
    const int money = values().MONEY;
    // Without this, the last resource event could be left over from the case before.
    game.analytics().Clear();
    Spin(c.steps, true);
    EXPECT_FALSE(wheel->SpinWheelActive);
    EXPECT_EQ(Info(), texts().InfoGoodLuckText);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(wheel->finalAngle, c.angle);
    EXPECT_NEAR(wheel->PivotAngle(), static_cast<float>(c.angle), 0.01f);
    EXPECT_EQ(Info(), texts().InfoCongratulation + "\n" + std::to_string(prize.Price) +
                          (prize.PriceGoldActive ? " ROZOZIRU" : " ZIRODEZA"));
    EXPECT_EQ(values().GOLD, gold + (prize.PriceGoldActive ? prize.Price : 0));
    EXPECT_EQ(values().MONEY, money + (prize.PriceGoldActive ? 0 : prize.Price)) << "a free spin costs nothing";
    // The log keeps the earlier cases' lines, but the three slices differ, so they cannot stand in
    // for this one.
    EXPECT_TRUE(game.log().Contains("ID->" + std::to_string(c.slice)));
    const auto events = game.analytics().Of<analytics::ResourceEventCall>();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), (analytics::ResourceEventCall{analytics::ResourceFlow::Source,
                                                           prize.PriceGoldActive ? "RozoZiru" : "PelkMoney",
                                                           static_cast<float>(prize.Price), "LuckWheel",
                                                           std::to_string(c.slice)}));
  }
}

TEST_F(LuckyWheelTest, ExactlyTheSpinPriceIsEnoughAndLeavesTooLittleForTheNext) {
  SetMoney(750);
  Spin(101, false);  // stops on slice 3, a gold prize
  EXPECT_EQ(values().MONEY, 0);
  ASSERT_TRUE(RunUntilIdle());
  // A money prize would refill the balance, and the shortage checked below would not arise.
  ASSERT_TRUE(wheel->rewards[3].PriceGoldActive);
  EXPECT_EQ(values().MONEY, 0);
  // The status line changes five seconds after the prize: not yet at 4.9 s, but at 5.1 s.
  game.RunFor(4.9);
  EXPECT_NE(Info(), texts().InfoNotEnoughMoney);
  game.RunFor(0.2);
  EXPECT_EQ(Info(), texts().InfoNotEnoughMoney);
}

TEST_F(LuckyWheelTest, WithoutThePriceOnlyAFreeSpinTurnsTheWheel) {
  // One less than the price, the highest balance that must still be refused.
  SetMoney(749);
  wheel->SpinStart(false);
  EXPECT_TRUE(wheel->SpinWheelActive) << "the wheel does not turn";
  EXPECT_EQ(wheel->SpinCount, 0);
  EXPECT_EQ(values().MONEY, 749);
  game.RunFor(1);
  EXPECT_NE(engine::FindObjectOfType<UIPopupDirectStore>(), nullptr);
  EXPECT_EQ(engine::FindObjectOfType<UILuckyWheel>(), nullptr) << "the insufficient-balance popup replaced the wheel";

  // The first popup is gone, so the wheel has to be opened and looked up again before it is used.
  UIManager::Instance->UIPopupCreatePrefabs(UIPrefabNames::LuckyWheel);
  game.RunFor(0.5);
  wheel = engine::FindObjectOfType<UILuckyWheel>();
  ASSERT_NE(wheel, nullptr);
  Spin(100, true);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(values().MONEY, 749 + wheel->rewards[2].Price) << "no charge for the video spin";
}

TEST_F(LuckyWheelTest, AStopThatRoundsTo360PaysSliceZero) {
  // 100 half slices add 90 degrees: 269.6 + 90 = 359.6, which rounds to 360. That must count as 0,
  // since 360 / 45 would give slice 8, one past the last reward.
  wheel->LuckyWheelPivot->transform().localRotation = engine::Quaternion::Euler(0, 0, 269.6f);
  const int money = values().MONEY;
  Spin(100, true);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(wheel->finalAngle, 0);
  ASSERT_FALSE(wheel->rewards[0].PriceGoldActive);
  EXPECT_EQ(values().MONEY, money + wheel->rewards[0].Price);
  EXPECT_TRUE(game.log().Contains("ID->0"));
}

TEST_F(LuckyWheelTest, ASliceCountThatDoesNotDivide360PaysTheNearestSliceAndEndsIdle) {
  struct Case {
    int slices;
    int steps;
  };
  for (const Case c : {Case{7, 100}, Case{7, 101}, Case{11, 100}, Case{11, 101}, Case{16, 137}, Case{13, 174}}) {
    SCOPED_TRACE(std::to_string(c.slices) + " slices, " + std::to_string(c.steps) + " steps");
    wheel->rewards.clear();
    // Prices differ by slice, so the amount paid tells which slice was paid: 103 means slice 3.
    for (int i = 0; i < c.slices; ++i) wheel->rewards.push_back({i, false, 100 + i, {}});
    wheel->UIWaitTime(0);
    // Starts the case from zero, whatever angle the last one stopped at.
    wheel->LuckyWheelPivot->transform().localRotation = engine::Quaternion::Identity();
    const int money = values().MONEY;
    Spin(c.steps, true);
    ASSERT_TRUE(RunUntilIdle()) << "the wheel locked up";
    const float slice = 360.0f / static_cast<float>(c.slices);
    // Seven slices and 100 steps: a slice is about 51.43 degrees, the stop is 51, and 51 / 51.43
    // rounds to slice 1. The remainder turns a stop that rounds up to the slice count back into
    // slice 0.
    const int expected = static_cast<int>(std::nearbyint(static_cast<float>(wheel->finalAngle) / slice)) % c.slices;
    EXPECT_EQ(values().MONEY, money + 100 + expected) << "exactly one slice paid";
    EXPECT_TRUE(game.log().Contains("ID->" + std::to_string(expected)));
    // The wheel comes to rest on a slice, not between two.
    const float off = std::fmod(wheel->PivotAngle(), slice);
    // Measures to the nearer boundary, because a stop just short of one leaves a remainder close
    // to a whole slice.
    EXPECT_LT(std::min(off, slice - off), 1.0f) << wheel->PivotAngle();
    // Slices can repeat between cases, so an old line could satisfy the next check.
    game.log().Clear();
  }
  wheel->SetCloseButton();
  game.RunFor(1);
  EXPECT_EQ(engine::FindObjectOfType<UILuckyWheel>(), nullptr) << "the popup closes";
}

TEST_F(LuckyWheelTest, CloseAndSecondSpinWaitForTheWheelAndTheStatusLineKeepsItsTime) {
  Spin(100, true);
  wheel->SetCloseButton();
  // Both calls are ignored while the wheel turns: the popup stays and SpinCount remains at 1.
  wheel->SpinStart(true);
  game.RunFor(0.5);
  ASSERT_EQ(engine::FindObjectOfType<UILuckyWheel>(), wheel) << "no closing while the wheel turns";
  EXPECT_EQ(wheel->SpinCount, 1);
  ASSERT_TRUE(RunUntilIdle());

  // A new spin 4 s after the prize: the prize's status line still changes 5 s after it.
  game.RunFor(4);
  Spin(100, true);
  // 4 + 1.1 = 5.1 s after the prize. The second spin is still turning, and it must not have
  // cancelled or restarted the first one's wait.
  game.RunFor(1.1);
  EXPECT_FALSE(wheel->SpinWheelActive);
  EXPECT_EQ(Info(), texts().InfoGiftText);
  ASSERT_TRUE(RunUntilIdle());

  wheel->SetCloseButton();
  game.RunFor(1);
  EXPECT_EQ(engine::FindObjectOfType<UILuckyWheel>(), nullptr);
}

}  // namespace
