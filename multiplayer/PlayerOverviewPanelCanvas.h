#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/hud/MinimapProfile.h"
#include "platform/rooms/NetworkView.h"
#include "platform/rooms/PlayerNumbering.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomService.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The name tag above every networked car: its owner's nickname beside the sprite of the
// owner's player number, or the game-master badge, turned to face the local chase camera. It
// also sets the minimap up for the match.
class PlayerOverviewPanelCanvas : public engine::Component, private rooms::RoomListener {
 public:
  engine::Ref<ui::Image> PlayerSpriteColor;
  engine::Ref<ui::Text> PlayerNameText;
  engine::Ref<ui::Text> PlayerGMNameText;
  engine::Ref<rooms::NetworkView> photonView;
  engine::Ref<engine::GameObject> TargetLocalPlayer;
  engine::Vector3 targetPositition;
  engine::Ref<engine::GameObject> PlayerSpriteColorContent;
  engine::Ref<engine::GameObject> PlayerGMSpriteColorContent;
  // Shown with the badge only when the server also marks the player as a game master.
  std::vector<std::string> GMNameList;

  void SetPlayerData();
  void CheckAllPhotonViewObject();
  void SetHUDNavigation(std::shared_ptr<const hud::MinimapProfile> profile);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnPlayerLeft(const rooms::RoomPlayer&) override { SetPlayerData(); }
  void OnPlayerPropertiesChanged(const rooms::RoomPlayer&, const rooms::PropertyTable& changes) override;
  void OnMasterChanged(const rooms::RoomPlayer&) override { SetPlayerData(); }

  rooms::RoomListening listening_;
  engine::Ref<rooms::PlayerNumbering> numbering_;
  int numberingHook_ = 0;
};
