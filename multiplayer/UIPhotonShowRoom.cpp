/*
 * Draws the cached rooms into a pool of reused rows and carries the player from a click into a
 * room. A looping routine redraws the rows through FillRows, so the search text and filters act as
 * shared state read there, while list updates from the room service just grow the pool. A click on
 * an open room stores SelectedRoomID for the join button; a locked one goes through the password
 * popup, which joins directly. RoomCreating and RoomJoining hold back a second request, and the
 * matching failure callback releases them. After a join, CheckInRoom picks the lobby or the
 * loading screen of a running match.
 */
#include "multiplayer/UIPhotonShowRoom.h"

#include <utility>

#include "frame/MenuGarage.h"
#include "frame/SoundManager.h"
#include "frame/ToastType.h"
#include "frame/UILoading.h"
#include "frame/UIManager.h"
#include "frame/UIToastMessageController.h"
#include "garage/CarShopShared.h"
#include "multiplayer/FilterRoomPrefab.h"
#include "multiplayer/MultiplayerModes.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "multiplayer/PhotonOnJoined.h"
#include "multiplayer/PhotonPlayerNetwork.h"
#include "multiplayer/PhotonUIManager.h"
#include "multiplayer/RoomScreenShared.h"
#include "multiplayer/UIPhotonPopupEnterPassword.h"
#include "multiplayer/UIPhotonRoomPrefab.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/rooms/RoomService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Caption.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "services/GameAnalyticsManager.h"
#include "texts/LanguageManager.h"

namespace {

// Looks up the room's map number among the MapBuildIndex values of the map list. The result is
// empty if the room has no map property, the list's owner is not there, or no entry has that
// number.
std::string MapName(const rooms::PropertyTable& properties) {
  const std::int32_t* map = rooms::Find<std::int32_t>(properties, PhotonMultiplayerManager::MAP_PROP_KEY);
  const PhotonOnJoined* joined = PhotonOnJoined::Instance.get();
  if (!map || !joined) return {};
  for (const MultiplayerMaps& m : joined->multiplayerMapList) {
    if (m.MapBuildIndex == *map) return m.UIMapName;
  }
  return {};
}

// A missing property and an empty one give the same result, which FillRows relies on: a room
// without a name is skipped, and one without a password counts as open.
std::string TextProperty(const rooms::PropertyTable& properties, const char* key) {
  const std::string* value = rooms::Find<std::string>(properties, key);
  return value ? *value : std::string();
}

}  // namespace

std::string UIPhotonShowRoom::NetworkInfo(bool connected, int ping, int onlinePlayers) {
  if (!connected) return "NETWORK STATUS = <color=red>NOT CONNECTED</color>";
  // The bounds belong to the worse colour: 299 is green, 300 to 449 yellow, 450 and above red.
  std::string line = ping < 300 ? "<color=green>PING = " : ping < 450 ? "<color=yellow>PING = " : "<color=red>PING = ";
  line.append(std::to_string(ping))
      .append("ms</color><color=white> | NETWORK STATUS = </color><color=green>CONNECTED</color>")
      .append("<color=white> | ONLINE PLAYER = ")
      .append(std::to_string(onlinePlayers))
      .append("</color>");
  return line;
}

void UIPhotonShowRoom::OnEnable() {
  // Paired with OnDisable, so the room callbacks below are tied to the time this screen is
  // enabled.
  if (rooms::RoomClient* client = rooms::InstalledClient()) client->AddListener(this);
}

void UIPhotonShowRoom::OnDisable() {
  if (rooms::RoomClient* client = rooms::InstalledClient()) client->RemoveListener(this);
}

