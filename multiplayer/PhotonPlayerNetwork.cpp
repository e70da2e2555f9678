/*
 * Brings the players of a room onto the same map and lets the master remove a player. Update
 * registers the remote calls once the client is connected. A map load starts from the master's
 * call or the room service's own load, and both paths meet in LoadScene, where loadingScene_
 * filters out repeats. When the map is up, OnSceneLoaded reports it to the other side and sets the
 * local player's loaded mark.
 */
#include "multiplayer/PhotonPlayerNetwork.h"

#include <string>

#include "frame/ToastType.h"
#include "frame/UILoading.h"
#include "frame/UIToastMessageController.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/rooms/NetworkView.h"
#include "platform/rooms/RoomService.h"
#include "texts/LanguageManager.h"

void PhotonPlayerNetwork::Update() {
  // Tried each frame until the client is ready; Actived then keeps the view number and the three
  // handlers from being set again.
  if (Actived || Instance.get() != this) return;
  rooms::RoomService* service = rooms::RoomService::Installed();
  if (!service || !service->Client().IsConnectedAndReady()) return;
  rooms::NetworkView& view = rooms::NetworkView::On(gameObject());
  view.SetViewID(kViewID);
  view.RegisterCall(kKickCall, [this](int sender, const rooms::Arguments& args) { KickPlayer(sender, args); });
  view.RegisterCall(kLoadGameOthers, [this](int sender, const rooms::Arguments& args) { RPC_LoadGameOthers(sender, args); });
  view.RegisterCall(kLoadedGameScene, [this](int sender, const rooms::Arguments& args) { RPC_LoadedGameScene(sender, args); });
  Actived = true;
}

void PhotonPlayerNetwork::SendKickPlayer(int actorNumber) {
  rooms::RoomService* service = rooms::RoomService::Installed();
  rooms::NetworkView* view = rooms::NetworkView::Find(kViewID);
  if (!service || !view || !service->Client().InRoom()) return;
  // Searching the player list is what makes an unknown number send nothing. The call goes to all,
  // and each receiver compares the number with its own.
  for (const auto& [actor, player] : service->Client().Room().players) {
    if (actor == actorNumber) view->RPC(kKickCall, rooms::CallTarget::All, {static_cast<std::int32_t>(actorNumber)});
  }
}

void PhotonPlayerNetwork::KickPlayer(int sender, const rooms::Arguments& args) {
  rooms::RoomService* service = rooms::RoomService::Installed();
  // Arguments come from another client, so their count and type are checked before use; anything
  // but a single 32-bit integer is ignored.
  const std::int32_t* actorID = args.size() == 1 ? rooms::ValueAs<std::int32_t>(args[0]) : nullptr;
  if (!service || !actorID) return;
  const rooms::RoomClient& client = service->Client();
  // If master 1 kicks actor 3, clients 1 and 2 stop here because the number is not theirs, and
  // only 3 goes on. The same call sent by actor 2 is ignored everywhere.
  if (!client.InRoom() || sender != client.Room().master || *actorID != client.LocalActor()) return;
  // A wrong password never gets in (the server refuses the join), so a kick is only a kick.
  PhotonMultiplayerManager* manager = PhotonMultiplayerManager::Instance.get();
  if (!manager) return;
  // Build index 0 is treated as the menu: there is no match to leave, only the room.
  if (engine::SceneManager::GetActiveSceneBuildIndex() != 0) {
    manager->SetLeaveRoom();
  } else {
    // A late joiner kicked while it waits for the match: its loading screen ends too.
    if (UILoading* loading = UILoading::Instance.get()) loading->ResetLoading();
    manager->SetLeftRoomInMenu();
  }
  const LanguageManager* texts = LanguageManager::Instance.get();
  manager->ToastWhenMenuIsUp(ToastType::Short, texts ? texts->ToastKickedRoom : std::string());
}

void PhotonPlayerNetwork::Awake() {
  if (!ClaimPersistentInstance(Instance, *this)) return;
  // The hook holds a reference, not a bare this, so a scene event arriving after the component is
  // gone finds null and does nothing.
  engine::Ref<PhotonPlayerNetwork> self(this);
  sceneHook_ = world().scenes().AddSceneLoaded([self](int index) {
    if (PhotonPlayerNetwork* network = self.get()) network->OnSceneLoaded(index);
  });
  listening_.Start(listener_);
}

void PhotonPlayerNetwork::OnDestroy() {
  // A copy whose claim failed in Awake returned before adding a hook, so its sceneHook_ is still 0
  // and there is nothing to remove.
  if (sceneHook_) world().scenes().RemoveSceneLoaded(sceneHook_);
  sceneHook_ = 0;
  listening_.Stop(listener_);
}

void PhotonPlayerNetwork::LoadMap(int scene) {
  if (UILoading* loading = UILoading::Instance.get()) {
    loading->LoadingActive();
    loading->TargetSliderValue = 0.5f;
  }
  LoadScene(scene);
}

