#pragma once
#include <optional>
#include <string>
#include <vector>

#include "frame/MenuOnline.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "frame/ToastType.h"
#include "platform/engine/Routine.h"
#include "platform/rooms/RoomClient.h"

// The game's door to the room service: the connection under the backend player id and the
// display name, the network status the screens read, the regions and the switch between them,
// and the room operations of the browser and the lobby. It owns the region switch, so closing
// the screen that asked for it never leaves the player offline. The start countdown and the
// player numbering run on its object.
class PhotonMultiplayerManager : public engine::Component, public MenuOnline {
 public:
  using RegionsDataClass = MenuOnline::RegionsDataClass;

  static engine::Ref<PhotonMultiplayerManager> Instance;

  static constexpr const char* ROOM_NAME_PROP_KEY = "rm";
  static constexpr const char* PASSWORD_PROP_KEY = "pw";
  static constexpr const char* MAP_PROP_KEY = "map";
  static constexpr const char* GAME_MODE_PROP_KEY = "gm";
  static constexpr const char* PLAYER_READY = "IsPlayerReady";
  static constexpr const char* PLAYER_LOADED_LEVEL = "PlayerLoadedLevel";
  static constexpr const char* PLAYER_LEAVE = "PlayerLeave";
  static constexpr const char* GAME_STARTED = "GameStarted";
  // The server's mark on a player whose connect presented a game-master key.
  static constexpr const char* kGameMasterKey = "GameMaster";

  // One sprite name per player number.
  std::vector<std::string> PlayerSortSprites;
  std::string gameVersion;
  std::vector<RegionsDataClass> regionsDataClasses;
  // The entries of the latest room-list update.
  std::vector<rooms::RoomInfo> cachedRoomList;
  bool PhotonNetworkActive = false;
  int CountOfPlayers = 0;
  int Ping = 0;
  std::string SelectedRegionName;
  int FakePlayerCount = 0;
  // The region code the service is connected to (or connecting to).
  std::string CurrentRegionCode;
  // The service's enabled region codes in its order; none until the service delivered them.
  std::optional<std::vector<std::string>> EnabledRegionCodes;
  // The last region change asked for.
  std::string RequestedRegionCode;
  bool RequestedBestRegion = false;
  // Why the last connect failed or the connection was lost, in the player's language; "" while
  // connecting, connected, or after a disconnect the game asked for.
  std::string ConnectionProblem;
  // What of the RoomServers setting the game does not use and why, as the player mends it
  // (entries without a region, regions the game does not know); "" when every entry is used.
  std::string RoomServersProblem;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Every 5 s a new offset from 8000 to 11999, for the life of the process.
  engine::Routine FakeAddPlayerCount();

  // None until the service delivered its regions; then the configured regions it enables,
  // in its order. One shared list, refilled on every call.
  std::vector<RegionsDataClass>* GetRegionsList() override;
  // Run by the caller as its own routine. Without a region list it does nothing; otherwise
  // the manager switches; a pick while a switch runs only replaces its target.
  engine::Routine SetRegionsChange(std::string regionCode, bool bestRegion) override;
  bool MenuNetworkActive() const override { return PhotonNetworkActive; }
  int MenuPing() const override { return Ping; }
  int MenuPlayerCount() const override { return CountOfPlayers + FakePlayerCount; }
  const std::string& MenuCurrentRegionCode() const override { return CurrentRegionCode; }
  const std::string& MenuSelectedRegionName() const override { return SelectedRegionName; }
  void MenuSelectRegionName(const std::string& name) override { SelectedRegionName = name; }
  // The setting's problem (below) and the connection's, in the player's language.
  std::string MenuConnectionProblem() const override;
  // The code of the region with the lowest round trip; "" before the region data.
  const std::string& BestRegionCode() const { return bestRegionCode_; }
  // Called by the backend sign-in with the backend player id and the display name.
  void ConnectToRegionMaster(std::string userID, std::string nickName) override;
  // What the service connection goes under: the user id (a label only) and the nickname.
  const std::string& UserID() const { return userId_; }
  const std::string& NickName() const { return nickName_; }

  // The engine's colour of a player number: red, green, blue, yellow, cyan, grey, magenta,
  // white, then black.
  static engine::Color PlayerGetColor(int number);
  // The sprite of a player number; "" for a number without one.
  std::string PlayerGetColorSprite(int number) const;

  // A new open room named `firstRoomName`; with a password the server lets in only those who
  // give it. In a room already: leaves it for the browser instead.
  void SetCreateRoom(const std::string& firstRoomName, const std::string& password);
  // The owner's settings save. With keepPassword the room keeps the password it has.
  void UpdateRoomCustomProperties(const std::string& roomName, const std::string& password, int mapIndex,
                                  const std::string& GameMode, int MaxPlayers, bool keepPassword = false);
  // Joins by the service's room name; the password travels with the join only.
  void SetJoinRoom(const std::string& roomName, const std::string& password);
  // Joins a random open, visible, unlocked room with a free seat; true when a join was asked.
  bool SetJoinRandomRoom();
  // Leaves the room from a menu screen for the browser, or the main menu when disconnected.
  void SetLeftRoomInMenu();
  // The in-match leave: the player says it leaves; the cars act on it.
  void SetLeaveRoom();
  // Run on this manager, which outlives the car that starts it: 1.5 s on, leaves the room and
  // loads the menu scene, unless the room was already left.
  engine::Routine DisconnectAndLoad();
  // DisconnectAndLoad has left the room and loads the menu next.
  bool LeavingForMenu() const { return leavingForMenu_; }
  // The return to the menu after a lost connection.
  void DisconnectInternetLeaveGamePlay();
  // A toast about leaving a match waits until the menu shows, past the loading screen and any
  // ad, so that it is seen (or shows after kMenuToastWait seconds at the latest).
  void ToastWhenMenuIsUp(ToastType type, std::string text);
  static constexpr double kMenuToastWait = 30.0;
  bool MenuIsUp() const;

 private:
  class ServiceListener final : public rooms::RoomListener {
   public:
    explicit ServiceListener(PhotonMultiplayerManager& owner) : owner_(owner) {}
    void OnConnectedToMaster() override;
    void OnDisconnected(rooms::DisconnectCause cause) override;
    void OnJoinedLobby() override { owner_.cachedRoomList.clear(); }
    void OnLeftLobby() override { owner_.cachedRoomList.clear(); }
    void OnRoomListUpdate(const std::vector<rooms::RoomInfo>& list) override;
    void OnJoinedRoom() override { owner_.cachedRoomList.clear(); }
    void OnCreateRoomFailed(rooms::RoomError error, const std::string& reason) override;
    void OnLeftRoom() override;
    void OnPlayerEntered(const rooms::RoomPlayer& player) override;
    void OnPlayerLeft(const rooms::RoomPlayer& player) override;
    void OnMasterChanged(const rooms::RoomPlayer& master) override;

   private:
    void SendLeftLine(const std::string& nickname);

    PhotonMultiplayerManager& owner_;
    // The owner who left, until the next owner is named.
    std::string ownerLeft_;
  };

  engine::Routine SwitchRegion();
  engine::Routine MenuToast(ToastType type, std::string text);
  void ConnectTo(const std::string& regionCode);

  std::vector<RegionsDataClass> regionsList_;
  ServiceListener listener_{*this};
  bool listening_ = false;
  std::string userId_;
  std::string nickName_;
  bool connectPending_ = false;
  std::string bestRegionCode_;
  std::string switchTarget_;
  bool switching_ = false;
  bool leavingForMenu_ = false;
};
