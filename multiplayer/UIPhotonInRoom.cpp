/*
 * Drives the lobby around the room's shared property table. The owner's inputs go into that table
 * through SetRoomProperties, while the other players' labels are filled from it by a routine that
 * repeats every second and is restarted when a property changes. Player rows are rebuilt from the
 * room's player table on room events, and the ready flags stored there decide whether the owner
 * may start. OnEnable must run before Start, because it loads the saved room name into the field
 * that Start then writes back. Leaving, disconnecting and finding no room all end in the
 * multiplayer manager's SetLeftRoomInMenu.
 */
#include "multiplayer/UIPhotonInRoom.h"

#include <utility>

#include "frame/AppValueNames.h"
#include "frame/ToastType.h"
#include "frame/UILoading.h"
#include "frame/UIManager.h"
#include "frame/UIToastMessageController.h"
#include "garage/CarShopShared.h"
#include "multiplayer/MultiplayerModes.h"
#include "multiplayer/PhotonChatManager.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "multiplayer/PhotonOnJoined.h"
#include "multiplayer/PhotonPlayerNetwork.h"
#include "multiplayer/RoomScreenShared.h"
#include "multiplayer/UIPhotonShowRoom.h"
#include "multiplayer/UIPlayerListPrefab.h"
#include "platform/device/Device.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/rooms/RoomService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Caption.h"
#include "platform/ui/RichText.h"
#include "services/GameAnalyticsManager.h"
#include "texts/LanguageManager.h"

namespace {

// Palette entry `index` of the screen manager's colour list (1 ready, 4 not ready).
void Paint(const engine::Ref<ui::Image>& image, std::size_t index) {
  // With no screen manager or a colour list too short for the index, the image keeps the colour it
  // has.
  const UIManager* ui = UIManager::Instance.get();
  if (!image || !ui || index >= ui->gUIController.uIColorLists.size()) return;
  image->color = ui->gUIController.uIColorLists[index].color;
}

// Shared tables of maps, player limits and mutes. The result can be null, so callers test it
// before use.
const PhotonOnJoined* Tables() { return PhotonOnJoined::Instance.get(); }

// A player whose ready property has not arrived yet counts as not ready, so a newcomer holds back
// the start.
bool Ready(const rooms::RoomPlayer& player) {
  const bool* ready = rooms::Find<bool>(player.properties, PhotonMultiplayerManager::PLAYER_READY);
  return ready && *ready;
}

}  // namespace

void UIPhotonInRoom::OnEnable() {
  Instance = this;
  // From the moment the field can be typed into: a password typed before the screen's first
  // frame is one the owner means to save.
  if (PasswordInputField && !watchingPassword_) {
    watchingPassword_ = true;
    PasswordInputField->onValueChanged.AddListener(*this, [this](const std::string&) { passwordTyped_ = true; });
  }
  rooms::RoomClient* client = rooms::InstalledClient();
  if (client) client->AddListener(this);
  // The chat manager draws into whichever label and scroll view it holds, so the lobby hands over
  // its own each time it is enabled.
  if (PhotonChatManager* chat = PhotonChatManager::Instance.get()) {
    chat->CurrentChannelText = CurrentChannelText;
    chat->ChatScrollView = ChatScrollView;
  }
  const std::string* name =
      client ? rooms::Find<std::string>(client->Room().properties, PhotonMultiplayerManager::ROOM_NAME_PROP_KEY) : nullptr;
  // Needed before Start: for the owner, the first UIUpdate saves whatever this field holds, and
  // without the saved name it would overwrite the room's name. Setting it without notice keeps the
  // change handlers quiet.
  if (name && !name->empty() && RoomNameInputField) RoomNameInputField->SetTextWithoutNotify(*name);
}

void UIPhotonInRoom::OnDisable() {
  if (rooms::RoomClient* client = rooms::InstalledClient()) client->RemoveListener(this);
}

// The first UIUpdate must run while started_ is still false, so that a new owner's default picks
// are written to the room instead of being replaced by the room's values.
void UIPhotonInRoom::Start() {
  UIUpdate();
  UpdatePlayerListView();
  rooms::RoomClient* client = rooms::InstalledClient();
  // The owner is published as ready without pressing anything. CheckPlayersReady counts the owner
  // too, so the start would otherwise wait for the owner's own mark.
  const bool ready = client && client->IsMaster() ? true : MyPlayerReady;
  if (client) client->SetLocalPlayerProperties({{PhotonMultiplayerManager::PLAYER_READY, ready}});
  Paint(ReadyButtonImage, ready ? 1 : 4);
  started_ = true;
}

