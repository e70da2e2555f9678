#include "services/PurchaserIAPStore.h"

#include <charconv>

#include "platform/engine/EnumName.h"
#include "platform/prefs/PlayerPrefs.h"

engine::Ref<PurchaserIAPStore> PurchaserIAPStore::Instance;
std::optional<int> PurchaserIAPStore::lastDailyWatchLimit_;

namespace {

std::string KeyOf(SocialAndRewardedVideoList which) { return std::string(engine::EnumName(which)); }

const std::string& VideoKey() {
  static const std::string key = KeyOf(SocialAndRewardedVideoList::RewardedVideo);
  return key;
}

}  // namespace

void PurchaserIAPStore::Awake() { Instance = this; }

void PurchaserIAPStore::Start() { CheckSocialActivated(); }

int PurchaserIAPStore::RewardedVideoCount() {
  const std::string text = prefs::PlayerPrefs::GetString(VideoKey());
  int count = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (ec != std::errc() || end != text.data() + text.size()) return 0;
  return count;
}

void PurchaserIAPStore::SetRewardedVideoCount(int count) {
  prefs::PlayerPrefs::SetString(VideoKey(), std::to_string(count));
}

void PurchaserIAPStore::CheckSocialActivated() {
  for (SocialAndRewardedVideo& record : socialAndRewardedVideo) {
    const std::string key = KeyOf(record.socialAndRewardedVideoList);
    const std::string stored = prefs::PlayerPrefs::GetString(key);
    if (key.find("RewardedVideo") != std::string::npos) {
      if (stored.empty()) {
        prefs::PlayerPrefs::SetString(key, "0");
        record.SocialActivated = false;
      } else {
        record.SocialActivated = RewardedVideoCount() >= record.DailyWatchLimit;
      }
      lastDailyWatchLimit_ = record.DailyWatchLimit;
    } else {
      record.SocialActivated = !stored.empty();
    }
  }
}

PurchaserIAPStore::SocialAndRewardedVideo* PurchaserIAPStore::GetSocialAndRewardedVideo(
    SocialAndRewardedVideoList which) {
  for (SocialAndRewardedVideo& record : socialAndRewardedVideo) {
    if (record.socialAndRewardedVideoList == which) return &record;
  }
  return nullptr;
}

void PurchaserIAPStore::ResetDailyRewardedVideo() {
  CheckSocialActivated();
  const SocialAndRewardedVideo* video = GetSocialAndRewardedVideo(SocialAndRewardedVideoList::RewardedVideo);
  if (!video || !video->SocialActivated) return;
  SetRewardedVideoCount(0);
  CheckSocialActivated();
}

void PurchaserIAPStore::StartNewVideoDay() {
  if (PurchaserIAPStore* store = Instance.get()) {
    store->ResetDailyRewardedVideo();
    return;
  }
  if (lastDailyWatchLimit_ && RewardedVideoCount() >= *lastDailyWatchLimit_) SetRewardedVideoCount(0);
}
