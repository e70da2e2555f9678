/*
 * Keeps the player's connection to the room service and turns its notifications into game state,
 * chat lines, toasts and scene changes. The player's id and nickname arrive through
 * ConnectToRegionMaster, which connects at once if the region data is there, or else asks for it
 * and leaves Update to connect once it has come. A region switch ends in the same ConnectTo, after
 * a coroutine has waited for the old connection to close. The nested listener, registered in Start
 * and removed in OnDestroy, writes results back into the manager's fields, which the screens read.
 */
#include "multiplayer/PhotonMultiplayerManager.h"

#include <utility>

#include "frame/AppValueSceneLoad.h"
#include "frame/GameSettings.h"
#include "frame/ToastType.h"
#include "frame/UILoading.h"
#include "frame/UIManager.h"
#include "frame/UIToastMessageController.h"
#include "garage/CarShopShared.h"
#include "multiplayer/PhotonChatManager.h"
#include "multiplayer/PhotonOnJoined.h"
#include "multiplayer/PhotonUIManager.h"
#include "multiplayer/RoomScreenShared.h"
#include "platform/ads/HouseAdClient.h"
#include "platform/engine/Log.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/engine/Utf8Text.h"
#include "platform/engine/World.h"
#include "platform/rooms/CountdownTimer.h"
#include "platform/rooms/PlayerNumbering.h"
#include "platform/rooms/RoomService.h"
#include "platform/ui/RichText.h"
#include "services/PlayfabManager.h"
#include "texts/LanguageManager.h"

engine::Ref<PhotonMultiplayerManager> PhotonMultiplayerManager::Instance;

namespace {

// Takes a pointer to member so that callers name a text without holding the LanguageManager
// themselves. Without one the text is empty, and callers must cope with a blank line.
std::string Text(std::string LanguageManager::*field) {
  const LanguageManager* texts = LanguageManager::Instance.get();
  return texts ? texts->*field : std::string();
}

// Counted in bytes of the server's text, before its tags are neutralized and before it is placed
// in the translated sentence.
constexpr std::size_t kLongestReason = 200;

// What the player is told of a disconnect: the server's own words for a refusal, the game's
// for what it found itself.
std::string ProblemOf(rooms::DisconnectCause cause, const rooms::RoomClient& client) {
  // ConnectFailed alone leaves this switch without returning, because its text depends on the
  // transport failure looked up below. None and Requested give an empty text, which OnDisconnected
  // stores as "no problem".
  switch (cause) {
    case rooms::DisconnectCause::None:
    case rooms::DisconnectCause::Requested: return {};
    case rooms::DisconnectCause::ConnectionLost: return Text(&LanguageManager::ToastPhotonDisconnet);
    case rooms::DisconnectCause::Refused: {
      std::string text = Text(&LanguageManager::RoomServerRefusedText);
      // The server's words, but not a page of them, and no tags of theirs.
      const std::string& said = client.RefusalReason();
      // The cut comes before the neutralizing, so the limit cannot split anything that step writes
      // into the text.
      const std::string reason = ui::NeutralizeRichText(said.substr(0, engine::Utf8PrefixBytes(said, kLongestReason)));
      // Only the first "{0}" is filled. A translation without one is shown as it is, without the
      // server's reason.
      if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, reason);
      return text;
    }
    case rooms::DisconnectCause::ConnectFailed: break;
  }
  switch (client.TransportFailure()) {
    case rooms::ConnectFailure::PinnedKeyNotAKey: return Text(&LanguageManager::RoomServerKeyNotAKeyText);
    case rooms::ConnectFailure::WrongKey: return Text(&LanguageManager::RoomServerWrongKeyText);
    case rooms::ConnectFailure::NotSealed: return Text(&LanguageManager::RoomServerNotSealedText);
    case rooms::ConnectFailure::SealBroken: return Text(&LanguageManager::RoomServerSealBrokenText);
    case rooms::ConnectFailure::None: break;
  }
  return Text(&LanguageManager::RoomServerNoAnswerText);
}

