/*
 * Supplies the data, object templates and scenes of the multiplayer maps from one small table of
 * build indices, ids and display names. The map list and the scene builder both start from that
 * table, and an id's enum name doubles as the name of its city layout. Registration stores build
 * functions, so the join object is filled when its template is built, and that step pulls in the
 * map list. The scene builder works apart from the templates: it loads the layout again, builds
 * the city and adds respawn points along the layout's first path.
 */
#include "content/MultiplayerContent.h"

#include <memory>
#include <string>

#include "content/CityBuilder.h"
#include "content/CityLayout.h"
#include "content/GameContent.h"
#include "multiplayer/PhotonMyVoiceManager.h"
#include "multiplayer/PhotonOnJoined.h"
#include "multiplayer/RespawnPointsParent.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/voice/Recorder.h"
#include "platform/voice/VoicePlayer.h"

namespace content {

namespace {

struct MapInfo {
  int buildIndex;
  MultiplayerMapList id;
  const char* ui;
};
// The row order here is also the order of the map list. kMultiplayerMapCount in the header is a
// separate constant, so a new row needs it raised too.
constexpr MapInfo kMaps[] = {
    {2, MultiplayerMapList::CITYDay, "CITY DAY"},
    {3, MultiplayerMapList::CITYWinter, "CITY WINTER"},
    {4, MultiplayerMapList::CITYFun, "CITY FUN"},
};

bool IsRoad(char c) { return c == '.' || c == '@'; }

// Scans row by row for '@' and from there walks right over road cells, one start per cell, until
// the road ends or the list holds kMultiplayerStarts. An '@' in column 4 with open road to its
// right gives columns 4 to 9, named Spawn 0 to Spawn 5.
std::vector<MultiplayerSpawnPoints> StartsOf(const CityLayout& layout) {
  std::vector<MultiplayerSpawnPoints> out;
  for (int row = 0; row < layout.height(); ++row) {
    for (int col = 0; col < layout.width(); ++col) {
      if (layout.At(col, row) != '@') continue;
      for (int c = col; IsRoad(layout.At(c, row)) && static_cast<int>(out.size()) < kMultiplayerStarts; ++c) {
        engine::Vector3 at = CellCentre(layout, c, row);
        at.y = 0.3f;
        out.push_back({"Spawn " + std::to_string(out.size()), at, {0, layout.spawnYaw, 0}});
      }
    }
  }
  return out;
}

std::shared_ptr<hud::MinimapProfile> Profile(const char* sprite, engine::Rect bounds) {
  auto p = std::make_shared<hud::MinimapProfile>();
  p->mapSprite = sprite;
  p->worldBounds = bounds;
  return p;
}

void BuildPhotonOnJoined(engine::GameObject& root) {
  auto& objects = root.AddComponent<rooms::NetworkObjects>();
  objects.allowedFolders = {"VehiclesPhoton/"};
  auto& joined = root.AddComponent<PhotonOnJoined>();
  joined.multiplayerMaxPlayerCount = {
      {"Two", MultiplayerMaxPlayerCountList::TwoPlayer, 2, "2"},
      {"Three", MultiplayerMaxPlayerCountList::ThreePlayer, 3, "3"},
      {"Four", MultiplayerMaxPlayerCountList::FourPlayer, 4, "4"},
      {"Six", MultiplayerMaxPlayerCountList::SixPlayer, 6, "6"},
  };
  joined.multiplayerMapList = MultiplayerMapTable();
  joined.multiplayerModeSystem.multiplayerModeSystemName = "Modes";
  joined.multiplayerModeSystem.modes = {
      {"RACE", MultiplayerModeList::RACE, {MultiplayerBehaviorType::RacingMode}},
      {"DRIFT", MultiplayerModeList::DRIFT, {MultiplayerBehaviorType::DriftMode}},
  };
  joined.mapProfileCity2 = Profile("MinimapCity", {0, 0, 220, 110});
  joined.mapProfileCity3 = Profile("MinimapCityFun", {0, 0, 180, 100});
}

}  // namespace

std::string_view MultiplayerMapLayout(int buildIndex) {
  for (const MapInfo& m : kMaps) {
    if (m.buildIndex == buildIndex) return engine::EnumName(m.id);
  }
  return {};
}

// The lambda runs once, on the first call, and later calls return the same vector. A map whose
// layout does not load still gets its entry, with no spawn points set here.
const std::vector<MultiplayerMaps>& MultiplayerMapTable() {
  static const std::vector<MultiplayerMaps> table = [] {
    std::vector<MultiplayerMaps> out;
    for (const MapInfo& m : kMaps) {
      MultiplayerMaps map;
      map.MapName = std::string(engine::EnumName(m.id));
      map.multiplayerMapList = m.id;
      map.MapBuildIndex = m.buildIndex;
      map.UIMapName = m.ui;
      if (auto layout = LoadCityLayout(map.MapName)) map.multiplayerSpawnPoints = StartsOf(*layout);
      out.push_back(std::move(map));
    }
    return out;
  }();
  return table;
}

// The numbers run from 0 to 5 to fit the six-player choice of the join object; a larger choice
// needs more names here.
const std::vector<std::string>& PlayerSortSpriteNames() {
  static const std::vector<std::string> names = {"PlayerNumber0", "PlayerNumber1", "PlayerNumber2",
                                                 "PlayerNumber3", "PlayerNumber4", "PlayerNumber5"};
  return names;
}

void RegisterMultiplayerTemplates(engine::ResourceStore& store) {
  for (const std::string& sprite : PlayerSortSpriteNames()) store.RegisterAsset<engine::Sprite>(sprite);
  store.RegisterTemplate(std::string(paths::PhotonOnJoined), BuildPhotonOnJoined);
  store.RegisterTemplate(std::string(paths::PhotonMyVoiceManager), [](engine::GameObject& root) {
    // The recorder first: the manager takes it when it wakes.
    root.AddComponent<voice::Recorder>();
    root.AddComponent<voice::VoicePlayer>();
    root.AddComponent<PhotonMyVoiceManager>();
  });
}

void BuildMultiplayerMap(engine::World& world, int buildIndex) {
  const std::string_view name = MultiplayerMapLayout(buildIndex);
  auto layout = LoadCityLayout(name);
  // Nothing has been created yet, so an index without a layout leaves the world unchanged.
  if (!layout) return;
  BuildCity(world, *layout);
  engine::GameObject& respawns = world.CreateObject("RespawnPointsParent");
  respawns.AddComponent<RespawnPointsParent>();
  // A city without paths still gets its RespawnPointsParent, just with no points under it.
  // Otherwise the points follow the cells of the first path in order, raised by 0.3 like the
  // starts.
  if (!layout->paths.empty()) {
    int n = 0;
    for (const CityLayout::Cell& cell : layout->paths.front()) {
      engine::GameObject& point = world.CreateObject("RespawnPoint " + std::to_string(n++), &respawns.transform());
      engine::Vector3 at = CellCentre(*layout, cell.col, cell.row);
      at.y = 0.3f;
      point.transform().localPosition = at;
    }
  }
}

}  // namespace content