void UIPhotonShowRoom::Start() {
  UIUpdate();
  const PhotonUIManager* cache = PhotonUIManager::Instance.get();
  PoolSize = 0;
  const int rooms = cache ? static_cast<int>(cache->cachedRoomList.size()) : 0;
  for (int i = 0; i < rooms; ++i) {
    if (engine::GameObject* row = RoomListContent ? world().Instantiate(UIPhotonRoomPrefab, &RoomListContent->transform()) : nullptr) {
      // Pooled rows start hidden; FillRows shows those that get a room passing the filters.
      row->SetActive(false);
      RoomPoolListGameobjects.push_back(row);
    }
  }
  PoolSize = rooms;
  // A valid handle means a loop was already started, for example by SearchRoom. A second one would
  // redraw the same rows in parallel, and StopCoroutine could reach just the one in the handle.
  if (!RoomListLoop.valid()) RoomListLoop = StartCoroutine(CreateAndUpdateRoomsLists());
}

void UIPhotonShowRoom::Update() {
  const PhotonMultiplayerManager* photon = PhotonMultiplayerManager::Instance.get();
  if (!photon) return;
  // The shown player number is a sum: a CountOfPlayers of 12 with a FakePlayerCount of 30 reads
  // 42.
  CarShopShared::Write(NetworkInfoText, NetworkInfo(photon->PhotonNetworkActive, photon->Ping, photon->CountOfPlayers + photon->FakePlayerCount));
}

void UIPhotonShowRoom::UIUpdate() {
  if (UIManager* ui = UIManager::Instance.get()) {
    for (const ImageLists& list : gUISkin.imageLists) ui->SetColorPalette(list.colorPalette, list.images);
  }
  SetLanguage();
  UpdateFilterContens();
}

void UIPhotonShowRoom::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return;
  CarShopShared::Write(RoomListText, texts->RoomListText);
  CarShopShared::Write(RoomSearchInputFieldPlaceholder, texts->RoomSearchInputFieldPlaceholder);
  CarShopShared::Write(RandomRoomText, texts->RandomRoomText);
  CarShopShared::Write(JoinRoomText, texts->JoinRoomText);
  CarShopShared::Write(FilterRoomNameText, texts->FilterRoomNameText);
  CarShopShared::Write(ClearAllFilterText, texts->ClearAllFilterText);
  CarShopShared::Write(CreateText, texts->CreateText);
  CarShopShared::Write(RoomText, texts->RoomText);
}

void UIPhotonShowRoom::UpdateFilterContens() {
  // Old entries go first, since the lists are built anew on each call and would otherwise hold
  // every map and mode twice.
  for (const auto& content : {FilterMapContent, FilterModeContent, FilterSettingsContent}) {
    if (!content) continue;
    const auto children = content->transform().Children();
    for (engine::Transform* child : children) world().Destroy(&child->gameObject());
  }
  // Builds one filter entry, unchecked. The id stored here is what MarkEntries compares later, so
  // it must be the same text that the press handler's setter produces. A missing parent or a
  // prefab without FilterRoomPrefab gives no usable entry and is passed over.
  auto add = [this](const engine::Prefab& prefab, engine::GameObject* content, std::string id, std::string label,
                    std::function<void()> press) {
    engine::GameObject* entry = content ? world().Instantiate(prefab, &content->transform()) : nullptr;
    FilterRoomPrefab* filter = entry ? entry->GetComponent<FilterRoomPrefab>() : nullptr;
    if (!filter) return;
    filter->ID = std::move(id);
    if (ui::Text* name = filter->Name.get()) name->text = std::move(label);
    if (ui::Button* button = filter->FilterCheckmarkButton.get()) button->onClick.AddListener(*this, std::move(press));
    RoomScreenShared::SetShown(filter->CheckmarkBG.get(), false);
  };
  if (const PhotonOnJoined* joined = PhotonOnJoined::Instance.get()) {
    for (const MultiplayerMaps& map : joined->multiplayerMapList) {
      // Copied into the handler by value, because the click comes long after this loop has ended.
      const int index = map.MapBuildIndex;
      add(FilterRoomMapPrefab, FilterMapContent.get(), std::to_string(index), map.UIMapName, [this, index] { SetFilterMap(index); });
    }
  }
  // The enum name serves as id, label and filter key at once. FillRows compares it with the mode
  // text in the room's properties, so renaming an enum value also changes which rooms match.
  for (const std::string_view mode : EnumNames(MultiplayerModeList{})) {
    std::string name(mode);
    add(FilterRoomModePrefab, FilterModeContent.get(), name, name, [this, name] { SetFilterMode(name); });
  }
  add(FilterRoomSettingsPrefab, FilterSettingsContent.get(), "PRIVATE ROOMS", "PRIVATE ROOMS", [this] { SetFilterSettings(); });
}