void PhotonPlayerNetwork::FollowMap(int scene) {
  UILoading* loading = UILoading::Instance.get();
  // A loading screen already showing, for example from LoadMap, is left as it is; its animation
  // and slider are not started over.
  if (engine::GameObject* container = loading ? loading->UILoadingContainer.get() : nullptr; container && !container->activeSelf()) {
    container->SetActive(true);
    loading->LoadingAnimationActive();
    loading->TargetSliderValue = 0.5f;
  }
  LoadScene(scene);
}

// While map 3 is loading, or is shown with nothing loading, another request for 3 returns at once.
// If 3 is shown but 4 is loading, a request for 3 goes through, since 4 would otherwise replace
// it.
void PhotonPlayerNetwork::LoadScene(int scene) {
  // The map already shown or on its way is not loaded a second time.
  if (loadingScene_ == scene || (loadingScene_ < 0 && world().scenes().activeSceneBuildIndex() == scene)) return;
  loadingScene_ = scene;
  if (engine::SceneManager::LoadSceneAsync(scene)) return;
  // A map this game does not have: out of the room, or its loading screen would stay for good.
  loadingScene_ = -1;
  engine::Log::Warning("LoadScene -> PhotonPlayerNetwork -> no map " + std::to_string(scene) + ", the room is left");
  rooms::RoomService* service = rooms::RoomService::Installed();
  // No scene event will follow a failed start, so the client's pending level load has to be ended
  // here.
  if (service && service->Client().LoadingLevel()) service->Client().LevelLoaded();
  if (UILoading* loading = UILoading::Instance.get()) loading->ResetLoading();
  PhotonMultiplayerManager* manager = PhotonMultiplayerManager::Instance.get();
  // Outside a room there is nothing to leave, and the player gets no message.
  if (!manager || !service || !service->Client().InRoom()) return;
  manager->SetLeftRoomInMenu();
  const LanguageManager* texts = LanguageManager::Instance.get();
  manager->ToastWhenMenuIsUp(ToastType::Short, texts ? texts->ToastFailInRoom : std::string());
}

void PhotonPlayerNetwork::OnSceneLoaded(int index) {
  // Any finished scene clears the mark, also one that is not the room's map, so LoadingMap() turns
  // false before the checks below.
  loadingScene_ = -1;
  rooms::RoomService* service = rooms::RoomService::Installed();
  if (!service) return;
  rooms::RoomClient& client = service->Client();
  if (client.LoadingLevel()) client.LevelLoaded();
  if (!client.IsConnectedAndReady() || !client.InRoom()) return;
  const rooms::PropertyTable& props = client.Room().properties;
  // If the room carries no map number, the last one read stays in force.
  if (const std::int32_t* map = rooms::Find<std::int32_t>(props, PhotonMultiplayerManager::MAP_PROP_KEY)) SceneBuildIndex = *map;
  // Other scenes, such as the menu, must not announce that the map is loaded.
  if (index != SceneBuildIndex) return;
  rooms::NetworkView* view = rooms::NetworkView::Find(kViewID);
  if (client.IsMaster()) {
    if (view) view->RPC(kLoadGameOthers, rooms::CallTarget::OthersBuffered, {static_cast<std::int32_t>(SceneBuildIndex)});
  } else {
    // A missing flag counts as not started. Once the match runs, a late joiner skips the report to
    // the master but still sets its own mark below.
    const bool* started = rooms::Find<bool>(props, PhotonMultiplayerManager::GAME_STARTED);
    if (view && !(started && *started)) view->RPC(kLoadedGameScene, rooms::CallTarget::Master, {});
  }
  client.SetLocalPlayerProperties({{PhotonMultiplayerManager::PLAYER_LOADED_LEVEL, true}});
}

void PhotonPlayerNetwork::RPC_LoadGameOthers(int sender, const rooms::Arguments& args) {
  rooms::RoomService* service = rooms::RoomService::Installed();
  const std::int32_t* scene = args.size() == 1 ? rooms::ValueAs<std::int32_t>(args[0]) : nullptr;
  if (!service || !scene) return;
  const rooms::RoomClient& client = service->Client();
  // Only the current master loads a map for the room, and only the room's own map.
  const std::int32_t* map = rooms::Find<std::int32_t>(client.Room().properties, PhotonMultiplayerManager::MAP_PROP_KEY);
  // With the room's map at 4, a call for 4 from the master loads it; a call for 5, or one from
  // another player, does nothing.
  if (!client.InRoom() || sender != client.Room().master || !map || *map != *scene) return;
  LoadMap(*scene);
}

// Each player's report leads to the same write of true, so repeated reports change nothing
// further.
void PhotonPlayerNetwork::RPC_LoadedGameScene(int, const rooms::Arguments&) {
  rooms::RoomService* service = rooms::RoomService::Installed();
  if (!service || !service->Client().IsMaster()) return;
  service->Client().SetLocalPlayerProperties({{PhotonMultiplayerManager::PLAYER_LOADED_LEVEL, true}});
}
