/*
 * Paints the store's cards from the records of PurchaserIAPStore and pays the social cards'
 * rewards. Start fills the labels and parks the scroll at 0; the end of the intro animation then
 * arms the opening scroll, which Update advances each frame before it chooses the card groups to
 * show. Button presses have the records recomputed before they read them, so a limit or claim is
 * judged on current state. Screen, language and store managers are looked up at each use and may
 * be absent.
 */
#include "services/UIStore.h"

#include "frame/AppValueEconomy.h"
#include "frame/MainMenuCommon.h"
#include "frame/NotificationManager.h"
#include "frame/NumberText.h"
#include "frame/UIManager.h"
#include "frame/UIPrefabNames.h"
#include "platform/device/Device.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/AchievementManager.h"
#include "services/AdjustManager.h"
#include "services/AdsManager.h"
#include "services/GameAnalyticsManager.h"
#include "texts/LanguageManager.h"

namespace {

// The opening scroll's target and its arrival tolerance, from the screen manager.
constexpr float kDefaultTolerance = 0.005f;

void Show(const engine::Ref<ui::Text>& label, const std::string& text) {
  if (ui::Text* t = label.get()) t->text = text;
}

}  // namespace

void UIStore::Start() {
  SetAdjustEvent("StoreOpen");
  if (NotificationManager* notifications = NotificationManager::Instance.get()) {
    notifications->NotificationUIStore = true;
  }
  UIUpdate();
  // The scroll stays parked until UIAnimationFinishAction raises the flag, so the intro animation
  // and the opening scroll don't run together.
  ScrollRectAnimationActive = false;
  timeElapsed = 0;
  if (ui::ScrollRect* view = GeneralScrollView.get()) view->SetHorizontalNormalizedPosition(0);
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance.get()) {
    analytics->AnalyticDiscover(analytics->Counter_Button_Store);
  }
}

void UIStore::Update() {
  // The scroll moves first, so the groups are chosen for the position of this frame and not the
  // last one.
  if (ScrollRectAnimationActive) OpeningScroll();
  VisibleCards();
}

void UIStore::UIUpdate() {
  MainMenuCommon::PaintGUISkin(gUISkin);
  SetLanguage();
  UICheck();
}

void UIStore::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return;
  Show(EarnFreeText, texts->EarnFreeText);
  Show(WatchADAndWinText, texts->WatchADAndWinText);
  Show(IAPAdInfoText, texts->IAPAdInfoText);
  Show(IAPAdInfoTwoText, texts->IAPAdInfoTwoText);
  Show(IAPAdInfoThreeText, texts->IAPAdInfoThreeText);
  Show(InstagramHeaderText, texts->InstagramHeaderText);
  Show(InstagramHeaderTwoText, texts->InstagramHeaderTwoText);
  Show(YoutubeHeaderText, texts->YoutubeHeaderText);
  Show(YoutubeHeaderTwoText, texts->InstagramHeaderTwoText);
  Show(TwitterHeaderText, texts->TwitterHeaderText);
  Show(TwitterHeaderTwoText, texts->InstagramHeaderTwoText);
}