// "eu, us or asia" (with suffix "=": "eu=, us= or asia="): the regions the game has names for.
std::string RegionCodes(const std::vector<PhotonMultiplayerManager::RegionsDataClass>& known,
                        const std::string& suffix = {}) {
  std::string codes;
  for (std::size_t i = 0; i < known.size(); ++i) {
    // The last separator is " or ", the earlier ones ", ". With three codes i = 1 gets ", " and i
    // = 2 gets " or "; a single code gets none.
    if (i > 0) codes.append(i + 1 == known.size() ? " or " : ", ");
    codes.append(known[i].RegionCode).append(suffix);
  }
  return codes;
}

// Without names for any region every code is taken.
bool Known(const std::vector<PhotonMultiplayerManager::RegionsDataClass>& known, const std::string& code) {
  if (known.empty()) return true;
  for (const auto& region : known) {
    if (region.RegionCode == code) return true;
  }
  return false;
}

// Each entry of the setting that is not used, with what to write instead.
std::string RoomServersProblemOf(const std::string& setting,
                                 const std::vector<PhotonMultiplayerManager::RegionsDataClass>& known) {
  // Built in two passes: first the entries that cannot be parsed, then the parsed ones whose
  // region the game does not know. The parts are joined by "; ", and an empty result means nothing
  // to report.
  std::string problem;
  const auto add = [&problem](const std::string& part) { problem.append(problem.empty() ? "" : "; ").append(part); };
  for (const std::string& entry : rooms::MalformedRoomServers(setting)) {
    // "host" has no '=' and "=host" has nothing before it, so both lack a region; "eu=" passes
    // this test and is reported as lacking an address. front() is reached only once a '=' was
    // found, so the entry is not empty there.
    const bool noRegion = entry.find('=') == std::string::npos || entry.front() == '=';
    add("\"" + entry + "\" " +
        (noRegion ? "has no region: put " + RegionCodes(known, "=") + " before it"
                  : std::string("has no address after its region")));
  }
  if (known.empty()) return problem;
  for (const rooms::RegionServer& server : rooms::ParseRoomServers(setting)) {
    if (!Known(known, server.code)) add("\"" + server.code + "\" is not a region: use " + RegionCodes(known));
  }
  return problem;
}

}  // namespace

// The setting's problem comes first, then the connection's, with " | " between them only when both
// have text. The first is worked out once in Start; the second changes with each connect and
// disconnect.
std::string PhotonMultiplayerManager::MenuConnectionProblem() const {
  std::string problem;
  if (!RoomServersProblem.empty()) {
    problem = Text(&LanguageManager::RoomServersSettingText);
    if (const std::size_t at = problem.find("{0}"); at != std::string::npos) problem.replace(at, 3, RoomServersProblem);
  }
  if (!ConnectionProblem.empty()) problem.append(problem.empty() ? "" : " | ").append(ConnectionProblem);
  return problem;
}

void PhotonMultiplayerManager::Awake() {
  // A component that does not get the instance stops here, before it can claim the menu or add the
  // helper components.
  if (!ClaimPersistentInstance(Instance, *this)) return;
  MenuOnline::Claim(*this);
  if (!gameObject().GetComponent<rooms::CountdownTimer>()) gameObject().AddComponent<rooms::CountdownTimer>();
  if (!gameObject().GetComponent<rooms::PlayerNumbering>()) gameObject().AddComponent<rooms::PlayerNumbering>();
}