void UIPhotonInRoom::Update() {
  const PhotonMultiplayerManager* photon = PhotonMultiplayerManager::Instance.get();
  if (!photon) return;
  // The player figure is a sum: 12 counted players and a FakePlayerCount of 30 are passed on as
  // 42.
  CarShopShared::Write(NetworkInfoText, UIPhotonShowRoom::NetworkInfo(photon->PhotonNetworkActive, photon->Ping,
                                                         photon->CountOfPlayers + photon->FakePlayerCount));
}

void UIPhotonInRoom::SetLanguage() {
  const LanguageManager* t = LanguageManager::Instance.get();
  if (!t) return;
  // Pairs each label member with the text member it shows, so a new caption needs one more line
  // here and no new code. The second table does the same for texts that appear on several labels.
  const std::pair<engine::Ref<ui::Text> UIPhotonInRoom::*, std::string LanguageManager::*> labels[] = {
      {&UIPhotonInRoom::ChatEnterPlaceholder, &LanguageManager::ChatEnterPlaceholder},
      {&UIPhotonInRoom::SendText, &LanguageManager::SendText},
      {&UIPhotonInRoom::RoomNamePlaceholder, &LanguageManager::RoomNamePlaceholder},
      {&UIPhotonInRoom::PasswordText, &LanguageManager::PasswordText},
      {&UIPhotonInRoom::PasswordPlaceholder, &LanguageManager::PasswordPlaceholder},
      {&UIPhotonInRoom::SaveText, &LanguageManager::SaveText},
      {&UIPhotonInRoom::StartText, &LanguageManager::StartText},
      {&UIPhotonInRoom::GameText, &LanguageManager::GameText},
      {&UIPhotonInRoom::PlayerListText, &LanguageManager::PlayerListText},
      {&UIPhotonInRoom::LeftRoomText, &LanguageManager::LeftRoomText},
      {&UIPhotonInRoom::ReadyText, &LanguageManager::ReadyText},
  };
  for (const auto& [field, text] : labels) CarShopShared::Write(this->*field, t->*text);
  const std::pair<std::vector<engine::Ref<ui::Text>> UIPhotonInRoom::*, std::string LanguageManager::*> arrays[] = {
      {&UIPhotonInRoom::RoomNameText, &LanguageManager::RoomNameText},
      {&UIPhotonInRoom::MapText, &LanguageManager::MapText},
      {&UIPhotonInRoom::ModeText, &LanguageManager::ModeText},
      {&UIPhotonInRoom::PlayerCountText, &LanguageManager::PlayerCountText},
  };
  for (const auto& [field, text] : arrays) {
    for (const auto& label : this->*field) CarShopShared::Write(label, t->*text);
  }
  if (GetPlayerCountNameText) {
    // This label shows a value, the player limit, so the translated word goes into its caption's
    // name and not into the label itself.
    if (auto* caption = GetPlayerCountNameText->gameObject().GetComponent<ui::Caption>()) caption->name = t->PlayerCountText;
  }
}

// Fills the lists in table order. FillInputsFromRoom and SetRoomProperties use a dropdown's
// position directly as a table index, so sorting or filtering the options here would make them
// pick the wrong entry.
void UIPhotonInRoom::UpdateDropdowns() {
  std::vector<std::string> maps, modes, limits;
  if (const PhotonOnJoined* tables = Tables()) {
    for (const MultiplayerMaps& map : tables->multiplayerMapList) maps.push_back(map.UIMapName);
    for (const MultiplayerMaxPlayerCount& limit : tables->multiplayerMaxPlayerCount) limits.push_back(limit.UIMaxPlayerCountsName);
  }
  for (const std::string_view mode : EnumNames(MultiplayerModeList{})) modes.emplace_back(mode);
  const std::pair<ui::Dropdown*, const std::vector<std::string>*> lists[] = {
      {MapDropdown.get(), &maps}, {ModeDropdown.get(), &modes}, {PlayerCountDropdown.get(), &limits}};
  for (const auto& [dropdown, options] : lists) {
    if (!dropdown) continue;
    // Clearing first keeps a repeated UIUpdate from adding the same options twice.
    dropdown->ClearOptions();
    dropdown->AddOptions(*options);
    dropdown->RefreshShownValue();
  }
}

