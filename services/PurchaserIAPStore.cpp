/*
 * Derives each store card's SocialActivated flag from the player prefs, where every card's entry
 * is keyed by its enumerator's name. CheckSocialActivated does this for all records, so it must
 * run again after a pref changes. The rewarded video's entry is a watch count, which the new-day
 * path zeroes only once it is used up, whether or not a store object exists.
 */
#include "services/PurchaserIAPStore.h"

#include "platform/engine/EnumName.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/StoreCardRule.h"

engine::Ref<PurchaserIAPStore> PurchaserIAPStore::Instance;
// Outlives the store object; empty until CheckSocialActivated has met a video record in this run.
std::optional<int> PurchaserIAPStore::lastDailyWatchLimit_;

namespace {

// The name is the save key, so renaming an enumerator orphans its stored value.
std::string KeyOf(SocialAndRewardedVideoList which) { return std::string(engine::EnumName(which)); }

const std::string& VideoKey() {
  static const std::string key = KeyOf(SocialAndRewardedVideoList::RewardedVideo);
  return key;
}

}  // namespace

void PurchaserIAPStore::Awake() { Instance = this; }

void PurchaserIAPStore::Start() { CheckSocialActivated(); }

int PurchaserIAPStore::RewardedVideoCount() {
  return StoreCardRule::WatchedCount(prefs::PlayerPrefs::GetString(VideoKey()));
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
        record.SocialActivated = StoreCardRule::VideoUsedUp(RewardedVideoCount(), record.DailyWatchLimit);
      }
      lastDailyWatchLimit_ = record.DailyWatchLimit;
    } else {
      record.SocialActivated = StoreCardRule::SocialUsed(stored);
    }
  }
}

// Points into the store's own records, so changes through it stick; null when none matches.
PurchaserIAPStore::SocialAndRewardedVideo* PurchaserIAPStore::GetSocialAndRewardedVideo(
    SocialAndRewardedVideoList which) {
  for (SocialAndRewardedVideo& record : socialAndRewardedVideo) {
    if (record.socialAndRewardedVideoList == which) return &record;
  }
  return nullptr;
}

void PurchaserIAPStore::ResetDailyRewardedVideo() {
  // The flag may be older than the stored count, so it is refreshed before being tested.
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
  // With no limit remembered the count stays untouched; otherwise only the pref changes, and the
  // next store's Start derives the flag from it.
  if (lastDailyWatchLimit_ && StoreCardRule::VideoUsedUp(RewardedVideoCount(), *lastDailyWatchLimit_)) {
    SetRewardedVideoCount(0);
  }
}
