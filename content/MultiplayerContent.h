#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "multiplayer/MultiplayerMaps.h"

namespace engine {
class ResourceStore;
class World;
}  // namespace engine

namespace content {

// The room matches' editor data: the maps of build indices 2, 3 and 4 with their six starts,
// the two modes, the player-limit choices, the minimap profiles and the player-number sprites.
inline constexpr int kMultiplayerMapCount = 3;
inline constexpr int kMultiplayerStarts = 6;

// The layout name of a map's build index, "" for another index.
std::string_view MultiplayerMapLayout(int buildIndex);
// The maps with their starts: six along the avenue from the layout's spawn cell.
const std::vector<MultiplayerMaps>& MultiplayerMapTable();

// One sprite per player number of the largest room.
const std::vector<std::string>& PlayerSortSpriteNames();

void RegisterMultiplayerTemplates(engine::ResourceStore& store);
// A map scene: the city, its camera and the repair points.
void BuildMultiplayerMap(engine::World& world, int buildIndex);

}  // namespace content