// Redraws everything that depends on skin, language and role. The dropdowns must be filled before
// the owner branch, which selects positions in them and then reads them back.
void UIPhotonInRoom::UIUpdate() {
  if (UIManager* ui = UIManager::Instance.get()) {
    for (const ImageLists& list : gUISkin.imageLists) ui->SetColorPalette(list.colorPalette, list.images);
  }
  SetLanguage();
  UpdateDropdowns();
  const UIManager* ui = UIManager::Instance.get();
  const int limit = ui ? ui->InputFieldCharacterMaxLimit : 30;
  if (RoomNameInputField) RoomNameInputField->characterLimit = limit;
  if (PasswordInputField) PasswordInputField->characterLimit = limit;
  rooms::RoomClient* client = rooms::InstalledClient();
  if (client && client->IsMaster()) {
    RoomScreenShared::SetShown(MasterClientParent.get(), true);
    RoomScreenShared::SetShown(ClientParent.get(), false);
    // A player who becomes owner keeps the room's settings instead of writing its defaults.
    if (started_) FillInputsFromRoom();
    SetRoomProperties();
  } else {
    RoomScreenShared::SetShown(ClientParent.get(), true);
    RoomScreenShared::SetShown(MasterClientParent.get(), false);
    // A poll already held in poll_ is kept, so repeated updates do not pile up routines.
    if (!poll_.valid()) poll_ = StartCoroutine(UpdateGameSettingsForRoomProperties());
  }
}

// Turns the room's stored values back into dropdown positions, the reverse of SetRoomProperties.
// The password is left out. All inputs are set without notice, so filling them does not count as a
// change by the owner.
void UIPhotonInRoom::FillInputsFromRoom() {
  rooms::RoomClient* client = rooms::InstalledClient();
  const PhotonOnJoined* tables = Tables();
  if (!client || !tables) return;
  const rooms::PropertyTable& room = client->Room().properties;
  if (const std::string* name = rooms::Find<std::string>(room, PhotonMultiplayerManager::ROOM_NAME_PROP_KEY)) {
    if (RoomNameInputField) RoomNameInputField->SetTextWithoutNotify(*name);
  }
  // Values that match no entry fall back to the first.
  int mapAt = 0, modeAt = 0, limitAt = 0;
  const std::int32_t* map = rooms::Find<std::int32_t>(room, PhotonMultiplayerManager::MAP_PROP_KEY);
  // The room stores the map's build index, not its place in the list. With build indexes {3, 5,
  // 8}, a stored 5 selects position 1. A missing property skips the loop.
  for (std::size_t i = 0; map && i < tables->multiplayerMapList.size(); ++i) {
    if (tables->multiplayerMapList[i].MapBuildIndex == *map) mapAt = static_cast<int>(i);
  }
  const std::string* mode = rooms::Find<std::string>(room, PhotonMultiplayerManager::GAME_MODE_PROP_KEY);
  // The mode is stored by name and its enum value serves as the position, which works as long as
  // the modes count up from 0 in list order. An unknown name selects 0.
  if (const auto parsed = mode ? engine::EnumFromName<MultiplayerModeList>(*mode) : std::nullopt) modeAt = static_cast<int>(*parsed);
  for (std::size_t i = 0; i < tables->multiplayerMaxPlayerCount.size(); ++i) {
    // The limit is compared with the room's own maximum, not with a property. Limits {2, 4, 8} and
    // a room for 8 select position 2.
    if (tables->multiplayerMaxPlayerCount[i].MaxPlayerCounts == client->Room().maxPlayers) limitAt = static_cast<int>(i);
  }
  if (MapDropdown) MapDropdown->SetValueWithoutNotify(mapAt);
  if (ModeDropdown) ModeDropdown->SetValueWithoutNotify(modeAt);
  if (PlayerCountDropdown) PlayerCountDropdown->SetValueWithoutNotify(limitAt);
}

