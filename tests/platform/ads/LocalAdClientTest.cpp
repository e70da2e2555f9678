/*
 * Checks the scriptable ad client that stands in for a real network: the test decides when an ad
 * is ready, finished, abandoned or failed, and the game side talks to it through the global
 * AdClient. Answers are queued and reach the callbacks when a frame runs, so most tests act, run a
 * frame and then compare the list of words heard. State such as readiness and what is showing
 * changes at once, without waiting for the frame.
 */
#include "platform/ads/LocalAdClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/HeadlessWorld.h"

namespace {

using ads::AdClient;
using ads::LocalAdClient;

struct LocalAdClientTest : ::testing::Test {
  testing_support::HeadlessWorld h;
  std::shared_ptr<LocalAdClient> client = std::make_shared<LocalAdClient>();
  std::vector<std::string> heard;

  // The client is installed first because the callbacks are then set through AdClient::Get(),
  // which has to reach this very client.
  LocalAdClientTest() {
    AdClient::Install(client);
    ads::AdCallbacks callbacks;
    callbacks.videoReady = [this](std::string network) { heard.push_back("ready " + network); };
    callbacks.videoComplete = [this] { heard.push_back("complete"); };
    callbacks.videoDismiss = [this] { heard.push_back("dismiss"); };
    callbacks.videoFail = [this](std::string error) { heard.push_back("fail " + error); };
    callbacks.interstitialDismiss = [this] { heard.push_back("interstitial dismiss"); };
    callbacks.privacyConsentRequired = [this](std::string type) { heard.push_back("consent " + type); };
    AdClient::Get().SetCallbacks(callbacks);
  }
  // The callbacks capture the fixture, so the client is taken out of the global slot before the
  // fixture goes.
  ~LocalAdClientTest() override { AdClient::Install(nullptr); }
};

TEST_F(LocalAdClientTest, AnswersArriveThroughTheMainThreadQueueNeverInsideTheCall) {
  client->MakeRewardedVideoReady("net");
  EXPECT_TRUE(heard.empty());
  h.RunFrame();
  EXPECT_EQ(heard, std::vector<std::string>{"ready net"});

  ASSERT_TRUE(AdClient::Get().IsRewardedVideoReady());
  AdClient::Get().ShowRewardedVideo();
  EXPECT_FALSE(AdClient::Get().IsRewardedVideoReady());  // a shown video is used up
  EXPECT_EQ(client->NowShowing(), LocalAdClient::Showing::RewardedVideo);
  client->FinishVideo();
  // Still only the "ready" entry: the two answers of the finished video wait for the next frame.
  EXPECT_EQ(heard.size(), 1u);
  h.RunFrame();
  EXPECT_EQ(heard, (std::vector<std::string>{"ready net", "complete", "dismiss"}));
  EXPECT_EQ(client->NowShowing(), LocalAdClient::Showing::None);
}

TEST_F(LocalAdClientTest, AnAbandonedVideoIsOnlyDismissedAndNothingShowsWhenNothingIsReady) {
  // Showing with nothing ready is ignored and does not raise the shown counters.
  AdClient::Get().ShowRewardedVideo();
  AdClient::Get().ShowInterstitial();
  EXPECT_EQ(client->RewardedVideosShown(), 0);
  EXPECT_EQ(client->InterstitialsShown(), 0);
  client->FinishVideo();  // nothing on screen: no answer
  h.RunFrame();
  EXPECT_TRUE(heard.empty());

  client->MakeRewardedVideoReady();
  AdClient::Get().ShowRewardedVideo();
  client->AbandonVideo();
  // No callback is registered for a ready interstitial, so this adds no word to the list.
  client->MakeInterstitialReady();
  h.RunFrame();
  EXPECT_EQ(heard, (std::vector<std::string>{"ready local", "dismiss"}));
  AdClient::Get().ShowInterstitial();
  client->DismissInterstitial();
  client->FailVideo("no fill");
  client->RequireConsent("GDPR");
  h.RunFrame();
  EXPECT_EQ(heard, (std::vector<std::string>{"ready local", "dismiss", "interstitial dismiss", "fail no fill",
                                             "consent GDPR"}));
}

TEST_F(LocalAdClientTest, KeepsWhatTheGameAskedFor) {
  const ads::AdConfiguration configuration{{"a-app", "a-int", "a-rew"}, {"i-app", "i-int", "i-rew"}};
  AdClient::Get().Start(configuration);
  AdClient::Get().LoadInterstitial();
  // Requests are counted one by one, not merged: two calls give 2.
  AdClient::Get().LoadRewardedVideo();
  AdClient::Get().LoadRewardedVideo();
  AdClient::Get().SetUserId("player-1");
  AdClient::Get().SetAttributionUserId("player-1");
  ASSERT_TRUE(client->Started());
  EXPECT_EQ(*client->Configuration(), configuration);
  EXPECT_EQ(client->InterstitialLoadRequests(), 1);
  EXPECT_EQ(client->RewardedVideoLoadRequests(), 2);
  EXPECT_EQ(client->UserId(), "player-1");
  EXPECT_EQ(client->AttributionUserId(), "player-1");
}

// Has no HeadlessWorld, so there is no queue to carry the answer. The callback is dropped, but the
// video still becomes ready.
TEST(LocalAdClientWithoutWorldTest, DropsAnswersWhenNoWorldIsThereToReceiveThem) {
  LocalAdClient client;
  bool heard = false;
  ads::AdCallbacks callbacks;
  callbacks.videoReady = [&heard](std::string) { heard = true; };
  client.SetCallbacks(callbacks);
  client.MakeRewardedVideoReady();
  EXPECT_FALSE(heard);
  EXPECT_TRUE(client.IsRewardedVideoReady());
}

}  // namespace
