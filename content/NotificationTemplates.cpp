#include "content/NotificationTemplates.h"

#include <memory>
#include <string>
#include <utility>

#include "content/TemplateBuilder.h"
#include "frame/NotificationManager.h"
#include "frame/UINotificationPrefab.h"
#include "frame/UIToastMessageController.h"
#include "frame/UIToastPrefab.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"

namespace content {
namespace {

// Short enough that a banner has gone before the next may start (display time plus 0.5 s).
constexpr float kBannerIntro = 0.2f;
constexpr float kBannerOutro = 0.2f;
constexpr float kToastIntro = 0.2f;
constexpr float kToastOutro = 0.2f;

// Banners come in at the top of the screen, toasts near its foot, each a strip across the middle
// (design pixels of the 1920 x 1080 layout).
constexpr engine::Vector2 kBannerArea{1100, 220};
constexpr engine::Vector2 kToastArea{1100, 200};
constexpr float kEdgeMargin = 30;
constexpr engine::Vector2 kRibbon{780, 136};
constexpr engine::Vector2 kBadge{92, 92};
constexpr engine::Vector2 kBadgeAt{-kRibbon.x / 2 + 24 + kBadge.x / 2, 0};
// Under the menu screens' top bar, between the driving screen's map at the left and the end
// screens' card at the right (which starts 195 px right of the middle); the words centred,
// clear of the badge.
constexpr float kRibbonX = -200;
constexpr float kRibbonY = -100 - kRibbon.y / 2;
// The words between the badge and the ribbon's right end.
constexpr float kWordsLeft = kBadgeAt.x + kBadge.x / 2 + 16;
constexpr float kWords = kRibbon.x / 2 - 20 - kWordsLeft;
constexpr float kWordsX = kWordsLeft + kWords / 2;

// At (x, y) from its holder's middle, in a box of that size.
void Placed(engine::GameObject& object, engine::Vector2 at, engine::Vector2 size) {
  object.transform().localPosition = {at.x, at.y, 0};
  SizeAt(object, size);
}

// A banner's strip: its white texts read on it over any screen.
constexpr engine::Color kBannerColour{0.09f, 0.13f, 0.24f, 1};

// Banners and toasts draw over the screens and popups.
constexpr int kBannerSortingOrder = 20;
constexpr int kToastSortingOrder = 30;

void BuildBanner(engine::GameObject& root) {
  auto& animation = AddAnimation(root, kBannerIntro, kBannerOutro);
  auto& banner = root.AddComponent<UINotificationPrefab>();
  root.AddComponent<ui::Overlay>().order = 0;

  // A ribbon across the top (the banners' holder has its place at the top edge): the kind's
// badge at its left, the words beside it.
  auto& first = Child(root, "Alternative1");
  Placed(first, {kRibbonX, kRibbonY}, kRibbon);
  banner.Alternative1 = &first;
  banner.Alternative1NotificationSpriteBG = &AddImage(first, "Alternative1NotificationSpriteBG");
  banner.Alternative1NotificationSpriteBG->color = kBannerColour;
  Placed(banner.Alternative1NotificationSpriteBG->gameObject(), kBadgeAt, kBadge);
  banner.Alternative1DescText = &AddLabel(first, "Alternative1DescText", 24);
  Placed(banner.Alternative1DescText->gameObject(), {kWordsX, 0}, {kWords, 100});

  auto& second = Child(root, "Alternative2");
  Placed(second, {kRibbonX, kRibbonY}, kRibbon);
  banner.Alternative2 = &second;
  banner.Alternative2NotificationSpriteBG = &AddImage(second, "Alternative2NotificationSpriteBG");
  banner.Alternative2NotificationSpriteBG->color = kBannerColour;
  Placed(banner.Alternative2NotificationSpriteBG->gameObject(), kBadgeAt, kBadge);
  banner.Alternative2HeaderText = &AddLabel(second, "Alternative2HeaderText", 28);
  Placed(banner.Alternative2HeaderText->gameObject(), {kWordsX, 34}, {kWords, 44});
  banner.Alternative2DescText = &AddLabel(second, "Alternative2DescText", 20);
  // Two lines where the badge's words are long.
  Placed(banner.Alternative2DescText->gameObject(), {kWordsX, -22}, {kWords, 60});
  second.SetActive(false);

  animation.onIntroEnd.AddListener(root, [&banner] { banner.StartDestroyTime(); });
  animation.onOutroEnd.AddListener(root, [&banner] { banner.DestroyHimself(); });
}

void BuildToast(engine::GameObject& root) {
  auto& animation = AddAnimation(root, kToastIntro, kToastOutro);
  auto& toast = root.AddComponent<UIToastPrefab>();
  root.AddComponent<ui::Overlay>().order = 1;
  // A pill near the foot, over the holder's place at the bottom edge, above the menu's tiles and
  // the bar under them so that it hides none of their buttons; its kind's icon before its words.
  auto& background = AddImage(root, "BackgroundBG");
  Placed(background.gameObject(), {0, 340}, {1000, 110});
  toast.BackgroundBG = &background;
  toast.MessageText = &AddLabel(background.gameObject(), "MessageText", 20);
  Placed(toast.MessageText->gameObject(), {0, 0}, {880, 96});

  animation.onIntroEnd.AddListener(root, [&toast] { toast.StartDestroyTime(); });
  animation.onOutroEnd.AddListener(root, [&toast] { toast.DestroyHimself(); });
}

}  // namespace

engine::Prefab NotificationBannerTemplate() { return engine::MakePrefab("UINotificationPrefab", BuildBanner); }

engine::Prefab ToastTemplate() { return engine::MakePrefab("UIToastPrefab", BuildToast); }

void AddNotificationManagers(engine::World& world) {
  auto& banners = world.CreateObject("NotificationManager");
  banners.AddComponent<ui::Canvas>().sortingOrder = kBannerSortingOrder;
  auto& bannerContent = world.CreateObject("NotificationContent", &banners.transform());
  PlaceAt(bannerContent, {0.5f, 1}, kBannerArea, {0, -kEdgeMargin});
  auto& manager = banners.AddComponent<NotificationManager>();
  manager.notificationProperties = {
      {"Default", NotificationType::Default, NamedSprite("NotificationDefault")},
      {"Badge", NotificationType::Badge, NamedSprite("NotificationBadge")},
  };
  manager.UINotificationPrefab = NotificationBannerTemplate();
  manager.NotificationContent = &bannerContent;

  auto& toasts = world.CreateObject("UIToastMessageController");
  toasts.AddComponent<ui::Canvas>().sortingOrder = kToastSortingOrder;
  auto& toastContent = world.CreateObject("ToastContent", &toasts.transform());
  PlaceAt(toastContent, {0.5f, 0}, kToastArea, {0, kEdgeMargin});
  auto& controller = toasts.AddComponent<UIToastMessageController>();
  controller.toastProperties = {
      {"Short", ToastType::Short, 2.0f},
      {"Medium", ToastType::Medium, 3.5f},
      {"Long", ToastType::Long, 5.0f},
  };
  controller.UIToastPrefab = ToastTemplate();
  controller.ToastContent = &toastContent;
}

}  // namespace content
