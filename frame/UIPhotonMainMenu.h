#pragma once
#include <string>

#include "frame/GUISkin.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The main menu: the hub screen of the menu scene over the garage showroom. Shows the player,
// the career season, the room service's status line and region picker, and leads to every
// other screen. Its buttons are bound to the operations below in the screen's design.
class UIPhotonMainMenu : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Text> ComplatedCareerText;
  engine::Ref<ui::Text> CareerText;
  engine::Ref<ui::Text> MultiplayerText;
  engine::Ref<ui::Text> GarageText;
  engine::Ref<ui::Text> CarShopText;
  engine::Ref<ui::Text> PlayerNameText;
  engine::Ref<ui::Text> SeasonText;
  engine::Ref<ui::Text> ComplateText;
  // The season's percent as a bar, where the screen draws one.
  engine::Ref<ui::Image> SeasonProgressBar;
  engine::Ref<ui::Text> NetworkInfoText;
  engine::Ref<ui::Text> ServerSelectText;
  engine::Ref<engine::GameObject> ServerSelectButtonGameobject;
  engine::Ref<engine::GameObject> ServerSelectScrollView;
  // One region entry: a button whose first child carries a text.
  engine::Prefab ServerSelectPrefabButton;
  engine::Ref<engine::GameObject> MultiplayerButton;
  engine::Ref<engine::GameObject> LoginButton;
  engine::Ref<engine::GameObject> NotificationNew;
  engine::Ref<engine::GameObject> NotificationGift;
  engine::Ref<engine::GameObject> ServerSelectContent;
  engine::Ref<ui::Image> PlayerAvatarBG;

  void OnEnable() override;
  // The status line, every frame while the menu is shown.
  void Update() override;

  void UIChange(int screenId);
  void SetShowOnlyMyOwnVehicles(bool showMyGarage);
  void SetPlayerAvatarButton();
  void SetLuckyWheel();
  void SetAchievement();
  void SetMultiplayerButton();
  void CreateServerSelectPrefabs();
  void ServerSelectPrefab(std::string regionCode, bool bestRegion, std::string regionName);
  void ServerSelectButton();
  void SetLoginButton();
  void SetDailyReward();
  void SetDiscordButton();
  void SetGiftButton();
  void UIUpdate();
  void SetLanguage();
  void ShowSelectedVehicle();

  // The status line for a connection state, ping (ms) and online count.
  static std::string NetworkInfo(bool connected, int ping, int onlinePlayers);
};