// Saves the owner's current picks to the room. It does not check the role itself; UIUpdate calls
// it in the owner branch.
void UIPhotonInRoom::SetRoomProperties() {
  PhotonMultiplayerManager* photon = PhotonMultiplayerManager::Instance.get();
  rooms::RoomClient* client = rooms::InstalledClient();
  const PhotonOnJoined* tables = Tables();
  if (!photon || !client || !client->InRoom()) return;
  // A missing dropdown reads as position 0. A negative value becomes a huge unsigned number and so
  // fails the range checks below.
  const auto at = [](const engine::Ref<ui::Dropdown>& d) { return d ? static_cast<std::size_t>(d->value()) : 0u; };
  int map = 0;
  // Fallbacks for a position outside the tables: map 0 and the limit the room already has.
  int limit = client->Room().maxPlayers;
  if (tables && at(MapDropdown) < tables->multiplayerMapList.size()) map = tables->multiplayerMapList[at(MapDropdown)].MapBuildIndex;
  if (tables && at(PlayerCountDropdown) < tables->multiplayerMaxPlayerCount.size()) {
    limit = tables->multiplayerMaxPlayerCount[at(PlayerCountDropdown)].MaxPlayerCounts;
  }
  const std::string mode(engine::EnumName(static_cast<MultiplayerModeList>(at(ModeDropdown))));
  // The last argument is true until something is typed into the password field, so an untouched
  // empty field is not taken for a wish to remove the password. A mode position without a name is
  // saved as RACE.
  photon->UpdateRoomCustomProperties(RoomNameInputField ? RoomNameInputField->text() : std::string(),
                                     PasswordInputField ? PasswordInputField->text() : std::string(), map,
                                     mode.empty() ? std::string("RACE") : mode, limit, !passwordTyped_);
}

// Destroys and rebuilds all rows, so handlers and icons cannot lag behind the room. Outside a room
// the list ends up empty.
void UIPhotonInRoom::UpdatePlayerListView() {
  engine::Log::Info("UpdatePlayerListView");
  engine::GameObject* content = PlayerListContent.get();
  rooms::RoomClient* client = rooms::InstalledClient();
  if (!content) return;
  const auto old = content->transform().Children();
  for (engine::Transform* row : old) world().Destroy(&row->gameObject());
  if (!client || !client->InRoom()) return;
  const PhotonOnJoined* joined = Tables();
  for (const auto& [actor, player] : client->Room().players) {
    engine::GameObject* object = world().Instantiate(UIPlayerListPrefab, &content->transform());
    // The leading :: is required: inside this class the plain name means the prefab member, not
    // the row component.
    auto* row = object ? object->GetComponent<::UIPlayerListPrefab>() : nullptr;
    if (!row) continue;
    row->ActorNumber = actor;
    row->ShowName(player.nickname);
    // Without a ready property the row keeps the look its prefab came with.
    if (const bool* ready = rooms::Find<bool>(player.properties, PhotonMultiplayerManager::PLAYER_READY)) row->IsPlayerReady(*ready);
    if (ui::Image* mark = row->PlayerReadyIcon.get()) {
      const LanguageManager* texts = LanguageManager::Instance.get();
      if (auto* caption = mark->gameObject().GetComponent<ui::Caption>(); caption && texts) caption->note = "\u2714 " + texts->ReadyText;
    }
    const bool local = actor == client->LocalActor();
    const int number = actor;
    if (ui::Button* voice = row->PlayerVoiceButton.get()) {
      RoomScreenShared::SetShown(&voice->gameObject(), !local);
      if (!local) {
        voice->onClick.AddListener(*this, [this, number] { MuteSpecificPlayer(number); });
        if (auto* picture = voice->gameObject().GetComponent<ui::Image>()) {
          picture->sprite = joined && joined->GetMuteVoicePlayers(actor) ? PlayerSoundDeActiveBG : PlayerSoundActiveBG;
        }
      }
    }
    // Kicking is offered to the owner alone, and not on the owner's own row.
    const bool kickable = client->IsMaster() && !local;
    if (ui::Button* kick = row->PlayerKickButton.get()) {
      RoomScreenShared::SetShown(&kick->gameObject(), kickable);
      if (kickable) {
        // The handler holds a Ref and asks it for the row at the moment of the click, as the list
        // may have been rebuilt by then.
        engine::Ref<engine::GameObject> rowRef = object;
        kick->onClick.AddListener(*this, [this, number, rowRef] { KickPlayer(number, rowRef.get()); });
      }
    }
    // Players other than the owner do not repaint the start button. For the owner it takes the
    // ready colour once all players are ready, and the other colour while one is not.
    if (kickable) Paint(StartGameButtonImage, CheckPlayersReady() ? 1 : 4);
  }
}

