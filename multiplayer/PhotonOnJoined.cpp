/*
 * Takes the player from a loaded room map into a running match, and back to the menu when the room
 * is lost before that. Loading the room's map marks the local player as loaded, and the master
 * writes the common start time once everyone has. The countdown's end, or a player number arriving
 * in a room already started, then launches GameSetup, which rebuilds the match record, spawns the
 * car and finishes in RoomIsReady. GameSetupActive and GameStartActive guard these steps against
 * running twice. The room can be lost during a wait, so GameSetup checks for that before it goes
 * on.
 */
#include "multiplayer/PhotonOnJoined.h"

#include <algorithm>

#include "driving/HudNavigationSystemController.h"
#include "frame/AppValueNames.h"
#include "frame/AppValueSceneLoad.h"
#include "frame/SoundManager.h"
#include "frame/ToastType.h"
#include "frame/UILoading.h"
#include "frame/UIManager.h"
#include "frame/UIToastMessageController.h"
#include "frame/VehicleDatasetManager.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "multiplayer/PhotonMyVoiceManager.h"
#include "multiplayer/PhotonPlayerNetwork.h"
#include "multiplayer/PhotonVehicleManager.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/WheelCollider.h"
#include "platform/rooms/CountdownTimer.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/rooms/PlayerNumbering.h"
#include "platform/rooms/RoomService.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleControllerSettings.h"
#include "platform/engine/Time.h"
#include "services/AchievementManager.h"
#include "texts/LanguageManager.h"

namespace {
rooms::RoomClient* Room() { return rooms::InstalledClient(); }

// Gives -1 when there is no room client or the local player is not in its table; GameSetup takes a
// negative number as not yet assigned and keeps asking.
int LocalNumber() {
  rooms::RoomClient* room = Room();
  const rooms::RoomPlayer* me = room ? room->Player(room->LocalActor()) : nullptr;
  return me ? rooms::PlayerNumbering::NumberOf(*me) : -1;
}

// Null when there is no client or the room has no map property. Callers look it up anew each time
// instead of holding the pointer across a wait.
const std::int32_t* RoomMap() {
  rooms::RoomClient* room = Room();
  return room ? rooms::Find<std::int32_t>(room->Room().properties, PhotonMultiplayerManager::MAP_PROP_KEY) : nullptr;
}

void LoadingTarget(float value) {
  if (UILoading* loading = UILoading::Instance.get()) loading->TargetSliderValue = value;
}

bool Contains(const std::vector<int>& list, int actor) { return std::find(list.begin(), list.end(), actor) != list.end(); }
}  // namespace

void PhotonOnJoined::Awake() {
  // A second copy stops here with sceneHook_ still 0, so its OnDestroy removes no hook.
  if (!ClaimPersistentInstance(Instance, *this)) return;
  engine::Ref<PhotonOnJoined> self(this);
  if (PhotonMultiplayerManager* manager = PhotonMultiplayerManager::Instance.get()) {
    if (auto* countdown = manager->gameObject().GetComponent<rooms::CountdownTimer>()) {
      countdown->OnCountdownTimerHasExpired.push_back([self] {
        // The callback holds a Ref and tests it on each call, because the countdown belongs to
        // another object and may fire when this one is gone or disabled.
        if (PhotonOnJoined* joined = self.get(); joined && joined->isActiveAndEnabled()) joined->OnCountdownTimerIsExpired(true);
      });
    }
  }
  sceneHook_ = world().scenes().AddSceneLoaded([self](int index) {
    if (PhotonOnJoined* joined = self.get()) joined->OnSceneLoaded(index);
  });
}

void PhotonOnJoined::OnDestroy() {
  if (sceneHook_) world().scenes().RemoveSceneLoaded(sceneHook_);
  sceneHook_ = 0;
}

void PhotonOnJoined::OnEnable() {
  if (Instance.get() != this) return;
  listening_.Start(*this);
}

void PhotonOnJoined::OnDisable() {
  listening_.Stop(*this);
}

