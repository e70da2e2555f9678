#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// A city drawn as a grid of square cells, one character per cell, read from a text in
// assets/cities. Column c and row r stand at x = c * cellSize, z = r * cellSize (rows run
// towards +z); the surface is at height 0.
//
//   .  road             =  pavement           k  pavement with a pedestrian
//   #  block            P  lot                b  lot with a parking bay (a target point)
//   S  lot with a mission start spot          G  road with a barrier gate
//   L  road with a traffic light              Z  road with a no-entry zone
//   X  road with a traffic light whose red lamp holds a no-entry zone (it acts only on red)
//   C  road with an indicator checkpoint      @  road with the spawn pose
//
// Lines outside the grid: "name <text>", "cell <metres>", "origin <x> <z>" (the corner of cell
// 0,0 in metres), "spawn-yaw <degrees>", "grid" (the
// rows follow up to "end"), "path <col>,<row> <col>,<row> ..." (a traffic path, waypoints
// at cell centres in driving order), "# ..." comments.
struct CityLayout {
  struct Cell {
    int col = 0;
    int row = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
  };

  std::string name;
  float cellSize = 10;
  float originX = 0;
  float originZ = 0;
  float spawnYaw = 0;
  std::vector<std::string> rows;
  std::vector<std::vector<Cell>> paths;

  int width() const { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }
  int height() const { return static_cast<int>(rows.size()); }
  // '\0' outside the grid.
  char At(int col, int row) const;
};

// The layout, or nothing with `error` telling the first fault (unknown cell, ragged rows, no
// spawn or more than one, a path leaving the roads, bad numbers).
std::optional<CityLayout> ParseCityLayout(std::string_view text, std::string* error = nullptr);

// The compiled-in layout at "cities/<name>.txt"; nothing (and a log line) when it is missing
// or does not read.
std::optional<CityLayout> LoadCityLayout(std::string_view name);

}  // namespace content