void UIStore::UICheck() {
  PurchaserIAPStore* store = PurchaserIAPStore::Instance.get();
  if (!store) return;
  // The records are recomputed before any is read; the labels below would otherwise show an old
  // claim or daily limit.
  store->CheckSocialActivated();
  const LanguageManager* texts = LanguageManager::Instance.get();
  // Picks a text by pointer to member, so each card can name its two button texts in the table
  // below. Without a language manager it gives an empty string, which clears the button label.
  const auto text = [texts](std::string LanguageManager::*field) { return texts ? texts->*field : std::string(); };

  if (const auto* video = store->GetSocialAndRewardedVideo(SocialAndRewardedVideoList::RewardedVideo)) {
    Show(IAPADRozoZiruCountText, NumberText::N0(video->RewardGold));
    Show(IAPADPelkMoneyCountText, NumberText::N0(video->RewardMoney));
    Show(IAPADWatchRewardedADSText,
         text(video->SocialActivated ? &LanguageManager::WatchADLimitText : &LanguageManager::WatchADSText));
  }

  // One row per social card: pointers to this screen's own link and labels, and the two button
  // texts. The loop below treats the cards alike, so a new card needs only a row here.
  struct Card {
    SocialAndRewardedVideoList which;
    std::string* link;
    engine::Ref<ui::Text>* linkInfo;
    engine::Ref<ui::Text>* gold;
    engine::Ref<ui::Text>* money;
    engine::Ref<ui::Text>* button;
    std::string LanguageManager::*claimed;
    std::string LanguageManager::*open;
  };
  const Card cards[] = {
      {SocialAndRewardedVideoList::Instagram, &InstagramLink, &InstagramLinkInfoText, &InstagramRozoZiruCountText,
       &InstagramPelkMoneyCountText, &InstagramFollowUsText, &LanguageManager::InstagramFollowUsActivatedText,
       &LanguageManager::InstagramFollowUsText},
      {SocialAndRewardedVideoList::Youtube, &YoutubeLink, &YoutubeLinkInfoText, &YoutubeRozoZiruCountText,
       &YoutubePelkMoneyCountText, &YoutubeSubsribeText, &LanguageManager::YoutubeSubsribeActivatedText,
       &LanguageManager::YoutubeSubsribeText},
      {SocialAndRewardedVideoList::Twitter, &TwitterLink, &TwitterLinkInfoText, &TwitterRozoZiruCountText,
       &TwitterPelkMoneyCountText, &TwitterFollowUsText, &LanguageManager::InstagramFollowUsActivatedText,
       &LanguageManager::InstagramFollowUsText},
  };
  for (const Card& card : cards) {
    const auto* record = store->GetSocialAndRewardedVideo(card.which);
    // A card without a record keeps its link and labels as they are, and the others are still
    // painted.
    if (!record) continue;
    *card.link = record->SocialLink;
    Show(*card.linkInfo, *card.link);
    Show(*card.gold, NumberText::N0(record->RewardGold));
    Show(*card.money, NumberText::N0(record->RewardMoney));
    Show(*card.button, text(record->SocialActivated ? card.claimed : card.open));
  }
}

void UIStore::UIAnimationFinishAction() {
  // The clock restarts with the flag, so each opening scroll runs its full duration from position
  // 0.
  timeElapsed = 0;
  ScrollRectAnimationActive = true;
}

void UIStore::OpeningScroll() {
  ui::ScrollRect* view = GeneralScrollView.get();
  if (!view) {
    ScrollRectAnimationActive = false;
    return;
  }
  const UIManager* manager = UIManager::Instance.get();
  // Without a screen manager target and tolerance are equal, so the first frame already counts as
  // arrived and the scroll jumps to 0.005.
  const float target = manager ? manager->ScrollRectPositionValue : kDefaultTolerance;
  const float tolerance = manager ? manager->ScrollRectPositionForTop : kDefaultTolerance;
  // Dragging is off while the code drives the position and comes back on arrival.
  view->horizontal = false;
  // A zero duration arrives at once instead of dividing by zero.
  const float progress = sliderSmoothSpeed > 0 ? engine::Mathf::Clamp01(timeElapsed / sliderSmoothSpeed) : 1.0f;
  // Linear in time: with a target of 0.8 and a duration of 0.5 seconds, 0.25 seconds give a
  // progress of 0.5 and a position of 0.4.
  const float position = engine::Mathf::Lerp(0.0f, target, progress);
  view->SetHorizontalNormalizedPosition(position);
  timeElapsed += engine::Time::deltaTime();
  // Within the tolerance the view snaps to the exact target and the scroll ends. A target of 0
  // therefore arrives on the first frame.
  if (position >= target - tolerance) {
    view->SetHorizontalNormalizedPosition(target);
    view->horizontal = true;
    ScrollRectAnimationActive = false;
  }
}

