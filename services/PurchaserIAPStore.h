#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// The store's free cards: the rewarded-video card and the three social cards.
enum class SocialAndRewardedVideoList : int { RewardedVideo, Instagram, Youtube, Twitter };

constexpr std::array<std::string_view, 4> EnumNames(SocialAndRewardedVideoList) {
  return {"RewardedVideo", "Instagram", "Youtube", "Twitter"};
}

// Holds the store cards' records and their stored state. One preference key per card, named
// after its card: "RewardedVideo" holds the day's count of paying videos as decimal text;
// "Instagram", "Youtube" and "Twitter" exist once their reward was claimed. Made at every load
// of the menu scene; the newest is Instance.
class PurchaserIAPStore : public engine::Component {
 public:
  struct SocialAndRewardedVideo {
    SocialAndRewardedVideoList socialAndRewardedVideoList = SocialAndRewardedVideoList::RewardedVideo;
    // Video card: the day's count reached DailyWatchLimit. Social card: claimed.
    bool SocialActivated = false;
    std::string SocialLink;
    int DailyWatchLimit = 0;
    int RewardGold = 0;
    int RewardMoney = 0;
  };

  static engine::Ref<PurchaserIAPStore> Instance;

  std::vector<SocialAndRewardedVideo> socialAndRewardedVideo;

  void Awake() override;
  void Start() override;

  // Recomputes SocialActivated of every record from the stored keys; the video card's key is
  // created with "0" when it is missing.
  void CheckSocialActivated();
  // The first record of that card, or nullptr.
  SocialAndRewardedVideo* GetSocialAndRewardedVideo(SocialAndRewardedVideoList which);
  // A new video day: the count goes back to "0" only when the limit was reached.
  void ResetDailyRewardedVideo();
  // A new video day wherever the player is: the store lives only in the menu scene, so away
  // from it the stored count is reset by the video card limit of the last store made.
  static void StartNewVideoDay();

  // The stored count of paying videos of the current video day (0 for a missing or unreadable
  // text), and that count stored.
  static int RewardedVideoCount();
  static void SetRewardedVideoCount(int count);

 private:
  static std::optional<int> lastDailyWatchLimit_;
};