namespace {
// Shows the check mark of every entry under `content` whose id is `id`, exactly when `on`.
void MarkEntries(engine::GameObject* content, const std::string* id, bool on) {
  // A null `id` matches every entry, which SetFilterSettings uses for its single-entry list.
  if (!content) return;
  for (engine::Transform* child : content->transform().Children()) {
    FilterRoomPrefab* entry = child->gameObject().GetComponent<FilterRoomPrefab>();
    if (entry && (!id || entry->ID == *id)) RoomScreenShared::SetShown(entry->CheckmarkBG.get(), on);
  }
}
}  // namespace

void UIPhotonShowRoom::SetFilterMap(int mapBuildIndex) {
  // erase returns how many keys it removed, which makes this a toggle. On the first click on map 3
  // it removes 0, so `on` is true and 3 is added; on the second it removes 1, so `on` is false and
  // 3 stays out.
  const bool on = !FilterMapSelect.erase(mapBuildIndex);
  if (on) FilterMapSelect[mapBuildIndex] = mapBuildIndex;
  const std::string id = std::to_string(mapBuildIndex);
  MarkEntries(FilterMapContent.get(), &id, on);
  SearchRoom();
}

void UIPhotonShowRoom::SetFilterMode(const std::string& ModeID) {
  // Same toggle as in SetFilterMap, keyed by the mode's name. Several modes can be selected
  // together.
  const bool on = !FilterModeSelect.erase(ModeID);
  if (on) FilterModeSelect[ModeID] = ModeID;
  MarkEntries(FilterModeContent.get(), &ModeID, on);
  SearchRoom();
}

void UIPhotonShowRoom::SetFilterSettings() {
  // When set, FillRows shows locked rooms and hides open ones; when clear, both kinds pass.
  FilterPasswordRoomShow = !FilterPasswordRoomShow;
  MarkEntries(FilterSettingsContent.get(), nullptr, FilterPasswordRoomShow);
  SearchRoom();
}

void UIPhotonShowRoom::SetClearAllFilter() {
  FilterMapSelect.clear();
  FilterModeSelect.clear();
  FilterPasswordRoomShow = false;
  // Rebuilding the entries also clears their check marks. The rows themselves follow at the
  // running loop's next FillRows.
  UpdateFilterContens();
}

void UIPhotonShowRoom::SearchRoom() {
  // Restarting the loop brings the next redraw to 0.5 seconds from now, where the old loop could
  // take up to 2.5. Quick repeated calls push it back: calls at 0 and 0.3 seconds give one redraw
  // at 0.8.
  StopCoroutine(RoomListLoop);
  RoomListLoop = StartCoroutine(CreateAndUpdateRoomsLists());
}

void UIPhotonShowRoom::GrowPool() {
  const PhotonUIManager* cache = PhotonUIManager::Instance.get();
  const int rooms = cache ? static_cast<int>(cache->cachedRoomList.size()) : 0;
  // The pool only grows, so rows made once are reused when the list grows back.
  for (; PoolSize < rooms; ++PoolSize) {
    engine::GameObject* row = RoomListContent ? world().Instantiate(UIPhotonRoomPrefab, &RoomListContent->transform()) : nullptr;
    // Leaving by break skips the increment, so PoolSize still counts the rows really made and the
    // next list update tries again for the rest.
    if (!row) break;
    row->SetActive(false);
    RoomPoolListGameobjects.push_back(row);
  }
}

engine::Routine UIPhotonShowRoom::CreateAndUpdateRoomsLists() {
  for (;;) {
    // One round takes 2.5 seconds: 0.5 before the redraw and 2 after it. The loop has no end of
    // its own and runs until it is stopped.
    co_await engine::WaitForSeconds(0.5);
    FillRows();
    co_await engine::WaitForSeconds(2);
  }
}

