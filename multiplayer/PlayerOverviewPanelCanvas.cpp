/*
 * Fills a car's name tag from the room's player list and keeps it turned to the local chase
 * camera. Room events, numbering changes and Start lead to SetPlayerData, which looks up the owner
 * of the car's network view and redraws the tag. That same call hands the camera to the tags of
 * other players' cars and refreshes the minimap, so one tag's refresh reaches beyond its own car.
 * Update then only turns the tag towards the stored camera.
 */
#include "multiplayer/PlayerOverviewPanelCanvas.h"

#include <algorithm>
#include <cmath>

#include "frame/VehicleManager.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "multiplayer/PhotonOnJoined.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/hud/NavigationSystem.h"
#include "platform/rooms/PlayerNumbering.h"
#include "platform/rooms/RoomService.h"
#include "platform/ui/RichText.h"
#include "platform/vehicle/VehicleCamera.h"

namespace {
rooms::RoomClient* Room() { return rooms::InstalledClient(); }

void Show(const engine::Ref<engine::GameObject>& group, bool on) {
  if (engine::GameObject* g = group.get()) g->SetActive(on);
}

// Null while no player camera is active; callers then leave the stored targets as they were.
engine::GameObject* ActiveChaseCamera() {
  vehicle::VehicleCamera* camera = vehicle::VehicleCamera::ActivePlayerCamera();
  return camera ? &camera->gameObject() : nullptr;
}
}  // namespace

// Both groups start hidden, so nothing shows until SetPlayerData finds a player number. The
// network view is looked up on the root object because the tag sits below it; if none is there, a
// view assigned earlier is kept.
void PlayerOverviewPanelCanvas::Start() {
  Show(PlayerSpriteColorContent, false);
  Show(PlayerGMSpriteColorContent, false);
  if (auto* view = transform().root().gameObject().GetComponent<rooms::NetworkView>()) photonView = view;
  SetPlayerData();
}

void PlayerOverviewPanelCanvas::OnEnable() {
  listening_.Start(*this);
  // A tag follows the numbering: a late number or a re-sort shows at once.
  PhotonMultiplayerManager* manager = PhotonMultiplayerManager::Instance.get();
  rooms::PlayerNumbering* numbering = manager ? manager->gameObject().GetComponent<rooms::PlayerNumbering>() : nullptr;
  if (numbering) {
    numbering_ = numbering;
    // The callback holds a Ref and checks it on each call, so a notification that arrives after
    // the tag is gone does nothing.
    engine::Ref<PlayerOverviewPanelCanvas> self(this);
    numberingHook_ = numbering->AddNumberingChanged([self] {
      if (PlayerOverviewPanelCanvas* tag = self.get()) tag->SetPlayerData();
    });
  }
}

// Undoes OnEnable: the hook is removed with the id it was given, then handle and id are cleared so
// that the next enable starts afresh.
void PlayerOverviewPanelCanvas::OnDisable() {
  listening_.Stop(*this);
  if (rooms::PlayerNumbering* numbering = numbering_.get()) numbering->RemoveNumberingChanged(numberingHook_);
  numbering_ = nullptr;
  numberingHook_ = 0;
}

void PlayerOverviewPanelCanvas::Update() {
  engine::GameObject* target = TargetLocalPlayer.get();
  if (!target) return;
  const engine::Vector3 camera = target->transform().position();
  const engine::Vector3 self = transform().position();
  // The target takes the tag's own height, so the tag turns only about the vertical axis and does
  // not tilt towards a higher camera.
  targetPositition = {camera.x, self.y, camera.z};
  const float dx = targetPositition.x - self.x;
  const float dz = targetPositition.z - self.z;
  // A camera straight above or below gives no direction, so the last rotation is kept.
  if (dx == 0 && dz == 0) return;
  constexpr float kDegrees = 57.29577951308232f;
  // atan2 takes x first here, so yaw is measured from the z axis: a camera along +z gives 0
  // degrees and one along +x gives 90.
  transform().SetRotation(engine::Quaternion::Euler(0, std::atan2(dx, dz) * kDegrees, 0));
}

void PlayerOverviewPanelCanvas::OnPlayerPropertiesChanged(const rooms::RoomPlayer&, const rooms::PropertyTable& changes) {
  // Other property changes are ignored here, since each refresh also walks the views and cars of
  // the scene.
  if (changes.count(rooms::kPlayerNumberKey)) SetPlayerData();
}