void PhotonMultiplayerManager::Start() {
  // Registration with the service is tried only in this method, so the service has to be installed
  // by now. Without it listening_ stays false and Update returns at once on every frame.
  cachedRoomList.clear();
  // Replaces whatever the field held before; ConnectTo sends this value with each connect.
  gameVersion = "3.00";
  StartCoroutine(FakeAddPlayerCount());
  // A RoomServers entry the game cannot use is said on the status line and in the log, never
  // dropped in silence; an unknown region is not connected to.
  RoomServersProblem = RoomServersProblemOf(GameSettings::Get("RoomServers"), regionsDataClasses);
  if (!RoomServersProblem.empty()) engine::Log::Warning("RoomServers in settings.json -> " + RoomServersProblem);
  if (rooms::RoomService* service = rooms::RoomService::Installed()) {
    service->Client().AddListener(&listener_);
    listening_ = true;
  }
}

// The listener is a member of this object, so the client must drop its pointer before the object
// goes. The service is looked up again because it may have been removed since Start.
void PhotonMultiplayerManager::OnDestroy() {
  if (!listening_) return;
  if (rooms::RoomService* service = rooms::RoomService::Installed()) service->Client().RemoveListener(&listener_);
  listening_ = false;
}

void PhotonMultiplayerManager::Update() {
  rooms::RoomService* service = listening_ ? rooms::RoomService::Installed() : nullptr;
  if (!service) return;
  // Pumped before the reads below, so that what it delivers can be used in the same frame.
  service->Pump();
  // Runs once, when the region data first appears. An empty but present list still means
  // "delivered", which is why the check is on the optional and not on its size.
  if (!EnabledRegionCodes && service->Data()) {
    EnabledRegionCodes.emplace();
    for (const std::string& code : service->Data()->codes) {
      if (Known(regionsDataClasses, code)) EnabledRegionCodes->push_back(code);
    }
    bestRegionCode_ = service->Data()->best;
    // The service's best region may be one the game has no name for; then the first enabled known
    // one stands in. With eu and us known, codes asia, us, eu and best asia, the list becomes us,
    // eu and the best region us.
    if (!Known(regionsDataClasses, bestRegionCode_)) {
      bestRegionCode_ = EnabledRegionCodes->empty() ? std::string() : EnabledRegionCodes->front();
    }
  }
  // Completes a ConnectToRegionMaster call that came before the region data. It stands after the
  // block above so that the best region is already set, and the flag is cleared first so that the
  // connect is tried once and not on each frame. A RoomRegion setting wins over the best region.
  if (connectPending_ && EnabledRegionCodes) {
    connectPending_ = false;
    const std::string fixed = GameSettings::Get("RoomRegion");
    ConnectTo(fixed.empty() ? bestRegionCode_ : fixed);
  }
  rooms::RoomClient& client = service->Client();
  // While the client is not ready, both values keep their last reading; PhotonNetworkActive tells
  // whether there is a connection.
  if (client.IsConnectedAndReady()) {
    Ping = client.Ping();
    CountOfPlayers = client.CountOfPlayers();
  }
}

engine::Routine PhotonMultiplayerManager::FakeAddPlayerCount() {
  for (;;) {
    // MenuPlayerCount adds this random number to the real count: 25 players and an offset of 9000
    // show as 9025.
    FakePlayerCount = engine::Random::Range(8000, 12000);
    co_await engine::WaitForSeconds(5);
  }
}

// A null result means the regions are not known yet; an empty list means that none of the enabled
// ones is configured. The outer loop sets the order: codes us, eu with eu, us configured give us,
// eu. The list is cleared on the next call, so keep no references to its elements.
std::vector<PhotonMultiplayerManager::RegionsDataClass>* PhotonMultiplayerManager::GetRegionsList() {
  if (!EnabledRegionCodes) return nullptr;
  regionsList_.clear();
  for (const std::string& code : *EnabledRegionCodes) {
    for (const RegionsDataClass& region : regionsDataClasses) {
      if (region.RegionCode == code) regionsList_.push_back(region);
    }
  }
  return &regionsList_;
}

