/*
 * Keeps one data record per player in the room, sent as JSON text in a player property. On
 * joining, the records already in the room are read and the local one is published; later property
 * changes replace single entries. The map exists while in a room and is dropped on leaving or
 * disconnecting, and an entry must be present before a property change can fill it. Text from the
 * room passes through CreatePlayerData before it is stored.
 */
#include "multiplayer/PhotonPlayerDataSynchronization.h"

#include "frame/AppValueNames.h"
#include "frame/VehicleDatasetManager.h"
#include "platform/engine/Log.h"
#include "platform/json/Json.h"
#include "platform/rooms/RoomService.h"

namespace {
rooms::RoomClient* Room() { return rooms::InstalledClient(); }
}  // namespace

void PhotonPlayerDataSynchronization::OnEnable() {
  // A second copy that did not win Instance must not listen, or each room event would be handled
  // twice. This relies on Awake having made the claim first.
  if (Instance.get() != this) return;
  listening_.Start(*this);
}

void PhotonPlayerDataSynchronization::OnDisable() {
  listening_.Stop(*this);
}

// Starts from a default record and fills in what is available, so without a room or a valid
// selection the text is still written, with defaults in those places.
std::string PhotonPlayerDataSynchronization::GetMyPlayerData() {
  PlayerData data;
  if (rooms::RoomClient* room = Room()) {
    if (const rooms::RoomPlayer* me = room->Player(room->LocalActor())) data.PlayerName = me->nickname;
  }
  if (VehicleDatasetManager* cars = VehicleDatasetManager::Instance.get()) {
    const int index = cars->GetSelectedVehicleIndex();
    const auto& list = cars->currentVehicleDataset.VehicleData;
    // With 3 vehicles in the list, indexes 0 to 2 are taken; -1 or 3 leaves the default vehicle.
    if (index >= 0 && index < static_cast<int>(list.size())) data.myVehicleData = list[static_cast<size_t>(index)];
  }
  // The decal travels as its own file, never inside the record.
  data.myVehicleData.modification.ColorDecalTextureBytes.clear();
  return json::Write(data);
}

void PhotonPlayerDataSynchronization::PublishPlayerData() {
  if (rooms::RoomClient* room = Room()) room->SetLocalPlayerProperties({{PLAYER_DATA, GetMyPlayerData()}});
}

std::optional<PlayerData> PhotonPlayerDataSynchronization::CreatePlayerData(const std::string& text) {
  // Each limit whose source is absent keeps its default. The two pointers refer into the dataset
  // manager and are used only for this call.
  PlayerDataLimits limits;
  if (VehicleDatasetManager* cars = VehicleDatasetManager::Instance.get()) {
    limits.catalogue = &cars->saveVehicleDataset;
    limits.parts = &cars->defaultModifications;
  }
  if (const AppValueNames* app = AppValueNames::Held()) limits.maxCamber = app->ModificationTuningMaxAngle;
  std::string why;
  auto data = ReadPlayerData(text, limits, &why);
  if (!data) {
    std::string line = "player record refused: ";
    line.append(why);
    engine::Log::Warning(line);
  }
  return data;
}

// Overwrites the entry of every player now in the room, so a missing or refused text empties an
// entry that held a record. OnPlayerPropertiesChanged is milder and keeps the old one.
void PhotonPlayerDataSynchronization::SynchronizationPlayersData() {
  rooms::RoomClient* room = Room();
  if (!room) return;
  if (!playersDataDictionary) playersDataDictionary.emplace();
  for (const auto& [actor, player] : room->Room().players) {
    const std::string* text = rooms::Find<std::string>(player.properties, PLAYER_DATA);
    (*playersDataDictionary)[actor] = text ? CreatePlayerData(*text) : std::nullopt;
  }
  SortDATA();
}

void PhotonPlayerDataSynchronization::UpdateSynchronizationPlayersData(const rooms::RoomPlayer& player, PlayerData data) {
  if (!playersDataDictionary) playersDataDictionary.emplace();
  (*playersDataDictionary)[player.actor] = std::move(data);
  SortDATA();
}

// Null covers three cases: no map, an unknown actor and a player whose record is still empty. The
// pointer leads into the map, so do not hold it across a leave or an update.
const PlayerData* PhotonPlayerDataSynchronization::GetPlayersData(int actor) const {
  if (!playersDataDictionary) return nullptr;
  auto it = playersDataDictionary->find(actor);
  return it == playersDataDictionary->end() || !it->second ? nullptr : &*it->second;
}

// Reorders nothing: it only logs, for each player in the room, whether a record is held.
void PhotonPlayerDataSynchronization::SortDATA() {
  rooms::RoomClient* room = Room();
  if (!room) return;
  for (const auto& [actor, player] : room->Room().players) {
    if (const PlayerData* data = GetPlayersData(actor)) {
      std::string line = "SortDATA -> ";
      line.append(player.nickname).append(" -> ").append(data->PlayerName);
      engine::Log::Info(line);
    } else {
      engine::Log::Info("KULLANICI DATA NULL");
    }
  }
}

void PhotonPlayerDataSynchronization::OnJoinedRoom() {
  if (!playersDataDictionary) playersDataDictionary.emplace();
  // Runs before publishing so that the players present have entries; a change for an actor without
  // one is ignored.
  SynchronizationPlayersData();
  PublishPlayerData();
}

void PhotonPlayerDataSynchronization::OnPlayerEntered(const rooms::RoomPlayer& player) {
  if (!playersDataDictionary) return;
  (*playersDataDictionary)[player.actor] = std::nullopt;
}

void PhotonPlayerDataSynchronization::OnPlayerLeft(const rooms::RoomPlayer& player) {
  if (playersDataDictionary) playersDataDictionary->erase(player.actor);
}

void PhotonPlayerDataSynchronization::OnPlayerPropertiesChanged(const rooms::RoomPlayer& player,
                                                                 const rooms::PropertyTable& changes) {
  if (!playersDataDictionary) playersDataDictionary.emplace();
  // Someone who has left has no entry, and a late change must not bring it back.
  if (!playersDataDictionary->count(player.actor)) return;
  auto it = changes.find(PLAYER_DATA);
  if (it == changes.end()) return;
  const std::string* text = rooms::ValueAs<std::string>(it->second);
  // A removed property or a value of another type lands here and leaves the record alone.
  if (!text) return;
  // A broken record leaves the entry as it was.
  if (auto data = CreatePlayerData(*text)) UpdateSynchronizationPlayersData(player, std::move(*data));
}