void PhotonOnJoined::OnSceneLoaded(int buildIndex) {
  // Scenes 2 and 3 share one minimap profile and 4 has its own; another index leaves the last
  // profile in place.
  if (buildIndex == 2 || buildIndex == 3) mapProfile = mapProfileCity2;
  if (buildIndex == 4) mapProfile = mapProfileCity3;
  rooms::RoomClient* room = Room();
  if (!room || !room->InRoom()) {
    // A map that was on its way when the room was left.
    if (strandedOutOfRoom_ && IsMap(buildIndex)) BackToMenu();
    if (buildIndex == 0) strandedOutOfRoom_ = false;
    return;
  }
  strandedOutOfRoom_ = false;
  const std::int32_t* map = RoomMap();
  // Past this line the scene is the one the room names, so the menu or a stale map never reports
  // the player as loaded.
  if (!map || *map != buildIndex) return;
  room->SetLocalPlayerProperties({{PhotonMultiplayerManager::PLAYER_LOADED_LEVEL, true}});
  // The old routine is stopped and its flag cleared first, so a second load of the map starts the
  // wait for a number afresh instead of inheriting an expired one.
  StopCoroutine(fallback_);
  fallbackDue_ = false;
  fallback_ = StartCoroutine(PlayerNumberFallback());
  const bool* started = rooms::Find<bool>(room->Room().properties, PhotonMultiplayerManager::GAME_STARTED);
  // Just the master times the others, and not in a room whose match has begun, where a player
  // still loading is a late joiner.
  if (room->IsMaster() && !(started && *started)) {
    StopCoroutine(loadWait_);
    loadWait_ = StartCoroutine(RemoveUnloadedPlayers());
  }
}

// Started by the master when its map has loaded, or when it takes over a waiting room. It does not
// start the match itself: each removed player's leaving runs CheckStart, which finds the rest
// ready.
engine::Routine PhotonOnJoined::RemoveUnloadedPlayers() {
  co_await engine::WaitForSeconds(PlayerLoadWaitTime);
  rooms::RoomClient* room = Room();
  // Everything is tested again because the wait is long: by now the room may be left, the master
  // changed, or the start time written, and then nobody may be kicked.
  if (!room || !room->InRoom() || !room->IsMaster() || GameStartActive ||
      room->Room().properties.count(rooms::kStartTimeKey)) {
    co_return;
  }
  PhotonPlayerNetwork* network = PhotonPlayerNetwork::Instance.get();
  for (const auto& [actor, player] : room->Room().players) {
    const bool* loaded = rooms::Find<bool>(player.properties, PhotonMultiplayerManager::PLAYER_LOADED_LEVEL);
    if (loaded && *loaded) continue;
    // The kick is obeyed by a game that still runs; the server removes one that does not.
    if (network) network->SendKickPlayer(actor);
    ToastNotLoaded(player.nickname);
  }
}

void PhotonOnJoined::ToastNotLoaded(const std::string& nickname) const {
  const LanguageManager* texts = LanguageManager::Instance.get();
  std::string text = texts ? texts->ToastPlayerDidNotLoad : std::string();
  const std::string seconds = std::to_string(static_cast<int>(PlayerLoadWaitTime));
  // The three characters of the placeholder give way to whole seconds, so the default wait of 30
  // shows as "30". A text without the placeholder is shown as it is.
  if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, seconds);
  const std::string line = nickname + " " + text;
  engine::Log::Info("Match start -> " + line + " and is removed");
  if (UIToastMessageController* toasts = UIToastMessageController::Instance.get()) {
    toasts->ShowToast(ToastType::Medium, line, engine::Color::Black());
  }
}

bool PhotonOnJoined::WaitingInMap() const {
  rooms::RoomClient* room = Room();
  const std::int32_t* map = RoomMap();
  if (!room || !room->InRoom() || !map || *map != world().scenes().activeSceneBuildIndex() || GameStartActive) return false;
  const bool* started = rooms::Find<bool>(room->Room().properties, PhotonMultiplayerManager::GAME_STARTED);
  // A written start time ends the waiting even before GAME_STARTED is set, since the countdown is
  // then already running.
  return !(started && *started) && !room->Room().properties.count(rooms::kStartTimeKey);
}

// Unscaled time keeps the measure right even if the game's time scale changes during the load.
void PhotonOnJoined::OnLoadLevel(int) { levelLoadBegan_ = engine::Time::unscaledTime(); }

void PhotonOnJoined::OnPlayerLeft(const rooms::RoomPlayer& gone) {
  rooms::RoomClient* room = Room();
  // An owner that leaves before it loaded, once its time is up, was removed by the server.
  if (room && gone.actor == room->Room().master && WaitingInMap() &&
      engine::Time::unscaledTime() - levelLoadBegan_ >= PlayerLoadWaitTime - 1) {
    const bool* loaded = rooms::Find<bool>(gone.properties, PhotonMultiplayerManager::PLAYER_LOADED_LEVEL);
    if (!(loaded && *loaded)) ToastNotLoaded(gone.nickname);
  }
  // The player who left may have been the last one still loading, so the start is checked again.
  CheckStart();
}