engine::Routine PhotonMultiplayerManager::SetRegionsChange(std::string regionCode, bool bestRegion) {
  std::vector<RegionsDataClass>* regions = GetRegionsList();
  if (!regions) co_return;
  RequestedRegionCode = regionCode;
  RequestedBestRegion = bestRegion;
  if (!bestRegion) {
    const LanguageManager* texts = LanguageManager::Instance.get();
    UIToastMessageController* toasts = UIToastMessageController::Instance.get();
    // Tells the player of a better choice: the toast appears only when the best region is in the
    // list and is not the one picked, and it shows that region's display name.
    for (const RegionsDataClass& region : *regions) {
      if (region.RegionCode != regionCode && region.RegionCode == bestRegionCode_ && toasts) {
        std::string text = texts ? texts->ToastBestRegionServerForYou : std::string();
        text.append(" ").append(region.RegionName);
        toasts->ShowToast(ToastType::Medium, std::move(text), engine::Color::Black());
      }
    }
  }
  // Stored on every call, while SwitchRegion reads it only at its end, so the latest pick wins.
  // Picking us and then asia during the wait gives one disconnect and one connect, to asia.
  switchTarget_ = bestRegion ? bestRegionCode_ : regionCode;
  if (!switching_) {
    switching_ = true;
    StartCoroutine(SwitchRegion());
  }
}

// Disconnect only starts the closing, so the routine waits frame by frame until the client reports
// Disconnected. The service is looked up again on each pass because it may go away between frames,
// which also ends the wait.
engine::Routine PhotonMultiplayerManager::SwitchRegion() {
  if (rooms::RoomService* service = rooms::RoomService::Installed()) service->Client().Disconnect();
  for (;;) {
    rooms::RoomService* service = rooms::RoomService::Installed();
    if (!service || service->Client().State() == rooms::ClientState::Disconnected) break;
    co_await engine::NextFrame{};
  }
  // switching_ is still set during this extra frame, so a pick made in it changes the target
  // instead of starting a second switch.
  co_await engine::NextFrame{};
  switching_ = false;
  ConnectTo(switchTarget_);
}

void PhotonMultiplayerManager::ConnectTo(const std::string& regionCode) {
  rooms::RoomService* service = rooms::RoomService::Installed();
  // An empty nickname means that ConnectToRegionMaster has not yet supplied an identity to connect
  // under.
  if (!service || nickName_.empty()) return;
  const std::string address = service->AddressOf(regionCode);
  if (address.empty()) {
    engine::Log::Warning("no room server for the region " + regionCode);
    return;
  }
  // Set only once an address is found, so a region without a server leaves the current code and
  // problem text as they were. The old problem is cleared before Connect, so that a failure
  // reported during the call is not wiped.
  CurrentRegionCode = regionCode;
  ConnectionProblem.clear();
  // A game-master key and the room ticket go with the connect only; neither is ever logged.
  const PlayfabManager* backend = PlayfabManager::Instance.get();
  service->Client().Connect(address, nickName_, userId_, gameVersion, GameSettings::Get("RoomGameMasterKey"),
                            backend ? backend->RoomTicket() : std::string());
}

// With a ready connection the call does nothing, and the new id and name are not taken over.
// Otherwise they are stored even when no service is installed, since ConnectTo reads them from the
// fields.
void PhotonMultiplayerManager::ConnectToRegionMaster(std::string userID, std::string nickName) {
  engine::Log::Info("ConnectToRegionMaster -> En iyi bölge seçimi");
  rooms::RoomService* service = rooms::RoomService::Installed();
  if (service && service->Client().IsConnectedAndReady()) return;
  userId_ = std::move(userID);
  nickName_ = std::move(nickName);
  if (!service) return;
  if (EnabledRegionCodes) {
    const std::string fixed = GameSettings::Get("RoomRegion");
    ConnectTo(fixed.empty() ? bestRegionCode_ : fixed);
  } else {
    // Update makes the connect once the region data has arrived; the ping request by itself
    // connects nothing.
    connectPending_ = true;
    const PlayfabManager* backend = PlayfabManager::Instance.get();
    service->PingRegions(backend ? backend->RoomTicket() : std::string());
  }
}

