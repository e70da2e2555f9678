/*
 * Plays trips out of the menu and back against a local review client and checks when a review is
 * asked for and when that is remembered. The fixture installs the client before the menu loads;
 * the tests then compare the manager's return count, the client's request and launch counters and
 * the stored "RateUs" key.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/review/ReviewClient.h"
#include "services/RateUsManager.h"
#include "tests/support/GameFixture.h"

namespace {

using prefs::PlayerPrefs;
using review::ReviewErrorCode;
using testing_support::GameFixture;

struct RateUsTest : ::testing::Test {
  GameFixture game;
  std::shared_ptr<review::LocalReviewClient> reviews = std::make_shared<review::LocalReviewClient>();

  RateUsTest() { review::ReviewClient::Install(reviews); }
  // Uninstalls the client so that it does not stay in place for the next test.
  ~RateUsTest() override { review::ReviewClient::Install(nullptr); }

  void Start() {
    game.LoadMenu();
    ASSERT_TRUE(game.RunUntil([] { return RateUsManager::Instance != nullptr; }, 2));
  }
  // A scene load as the loading screen completes it, then a few frames for the answers.
  void Load(int buildIndex) {
    game.world().LoadSceneNow(buildIndex);
    game.RunFrames(3);
  }
  // Out to the city and back to the menu.
  void PlayAndReturn() {
    Load(1);
    Load(0);
  }
};

TEST_F(RateUsTest, TheSecondReturnToTheMenuAsksOnceAndACompletedFlowIsRemembered) {
  Start();
  PlayAndReturn();
  EXPECT_EQ(RateUsManager::Instance->RateUsCountdown, 1);
  EXPECT_EQ(reviews->requests, 0);
  PlayAndReturn();
  EXPECT_EQ(reviews->requests, 1);
  EXPECT_EQ(reviews->launches, 1);
  EXPECT_EQ(PlayerPrefs::GetString("RateUs"), "1");
  EXPECT_EQ(game.log().Count("RATE US"), 1);
  PlayAndReturn();
  PlayAndReturn();
  // The count goes on to 4 after the flow completed, while the requests stay at 1.
  EXPECT_EQ(RateUsManager::Instance->RateUsCountdown, 4);
  EXPECT_EQ(reviews->requests, 1);
}

TEST_F(RateUsTest, OtherScenesDoNotCountAndAnEarlierReviewMeansNeverAsking) {
  PlayerPrefs::SetString("RateUs", "1");
  Start();
  for (int scene : {1, 5, 2, 1}) Load(scene);
  EXPECT_EQ(RateUsManager::Instance->RateUsCountdown, 0);
  // Two returns bring the count to 2, where the test above got its request, so here the stored key
  // alone holds it back.
  PlayAndReturn();
  PlayAndReturn();
  EXPECT_EQ(RateUsManager::Instance->RateUsCountdown, 2);
  EXPECT_EQ(reviews->requests, 0);
}

TEST_F(RateUsTest, AFailedRequestOrLaunchLeavesTheKeyAbsent) {
  Start();
  reviews->requestError = ReviewErrorCode::NoConnection;
  PlayAndReturn();
  PlayAndReturn();
  EXPECT_EQ(reviews->requests, 1);
  EXPECT_EQ(reviews->launches, 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("RateUs"));

  // Asked directly again: the launch fails this time.
  reviews->requestError = ReviewErrorCode::NoError;
  reviews->launchError = ReviewErrorCode::ErrorLaunchingFlow;
  RateUsManager::Instance->RateUsShow();
  game.RunFrames(3);
  // A launch that fails is counted too: 1 here means the request passed this time.
  EXPECT_EQ(reviews->launches, 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("RateUs"));
}

}  // namespace