void PhotonOnJoined::OnMasterChanged(const rooms::RoomPlayer& master) {
  // If everyone has already loaded, the new master writes the start here; the property change that
  // would have triggered it may have come while another player was master.
  CheckStart();
  rooms::RoomClient* room = Room();
  if (!room || !master.isLocal || !WaitingInMap()) return;
  // The room is ours to start now: the others still loading get their time from here.
  const bool* loaded = rooms::Find<bool>(master.properties, PhotonMultiplayerManager::PLAYER_LOADED_LEVEL);
  // A new master that is still loading starts no timer here; OnSceneLoaded does so when its map
  // arrives.
  if (!(loaded && *loaded)) return;
  StopCoroutine(loadWait_);
  loadWait_ = StartCoroutine(RemoveUnloadedPlayers());
}

engine::Routine PhotonOnJoined::PlayerNumberFallback() {
  co_await engine::WaitForSeconds(GameStartCheckTime);
  if (GameStartActive) co_return;
  // Releases a set-up that is already looping for a number: its next test sees 0 and goes on. The
  // flag below serves a later set-up, since GameReset wipes this value.
  currentVehicleData.MyPositionNumber = 0;
  // A set-up that begins only after this still takes the fallback.
  fallbackDue_ = true;
}

bool PhotonOnJoined::CheckAllPlayerLoadedLevel() const {
  rooms::RoomClient* room = Room();
  if (!room || !room->InRoom()) return false;
  for (const auto& [actor, player] : room->Room().players) {
    const bool* loaded = rooms::Find<bool>(player.properties, PhotonMultiplayerManager::PLAYER_LOADED_LEVEL);
    if (!loaded || !*loaded) return false;
  }
  return true;
}

// Runs whenever a loaded flag changes, a player leaves or the master changes. With two of three
// players loaded it logs and returns; the third one loading or leaving brings it back to write the
// start.
void PhotonOnJoined::CheckStart() {
  rooms::RoomClient* room = Room();
  if (!room || !room->IsMaster()) return;
  // Only while the room waits for its match: before any player has loaded there is nothing to start.
  bool anyLoaded = false;
  for (const auto& [actor, player] : room->Room().players) {
    if (const bool* loaded = rooms::Find<bool>(player.properties, PhotonMultiplayerManager::PLAYER_LOADED_LEVEL)) {
      anyLoaded = anyLoaded || *loaded;
    }
  }
  if (!anyLoaded) return;
  if (!CheckAllPlayerLoadedLevel()) {
    engine::Log::Info("setting text waiting for players! ");
    return;
  }
  // The start time is written once. Writing it again would move the countdown for everyone.
  if (!room->Room().properties.count(rooms::kStartTimeKey)) rooms::CountdownTimer::SetStartTime();
}

void PhotonOnJoined::OnPlayerPropertiesChanged(const rooms::RoomPlayer& player, const rooms::PropertyTable& changes) {
  if (changes.count(PhotonMultiplayerManager::PLAYER_LOADED_LEVEL)) CheckStart();
  rooms::RoomClient* room = Room();
  // What follows is the late join: the local player has just received its number in a room whose
  // match is already running, so no countdown will start the set-up.
  if (!room || !player.isLocal || !changes.count(rooms::kPlayerNumberKey)) return;
  const bool* started = rooms::Find<bool>(room->Room().properties, PhotonMultiplayerManager::GAME_STARTED);
  if (started && *started && !GameStartActive) {
    // Set before the call so that a further number change cannot start a second set-up. The false
    // argument lets the call pass the GameStartActive guard.
    GameStartActive = true;
    OnCountdownTimerIsExpired(false);
  }
}