engine::Color PhotonMultiplayerManager::PlayerGetColor(int number) {
  switch (number) {
    case 0: return {1, 0, 0, 1};
    case 1: return {0, 1, 0, 1};
    case 2: return {0, 0, 1, 1};
    case 3: return {1, 0.92f, 0.016f, 1};
    case 4: return {0, 1, 1, 1};
    case 5: return {0.5f, 0.5f, 0.5f, 1};
    case 6: return {1, 0, 1, 1};
    case 7: return engine::Color::White();
    default: return engine::Color::Black();
  }
}

std::string PhotonMultiplayerManager::PlayerGetColorSprite(int number) const {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (number < 0 || number >= static_cast<int>(PlayerSortSprites.size())) return {};
  return PlayerSortSprites[static_cast<std::size_t>(number)];
}

void PhotonMultiplayerManager::SetCreateRoom(const std::string& firstRoomName, const std::string& password) {
  rooms::RoomClient* client = rooms::InstalledClient();
  if (client && client->InRoom()) {
    SetLeftRoomInMenu();
    return;
  }
  rooms::CreateOptions options;
  // The starting size; UpdateRoomCustomProperties sets the owner's choice later.
  options.maxPlayers = 4;
  // Open even with a password: the server checks it at the join, and keeps it to itself.
  options.password = password;
  options.properties = {{ROOM_NAME_PROP_KEY, firstRoomName}, {GAME_STARTED, false}};
  // The map and game mode are listed although they have no value yet; UpdateRoomCustomProperties
  // fills them in. The password key has to be listed because SetJoinRandomRoom reads it from the
  // room list to skip locked rooms.
  options.lobbyKeys = {ROOM_NAME_PROP_KEY, PASSWORD_PROP_KEY, MAP_PROP_KEY, GAME_MODE_PROP_KEY};
  if (!client) {
    engine::Log::Info("Creat Room Failed");
    SetLeftRoomInMenu();
    RoomScreenShared::Toast(ToastType::Short, Text(&LanguageManager::ToastFailCreateRoom));
    return;
  }
  // A refusal comes back as the create-failed notification.
  client->CreateRoom(options);
  // Joining means only that the request is under way; the room may still be refused, which
  // OnCreateRoomFailed handles.
  if (client->State() == rooms::ClientState::Joining) engine::Log::Info("Creat Room Successfully");
}

void PhotonMultiplayerManager::UpdateRoomCustomProperties(const std::string& roomName, const std::string& password,
                                                          int mapIndex, const std::string& GameMode, int MaxPlayers,
                                                          bool keepPassword) {
  rooms::RoomClient* client = rooms::InstalledClient();
  if (!client || !client->InRoom()) return;
  client->SetRoomOption(rooms::RoomOption::MaxPlayers, MaxPlayers);
  client->SetRoomProperties({{ROOM_NAME_PROP_KEY, roomName},
                             {MAP_PROP_KEY, static_cast<std::int32_t>(mapIndex)},
                             {GAME_MODE_PROP_KEY, GameMode}});
  // The server writes "pw" from the password it keeps.
  client->SetPassword(password, keepPassword);
  client->SetLobbyKeys({ROOM_NAME_PROP_KEY, PASSWORD_PROP_KEY, MAP_PROP_KEY, GAME_MODE_PROP_KEY});
}

void PhotonMultiplayerManager::SetJoinRoom(const std::string& roomName, const std::string& password) {
  rooms::RoomClient* client = rooms::InstalledClient();
  if (roomName.empty() || !client || client->InRoom()) return;
  client->JoinRoom(roomName, password);
}

