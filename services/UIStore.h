#pragma once
#include <string>
#include <vector>

#include "frame/GUISkin.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "services/PurchaserIAPStore.h"

// The store screen: a horizontal scroll of cards. Its free side pays a rewarded video a
// limited number of times a day and each social card once; the social cards open their page
// on every press. Each opening scrolls to the target its opener set.
class UIStore : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::ScrollRect> GeneralScrollView;
  bool ScrollRectAnimationActive = false;
  float sliderSmoothSpeed = 0.5f;
  float timeElapsed = 0;
  // The card groups along the scroll, in order.
  std::vector<engine::Ref<engine::GameObject>> UIMainGameobjectLists;
  // Below any position, so the first frame shows the right groups.
  float GeneralScrollViewLastPosition = -1;
  std::string InstagramLink;
  std::string YoutubeLink;
  std::string TwitterLink;

  engine::Ref<ui::Text> EarnFreeText, WatchADAndWinText, IAPAdInfoText, IAPAdInfoTwoText, IAPAdInfoThreeText;
  engine::Ref<ui::Text> IAPADRozoZiruCountText, IAPADPelkMoneyCountText, IAPADWatchRewardedADSText;
  engine::Ref<ui::Text> InstagramHeaderText, InstagramHeaderTwoText, InstagramLinkInfoText;
  engine::Ref<ui::Text> InstagramRozoZiruCountText, InstagramPelkMoneyCountText, InstagramFollowUsText;
  engine::Ref<ui::Text> YoutubeHeaderText, YoutubeHeaderTwoText, YoutubeLinkInfoText;
  engine::Ref<ui::Text> YoutubeRozoZiruCountText, YoutubePelkMoneyCountText, YoutubeSubsribeText;
  engine::Ref<ui::Text> TwitterHeaderText, TwitterHeaderTwoText, TwitterLinkInfoText;
  engine::Ref<ui::Text> TwitterRozoZiruCountText, TwitterPelkMoneyCountText, TwitterFollowUsText;

  void Start() override;
  void Update() override;

  void UIUpdate();
  void SetLanguage();
  // Recomputes the card records and repaints the cards.
  void UICheck();
  // The end of the intro animation: the opening scroll begins.
  void UIAnimationFinishAction();
  void SetIAPWatchRewardedADSButton();
  void SetIAPInstagramButton();
  void SetIAPYoutubeButton();
  void SetIAPTwitterButton();
  void SetAdjustEvent(std::string eventName);

 private:
  void SocialButton(SocialAndRewardedVideoList which, const std::string& link);
  void OpeningScroll();
  void VisibleCards();
};