void PhotonOnJoined::OnLeftRoom() {
  // A match's own ways out load the menu themselves; out of the room before its match is set up
  // (removed or cut off while loading or setting up, or kicked with no car to leave by), the map
  // would hold the player for ever.
  const PhotonMultiplayerManager* manager = PhotonMultiplayerManager::Instance.get();
  // Read before GameStartActive is cleared below. A late joiner in set-up has both flags true and
  // so does not count as being in a match.
  const bool matchUnderWay = GameStartActive && !GameSetupActive;
  strandedOutOfRoom_ = !matchUnderWay && !(manager && manager->LeavingForMenu());
  GameStartActive = false;
  StopCoroutine(loadWait_);
  fallbackDue_ = false;
  StopCoroutine(fallback_);
  // When the map is still loading, the active scene is not yet a map; the flag then stays set and
  // OnSceneLoaded goes back to the menu as soon as the map arrives.
  if (strandedOutOfRoom_ && IsMap(world().scenes().activeSceneBuildIndex())) BackToMenu();
}

bool PhotonOnJoined::IsMap(int buildIndex) const {
  return std::any_of(multiplayerMapList.begin(), multiplayerMapList.end(),
                     [buildIndex](const MultiplayerMaps& map) { return map.MapBuildIndex == buildIndex; });
}

void PhotonOnJoined::BackToMenu() {
  strandedOutOfRoom_ = false;
  engine::Log::Info("OnLeftRoom -> PhotonOnJoined -> out of the room before the match, back to the menu");
  // The menu's own start-up closes the loading screen and opens the main menu.
  AppValueSceneLoad* app = AppValueSceneLoad::Held();
  // A scene load already in progress is left to finish, so two loads never overlap from here.
  if (app && !app->SceneLoadActive()) app->LoadScene(app->SceneMenuIndex);
}

// GameSetup calls this after its waits and must return at once on true: the flag is cleared and
// the sound restored here, and running on would spawn a car without a room.
bool PhotonOnJoined::SetupCutShort() {
  if (Room() && Room()->InRoom()) return false;
  // Out of the room: the way back to the menu is OnLeftRoom's; the set-up gives back the sound.
  engine::Log::Info("GameSetup -> PhotonOnJoined -> out of the room, set-up ended");
  GameSetupActive = false;
  if (SoundManager* sound = SoundManager::Instance.get()) StartCoroutine(sound->QuickSound(true));
  return true;
}

void PhotonOnJoined::OnCountdownTimerIsExpired(bool fromCountdown) {
  if (GameSetupActive) return;
  // A countdown that ends after the match has started is ignored; a late join comes with false and
  // passes.
  if (fromCountdown && GameStartActive) return;
  GameSetupActive = true;
  engine::Log::Info("OnCountdownTimerIsExpired");
  if (AchievementManager* badges = AchievementManager::Instance.get()) badges->SetAchievement(AchievementsID::BadgeBellicose);
  StartCoroutine(GameSetup());
}

engine::Routine PhotonOnJoined::GameReset() {
  CameraModeIndex = 0;
  // Replaces the whole record, so no car, mode or map of an earlier match survives. GameSetup
  // therefore fills it only after this.
  currentVehicleData = CurrentVehicleData{};
  co_await engine::NextFrame{};
}

bool PhotonOnJoined::UpdateGameSettings() {
  rooms::RoomClient* room = Room();
  if (!room) return false;
  const rooms::PropertyTable& props = room->Room().properties;
  if (const std::string* gm = rooms::Find<std::string>(props, PhotonMultiplayerManager::GAME_MODE_PROP_KEY)) {
    if (gm->empty()) return false;
    for (const MultiplayerModes& mode : multiplayerModeSystem.modes) {
      // The room's text need only be part of the enum name, and the last matching mode wins. An
      // empty text would match every name, hence the early return above.
      if (engine::EnumName(mode.multiplayerModeList).find(*gm) != std::string_view::npos) {
        currentVehicleData.CurrentMultiplayerModes = mode;
      }
    }
  }
  if (const std::int32_t* map = RoomMap()) {
    for (const MultiplayerMaps& entry : multiplayerMapList) {
      if (entry.MapBuildIndex == *map) currentVehicleData.multiplayerMaps = entry;
    }
  }
  currentVehicleData.MyPositionNumber = LocalNumber();
  // StartLoadVehicle relies on this result: it reads the map without a check and divides by the
  // number of spawn points.
  return currentVehicleData.multiplayerMaps && !currentVehicleData.multiplayerMaps->multiplayerSpawnPoints.empty();
}

engine::Routine PhotonOnJoined::UpdateScene() { co_await engine::NextFrame{}; }