bool PhotonMultiplayerManager::SetJoinRandomRoom() {
  rooms::RoomClient* client = rooms::InstalledClient();
  // This refusal is silent, unlike the one for finding no room, which shows a toast.
  if (!client || !client->IsConnectedAndReady() || client->InRoom()) return false;
  // These point into cachedRoomList, which list updates and lobby changes replace or clear, so
  // they must not be kept beyond this call.
  std::vector<const rooms::RoomInfo*> candidates;
  for (const rooms::RoomInfo& room : cachedRoomList) {
    // Only what the browser would list: open, visible and not removed.
    if (!room.open || !room.visible || room.removed) continue;
    // A missing key or an empty string means unlocked. A non-empty string means locked, and so
    // does a value of another type, for which Find gives null.
    const std::string* lock = rooms::Find<std::string>(room.properties, PASSWORD_PROP_KEY);
    const bool locked = room.properties.count(PASSWORD_PROP_KEY) && !(lock && lock->empty());
    if (room.playerCount < room.maxPlayers && !locked) candidates.push_back(&room);
  }
  if (candidates.empty()) {
    RoomScreenShared::Toast(ToastType::Short, Text(&LanguageManager::ToastFailRandomRoom));
    engine::Log::Info("RANDOM ODA SEÇİLEMEDİ");
    return false;
  }
  // The upper bound is excluded: three candidates give 0, 1 or 2.
  const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
  SetJoinRoom(candidates[static_cast<std::size_t>(pick)]->name, "");
  return true;
}

// Chooses the way out by where the player is. Outside the menu scene it loads that scene, under a
// loading screen it only leaves the room, and in the open menu it shows the room browser, or the
// main menu when disconnected. The mute lists are emptied in each case, as they belong to the room
// being left.
void PhotonMultiplayerManager::SetLeftRoomInMenu() {
  if (PhotonOnJoined* joined = PhotonOnJoined::Instance.get()) {
    joined->MuteVoicePlayers.clear();
    joined->MuteChatPlayers.clear();
  }
  rooms::RoomClient* client = rooms::InstalledClient();
  AppValueSceneLoad* app = AppValueSceneLoad::Held();
  if (app && world().scenes().activeSceneBuildIndex() != app->SceneMenuIndex) {
    // Out of a map the match never began in: the menu scene's start-up closes the loading
    // screen and opens the main menu; a screen opened over the map would stay under it.
    if (client && client->InRoom()) client->LeaveRoom();
    if (!client || !client->IsConnectedAndReady()) {
      ToastWhenMenuIsUp(ToastType::Medium, Text(&LanguageManager::ToastPhotonDisconnet));
    }
    // A load already under way is left to finish instead of being started a second time.
    if (!app->SceneLoadActive()) app->LoadScene(app->SceneMenuIndex);
    return;
  }
  const UILoading* loading = UILoading::Instance.get();
  if (loading && loading->Shown()) {
    // Whatever closes the loading screen opens the screen after it: the menu's start-up its main
    // menu, a map on its way the way back to the menu. A screen opened now would wait under it.
    if (client && client->InRoom()) client->LeaveRoom();
    if (!client || !client->IsConnectedAndReady()) {
      ToastWhenMenuIsUp(ToastType::Medium, Text(&LanguageManager::ToastPhotonDisconnet));
    }
    return;
  }
  if (client && client->IsConnectedAndReady()) {
    if (client->InRoom()) client->LeaveRoom();
    CarShopShared::Open(UIPrefabNames::UIPhotonShowRoom);
  } else {
    CarShopShared::Open(UIPrefabNames::MainMenu);
    ToastWhenMenuIsUp(ToastType::Medium, Text(&LanguageManager::ToastPhotonDisconnet));
  }
}

// Scene, loading screen and ad must all be out of the way. If the scene holder or the loading
// screen does not exist, its test is skipped and does not count against the menu.
bool PhotonMultiplayerManager::MenuIsUp() const {
  const AppValueSceneLoad* app = AppValueSceneLoad::Held();
  if (app && world().scenes().activeSceneBuildIndex() != app->SceneMenuIndex) return false;
  const UILoading* loading = UILoading::Instance.get();
  if (loading && loading->UILoadingContainer && loading->UILoadingContainer->activeInHierarchy()) return false;
  return world().FindObjectOfType<ads::HouseAdOverlay>() == nullptr;
}