void UIStore::VisibleCards() {
  const ui::ScrollRect* view = GeneralScrollView.get();
  if (!view) return;
  const float p = view->horizontalNormalizedPosition();
  // Groups are switched only when the view has moved or a pointer is held. The stored position
  // starts at -1, which lets the first frame through.
  if (p == GeneralScrollViewLastPosition && !input::Input::PointerHeld()) return;
  // The window reaches 0.25 ahead of the position and 0.3 behind it, and 0.15 further at either
  // end of the scroll. With eight groups, position 0 shows groups 0 to 3, 0.5 shows 2 to 5, and 1
  // shows 5 to 7.
  float upper = p + 0.25f;
  if (p <= 0.2f) upper += 0.15f;
  float lower = p - 0.3f;
  if (p >= 0.8f) lower -= 0.15f;
  const size_t n = UIMainGameobjectLists.size();
  for (size_t i = 0; i < n; ++i) {
    engine::GameObject* group = UIMainGameobjectLists[i].get();
    if (!group) continue;
    // A group's place is its index over the count, so the list must follow the order on screen,
    // and an empty reference still takes up its place.
    const float at = static_cast<float>(i) / static_cast<float>(n);
    group->SetActive(upper > at && lower < at);
  }
  GeneralScrollViewLastPosition = p;
}

void UIStore::SetIAPWatchRewardedADSButton() {
  PurchaserIAPStore* store = PurchaserIAPStore::Instance.get();
  if (!store) return;
  store->CheckSocialActivated();
  const auto* video = store->GetSocialAndRewardedVideo(SocialAndRewardedVideoList::RewardedVideo);
  if (!video) return;
  // For the video record this flag means that the day's limit is reached, so the press opens the
  // limit popup instead of an ad. No reward is paid in this method; it only asks for the ad.
  if (video->SocialActivated) {
    if (UIManager* manager = UIManager::Instance.get()) manager->UIPopupCreatePrefabs(UIPrefabNames::PopupDailyAdLimit);
    return;
  }
  if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowAdReward(ads->rewardedStoreVideo);
  if (AchievementManager* badges = AchievementManager::Instance.get()) {
    badges->SetAchievement(AchievementsID::BadgeStorePerson);
  }
}

void UIStore::SocialButton(SocialAndRewardedVideoList which, const std::string& link) {
  PurchaserIAPStore* store = PurchaserIAPStore::Instance.get();
  if (!store) return;
  store->CheckSocialActivated();
  const auto* record = store->GetSocialAndRewardedVideo(which);
  if (!record) return;
  // Works on a copy, so the reward and the link stay those read here even if the recompute below
  // changes the store's records.
  const PurchaserIAPStore::SocialAndRewardedVideo card = *record;
  if (!card.SocialActivated) {
    if (AppValueEconomy* values = AppValueEconomy::Held()) {
      values->GameGoldEconomy(card.RewardGold);
      values->GameMoneyEconomy(card.RewardMoney);
    }
    // The enum's name is both key and value of the stored claim. The recompute that follows picks
    // it up, so the next press finds the card activated and only opens the page.
    const std::string key(engine::EnumName(which));
    prefs::PlayerPrefs::SetString(key, key);
    if (PurchaserIAPStore* after = PurchaserIAPStore::Instance.get()) after->CheckSocialActivated();
  }
  // The page opens whether or not a reward was paid. An empty link, as before the first successful
  // UICheck, falls back to the record's own.
  device::Device::OpenURL(link.empty() ? card.SocialLink : link);
  UICheck();
}

void UIStore::SetIAPInstagramButton() { SocialButton(SocialAndRewardedVideoList::Instagram, InstagramLink); }

void UIStore::SetIAPYoutubeButton() { SocialButton(SocialAndRewardedVideoList::Youtube, YoutubeLink); }

void UIStore::SetIAPTwitterButton() { SocialButton(SocialAndRewardedVideoList::Twitter, TwitterLink); }

void UIStore::SetAdjustEvent(std::string eventName) {
  if (AdjustManager* attribution = AdjustManager::Instance.get()) attribution->SetEvent(std::move(eventName));
}