void UIPhotonShowRoom::FillRows() {
  engine::GameObject* content = RoomListContent.get();
  const PhotonUIManager* cache = PhotonUIManager::Instance.get();
  if (!content) return;
  const auto rows = content->transform().Children();
  // Everything is hidden before anything is filled, so rows left over from a longer list vanish.
  // This also comes before the cache check: with no cache the list is empty, not stale.
  for (engine::Transform* row : rows) RoomScreenShared::SetShown(&row->gameObject(), false);
  if (!cache) return;
  const std::string search = RoomSearchInputField ? RoomSearchInputField->text() : std::string();
  std::size_t k = 0;
  for (const auto& [name, room] : cache->cachedRoomList) {
    const std::string roomName = TextProperty(room.properties, PhotonMultiplayerManager::ROOM_NAME_PROP_KEY);
    // Skipped before `k` moves on, so a nameless room uses up no row and leaves no gap.
    if (roomName.empty()) continue;
    // More rooms than rows: the remainder is not drawn until GrowPool has added rows and a later
    // pass comes round.
    if (k >= rows.size()) break;
    engine::GameObject& object = rows[k++]->gameObject();
    auto* row = object.GetComponent<::UIPhotonRoomPrefab>();
    if (!row) continue;
    const bool locked = !TextProperty(room.properties, PhotonMultiplayerManager::PASSWORD_PROP_KEY).empty();
    const std::string mode = TextProperty(room.properties, PhotonMultiplayerManager::GAME_MODE_PROP_KEY);
    // A row can stand for a different room on each pass, so the highlight is worked out again from
    // the selected id and not kept with the row.
    RoomScreenShared::SetShown(row->RoomClickBG.get(), SelectedRoomID == name);
    row->RoomID = name;
    // Room names come from peers: shown as typed, never as markup.
    CarShopShared::Write(row->RoomNameText, ui::NeutralizeRichText(roomName));
    CarShopShared::Write(row->MapNameText, MapName(room.properties));
    CarShopShared::Write(row->ModeNameText, ui::NeutralizeRichText(mode));
    CarShopShared::Write(row->PlayerCountText, std::to_string(room.playerCount) + "/" + std::to_string(room.maxPlayers));
    if (ui::Image* icon = row->RoomAvailableIcon.get()) {
      // At 8/8 the icon is red with the note FULL; at 7/8 it is green and the note is emptied,
      // which wipes a FULL left by the row's earlier room.
      const bool full = room.playerCount == room.maxPlayers;
      icon->color = full ? engine::Color{1, 0, 0, 1} : engine::Color{0, 1, 0, 1};
      if (auto* caption = icon->gameObject().GetComponent<ui::Caption>()) caption->note = full ? "FULL" : "";
    }
    RoomScreenShared::SetShown(row->LockBG.get(), locked);
    if (ui::Button* button = object.GetComponent<ui::Button>()) {
      // Rows are reused and refilled on every pass. Without this, handlers would pile up and one
      // click would also act for rooms the row showed before.
      button->onClick.RemoveAllListeners();
      engine::Ref<engine::GameObject> highlight = row->RoomClickBG;
      // The id is captured as a copy, since the cache entry it comes from may be gone by the time
      // of the click.
      button->onClick.AddListener(*this, [this, name = name, locked, highlight] { RoomButtonsAddListener(name, locked, highlight); });
    }
    const std::int32_t* map = rooms::Find<std::int32_t>(room.properties, PhotonMultiplayerManager::MAP_PROP_KEY);
    // The search is a plain, case-sensitive substring match: "race" does not find "Race Night".
    bool shown = search.empty() || roomName.find(search) != std::string::npos;
    // Choices within one filter widen the result, while the filters narrow each other. With maps 2
    // and 5 and one mode selected, a room needs map 2 or 5 and also that mode. An empty selection
    // lets everything through; once a map is selected, a room without a map property is hidden.
    shown = shown && (FilterMapSelect.empty() || (map && FilterMapSelect.count(*map)));
    shown = shown && (FilterModeSelect.empty() || (!mode.empty() && FilterModeSelect.count(mode)));
    shown = shown && (!FilterPasswordRoomShow || locked);
    // A room that fails the filters has still taken its row, filled but hidden, so the pool is
    // sized by the whole cache and not by the matches.
    RoomScreenShared::SetShown(&object, shown);
  }
}

