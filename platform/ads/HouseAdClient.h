#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/AdClient.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Text.h"

namespace ads {

class HouseAdClient;

// The full-screen promotion while a house ad runs: a title, a line and a countdown; it closes
// itself after HouseAdClient::kSeconds of real time and tells the client.
class HouseAdOverlay : public engine::Component {
 public:
  void Update() override;

 private:
  friend class HouseAdClient;
  std::weak_ptr<HouseAdClient> client_;
  engine::Ref<ui::Text> countdown_;
  bool rewarded_ = false;
  double left_ = 0;
};

// The desktop's ad client with fill of its own: every load is ready at once and showing runs
// our own short promotion instead of a network's ad, then reports it watched to the end. It
// shows nothing before the player's privacy consent (SetUserConsent with true). Callbacks are
// posted through the current world's main-thread queue.
class HouseAdClient : public AdClient, public std::enable_shared_from_this<HouseAdClient> {
 public:
  static constexpr double kSeconds = 5.0;
  static constexpr std::string_view kNetwork = "house";

  void Start(const AdConfiguration&) override {}
  void SetCallbacks(AdCallbacks callbacks) override { callbacks_ = std::move(callbacks); }
  void LoadInterstitial() override;
  bool IsInterstitialReady() const override { return consent_ && interstitialWanted_ && !showing_; }
  void ShowInterstitial() override;
  void LoadRewardedVideo() override;
  bool IsRewardedVideoReady() const override { return consent_ && rewardedWanted_ && !showing_; }
  void ShowRewardedVideo() override;
  void SetUserId(std::string_view) override {}
  void SetAttributionUserId(std::string_view) override {}
  void SetUserConsent(bool granted) override;

  bool Showing() const { return showing_; }

 private:
  friend class HouseAdOverlay;
  void Show(bool rewarded);
  void Finished(bool rewarded);
  void Post(std::function<void()> call);

  AdCallbacks callbacks_;
  bool consent_ = false;
  bool interstitialWanted_ = false;
  bool rewardedWanted_ = false;
  bool showing_ = false;
};

}  // namespace ads