// False for anyone but the owner, so StartGameButton needs no role check of its own. With three
// players ready and a fourth without the property, the result is false.
bool UIPhotonInRoom::CheckPlayersReady() const {
  rooms::RoomClient* client = rooms::InstalledClient();
  if (!client || !client->IsMaster()) return false;
  for (const auto& [actor, player] : client->Room().players) {
    if (!Ready(player)) return false;
  }
  return true;
}

// The own button changes colour at once; the player rows follow when the changed property comes
// back as a room event.
void UIPhotonInRoom::ReadyButton() {
  MyPlayerReady = !MyPlayerReady;
  if (rooms::RoomClient* client = rooms::InstalledClient()) client->SetLocalPlayerProperties({{PhotonMultiplayerManager::PLAYER_READY, MyPlayerReady}});
  Paint(ReadyButtonImage, MyPlayerReady ? 1 : 4);
}

void UIPhotonInRoom::StartGameButton() {
  if (!CheckPlayersReady()) {
    RoomScreenShared::ShortToast(&LanguageManager::ToastNotReadyPlayers);
    engine::Log::Info("OYUNCULARDAN HAZIR OLMAYAN VAR");
    return;
  }
  rooms::RoomClient* client = rooms::InstalledClient();
  // The client needs no null check here, because CheckPlayersReady has already returned false
  // without one.
  const std::string* name = rooms::Find<std::string>(client->Room().properties, PhotonMultiplayerManager::ROOM_NAME_PROP_KEY);
  // Both names must be present: the one in the field and the one saved in the room. A name typed
  // but not saved yet is not enough when the room has none.
  if (!RoomNameInputField || RoomNameInputField->text().empty() || !name || name->empty()) {
    RoomScreenShared::ShortToast(&LanguageManager::ToastFailRoomName);
    return;
  }
  // The room is closed before any loading begins, so nobody can join while the match is starting.
  client->SetRoomOption(rooms::RoomOption::Open, 0);
  if (UILoading* loading = UILoading::Instance.get()) {
    loading->LoadingActive();
    loading->TargetSliderValue = 0.5f;
  }
  // The saved map, the one every player sees, not an unsaved pick.
  if (const std::int32_t* map = rooms::Find<std::int32_t>(client->Room().properties, PhotonMultiplayerManager::MAP_PROP_KEY)) {
    // The others are told to load first, then this device starts loading the same scene itself.
    client->LoadLevelForAll(*map);
    engine::SceneManager::LoadSceneAsync(*map);
  }
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance.get()) {
    analytics->AnalyticDiscover(analytics->Counter_Button_Multiplayer_StartGame);
  }
}

void UIPhotonInRoom::KickPlayer(int actorNumber, engine::GameObject* row) {
  // The row is hidden right away, before the player has actually left; the leave event then
  // rebuilds the list. SetLeftRoom passes null, having no row to hide.
  RoomScreenShared::SetShown(row, false);
  if (PhotonPlayerNetwork* network = PhotonPlayerNetwork::Instance.get()) network->SendKickPlayer(actorNumber);
}

// Flips the actor in the same list the match's driving screen reads, so a mute set in the lobby
// still shows there. The rebuild afterwards updates the icon.
void UIPhotonInRoom::MuteSpecificPlayer(int actorNumber) {
  if (PhotonOnJoined* joined = PhotonOnJoined::Instance.get()) {
    auto& list = joined->MuteVoicePlayers;
    if (joined->GetMuteVoicePlayers(actorNumber)) {
      std::erase(list, actorNumber);
    } else {
      list.push_back(actorNumber);
    }
  }
  UpdatePlayerListView();
}

void UIPhotonInRoom::SetLeftRoom() {
  rooms::RoomClient* client = rooms::InstalledClient();
  if (client && client->IsMaster()) {
    // The owner's kicks reach the others before its leave.
    std::vector<int> others;
    // The numbers are gathered before any kick is sent, so the player table is not being walked
    // while kicks go out. With the owner as actor 1 among 1, 2 and 3, the kicks go to 2 and 3.
    for (const auto& [actor, player] : client->Room().players) {
      if (actor != client->LocalActor()) others.push_back(actor);
    }
    for (int actor : others) KickPlayer(actor, nullptr);
  }
  if (PhotonMultiplayerManager* photon = PhotonMultiplayerManager::Instance.get()) photon->SetLeftRoomInMenu();
}

