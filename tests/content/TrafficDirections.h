#pragma once
// The ways a city's traffic paths drive through its road cells, for the one-way checks.
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/CityBuilder.h"
#include "content/CityLayout.h"
#include "platform/engine/Transform.h"

namespace traffic_directions {

using Cell = std::pair<int, int>;
using Way = std::pair<int, int>;

inline Cell CellOf(const content::CityLayout& layout, const engine::Vector3& at) {
  return {static_cast<int>(std::floor((at.x - layout.originX) / layout.cellSize)),
          static_cast<int>(std::floor((at.z - layout.originZ) / layout.cellSize))};
}

// Each road cell a path drives through, with the directions it is driven there (unit steps on
// x and z), sampled every 5 m along each leg of each closed path.
inline std::map<Cell, std::set<Way>> Directions(const content::City& city, const content::CityLayout& layout) {
  std::map<Cell, std::set<Way>> directions;
  for (const engine::Transform* path : city.trafficPaths->transform().Children()) {
    const auto& waypoints = path->Children();
    for (size_t i = 0; i < waypoints.size(); ++i) {
      const engine::Vector3 from = waypoints[i]->position();
      const engine::Vector3 to = waypoints[(i + 1) % waypoints.size()]->position();
      const float length = engine::Vector3::Distance(from, to);
      if (length <= 0) continue;
      const Way way{static_cast<int>(std::lround((to.x - from.x) / length)),
                    static_cast<int>(std::lround((to.z - from.z) / length))};
      for (float d = 0; d <= length; d += 5) directions[CellOf(layout, from + (to - from) * (d / length))].insert(way);
    }
  }
  return directions;
}

// The cells where two paths run against each other down one lane.
inline std::vector<std::string> HeadOnCells(const std::map<Cell, std::set<Way>>& directions) {
  std::vector<std::string> out;
  for (const auto& [cell, ways] : directions) {
    for (const Way& way : ways) {
      if (ways.count({-way.first, -way.second})) {
        out.push_back(std::to_string(cell.first) + "," + std::to_string(cell.second));
        break;
      }
    }
  }
  return out;
}

}  // namespace traffic_directions
