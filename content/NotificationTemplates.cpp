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

// A banner's strip: its white texts read on it over any screen.
constexpr engine::Color kBannerColour{0.09f, 0.13f, 0.24f, 1};

// Banners and toasts draw over the screens and popups.
constexpr int kBannerSortingOrder = 20;
constexpr int kToastSortingOrder = 30;

void BuildBanner(engine::GameObject& root) {
  auto& animation = AddAnimation(root, kBannerIntro, kBannerOutro);
  auto& banner = root.AddComponent<UINotificationPrefab>();
  root.AddComponent<ui::Overlay>().order = 0;

  auto& first = Child(root, "Alternative1");
  banner.Alternative1 = &first;
  banner.Alternative1NotificationSpriteBG = &AddImage(first, "Alternative1NotificationSpriteBG");
  banner.Alternative1NotificationSpriteBG->color = kBannerColour;
  banner.Alternative1DescText = &AddLabel(first, "Alternative1DescText");

  auto& second = Child(root, "Alternative2");
  banner.Alternative2 = &second;
  banner.Alternative2NotificationSpriteBG = &AddImage(second, "Alternative2NotificationSpriteBG");
  banner.Alternative2NotificationSpriteBG->color = kBannerColour;
  banner.Alternative2HeaderText = &AddLabel(second, "Alternative2HeaderText");
  banner.Alternative2DescText = &AddLabel(second, "Alternative2DescText");
  second.SetActive(false);

  animation.onIntroEnd.AddListener(root, [&banner] { banner.StartDestroyTime(); });
  animation.onOutroEnd.AddListener(root, [&banner] { banner.DestroyHimself(); });
}

void BuildToast(engine::GameObject& root) {
  auto& animation = AddAnimation(root, kToastIntro, kToastOutro);
  auto& toast = root.AddComponent<UIToastPrefab>();
  root.AddComponent<ui::Overlay>().order = 1;
  auto& background = AddImage(root, "BackgroundBG");
  toast.BackgroundBG = &background;
  toast.MessageText = &AddLabel(background.gameObject(), "MessageText");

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
