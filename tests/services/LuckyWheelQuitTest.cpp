// The game leaving the foreground or ending while the wheel turns: the prize the spin was
// decided on is paid at once, never twice, and the price never goes without it.
#include <gtest/gtest.h>

#include <cstdint>

#include "frame/AppValueEconomy.h"
#include "frame/UIManager.h"
#include "platform/engine/RandomSource.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/UILuckyWheel.h"
#include "tests/support/GameFixture.h"

namespace {

using testing_support::GameFixture;

// Opens the wheel popup in the menu scene. The frames and the half second let the scene and the
// popup come up before the wheel is looked for.
struct LuckyWheelQuitTest : ::testing::Test {
  GameFixture game;
  UILuckyWheel* wheel = nullptr;

  LuckyWheelQuitTest() {
    game.LoadMenu();
    game.RunFrames(2);
    UIManager::Instance->UIPopupCreatePrefabs(UIPrefabNames::LuckyWheel);
    game.RunFor(0.5);
    wheel = engine::FindObjectOfType<UILuckyWheel>();
  }
  AppValueEconomy& values() { return *AppValueEconomy::Held(); }
  // A paid spin of 101 half slices.
  int PaidSpin() {
    // Looks for a seed whose first draw from the spin's range is 101 and gives it to the game's
    // generator. Nothing may draw between InitState and SpinStart, or the spin gets another
    // length.
    for (std::uint32_t seed = 1; seed < 100000; ++seed) {
      engine::RandomSource source(seed);
      if (source.Range(100, 175) == 101) {
        engine::Random::InitState(seed);
        break;
      }
    }
    wheel->SpinStart(false);
    // The slice is settled when the spin starts, which is what lets a quit pay it before the wheel
    // has stopped.
    return wheel->DecidedSlice();
  }
};

TEST_F(LuckyWheelQuitTest, AQuitDuringTheSpinPaysTheDecidedPrizeAtOnce) {
  ASSERT_NE(wheel, nullptr);
  const int money = values().MONEY;
  const int gold = values().GOLD;
  const int slice = PaidSpin();
  ASSERT_GE(slice, 0);
  const UILuckyWheel::Rewards prize = wheel->rewards[static_cast<size_t>(slice)];
  game.RunFrames(10);
  // The flag is false while the wheel turns and true when it is idle.
  ASSERT_FALSE(wheel->SpinWheelActive);
  game.world().ApplicationQuit();
  // 750 is the price of a spin. The prize goes to one balance: a money prize of 500 would leave
  // money at 250 less and gold unchanged.
  EXPECT_EQ(values().MONEY, money - 750 + (prize.PriceGoldActive ? 0 : prize.Price));
  EXPECT_EQ(values().GOLD, gold + (prize.PriceGoldActive ? prize.Price : 0));
  EXPECT_EQ(prefs::PlayerPrefs::GetInt("MONEY"), values().MONEY);
  EXPECT_EQ(game.store().PendingWrites(), 0u) << "the price and the prize are committed together";
}

TEST_F(LuckyWheelQuitTest, APauseDuringTheSpinPaysOnceAndTheWheelStopsWhereItWasDecided) {
  const int money = values().MONEY;
  const int gold = values().GOLD;
  const int slice = PaidSpin();
  const UILuckyWheel::Rewards prize = wheel->rewards[static_cast<size_t>(slice)];
  game.RunFrames(10);
  game.world().ApplicationPause(true);
  const int paidMoney = money - 750 + (prize.PriceGoldActive ? 0 : prize.Price);
  const int paidGold = gold + (prize.PriceGoldActive ? prize.Price : 0);
  EXPECT_EQ(values().MONEY, paidMoney);
  EXPECT_EQ(values().GOLD, paidGold);
  // After the resume the wheel still turns to its stop, and arriving there must not pay a second
  // time.
  game.world().ApplicationPause(false);
  ASSERT_TRUE(game.RunUntil([this] { return wheel->SpinWheelActive; }, 20));
  // Eight slices of 45 degrees: slice 3, for example, stops at 135.
  EXPECT_EQ(wheel->finalAngle, slice * 45);
  EXPECT_EQ(values().MONEY, paidMoney);
  EXPECT_EQ(values().GOLD, paidGold);
}

TEST_F(LuckyWheelQuitTest, WhatAKilledSpinLeavesIsNeitherThePriceNorThePrize) {
  const int stored = prefs::PlayerPrefs::GetInt("MONEY");
  // Lets earlier writes be committed, so that those pending below come from the spin.
  game.RunFrame();
  ASSERT_EQ(game.store().PendingWrites(), 0u);
  PaidSpin();
  game.RunFrames(10);
  // Mid-spin, nothing of the spin has been committed: a kill now loses the spin whole.
  EXPECT_GT(game.store().PendingWrites(), 0u);
  // Reading the preference already shows the charge while its write is still pending, so this
  // value alone does not prove a commit.
  EXPECT_EQ(prefs::PlayerPrefs::GetInt("MONEY"), stored - 750);
}

}  // namespace
