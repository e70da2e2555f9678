/*
 * Runs the house ad client on a simulated clock and checks that consent gates readiness, that a
 * promotion lasts about five game seconds, and that its end is reported through the registered
 * callbacks. Those callbacks append short words to one list, so a test compares both which answers
 * came and in what order. Whether a promotion is on screen is read from the world by object name,
 * independently of what the client says.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/HouseAdClient.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// The world is declared first so that it exists before the client and outlives it.
struct HouseAdClientTest : ::testing::Test {
  testing_support::HeadlessWorld headless;
  std::shared_ptr<ads::HouseAdClient> client = std::make_shared<ads::HouseAdClient>();
  std::vector<std::string> heard;

  void SetUp() override {
    ads::AdCallbacks callbacks;
    callbacks.videoReady = [this](std::string network) { heard.push_back("ready " + network); };
    callbacks.videoComplete = [this] { heard.push_back("complete"); };
    callbacks.videoDismiss = [this] { heard.push_back("dismiss"); };
    callbacks.interstitialDismiss = [this] { heard.push_back("interstitial dismiss"); };
    client->SetCallbacks(std::move(callbacks));
  }
  bool OverlayShown() { return headless.world().Find("HouseAd") != nullptr; }
};

TEST_F(HouseAdClientTest, NothingIsReadyOrShownBeforeTheConsent) {
  client->LoadRewardedVideo();
  client->LoadInterstitial();
  client->ShowRewardedVideo();
  client->ShowInterstitial();
  headless.RunFor(6);
  EXPECT_FALSE(client->IsRewardedVideoReady());
  EXPECT_FALSE(client->IsInterstitialReady());
  EXPECT_FALSE(OverlayShown());
  EXPECT_TRUE(heard.empty());

  // No load is repeated here: the consent alone turns both kinds ready at once, and the spoken
  // answer is checked a frame later.
  client->SetUserConsent(true);
  EXPECT_TRUE(client->IsRewardedVideoReady());
  EXPECT_TRUE(client->IsInterstitialReady());
  headless.RunFrame();
  EXPECT_EQ(heard, (std::vector<std::string>{"ready house"}));
}

TEST_F(HouseAdClientTest, AVideoIsAFiveSecondPromotionWatchedToTheEnd) {
  client->SetUserConsent(true);
  client->LoadRewardedVideo();
  headless.RunFrame();
  heard.clear();
  client->ShowRewardedVideo();
  ASSERT_TRUE(OverlayShown());
  EXPECT_FALSE(client->IsRewardedVideoReady());  // one at a time
  // 4.9 s and then 0.2 s bracket the five-second mark: nothing at 4.9, finished by 5.1.
  headless.RunFor(4.9);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(OverlayShown());
  headless.RunFor(0.2);
  headless.RunFrame();
  EXPECT_EQ(heard, (std::vector<std::string>{"complete", "dismiss"}));
  EXPECT_FALSE(OverlayShown());

  // An interstitial runs the same promotion and is dismissed.
  heard.clear();
  client->LoadInterstitial();
  client->ShowInterstitial();
  headless.RunFor(5.2);
  EXPECT_EQ(heard, (std::vector<std::string>{"interstitial dismiss"}));
}

TEST_F(HouseAdClientTest, AClientThatGoesMidPromotionReportsNothing) {
  client->SetUserConsent(true);
  client->LoadRewardedVideo();
  client->ShowRewardedVideo();
  client.reset();
  headless.RunFor(6);
  EXPECT_FALSE(OverlayShown());
  // The list may already hold a "ready" entry, so only "complete" is counted.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "complete"), 0);
}

}  // namespace