void PhotonOnJoined::EndSetupWithoutCar(const char* why) {
  std::string line = "GameSetup -> PhotonOnJoined -> no car: ";
  line.append(why);
  engine::Log::Warning(line);
  GameSetupActive = false;
  if (SoundManager* sound = SoundManager::Instance.get()) StartCoroutine(sound->QuickSound(true));
  if (PhotonMultiplayerManager* manager = PhotonMultiplayerManager::Instance.get()) {
    manager->StartCoroutine(manager->DisconnectAndLoad());
  }
}

// Each way out of this routine clears GameSetupActive and calls QuickSound(true) to undo the call
// below: through SetupCutShort, EndSetupWithoutCar or RoomIsReady. A new exit must do the same, or
// later set-ups stay blocked.
engine::Routine PhotonOnJoined::GameSetup() {
  if (SoundManager* sound = SoundManager::Instance.get()) StartCoroutine(sound->QuickSound(false));
  LoadingTarget(0.5f);
  co_await GameReset();
  // The set-up belongs to the room's map: a second load of it must end before the car comes.
  engine::WaitUntil inMap([] {
    const std::int32_t* map = RoomMap();
    // Being out of the room also ends the wait, which could otherwise last for ever; SetupCutShort
    // then tells the two outcomes apart.
    return !Room() || !Room()->InRoom() || (map && engine::World::Current().scenes().activeSceneBuildIndex() == *map &&
                                            !Room()->LoadingLevel());
  });
  co_await inMap;
  if (SetupCutShort()) co_return;
  if (VehicleDatasetManager* cars = VehicleDatasetManager::Instance.get()) {
    currentVehicleData.VehicleIndex = cars->GetSelectedVehicleIndex();
  }
  if (!UpdateGameSettings()) {
    EndSetupWithoutCar("the room names no mode or no map");
    co_return;
  }
  // Asks for the number every half second. Once the fallback time has passed, a missing number
  // becomes 0, so the player still gets a start position.
  while (currentVehicleData.MyPositionNumber < 0) {
    currentVehicleData.MyPositionNumber = LocalNumber();
    if (currentVehicleData.MyPositionNumber < 0 && fallbackDue_) currentVehicleData.MyPositionNumber = 0;
    co_await engine::WaitForSeconds(0.5);
    if (SetupCutShort()) co_return;
  }
  co_await UpdateScene();
  if (SetupCutShort()) co_return;
  LoadingTarget(0.7f);
  if (!currentVehicleData.VehiclePrefab) co_await StartLoadVehicle();
  if (SetupCutShort()) co_return;
  // StartLoadVehicle reports failure only by leaving this empty, for instance when the selected
  // index is outside the vehicle list.
  if (!currentVehicleData.VehiclePrefab) {
    EndSetupWithoutCar("the car did not come");
    co_return;
  }
  UpdateVehiclePhysics();
  if (UIManager* ui = UIManager::Instance.get()) ui->UICreatePrefabs(UIPrefabNames::UIPhotonGamePlay);
  LoadingTarget(1.0f);
  if (UILoading* loading = UILoading::Instance.get()) {
    co_await engine::WaitForSeconds(loading->waitLoadingScreenForAnim);
    // Cut off meanwhile, the loading screen is the menu load's now.
    if (SetupCutShort()) co_return;
    loading->ResetLoading();
  }
  if (SetupCutShort()) co_return;
  RoomIsReady();
}