void UIPhotonShowRoom::RoomButtonsAddListener(const std::string& roomId, bool locked,
                                              engine::Ref<engine::GameObject> highlight) {
  if (engine::GameObject* content = RoomListContent.get()) {
    // Clears the highlight on all rows first, so that just the clicked one is lit, without waiting
    // for the next FillRows.
    for (engine::Transform* row : content->transform().Children()) {
      if (auto* r = row->gameObject().GetComponent<::UIPhotonRoomPrefab>()) RoomScreenShared::SetShown(r->RoomClickBG.get(), false);
    }
  }
  RoomScreenShared::SetShown(highlight.get(), true);
  if (!locked) {
    // An open room is merely selected here; SetJoinRoomButton does the joining.
    SelectedRoomID = roomId;
    return;
  }
  UIManager* ui = UIManager::Instance.get();
  engine::GameObject* popup = ui ? ui->PopupPhotonPassword() : nullptr;
  auto* enter = popup ? popup->GetComponent<UIPhotonPopupEnterPassword>() : nullptr;
  // For a locked room SelectedRoomID is still the earlier choice at this point. It changes when
  // the password is submitted, so after a cancelled popup the next FillRows moves the highlight
  // back.
  if (!enter) return;
  engine::Ref<engine::GameObject> popupRef = popup;
  if (ui::Button* go = enter->GoRoomButton.get()) {
    // The handler keeps the room's id and a reference to this popup, so the password goes to the
    // room that was clicked even if the rows have since been refilled.
    go->onClick.AddListener(*this, [this, roomId, popupRef] { PasswordRoomPopup(roomId, popupRef); });
  }
}

void UIPhotonShowRoom::PasswordRoomPopup(const std::string& roomId, engine::Ref<engine::GameObject> popup) {
  auto* enter = popup ? popup->GetComponent<UIPhotonPopupEnterPassword>() : nullptr;
  // A missing popup or field yields an empty password. The join is still sent, and a refusal comes
  // back through OnJoinRoomFailed.
  const std::string password = enter && enter->PasswordInputField ? enter->PasswordInputField->text() : std::string();
  if (PhotonMultiplayerManager* photon = PhotonMultiplayerManager::Instance.get()) photon->SetJoinRoom(roomId, password);
  SelectedRoomID = roomId;
  if (UIManager* ui = UIManager::Instance.get()) ui->UIPopupDestroyPrefabTransform();
}

void UIPhotonShowRoom::SetCreateRoom() {
  // Set from the request until OnJoinedRoom or OnCreateRoomFailed clears it, so impatient clicks
  // do not create several rooms.
  if (RoomCreating) {
    engine::Log::Info("SetCreateRoom -> Oda Kuruluyor");
    return;
  }
  RoomCreating = true;
  PhotonMultiplayerManager* photon = PhotonMultiplayerManager::Instance.get();
  const UIManager* ui = UIManager::Instance.get();
  // A nickname "Nova" gives "Nova Room". With the fallback limit of 30, a nickname of 28
  // characters makes 33 and loses the last three, ending in " R".
  std::string name = photon ? photon->NickName() : std::string();
  name.append(" Room");
  // Cut by characters, never inside one.
  name = ui::InputField::Truncate(name, ui ? ui->InputFieldCharacterMaxLimit : 30);
  if (photon) photon->SetCreateRoom(name, "");
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance.get()) {
    analytics->AnalyticDiscover(analytics->Counter_Button_Multiplayer_CreateRoom);
  }
}