void PhotonMultiplayerManager::ToastWhenMenuIsUp(ToastType type, std::string text) {
  if (MenuIsUp()) {
    RoomScreenShared::Toast(type, std::move(text));
    return;
  }
  StartCoroutine(MenuToast(type, std::move(text)));
}

engine::Routine PhotonMultiplayerManager::MenuToast(ToastType type, std::string text) {
  // Unscaled time keeps the limit in real seconds even if the game's time is slowed or paused.
  // Started at 100, the wait ends at 130 at the latest, and the toast is then shown whether or not
  // the menu is up.
  const double until = engine::Time::unscaledTime() + kMenuToastWait;
  engine::WaitUntil up([this, until] { return MenuIsUp() || engine::Time::unscaledTime() >= until; });
  co_await up;
  RoomScreenShared::Toast(type, std::move(text));
}

engine::Routine PhotonMultiplayerManager::DisconnectAndLoad() {
  co_await engine::WaitForSeconds(1.5);
  rooms::RoomClient* client = rooms::InstalledClient();
  // The room may have been left during the 1.5 seconds, in which case loading the menu is not this
  // routine's business.
  if (!client || !client->InRoom()) co_return;
  client->LeaveRoom();
  leavingForMenu_ = true;
  // LeaveRoom may not take effect at once, so the menu scene is loaded only when the client is out
  // of the room or gone.
  engine::WaitUntil left([] {
    rooms::RoomClient* c = rooms::InstalledClient();
    return !c || !c->InRoom();
  });
  co_await left;
  leavingForMenu_ = false;
  if (PhotonOnJoined* joined = PhotonOnJoined::Instance.get()) {
    joined->MuteVoicePlayers.clear();
    joined->MuteChatPlayers.clear();
  }
  if (AppValueSceneLoad* app = AppValueSceneLoad::Held()) app->LoadScene(app->SceneMenuIndex);
}

void PhotonMultiplayerManager::DisconnectInternetLeaveGamePlay() {
  // During a match the menu is not up, so this starts a waiting coroutine on the manager and the
  // toast appears after the scene change below.
  ToastWhenMenuIsUp(ToastType::Medium, Text(&LanguageManager::ToastPhotonDisconnet));
  if (PhotonOnJoined* joined = PhotonOnJoined::Instance.get()) {
    joined->MuteVoicePlayers.clear();
    joined->MuteChatPlayers.clear();
  }
  if (UILoading* loading = UILoading::Instance.get()) loading->LoadingActive();
  if (AppValueSceneLoad* app = AppValueSceneLoad::Held()) app->LoadScene(app->SceneMenuIndex);
}

void PhotonMultiplayerManager::SetLeaveRoom() {
  rooms::RoomClient* client = rooms::InstalledClient();
  if (!client || !client->InRoom()) return;
  // Only marks the local player as leaving; the client is still in the room after this call.
  client->SetLocalPlayerProperties({{PLAYER_LEAVE, true}});
}

// OnLeftRoom calls this too, so each step must bear being repeated on the same connection, the
// chat connect included.
void PhotonMultiplayerManager::ServiceListener::OnConnectedToMaster() {
  owner_.PhotonNetworkActive = true;
  owner_.ConnectionProblem.clear();
  engine::Log::Info("room service region: " + owner_.CurrentRegionCode);
  if (PhotonChatManager* chat = PhotonChatManager::Instance.get()) chat->ChatConnect(owner_.userId_);
  if (rooms::RoomClient* client = rooms::InstalledClient()) client->JoinLobby();
}

void PhotonMultiplayerManager::ServiceListener::OnRoomListUpdate(const std::vector<rooms::RoomInfo>& list) {
  // The cache is replaced, not merged, so a room absent from the new list is forgotten. Entries
  // marked as removed can still be in it, which is why SetJoinRandomRoom checks for them.
  owner_.cachedRoomList = list;
  if (PhotonUIManager* ui = PhotonUIManager::Instance.get()) ui->UpdateCachedRoomList(list);
}