void PlayerOverviewPanelCanvas::SetPlayerData() {
  rooms::RoomClient* room = Room();
  if (room && photonView) {
    if (const rooms::RoomPlayer* player = room->Player(photonView->ownerActor)) {
      const int number = rooms::PlayerNumbering::NumberOf(*player);
      // While the owner has no number the tag is left as it is; the numbering hook or a property
      // change brings the next try.
      if (number >= 0) {
        const PhotonMultiplayerManager* manager = PhotonMultiplayerManager::Instance.get();
        // A number without a sprite shows none.
        const std::string sprite = manager ? manager->PlayerGetColorSprite(number) : std::string();
        if (ui::Image* image = PlayerSpriteColor.get()) {
          image->sprite = sprite.empty() ? nullptr : world().resources().Load<engine::Sprite>(sprite);
        }
        Show(PlayerSpriteColorContent, true);
        Show(PlayerGMSpriteColorContent, false);
        // The neutralized nickname is for display only. The game-master list below stores and
        // compares the raw one.
        const std::string shown = ui::NeutralizeRichText(player->nickname);
        if (ui::Text* t = PlayerNameText.get()) t->text = shown;
        // The server marks a player who gave a game-master key: that nickname joins the list.
        const bool* marked = rooms::Find<bool>(player->properties, PhotonMultiplayerManager::kGameMasterKey);
        if (marked && *marked && std::find(GMNameList.begin(), GMNameList.end(), player->nickname) == GMNameList.end()) {
          GMNameList.push_back(player->nickname);
        }
        const bool listed = std::find(GMNameList.begin(), GMNameList.end(), player->nickname) != GMNameList.end();
        // The badge replaces the plain tag shown above, and a listed nickname alone does not bring
        // it: the server's mark must be present and true.
        if (listed && marked && *marked) {
          engine::Log::Info("NickName 1 ->" + player->nickname);
          Show(PlayerGMSpriteColorContent, true);
          Show(PlayerSpriteColorContent, false);
          if (ui::Text* t = PlayerGMNameText.get()) t->text = shown;
        }
        if (engine::GameObject* camera = ActiveChaseCamera()) TargetLocalPlayer = camera;
        CheckAllPhotonViewObject();
      }
    }
  }
  // Runs even when no player or number was found, so the minimap does not wait for the tag.
  // Without a PhotonOnJoined instance the profile passed on is null.
  const PhotonOnJoined* joined = PhotonOnJoined::Instance.get();
  SetHUDNavigation(joined ? joined->mapProfile : nullptr);
}

void PlayerOverviewPanelCanvas::CheckAllPhotonViewObject() {
  rooms::RoomClient* room = Room();
  engine::GameObject* camera = ActiveChaseCamera();
  if (!room || !camera) return;
  for (rooms::NetworkView* view : world().FindObjectsOfType<rooms::NetworkView>()) {
    // Views with owner 0 belong to no player, and the local player's own car needs no tag turned
    // to its own camera.
    if (view->ownerActor == 0 || view->ownerActor == room->LocalActor()) continue;
    for (engine::Transform* child : view->transform().Children()) {
      // Only direct children of the view's object are searched, so a tag placed deeper in the car
      // would not receive the camera.
      if (auto* tag = child->gameObject().GetComponent<PlayerOverviewPanelCanvas>()) tag->TargetLocalPlayer = camera;
    }
  }
}

void PlayerOverviewPanelCanvas::SetHUDNavigation(std::shared_ptr<const hud::MinimapProfile> profile) {
  auto* system = world().FindObjectOfType<hud::NavigationSystem>(true);
  rooms::RoomClient* room = Room();
  for (VehicleManager* car : world().FindObjectsOfType<VehicleManager>()) {
    auto* view = car->transform().root().gameObject().GetComponent<rooms::NetworkView>();
    // The owner must be non-zero as well as equal to the local actor, so an unowned view is not
    // taken for the own car.
    const bool mine = view && room && view->ownerActor != 0 && view->ownerActor == room->LocalActor();
    car->SetHudNavigationSystem(mine, profile);
    if (mine && system) system->ChangePlayer(&car->gameObject());
  }
  if (system) {
    system->minimapProfile = profile;
    system->SetEnabled(true);
  }
}