void UIPhotonShowRoom::SetJoinRoomButton() {
  if (SelectedRoomID.empty()) {
    RoomScreenShared::ShortToast(&LanguageManager::ToastRoomNotSelected);
    return;
  }
  rooms::RoomClient* client = rooms::InstalledClient();
  // Already in a room: its lobby is opened again and no second join is sent.
  if (client && client->InRoom()) {
    CarShopShared::Open(UIPrefabNames::UIPhotonInRoom);
    return;
  }
  if (RoomJoining) {
    engine::Log::Info("SetJoinRoomButton -> Odaya bğlanılıyor");
    return;
  }
  RoomJoining = true;
  if (PhotonMultiplayerManager* photon = PhotonMultiplayerManager::Instance.get()) photon->SetJoinRoom(SelectedRoomID, "");
}

void UIPhotonShowRoom::SetRandomRoomButton() {
  if (RoomJoining) {
    engine::Log::Info("SetJoinRoomButton -> Odaya bğlanılıyor");
    return;
  }
  RoomJoining = true;
  PhotonMultiplayerManager* photon = PhotonMultiplayerManager::Instance.get();
  // If the request could not be started, the flag is released at once, so the buttons do not stay
  // blocked waiting for an answer.
  if (!photon || !photon->SetJoinRandomRoom()) RoomJoining = false;
}

void UIPhotonShowRoom::OnJoinedRoom() {
  // RoomCreating tells the creator from a joiner: whoever made the room is sent to the lobby at
  // once.
  if (RoomCreating) {
    engine::Log::Info("OnCreatedRoom -> IUPhotonShowRoom");
    CarShopShared::Open(UIPrefabNames::UIPhotonInRoom);
    RoomCreating = false;
  }
  StartCoroutine(CheckInRoom());
}

void UIPhotonShowRoom::OnJoinRoomFailed(rooms::RoomError error, const std::string&) {
  // Released before the error is looked at, so the player can try again after any refusal.
  RoomJoining = false;
  // The server checks the password at the join, so a wrong one ends here; every refusal says why.
  switch (error) {
    case rooms::RoomError::WrongPassword: RoomScreenShared::ShortToast(&LanguageManager::ToastPasswordIsWrong); break;
    case rooms::RoomError::Full: RoomScreenShared::ShortToast(&LanguageManager::ToastRoomFullText); break;
    // The list can lag behind the server, so a clicked room may be closed or gone by now; both get
    // the same message.
    case rooms::RoomError::Closed:
    case rooms::RoomError::NotFound: RoomScreenShared::ShortToast(&LanguageManager::ToastRoomClosedText); break;
    default: RoomScreenShared::ShortToast(&LanguageManager::ToastFailInRoom); break;
  }
}

void UIPhotonShowRoom::OnDisconnected(rooms::DisconnectCause cause) {
  // A cause of None needs no cleanup; any other cause is logged and the room state is reset
  // through the manager.
  if (cause == rooms::DisconnectCause::None) return;
  engine::Log::Info(std::string("OnDisconnected -> UIPhotonShowRoom -> ").append(rooms::DisconnectCauseName(cause)));
  if (PhotonMultiplayerManager* photon = PhotonMultiplayerManager::Instance.get()) photon->SetLeftRoomInMenu();
}

engine::Routine UIPhotonShowRoom::CheckInRoom() {
  for (;;) {
    // Fetched again on every pass, because the client may have been removed during the frame
    // waited.
    rooms::RoomClient* client = rooms::InstalledClient();
    if (!client) co_return;
    if (client->InRoom()) break;
    co_await engine::NextFrame{};
  }
  // A room without this property counts as not started and leads to the lobby.
  const bool* started = rooms::Find<bool>(rooms::InstalledClient()->Room().properties, PhotonMultiplayerManager::GAME_STARTED);
  if (started && *started) {
    StartCoroutine(CheckPhotonSceneLoadStart());
  } else {
    CarShopShared::Open(UIPrefabNames::UIPhotonInRoom);
  }
}