void PhotonMultiplayerManager::ServiceListener::OnCreateRoomFailed(rooms::RoomError, const std::string& reason) {
  // The server's reason goes to the log only; the player sees the general text.
  engine::Log::Info("Creat Room Failed -> " + reason);
  owner_.SetLeftRoomInMenu();
  RoomScreenShared::Toast(ToastType::Short, Text(&LanguageManager::ToastFailCreateRoom));
}

void PhotonMultiplayerManager::ServiceListener::OnLeftRoom() {
  // A name still waiting for the next owner belongs to the room just left and must not be
  // announced in another one.
  ownerLeft_.clear();
  // The next room starts with a fresh countdown.
  if (auto* countdown = owner_.gameObject().GetComponent<rooms::CountdownTimer>()) countdown->SetEnabled(true);
  // Back on the master server: the same steps as on connecting, the lobby joined again among
  // them, so the browser keeps its list up to date.
  rooms::RoomClient* client = rooms::InstalledClient();
  // The room can also end without a usable connection; then there is no lobby to join.
  if (client && client->IsConnectedAndReady() && !client->InRoom()) OnConnectedToMaster();
}

void PhotonMultiplayerManager::ServiceListener::OnPlayerEntered(const rooms::RoomPlayer& player) {
  rooms::RoomClient* client = rooms::InstalledClient();
  PhotonChatManager* chat = PhotonChatManager::Instance.get();
  // Only the owner's client writes the line, otherwise the room would get one from every client
  // that sees the player enter.
  if (!client || !client->IsMaster() || !chat) return;
  std::string line = player.nickname;
  line.append(" ").append(Text(&LanguageManager::ToastPlayerJoindedTheRoom));
  chat->ChatSendAutomatical(line, true, "1");
}

// When an ordinary player leaves, the owner writes the line. When the owner leaves, nobody has
// that role yet, so each remaining client keeps the name, and OnMasterChanged lets the new owner
// alone send it.
void PhotonMultiplayerManager::ServiceListener::OnPlayerLeft(const rooms::RoomPlayer& player) {
  rooms::RoomClient* client = rooms::InstalledClient();
  if (!client) return;
  // The owner's own leave comes before the next owner is named: that one writes its line.
  if (player.actor == client->Room().master) {
    ownerLeft_ = player.nickname;
    return;
  }
  if (client->IsMaster()) SendLeftLine(player.nickname);
}

void PhotonMultiplayerManager::ServiceListener::OnMasterChanged(const rooms::RoomPlayer& master) {
  // The name is taken out on every client, not just the new owner's, so a later change of owner
  // cannot announce it again. If ownership passes without anyone leaving, the name is empty and no
  // line is sent.
  const std::string gone = std::exchange(ownerLeft_, {});
  if (master.isLocal && !gone.empty()) SendLeftLine(gone);
}

void PhotonMultiplayerManager::ServiceListener::SendLeftLine(const std::string& nickname) {
  PhotonChatManager* chat = PhotonChatManager::Instance.get();
  if (!chat) return;
  std::string line = nickname;
  line.append(" ").append(Text(&LanguageManager::ToastPlayerLeavedTheRoom));
  chat->ChatSendAutomatical(line, true, "2");
}

void PhotonMultiplayerManager::ServiceListener::OnDisconnected(rooms::DisconnectCause cause) {
  // Requested counts as offline too, but ProblemOf gives it an empty text, so a region switch
  // shows no error. None leaves the flag unchanged.
  if (cause != rooms::DisconnectCause::None) owner_.PhotonNetworkActive = false;
  if (const rooms::RoomClient* client = rooms::InstalledClient()) owner_.ConnectionProblem = ProblemOf(cause, *client);
}
