/*
 * Reads a city's text description into a checked grid with settings and traffic paths.
 * LoadCityLayout finds the embedded text by name and logs what goes wrong; ParseCityLayout does
 * the reading and reports the first error with its line. Settings and grid rows are taken as they
 * come, but path lines are set aside until the grid is complete, since each waypoint is checked
 * against it through At.
 */
#include "content/CityLayout.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/engine/Log.h"
#include "platform/files/EmbeddedAssets.h"

namespace content {
namespace {

// Each character here needs a surface kind in CityBuilder.cpp, and kRoads has to match IsRoad
// there.
constexpr std::string_view kCells = ".=k#PbSGLXZC@";
constexpr std::string_view kRoads = ".GLXZC@";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The number has to fill the whole text, so "4x" fails. from_chars also reads "inf" and "nan",
// which the finite check turns away.
std::optional<float> Number(std::string_view s) {
  s = Trim(s);
  float value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int> Whole(std::string_view s) {
  int value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Returns nullopt so that a caller can report and give up in one return statement; a null error
// drops the message.
std::nullopt_t Fail(std::string* error, int line, std::string what) {
  if (error) {
    *error = "line ";
    error->append(std::to_string(line)).append(": ").append(what);
  }
  return std::nullopt;
}

}  // namespace

// Any position is allowed, negative ones too; outside the grid the answer is '\0', which is no
// cell character.
char CityLayout::At(int col, int row) const {
  if (row < 0 || row >= height() || col < 0 || col >= static_cast<int>(rows[row].size())) return '\0';
  return rows[row][col];
}

std::optional<CityLayout> ParseCityLayout(std::string_view text, std::string* error) {
  CityLayout layout;
  bool inGrid = false;
  bool gridSeen = false;
  // The views point into the caller's text, which outlives this call; the line number is kept for
  // later errors.
  std::vector<std::pair<int, std::string_view>> pathLines;
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t cut = text.find('\n');
    const std::string_view raw = text.substr(0, cut);
    text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
    ++lineNumber;
    const std::string_view line = Trim(raw);
    // Has to come before the comment test below: inside the grid a leading '#' is a block cell.
    if (inGrid) {
      if (line == "end") {
        inGrid = false;
        continue;
      }
      if (line.empty()) return Fail(error, lineNumber, "empty grid row");
      for (char c : line) {
        if (kCells.find(c) == std::string_view::npos) {
          return Fail(error, lineNumber, std::string("unknown cell '") + c + "'");
        }
      }
      if (!layout.rows.empty() && line.size() != layout.rows.front().size()) {
        return Fail(error, lineNumber, "row of another width");
      }
      layout.rows.emplace_back(line);
      continue;
    }
    if (line.empty() || line.front() == '#') continue;
    const size_t space = line.find(' ');
    const std::string_view key = line.substr(0, space);
    const std::string_view rest = space == std::string_view::npos ? std::string_view() : Trim(line.substr(space + 1));
    if (key == "name") {
      layout.name = std::string(rest);
    } else if (key == "cell") {
      const auto size = Number(rest);
      if (!size || *size < 1) return Fail(error, lineNumber, "cell size must be at least 1");
      layout.cellSize = *size;
    } else if (key == "origin") {
      // For "10 -5" the first space splits x = 10 from z = -5; a third number would stay in z's
      // text and fail.
      const size_t gap = rest.find(' ');
      const auto x = gap == std::string_view::npos ? std::nullopt : Number(rest.substr(0, gap));
      const auto z = gap == std::string_view::npos ? std::nullopt : Number(rest.substr(gap + 1));
      if (!x || !z) return Fail(error, lineNumber, "origin needs two numbers");
      layout.originX = *x;
      layout.originZ = *z;
    } else if (key == "spawn-yaw") {
      const auto yaw = Number(rest);
      if (!yaw) return Fail(error, lineNumber, "spawn yaw is not a number");
      layout.spawnYaw = *yaw;
    } else if (key == "grid") {
      if (gridSeen) return Fail(error, lineNumber, "second grid");
      inGrid = gridSeen = true;
    } else if (key == "path") {
      pathLines.emplace_back(lineNumber, rest);
    } else {
      return Fail(error, lineNumber, "unknown line '" + std::string(key) + "'");
    }
  }
  // Checks on the grid as a whole report the last line of the text.
  if (inGrid) return Fail(error, lineNumber, "grid without end");
  if (layout.rows.empty()) return Fail(error, lineNumber, "no grid");
  int spawns = 0;
  for (const std::string& row : layout.rows) {
    for (char c : row) spawns += c == '@';
  }
  if (spawns != 1) return Fail(error, lineNumber, "the grid needs exactly one spawn '@'");

  for (auto [number, rest] : pathLines) {
    std::vector<CityLayout::Cell> path;
    // The text "2,1 2,5" gives column 2, row 1 and then column 2, row 5. The cells between two
    // waypoints are not checked.
    while (!rest.empty()) {
      const size_t space = rest.find(' ');
      const std::string_view item = rest.substr(0, space);
      rest = space == std::string_view::npos ? std::string_view() : Trim(rest.substr(space + 1));
      const size_t comma = item.find(',');
      const auto col = comma == std::string_view::npos ? std::nullopt : Whole(item.substr(0, comma));
      const auto row = comma == std::string_view::npos ? std::nullopt : Whole(item.substr(comma + 1));
      if (!col || !row) return Fail(error, number, "waypoint '" + std::string(item) + "' is not col,row");
      // A waypoint off the grid reads as '\0' and is refused here as well.
      if (kRoads.find(layout.At(*col, *row)) == std::string_view::npos || layout.At(*col, *row) == '\0') {
        return Fail(error, number, "waypoint " + std::string(item) + " is not on a road");
      }
      path.push_back({*col, *row});
    }
    if (path.size() < 2) return Fail(error, number, "a path needs two waypoints");
    layout.paths.push_back(std::move(path));
  }
  return layout;
}

// The name "TestLot" is looked up as "cities/TestLot.txt"; a missing text and an unreadable one
// both log an error and return nothing.
std::optional<CityLayout> LoadCityLayout(std::string_view name) {
  std::string path = "cities/";
  path.append(name).append(".txt");
  const auto text = assets::Find(path);
  if (!text) {
    engine::Log::Error("City layout missing: " + path);
    return std::nullopt;
  }
  std::string error;
  auto layout = ParseCityLayout(*text, &error);
  if (!layout) {
    std::string line = "City layout ";
    line.append(path).append(" does not read: ").append(error);
    engine::Log::Error(line);
  }
  return layout;
}

}  // namespace content