engine::Routine UIPhotonShowRoom::CheckPhotonSceneLoadStart() {
  if (UILoading* loading = UILoading::Instance.get()) {
    loading->LoadingActive();
    loading->TargetSliderValue = 0.5f;
  }
  engine::Log::Info("CheckPhotonSceneLoadStart ->");
  co_await engine::NextFrame{};
  // A frame has passed since the loading screen went up, so the client is looked up afresh.
  rooms::RoomClient* client = rooms::InstalledClient();
  if (!client) co_return;
  const std::int32_t* map = rooms::Find<std::int32_t>(client->Room().properties, PhotonMultiplayerManager::MAP_PROP_KEY);
  if (map) {
    // The map arrives with the room's scene load and the late join.
    engine::Log::Info(std::string("CheckPhotonSceneLoadStart ->").append(std::to_string(*map)));
  } else if (client->InRoom()) {
    // Still in the room, but it names no map to load: take the loading screen down and leave.
    if (UILoading* loading = UILoading::Instance.get()) loading->ResetLoading();
    if (PhotonMultiplayerManager* photon = PhotonMultiplayerManager::Instance.get()) photon->SetLeftRoomInMenu();
    co_return;
  }
  // A room marked started whose match never loads must not hold the player on the loading
  // screen: after a while it is left for the browser, with a word why.
  const int menu = world().scenes().activeSceneBuildIndex();
  // Entered at 42.0 on the unscaled clock, the wait ends at 52.0 at the latest.
  const double until = engine::Time::unscaledTime() + kMatchWaitSeconds;
  engine::WaitUntil loads([menu, until] {
    rooms::RoomClient* c = rooms::InstalledClient();
    const PhotonPlayerNetwork* network = PhotonPlayerNetwork::Instance.get();
    // Any one of these ends the wait: out of the room, a level or map loading, another scene
    // active, or the time used up. The checks below find out which one it was.
    return !c || !c->InRoom() || c->LoadingLevel() || (network && network->LoadingMap()) ||
           engine::SceneManager::GetActiveSceneBuildIndex() != menu || engine::Time::unscaledTime() >= until;
  });
  co_await loads;
  // Looked up again, since both may have come or gone during the wait.
  client = rooms::InstalledClient();
  const PhotonPlayerNetwork* network = PhotonPlayerNetwork::Instance.get();
  if ((!client || !client->InRoom()) && !(network && network->LoadingMap()) &&
      engine::SceneManager::GetActiveSceneBuildIndex() == menu) {
    // Out of the room before any map came: nothing else closes this loading screen.
    if (UILoading* loading = UILoading::Instance.get()) loading->ResetLoading();
    co_return;
  }
  // A match is on its way or already there, so the loading screen is left up for it.
  if (!client || !client->InRoom() || client->LoadingLevel() || (network && network->LoadingMap()) ||
      engine::SceneManager::GetActiveSceneBuildIndex() != menu) {
    co_return;
  }
  // What remains is the timeout: still in the room, still in the menu scene, nothing loading.
  engine::Log::Info("CheckPhotonSceneLoadStart -> no match");
  if (UILoading* loading = UILoading::Instance.get()) loading->ResetLoading();
  if (PhotonMultiplayerManager* photon = PhotonMultiplayerManager::Instance.get()) {
    photon->SetLeftRoomInMenu();
    // The message is handed to the manager instead of being shown here, as the player is just
    // being taken out of the room.
    if (const LanguageManager* texts = LanguageManager::Instance.get()) photon->ToastWhenMenuIsUp(ToastType::Short, texts->ToastFailInRoom);
  }
}

void UIPhotonShowRoom::BackButton() {
  // Each step is skipped by itself if its owner is missing, so the main menu opens even without
  // sound or garage.
  if (SoundManager* sound = SoundManager::Instance.get()) sound->CreateSoundPrefab(SoundID::Click);
  if (MenuGarage* garage = MenuGarage::Live()) {
    if (engine::GameObject* model = garage->VehicleModel(garage->GetSelectVehicle())) model->SetActive(true);
  }
  if (UIManager* manager = UIManager::Instance.get()) manager->UICreatePrefabs(UIPrefabNames::MainMenu);
}
