#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/RoomService.h"
#include "platform/rooms/RoomValue.h"

// A multiplayer manager made by the start-up, on the fixed network view 999: the load handshake
// and the kick.
class PhotonPlayerNetwork : public engine::Component {
 public:
  static inline engine::Ref<PhotonPlayerNetwork> Instance;

  // The view has its number (once per process, at the first frame with a connection).
  bool Actived = false;

  // The fixed view every game has for it, and the master's kick.
  static constexpr std::int32_t kViewID = 999;
  static constexpr const char* kKickCall = "KickPlayer";
  static constexpr const char* kLoadGameOthers = "RPC_LoadGameOthers";
  static constexpr const char* kLoadedGameScene = "RPC_LoadedGameScene";

  // The room's "map" as last read.
  int SceneBuildIndex = 0;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // Shows the loading screen and loads the room's map, unless it is shown or on its way.
  void LoadMap(int scene);
  // "RPC_LoadGameOthers" as received: obeyed only from the current master and for the room's map.
  void RPC_LoadGameOthers(int sender, const rooms::Arguments& args);
  // "RPC_LoadedGameScene" as received on the master: its own loaded mark.
  void RPC_LoadedGameScene(int sender, const rooms::Arguments& args);

  // Asks the player with this actor number to leave; nothing for a number not in the room.
  void SendKickPlayer(int actorNumber);
  // "KickPlayer" as received: obeyed only from the current master, by the named player.
  void KickPlayer(int sender, const rooms::Arguments& args);
  // A room's map is on its way.
  bool LoadingMap() const { return loadingScene_ >= 0; }

 private:
  // The room service's load for all the players of the room.
  class Loads final : public rooms::RoomListener {
   public:
    explicit Loads(PhotonPlayerNetwork& owner) : owner_(owner) {}
    void OnLoadLevel(int scene) override { owner_.FollowMap(scene); }

   private:
    PhotonPlayerNetwork& owner_;
  };
  void OnSceneLoaded(int index);
  // The room service's own load for all: the loading screen covers it but does not count as an
  // opening, so the map's load asks for no more interstitials than the call that follows it.
  void FollowMap(int scene);
  void LoadScene(int scene);

  Loads listener_{*this};
  rooms::RoomListening listening_;
  int sceneHook_ = 0;
  int loadingScene_ = -1;  // the map being loaded now
};