void UIPhotonInRoom::SendMessageButton() { PhotonChatManager::SendInput(ChatInputField); }

void UIPhotonInRoom::SetJoinOurDiscordBannerButton() {
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance.get()) analytics->AnalyticDiscover(analytics->Counter_Button_Discord);
  if (const AppValueNames* values = AppValueNames::Held()) device::Device::OpenURL(values->DiscordLink);
}

// Stopping the old routine first keeps a single loop running. The fresh one reads the changed
// values without waiting out the rest of the old one's second.
void UIPhotonInRoom::RestartPoll() {
  StopCoroutine(poll_);
  poll_ = StartCoroutine(UpdateGameSettingsForRoomProperties());
}

// Copies the room's settings into the read-only labels, then waits a second and repeats. Client,
// room and tables are looked up anew on each pass, since any of them may be gone after the wait.
engine::Routine UIPhotonInRoom::UpdateGameSettingsForRoomProperties() {
  for (;;) {
    rooms::RoomClient* client = rooms::InstalledClient();
    // Doubles as the check for a lost room: the loop leaves the lobby through the manager and ends
    // itself.
    if (!client || !client->InRoom()) {
      if (PhotonMultiplayerManager* photon = PhotonMultiplayerManager::Instance.get()) photon->SetLeftRoomInMenu();
      co_return;
    }
    const rooms::PropertyTable& room = client->Room().properties;
    const PhotonOnJoined* tables = Tables();
    if (const std::string* name = rooms::Find<std::string>(room, PhotonMultiplayerManager::ROOM_NAME_PROP_KEY)) {
      CarShopShared::Write(GetRoomNameText, ui::NeutralizeRichText(*name));
    }
    if (const std::int32_t* map = rooms::Find<std::int32_t>(room, PhotonMultiplayerManager::MAP_PROP_KEY); map && tables) {
      for (const MultiplayerMaps& m : tables->multiplayerMapList) {
        // A map number that matches no entry leaves the label as it was. The limit below works the
        // same way.
        if (m.MapBuildIndex == *map) CarShopShared::Write(GetMapNameText, m.UIMapName);
      }
    }
    if (const std::string* mode = rooms::Find<std::string>(room, PhotonMultiplayerManager::GAME_MODE_PROP_KEY)) {
      // The stored text is parsed and turned back into a name, so text that is not a known mode
      // does not reach the label.
      if (const auto parsed = engine::EnumFromName<MultiplayerModeList>(*mode)) CarShopShared::Write(GetModeNameText, std::string(engine::EnumName(*parsed)));
    }
    if (tables) {
      for (const MultiplayerMaxPlayerCount& limit : tables->multiplayerMaxPlayerCount) {
        if (limit.MaxPlayerCounts == client->Room().maxPlayers) CarShopShared::Write(GetPlayerCountNameText, limit.UIMaxPlayerCountsName);
      }
    }
    co_await engine::WaitForSeconds(1);
  }
}

void UIPhotonInRoom::OnJoinedRoom() {
  engine::Log::Info("OnJoinedRoom->UIPhotonInRoom");
  UpdatePlayerListView();
}

// There is no role check, so a change reported on the owner's screen starts the poll there as
// well.
void UIPhotonInRoom::OnRoomPropertiesChanged(const rooms::PropertyTable&) {
  engine::Log::Info("OnRoomPropertiesUpdate->UIPhotonInRoom");
  RestartPoll();
}

void UIPhotonInRoom::OnDisconnected(rooms::DisconnectCause cause) {
  // A report without a cause is ignored, so it does not throw the player out of the lobby.
  if (cause == rooms::DisconnectCause::None) return;
  engine::Log::Info(std::string("OnDisconnected -> UIPhotonInRoom -> ").append(rooms::DisconnectCauseName(cause)));
  if (PhotonMultiplayerManager* photon = PhotonMultiplayerManager::Instance.get()) photon->SetLeftRoomInMenu();
}
