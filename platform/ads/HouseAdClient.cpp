/*
 * Runs a self-made ad from request to report. A load only marks an ad as wanted; once consent is
 * given and nothing is on screen, a show call uses up that mark and Show builds an overlay object
 * in the current world. The overlay counts itself down in Update, then calls Finished, which frees
 * the client for the next ad and posts the closing callbacks.
 */
#include "platform/ads/HouseAdClient.h"

#include <cmath>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/Text.h"

namespace ads {
namespace {

// Rounds up, so 4.2 seconds left reads "Closes in 5" and 0 appears only once the time is used up.
std::string CountdownText(double left) {
  return "Closes in " + std::to_string(static_cast<int>(std::ceil(left)));
}

}  // namespace

void HouseAdOverlay::Update() {
  left_ -= engine::Time::unscaledDeltaTime();
  if (ui::Text* text = countdown_.get()) text->text = CountdownText(left_ > 0 ? left_ : 0);
  if (left_ > 0) return;
  // The overlay holds the client weakly: if the client is gone, the ad still closes and no one is
  // told.
  if (auto client = client_.lock()) client->Finished(rewarded_);
  // Dropped so that another Update before the object goes cannot report the same ad twice.
  client_.reset();
  world().Destroy(&gameObject());
}

void HouseAdClient::Post(std::function<void()> call) {
  if (engine::World* world = engine::World::CurrentOrNull()) world->mainThread().Post(std::move(call));
}

void HouseAdClient::SetUserConsent(bool granted) {
  const bool was = consent_;
  consent_ = granted;
  // A rewarded video asked for before the consent is ready now.
  if (!was && granted && rewardedWanted_ && callbacks_.videoReady) {
    Post([ready = callbacks_.videoReady] { ready(std::string(kNetwork)); });
  }
}

void HouseAdClient::LoadInterstitial() { interstitialWanted_ = true; }

void HouseAdClient::LoadRewardedVideo() {
  // With consent given, a repeated load while a video is still wanted stays silent; showing one
  // clears the mark, so the next load announces again.
  const bool was = rewardedWanted_;
  rewardedWanted_ = true;
  if (!was && consent_ && callbacks_.videoReady) {
    Post([ready = callbacks_.videoReady] { ready(std::string(kNetwork)); });
  }
}

void HouseAdClient::ShowInterstitial() {
  if (!IsInterstitialReady()) return;
  interstitialWanted_ = false;
  Show(false);
}

void HouseAdClient::ShowRewardedVideo() {
  if (!IsRewardedVideoReady()) return;
  rewardedWanted_ = false;
  Show(true);
}

void HouseAdClient::Show(bool rewarded) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return;
  showing_ = true;
  engine::GameObject& root = world->CreateObject("HouseAd");
  // Only Finished clears showing_, so an overlay lost in a scene change would leave both ready
  // tests false for good.
  world->DontDestroyOnLoad(root);
  auto line = [&](const char* name, std::string text, int size) -> ui::Text& {
    auto& t = world->CreateObject(name, &root.transform()).AddComponent<ui::Text>();
    t.text = std::move(text);
    t.fontSize = size;
    return t;
  };
  line("HouseAdTitle", "THANKS FOR PLAYING", 48);
  line("HouseAdLine", "Drift, race and park with friends in the multiplayer rooms.", 24);
  ui::Text& countdown = line("HouseAdCountdown", CountdownText(kSeconds), 24);
  // The title over its line over the countdown.
  auto& lines = root.AddComponent<ui::LayoutGroup>();
  lines.vertical = true;
  lines.spacing = 28;
  auto& overlay = root.AddComponent<HouseAdOverlay>();
  root.AddComponent<ui::Overlay>().order = 2;
  overlay.client_ = weak_from_this();
  overlay.countdown_ = engine::Ref<ui::Text>(countdown);
  overlay.rewarded_ = rewarded;
  // Must be set before the first Update: the default of 0 would end the ad on its first frame.
  overlay.left_ = kSeconds;
}

void HouseAdClient::Finished(bool rewarded) {
  showing_ = false;
  if (rewarded) {
    // Watched to the end: complete, then closed.
    if (callbacks_.videoComplete) Post(callbacks_.videoComplete);
    if (callbacks_.videoDismiss) Post(callbacks_.videoDismiss);
  } else if (callbacks_.interstitialDismiss) {
    Post(callbacks_.interstitialDismiss);
  }
}

}  // namespace ads
