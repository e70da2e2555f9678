#include "multiplayer/PhotonPlayerNetwork.h"

#include "frame/ToastType.h"
#include "frame/UIToastMessageController.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "platform/engine/World.h"
#include "platform/rooms/NetworkView.h"
#include "platform/rooms/RoomService.h"
#include "texts/LanguageManager.h"

void PhotonPlayerNetwork::Update() {
  if (Actived || Instance.get() != this) return;
  rooms::RoomService* service = rooms::RoomService::Installed();
  if (!service || !service->Client().IsConnectedAndReady()) return;
  rooms::NetworkView& view = rooms::NetworkView::On(gameObject());
  view.SetViewID(rooms::kPlayerNetworkView);
  view.RegisterCall(rooms::kKickCall, [this](int sender, const rooms::Arguments& args) { KickPlayer(sender, args); });
  Actived = true;
}

void PhotonPlayerNetwork::SendKickPlayer(int actorNumber) {
  rooms::RoomService* service = rooms::RoomService::Installed();
  rooms::NetworkView* view = rooms::NetworkView::Find(rooms::kPlayerNetworkView);
  if (!service || !view || !service->Client().InRoom()) return;
  for (const auto& [actor, player] : service->Client().Room().players) {
    if (actor == actorNumber) view->RPC(rooms::kKickCall, rooms::CallTarget::All, {static_cast<std::int32_t>(actorNumber)});
  }
}

void PhotonPlayerNetwork::KickPlayer(int sender, const rooms::Arguments& args) {
  rooms::RoomService* service = rooms::RoomService::Installed();
  const std::int32_t* actorID = args.size() == 1 ? rooms::ValueAs<std::int32_t>(args[0]) : nullptr;
  if (!service || !actorID) return;
  const rooms::RoomClient& client = service->Client();
  if (!client.InRoom() || sender != client.Room().master || *actorID != client.LocalActor()) return;
  // A wrong password never gets in (the server refuses the join), so a kick is only a kick.
  PhotonMultiplayerManager* manager = PhotonMultiplayerManager::Instance.get();
  if (manager) {
    if (engine::SceneManager::GetActiveSceneBuildIndex() != 0) {
      manager->SetLeaveRoom();
    } else {
      manager->SetLeftRoomInMenu();
    }
  }
  if (UIToastMessageController* toasts = UIToastMessageController::Instance.get()) {
    const LanguageManager* texts = LanguageManager::Instance.get();
    toasts->ShowToast(ToastType::Short, texts ? texts->ToastKickedRoom : std::string(), engine::Color::Black());
  }
}
