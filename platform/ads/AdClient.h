#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ads {

// One platform's ids: the application and its two ad zones.
struct AdPlatformIds {
  std::string applicationId;
  std::string interstitialZoneId;
  std::string rewardedZoneId;
  friend bool operator==(const AdPlatformIds&, const AdPlatformIds&) = default;
};

// What the client is started with: the ids of both mobile platforms.
struct AdConfiguration {
  AdPlatformIds android;
  AdPlatformIds ios;
  friend bool operator==(const AdConfiguration&, const AdConfiguration&) = default;
};

// What the client reports back. Every call arrives through the engine's main-thread queue,
// never inside the request that caused it; an unset callback is skipped.
struct AdCallbacks {
  std::function<void()> interstitialDismiss;
  std::function<void(std::string status)> interstitialStatusChange;
  std::function<void(std::string network)> videoReady;
  std::function<void(std::string error)> videoFail;
  std::function<void()> videoComplete;  // watched to the end
  std::function<void()> videoDismiss;
  std::function<void(std::string status)> videoStatusChange;
  std::function<void(std::string consentType)> privacyConsentRequired;
};

// The ad mediation service as the game sees it: one interstitial and one rewarded video at a
// time, each loaded, tested for readiness and shown. Same pattern as the other platform
// services: an interface, a local implementation that tests drive, a static slot.
class AdClient {
 public:
  virtual ~AdClient() = default;

  virtual void Start(const AdConfiguration& configuration) = 0;
  virtual void SetCallbacks(AdCallbacks callbacks) = 0;

  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() const = 0;
  virtual void ShowInterstitial() = 0;

  virtual void LoadRewardedVideo() = 0;
  virtual bool IsRewardedVideoReady() const = 0;
  virtual void ShowRewardedVideo() = 0;

  virtual void SetUserId(std::string_view userId) = 0;
  // The id the ad networks pass on to the attribution service.
  virtual void SetAttributionUserId(std::string_view userId) = 0;
  virtual void SetUserConsent(bool granted) = 0;

  // The installed client; a local one until another is installed.
  static AdClient& Get();
  // Installs a client; nullptr installs a fresh local one.
  static void Install(std::shared_ptr<AdClient> client);
  static std::shared_ptr<AdClient> Installed();
};

}  // namespace ads
