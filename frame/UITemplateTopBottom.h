#pragma once
#include "frame/GUISkin.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"

// The menu bar that the menu scene's screens carry: the avatar, the owned-car count and both
// balances at the top, the navigation buttons at the bottom. Every screen holds its own bar;
// the bar keeps no state and reads everything anew on each refresh.
class UITemplateTopBottom : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Text> StoreText;
  engine::Ref<ui::Text> MainMenuText;
  engine::Ref<ui::Text> GarageText;
  engine::Ref<ui::Text> CarShopText;
  engine::Ref<ui::Text> MultiplayerText;
  engine::Ref<ui::Text> LuckWheelText;
  engine::Ref<ui::Text> OtherGamesText;
  engine::Ref<ui::Text> GarageTopText;
  engine::Ref<ui::Text> SettingsText;
  engine::Ref<ui::Text> BadgesText;
  engine::Ref<ui::Text> CarHaveText;
  engine::Ref<ui::Text> RozoZiruCountText;
  engine::Ref<ui::Text> MoneyCountText;
  engine::Ref<ui::Scrollbar> BottomScrollbar;
  // Whether this bar shows the store dot at all.
  bool NotificationActivedThisUI = false;
  engine::Ref<engine::GameObject> NotificationCircle;
  engine::Ref<ui::Image> PlayerAvatarBG;

  void Start() override;

  // Repaints the bar and shows the held balances, the car count, the store dot and the avatar.
  void UIUpdate();
  void SetLanguage();
  // Opens a screen with the store scrolled to its start.
  void UIChange(int screenId);
  void SetGarageButton();
  void SetShowOnlyMyOwnVehicles(bool showMyGarage);
  void SetUIStoreForPelkMoney();
  void SetUIStoreForRozoZiru();
  void SetDailyReward();
  void SetLuckyWheel();
  void SetBadgeButton();
  void SettingsButton();
  void SetPlayerAvatarButton();
  // The "coming soon" notice.
  void SetMultiplayerButton();
  void SetOtherGames();
  void SetBackButtonSound();
  void QuitAplication();
};