engine::Routine PhotonOnJoined::StartLoadVehicle() {
  rooms::NetworkObjects* objects = rooms::NetworkObjects::Instance.get();
  VehicleDatasetManager* cars = VehicleDatasetManager::Instance.get();
  if (!objects || !cars) co_return;
  // The previous player car is destroyed from its root before the new one is spawned, so two are
  // not left side by side.
  if (vehicle::VehicleController* active = vehicle::VehicleController::ActivePlayerVehicle()) {
    rooms::NetworkObjects::Destroy(active->transform().root().gameObject());
  }
  const auto& list = cars->currentVehicleDataset.VehicleData;
  const int index = currentVehicleData.VehicleIndex;
  if (index < 0 || index >= static_cast<int>(list.size())) co_return;
  const VehicleData record = list[static_cast<std::size_t>(index)];
  const std::string folder =
      AppValueNames::Held() ? AppValueNames::Held()->VehiclesPhotonResourcesFolderName : "VehiclesPhoton";
  std::string path = folder;
  path.append("/").append(record.VehiclePhotonResourcesName);
  // The result is only logged; the spawn below goes ahead either way.
  const bool done = world().resources().LoadTemplate(path) != nullptr;
  engine::Log::Info(std::string("isDone-->") + (done ? "True" : "False"));
  currentVehicleData.vehicleName = record.VehicleName;
  currentVehicleData.vehicleData = record;
  const auto& points = currentVehicleData.multiplayerMaps->multiplayerSpawnPoints;
  // A number beyond the map's starts shares one instead of reading past them.
  const auto& point = points[static_cast<std::size_t>(currentVehicleData.MyPositionNumber) % points.size()];
  rooms::NetworkObjects::Instantiate(
      path, point.StartPosition,
      engine::Quaternion::Euler(point.StartRotation.x, point.StartRotation.y, point.StartRotation.z));
  // The pointer stays valid during the wait because path lives in this routine's frame until it
  // finishes.
  const std::string* wanted = &path;
  engine::WaitUntil arrived([objects, wanted] { return objects->OwnObject(*wanted) != nullptr || !Room() || !Room()->InRoom(); });
  co_await arrived;
  engine::GameObject* car = objects->OwnObject(path);
  // The wait also ends when the room is lost, and then there may be no car to record.
  if (!car) co_return;
  currentVehicleData.VehiclePrefab = car;
  currentVehicleData.vehicleManager = car->GetComponent<VehicleManager>();
  currentVehicleData.photonVehicleManager = car->GetComponent<PhotonVehicleManager>();
  if (auto* controller = car->GetComponent<vehicle::VehicleController>()) {
    controller->canControl = true;
    if (vehicle::VehicleCamera* camera = vehicle::VehicleCamera::ActivePlayerCamera()) camera->playerCar = controller;
  }
}

void PhotonOnJoined::UpdateVehiclePhysics() {
  if (!currentVehicleData.CurrentMultiplayerModes) return;
  // Drift mode selects behaviour 2 and changes the spring target of each wheel that has a
  // collider, so the car must be spawned first. Other modes select 0 explicitly, which replaces a
  // 2 set by an earlier drift match.
  if (currentVehicleData.CurrentMultiplayerModes->multiplayerModeList == MultiplayerModeList::DRIFT) {
    vehicle::VehicleControllerSettings::SetBehavior(2);
    if (engine::GameObject* car = currentVehicleData.VehiclePrefab.get()) {
      if (auto* controller = car->GetComponent<vehicle::VehicleController>()) {
        for (auto* wheel : {controller->FrontLeftWheel.get(), controller->FrontRightWheel.get(),
                            controller->RearLeftWheel.get(), controller->RearRightWheel.get()}) {
          if (physics::WheelCollider* collider = wheel ? wheel->wheelCollider() : nullptr) {
            collider->suspensionSpring.targetPosition = 1;
          }
        }
      }
    }
  } else {
    vehicle::VehicleControllerSettings::SetBehavior(0);
  }
}

void PhotonOnJoined::RoomIsReady() {
  rooms::RoomClient* room = Room();
  if (room && room->InRoom()) {
    // Every client writes this when its own set-up ends, not just the master. Players joining
    // afterwards read it to take the late-join path.
    room->SetRoomProperties({{PhotonMultiplayerManager::GAME_STARTED, true}});
    if (room->IsMaster()) room->SetRoomOption(rooms::RoomOption::Open, 1);
  }
  GameStartActive = true;
  // Together with the line above, this is what lets PhotonMyVoiceManager start sending voice.
  GameSetupActive = false;
  CheckMutedPlayers();
  if (HudNavigationSystemController* hud = HudNavigationSystemController::Instance.get()) hud->HUDNavigatioCanvasActive = true;
  if (SoundManager* sound = SoundManager::Instance.get()) StartCoroutine(sound->QuickSound(true));
}

void PhotonOnJoined::CheckMutedPlayers() {
  PhotonMyVoiceManager* voices = PhotonMyVoiceManager::Instance.get();
  if (!voices) return;
  // The mute list is applied again now that cars exist, since a speaker cannot be switched before
  // its holder is in the scene.
  for (int actor : MuteVoicePlayers) voices->MuteSpecificPlayer(actor);
}

bool PhotonOnJoined::GetMuteVoicePlayers(int actor) const { return Contains(MuteVoicePlayers, actor); }
bool PhotonOnJoined::GetMuteChatPlayers(int actor) const { return Contains(MuteChatPlayers, actor); }
