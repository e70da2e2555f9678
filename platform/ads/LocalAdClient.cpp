/*
 * Plays the part of an ad network by hand. Load calls are only counted; the Make methods set a
 * ready flag, a show call trades that flag for the showing_ state, and the finish, abandon, fail
 * or dismiss methods end that state and report it. Reports go through Deliver, so the game hears
 * of them only when the main-thread queue runs.
 */
#include "platform/ads/LocalAdClient.h"

#include <utility>

#include "platform/engine/World.h"

namespace ads {

// Args is deduced from both the callback and the values, so the two must agree exactly: a callback
// taking std::string needs a std::string, not a literal.
template <class... Args>
void LocalAdClient::Deliver(const std::function<void(Args...)>& callback, Args... args) {
  if (!callback) return;
  engine::World* world = engine::World::CurrentOrNull();
  if (world == nullptr) return;
  // A copy of the callback as it is now: a later SetCallbacks does not reroute this answer.
  world->mainThread().Post([callback, ... args = std::move(args)]() mutable { callback(std::move(args)...); });
}

void LocalAdClient::Start(const AdConfiguration& configuration) { configuration_ = configuration; }

void LocalAdClient::SetCallbacks(AdCallbacks callbacks) { callbacks_ = std::move(callbacks); }

void LocalAdClient::LoadInterstitial() { ++interstitialLoads_; }

void LocalAdClient::ShowInterstitial() {
  if (!interstitialReady_ || showing_ != Showing::None) return;
  interstitialReady_ = false;
  showing_ = Showing::Interstitial;
  ++interstitialsShown_;
}

void LocalAdClient::LoadRewardedVideo() { ++rewardedLoads_; }

void LocalAdClient::ShowRewardedVideo() {
  // While another ad is on screen the request is ignored and the ready flag is kept for a later
  // try.
  if (!rewardedReady_ || showing_ != Showing::None) return;
  rewardedReady_ = false;
  showing_ = Showing::RewardedVideo;
  ++rewardedShown_;
}

void LocalAdClient::MakeInterstitialReady() { interstitialReady_ = true; }

void LocalAdClient::MakeRewardedVideoReady(std::string network) {
  rewardedReady_ = true;
  Deliver(callbacks_.videoReady, std::move(network));
}

void LocalAdClient::FinishVideo() {
  if (showing_ != Showing::RewardedVideo) return;
  showing_ = Showing::None;
  Deliver(callbacks_.videoComplete);
  Deliver(callbacks_.videoDismiss);
}

void LocalAdClient::AbandonVideo() {
  if (showing_ != Showing::RewardedVideo) return;
  showing_ = Showing::None;
  Deliver(callbacks_.videoDismiss);
}

void LocalAdClient::FailVideo(std::string error) {
  // Also covers a failure with nothing on screen, such as a failed load; an interstitial being
  // shown is left alone.
  if (showing_ == Showing::RewardedVideo) showing_ = Showing::None;
  rewardedReady_ = false;
  Deliver(callbacks_.videoFail, std::move(error));
}

void LocalAdClient::DismissInterstitial() {
  if (showing_ != Showing::Interstitial) return;
  showing_ = Showing::None;
  Deliver(callbacks_.interstitialDismiss);
}

void LocalAdClient::ChangeInterstitialStatus(std::string status) {
  Deliver(callbacks_.interstitialStatusChange, std::move(status));
}

void LocalAdClient::ChangeVideoStatus(std::string status) { Deliver(callbacks_.videoStatusChange, std::move(status)); }

void LocalAdClient::RequireConsent(std::string consentType) {
  Deliver(callbacks_.privacyConsentRequired, std::move(consentType));
}

}  // namespace ads
