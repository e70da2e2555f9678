#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/AdClient.h"

namespace ads {

// An ad client without a network: nothing is ready until someone makes it ready, a shown ad
// stays on screen until it is finished, abandoned or dismissed. The desktop's client and the
// tests' fake. Callbacks are posted to the current world's main-thread queue; with no world
// there is nobody to tell and they are dropped.
class LocalAdClient : public AdClient {
 public:
  enum class Showing { None, Interstitial, RewardedVideo };

  void Start(const AdConfiguration& configuration) override;
  void SetCallbacks(AdCallbacks callbacks) override;
  void LoadInterstitial() override;
  bool IsInterstitialReady() const override { return interstitialReady_; }
  void ShowInterstitial() override;
  void LoadRewardedVideo() override;
  bool IsRewardedVideoReady() const override { return rewardedReady_; }
  void ShowRewardedVideo() override;
  void SetUserId(std::string_view userId) override { userId_ = userId; }
  void SetAttributionUserId(std::string_view userId) override { attributionUserId_ = userId; }
  void SetUserConsent(bool granted) override { consent_ = granted; }

  // What the game asked for.
  bool Started() const { return configuration_.has_value(); }
  const std::optional<AdConfiguration>& Configuration() const { return configuration_; }
  int InterstitialLoadRequests() const { return interstitialLoads_; }
  int RewardedVideoLoadRequests() const { return rewardedLoads_; }
  int InterstitialsShown() const { return interstitialsShown_; }
  int RewardedVideosShown() const { return rewardedShown_; }
  Showing NowShowing() const { return showing_; }
  const std::string& UserId() const { return userId_; }
  const std::string& AttributionUserId() const { return attributionUserId_; }
  std::optional<bool> UserConsent() const { return consent_; }

  // What the network and the player do.
  void MakeInterstitialReady();
  // Also reports the video as ready from that network.
  void MakeRewardedVideoReady(std::string network = "local");
  // The shown video played to its end and was closed: complete, then dismiss.
  void FinishVideo();
  // The shown video was closed before its end: dismiss only.
  void AbandonVideo();
  void FailVideo(std::string error);
  void DismissInterstitial();
  void ChangeInterstitialStatus(std::string status);
  void ChangeVideoStatus(std::string status);
  void RequireConsent(std::string consentType);

 private:
  template <class... Args>
  void Deliver(const std::function<void(Args...)>& callback, Args... args);

  std::optional<AdConfiguration> configuration_;
  AdCallbacks callbacks_;
  bool interstitialReady_ = false;
  bool rewardedReady_ = false;
  Showing showing_ = Showing::None;
  int interstitialLoads_ = 0;
  int rewardedLoads_ = 0;
  int interstitialsShown_ = 0;
  int rewardedShown_ = 0;
  std::string userId_;
  std::string attributionUserId_;
  std::optional<bool> consent_;
};

}  // namespace ads
