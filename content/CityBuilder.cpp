/*
 * Turns a character grid into a city of box colliders, trigger volumes and marker objects, and
 * returns references to the parts that later code works with. A Builder first makes the group
 * objects, then lays merged slabs and blocks, kerbs, per-cell features, edges and traffic paths,
 * and adds the camera and notification managers last. These steps share the group pointers and the
 * City being filled, so the groups must exist before anything is placed. Columns run along x and
 * rows along z, with road and lot tops at height 0.
 */
#include "content/CityBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/DrivingScreenTemplate.h"
#include "content/NotificationTemplates.h"
#include "modes/CityParkPointGizmos.h"
#include "modes/ParkTriggerGate.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/vehicle/VehicleCamera.h"

namespace content {
namespace {

constexpr float kSlab = 0.5f;           // thickness of road and lot surfaces under height 0
constexpr float kPavementHeight = 0.15f;
constexpr float kKerbWidth = 0.3f;
constexpr float kKerbHeight = 0.25f;
constexpr float kBlockHeight = 8;
constexpr float kWallHeight = 3;
constexpr float kWallThickness = 1;
constexpr float kBorderDepth = 1;
// A parking bay: a car's footprint with room around it.
constexpr engine::Vector3 kBaySize{3, 2, 5.5f};

// These seven characters are also kRoads in CityLayout.cpp, which decides where a waypoint may
// stand; a new road cell has to be added to both, and to kCells there.
bool IsRoad(char c) { return c == '.' || c == 'G' || c == 'L' || c == 'X' || c == 'Z' || c == 'C' || c == '@'; }
bool IsLot(char c) { return c == 'P' || c == 'b' || c == 'S'; }
bool IsPavement(char c) { return c == '=' || c == 'k'; }

// What one surface run is made of.
enum class Surface { None, Road, Lot, Pavement, Block };
// Each character that ParseCityLayout accepts falls into one of the four solid kinds; None is left
// for characters the parser would refuse and for the '\0' that At gives outside the grid.
Surface SurfaceOf(char c) {
  if (IsRoad(c)) return Surface::Road;
  if (IsLot(c)) return Surface::Lot;
  if (IsPavement(c)) return Surface::Pavement;
  if (c == '#') return Surface::Block;
  return Surface::None;
}

// The position is relative to the parent. The groups are made at zero offset, so a cell centre can
// be passed as it is to anything placed directly under them.
engine::GameObject& Make(engine::World& world, std::string name, engine::GameObject& parent, engine::Vector3 at) {
  engine::GameObject& object = world.CreateObject(std::move(name), &parent.transform());
  object.transform().localPosition = at;
  return object;
}

physics::BoxCollider& Box(engine::GameObject& object, engine::Vector3 size, bool trigger = false,
                          engine::Vector3 center = {}) {
  auto& box = object.AddComponent<physics::BoxCollider>();
  box.size = size;
  box.center = center;
  box.isTrigger = trigger;
  return box;
}

// Road cells in a straight line through a cell, along one axis.
int RoadRun(const CityLayout& layout, int col, int row, int dc, int dr) {
  // The starting cell counts as one whatever it is, then each direction adds road cells until the
  // first other cell. The grid edge ends the walk too, because At returns '\0' there.
  int run = 1;
  for (int step : {-1, 1}) {
    for (int c = col + step * dc, r = row + step * dr; IsRoad(layout.At(c, r)); c += step * dc, r += step * dr) ++run;
  }
  return run;
}

// Whether the road at a cell runs along x: its straight run is longer that way (a road two
// cells wide runs along its length); at a crossing, whether a neighbour left or right is road.
bool RunsAlongX(const CityLayout& layout, int col, int row) {
  const int alongX = RoadRun(layout, col, row, 1, 0);
  const int alongZ = RoadRun(layout, col, row, 0, 1);
  // On a road ten cells long and two wide, a cell gets 10 against 2 and runs along x. Equal runs
  // fall through to the neighbour test, where a lone road cell ends up running along z.
  if (alongX != alongZ) return alongX > alongZ;
  return IsRoad(layout.At(col - 1, row)) || IsRoad(layout.At(col + 1, row));
}

// Made for a single Build call: the feature lists in city_ are only appended to, so a second call
// would add its objects to the first call's lists. The layout is held by reference and must
// outlive the build.
class Builder {
 public:
  Builder(engine::World& world, const CityLayout& layout) : world_(world), layout_(layout) {}

  City Build() {
    engine::GameObject& root = world_.CreateObject("CityScenery");
    city_.root = &root;
    roads_ = &Make(world_, "CityRoads", root, {});
    lots_ = &Make(world_, "CityLots", root, {});
    pavements_ = &Make(world_, "CityPavements", root, {});
    blocks_ = &Make(world_, "CityBlocks", root, {});
    features_ = &Make(world_, "CityFeatures", root, {});
    city_.surfaces = {roads_, lots_};
    for (engine::GameObject* surface : {roads_, lots_}) {
      surface->AddComponent<navigation::NavMeshSource>().area = navigation::NavMesh::GetAreaFromName("Walkable");
    }
    engine::GameObject& points = Make(world_, kCityTargetPointsName, root, {});
    city_.targetPoints = &points;
    engine::GameObject& people = Make(world_, "CityPedestrians", root, {});
    city_.pedestrians = &people;

    Surfaces();
    Kerbs();
    // Row by row, left to right, so the feature lists in City follow grid order and the n-th
    // target point belongs to the n-th bay.
    for (int row = 0; row < layout_.height(); ++row) {
      for (int col = 0; col < layout_.width(); ++col) Feature(col, row, points, people);
    }
    Edges(root);
    Paths(root);

    engine::GameObject& camera = world_.CreateObject("CityCamera");
    camera.tag = "MainCamera";
    city_.camera = &camera.AddComponent<vehicle::VehicleCamera>();
    // The chase view starts as the camera button's first preset.
    const DrivingScreen::CameraMode first = DrivingCameraPresets().front();
    city_.camera->TPSDistance = first.TPSDistance;
    city_.camera->TPSHeight = first.TPSHeight;
    city_.camera->TPSPitchAngle = first.TPSPitchAngle;
    city_.camera->TPSOffsetY = first.TPSOffsetY;
    AddNotificationManagers(world_);
    return city_;
  }

 private:
  engine::Vector3 Centre(int col, int row) const { return CellCentre(layout_, col, row); }
  float cell() const { return layout_.cellSize; }

  // One box per rectangle of equal surface cells (a run along a row, carried on through the
  // rows below while they repeat it) keeps the static world small.
  struct Run {
    int col = 0, end = 0, row = 0, rows = 1;
    Surface kind = Surface::None;
  };

  // The runs of one row cover it without gaps or overlaps, None cells included, so two
  // neighbouring runs always differ in kind. The row "..PP#" gives Road from 0 to 2, Lot from 2 to
  // 4 and Block from 4 to 5, each end exclusive.
  std::vector<Run> RowRuns(int row) const {
    std::vector<Run> runs;
    int col = 0;
    while (col < layout_.width()) {
      const Surface kind = SurfaceOf(layout_.At(col, row));
      int end = col + 1;
      while (end < layout_.width() && SurfaceOf(layout_.At(end, row)) == kind) ++end;
      runs.push_back({col, end, row, 1, kind});
      col = end;
    }
    return runs;
  }

  // open holds the rectangles that still reached the previous row. A run with the same columns and
  // kind takes over its rectangle and grows it by one row; what is left in open was not continued
  // and gets placed. So three equal rows of five road cells give one box, while a row with a
  // different cell in the middle closes it and starts new ones.
  void Surfaces() {
    std::vector<Run> open;
    for (int row = 0; row < layout_.height(); ++row) {
      std::vector<Run> next;
      for (Run run : RowRuns(row)) {
        auto same = std::find_if(open.begin(), open.end(), [&](const Run& o) {
          return o.col == run.col && o.end == run.end && o.kind == run.kind;
        });
        if (same != open.end()) {
          run.row = same->row;
          run.rows = same->rows + 1;
          open.erase(same);
        }
        next.push_back(run);
      }
      for (const Run& closed : open) Place(closed);
      open = std::move(next);
    }
    // Rectangles that reach the last row have no following row to close them.
    for (const Run& closed : open) Place(closed);
  }

  void Place(const Run& run) {
    const float length = static_cast<float>(run.end - run.col) * cell();
    const float depth = static_cast<float>(run.rows) * cell();
    // Starts at the centre of the first cell and moves by half the remaining extent. With 4-unit
    // cells, a run of three is 12 long, so the middle lies (12 - 4) / 2 = 4 further on, at the
    // second cell.
    engine::Vector3 at = Centre(run.col, run.row);
    at.x += (length - cell()) / 2;
    at.z += (depth - cell()) / 2;
    switch (run.kind) {
      case Surface::Road:
        Ground(Make(world_, "CityRoad", *roads_, {at.x, -kSlab / 2, at.z}), {length, kSlab, depth});
        break;
      case Surface::Lot:
        Ground(Make(world_, "CityLot", *lots_, {at.x, -kSlab / 2, at.z}), {length, kSlab, depth});
        break;
      case Surface::Pavement: {
        // The slab starts at the same depth as the road, -0.5, and ends at 0.15: its height is
        // 0.65 and its centre 0.15 - 0.325 = -0.175.
        const float h = kSlab + kPavementHeight;
        Ground(Make(world_, "CityPavement", *pavements_, {at.x, kPavementHeight - h / 2, at.z}), {length, h, depth});
        break;
      }
      case Surface::Block:
        Box(Make(world_, "CityBlock", *blocks_, {at.x, kBlockHeight / 2 - kSlab, at.z}),
            {length, kBlockHeight + kSlab, depth});
        break;
      case Surface::None: break;
    }
  }

  // The ground a car stands on is no obstacle: touching it never counts as a crash.
  void Ground(engine::GameObject& slab, engine::Vector3 size) {
    slab.tag = kNonObstacleTag;
    Box(slab, size);
  }

  // A kerb along each side of a pavement cell that meets a road or a lot; neighbouring cells'
  // kerbs on one line make one box.
  bool KerbAt(int col, int row, int dc, int dr) const {
    // Only the pavement cell grows a kerb, so a border between pavement and road gets one, not
    // two. A block, another pavement or the grid edge beside it gives none.
    if (!IsPavement(layout_.At(col, row))) return false;
    const char next = layout_.At(col + dc, row + dr);
    return IsRoad(next) || IsLot(next);
  }

  void Kerbs() {
    const struct {
      int dc, dr;
    } sides[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    // Sets the kerb inside the pavement cell with its outer face on the cell boundary. For 4-unit
    // cells this is 2 - 0.15 = 1.85, so the kerb covers 1.7 to 2 from the cell centre.
    const float edge = cell() / 2 - kKerbWidth / 2;
    for (const auto& s : sides) {
      // Kerbs facing along z run along x within a row, and the other way round.
      const bool alongX = s.dr != 0;
      const int lines = alongX ? layout_.height() : layout_.width();
      const int cells = alongX ? layout_.width() : layout_.height();
      for (int line = 0; line < lines; ++line) {
        int i = 0;
        while (i < cells) {
          // Lets one loop serve both directions: k steps along the kerb line, and line picks the
          // row, or the column for kerbs facing along x.
          auto at = [&](int k) { return alongX ? KerbAt(k, line, s.dc, s.dr) : KerbAt(line, k, s.dc, s.dr); };
          if (!at(i)) {
            ++i;
            continue;
          }
          int end = i + 1;
          while (end < cells && at(end)) ++end;
          const float length = static_cast<float>(end - i) * cell();
          const engine::Vector3 first = alongX ? Centre(i, line) : Centre(line, i);
          const engine::Vector3 middle = first + (alongX ? engine::Vector3{(length - cell()) / 2, 0, 0}
                                                         : engine::Vector3{0, 0, (length - cell()) / 2});
          const engine::Vector3 pos{middle.x + edge * static_cast<float>(s.dc), kKerbHeight / 2,
                                    middle.z + edge * static_cast<float>(s.dr)};
          const engine::Vector3 size = alongX ? engine::Vector3{length, kKerbHeight, kKerbWidth}
                                              : engine::Vector3{kKerbWidth, kKerbHeight, length};
          // Part of the ground: a wheel climbs it onto the pavement, so touching it is no crash.
          engine::GameObject& kerb = Make(world_, "CityKerb", *pavements_, pos);
          kerb.tag = kNonObstacleTag;
          Box(kerb, size);
          i = end;
        }
      }
    }
  }

  void Feature(int col, int row, engine::GameObject& points, engine::GameObject& people) {
    const char c = layout_.At(col, row);
    const engine::Vector3 at = Centre(col, row);
    const bool alongX = RunsAlongX(layout_, col, row);
    // Volumes laid across the road: thin along it, as wide as the cell.
    const engine::Vector3 across = alongX ? engine::Vector3{2, 3, cell()} : engine::Vector3{cell(), 3, 2};
    switch (c) {
      case 'k': Pedestrian(people, {at.x, kPavementHeight, at.z}); break;
      case 'b': {
        Make(world_, "CityTargetPoint", points, at).AddComponent<CityParkPointGizmos>();
        engine::GameObject& bay = Make(world_, "CityBay", *features_, at);
        Make(world_, "CityBayLineLeft", bay, {-kBaySize.x / 2, 0.01f, 0});
        Make(world_, "CityBayLineRight", bay, {kBaySize.x / 2, 0.01f, 0});
        city_.bays.push_back(&bay);
        break;
      }
      case 'S': {
        // Each spot has a parent of its own, so one can be switched off with all it carries.
        engine::GameObject& spot = Make(world_, "CityStartSpot", *features_, at);
        // The list gets the volume, not the spot, so code that wants to switch a whole spot off
        // has to go to the volume's parent.
        engine::GameObject& volume = Make(world_, "CityStartSpotVolume", spot, {});
        Box(volume, kBaySize, true, {0, kBaySize.y / 2, 0});
        city_.startSpots.push_back(&volume);
        break;
      }
      case 'G': {
        engine::GameObject& gate = Make(world_, "CityGate", *features_, at);
        // The volume reaches out in front of the barrier so it opens before the car is there.
        const engine::Vector3 reach = alongX ? engine::Vector3{8, 3, cell()} : engine::Vector3{cell(), 3, 8};
        // City promises the volume as child 0 and the barrier as child 1, so the two have to be
        // made in this order. Along the road the volume reaches 4 units to each side of the
        // barrier.
        engine::GameObject& volume = Make(world_, "CityGateVolume", gate, {});
        Box(volume, reach, true, {0, 1.5f, 0});
        volume.AddComponent<ParkTriggerGate>();
        // The barrier only swings: it carries no solid collider, so a closed one never stops a car.
        Make(world_, "CityGateBarrier", gate, {0, 1, 0}).AddComponent<animation::Animator>();
        city_.gates.push_back(&gate);
        break;
      }
      case 'L': TrafficLight(col, row, alongX, across, false); break;
      case 'X': TrafficLight(col, row, alongX, across, true); break;
      case 'Z': {
        engine::GameObject& zone = Make(world_, "CityNoEntryZone", *features_, at);
        Box(zone, across, true, {0, 1.5f, 0});
        city_.zones.push_back(&zone);
        break;
      }
      case 'C': {
        engine::GameObject& check = Make(world_, "CityCheckpoint", *features_, at);
        Box(check, across, true, {0, 1.5f, 0});
        city_.checkpoints.push_back(&check);
        break;
      }
      case '@': {
        // ParseCityLayout accepts only a grid with one '@'. A layout put together in code has no
        // such check: without the cell spawnPoint stays unset, and with several the last one wins.
        engine::GameObject& spawn = world_.CreateObject("VehicleSpawnPoint");
        spawn.transform().localPosition = {at.x, 0.3f, at.z};
        spawn.transform().localRotation = engine::Quaternion::Euler(0, layout_.spawnYaw, 0);
        city_.spawnPoint = &spawn;
        break;
      }
      default: break;
    }
  }

  // A pole at the roadside with the lamp holder (red, yellow, green); the red lamp carries a
  // trigger across the lane, so whatever lives on it acts only while red shows.
  void TrafficLight(int col, int row, bool alongX, engine::Vector3 across, bool noEntry) {
    const engine::Vector3 at = Centre(col, row);
    const float side = cell() / 2 - 0.5f;
    const engine::Vector3 pole = alongX ? engine::Vector3{at.x, 0, at.z + side} : engine::Vector3{at.x + side, 0, at.z};
    engine::GameObject& light = Make(world_, "CityTrafficLight", *features_, pole);
    engine::GameObject& model = Make(world_, "CityTrafficLightModel", light, {0, 4, 0});
    const char* lamps[] = {"CityLampRed", "CityLampYellow", "CityLampGreen"};
    // Red comes first and so is child 0, which the lookup below relies on; yellow and green hang
    // 0.4 and 0.8 under it.
    for (int i = 0; i < 3; ++i) Make(world_, lamps[i], model, {0, -0.4f * static_cast<float>(i), 0});
    engine::GameObject& red = model.transform().GetChild(0)->gameObject();
    // Takes back the pole's side offset and the holder's height of 4, so the trigger lands at the
    // cell centre on the ground. With 4-unit cells on a road along x this is (0, -4, -1.5).
    const engine::Vector3 toLane{at.x - pole.x, -4, at.z - pole.z};
    engine::GameObject& trigger = Make(world_, "CityRedLightTrigger", red, toLane);
    Box(trigger, across, true, {0, 1.5f, 0});
    // Only 'X' lights list their trigger as a no-entry zone; for 'L' it is reachable just through
    // the lamp.
    if (noEntry) city_.zones.push_back(&trigger);
    city_.trafficLights.push_back(&light);
  }

  void Pedestrian(engine::GameObject& people, engine::Vector3 at) {
    engine::GameObject& person = Make(world_, "CityPedestrian", people, at);
    engine::GameObject& figure = Make(world_, "CityPedestrianFigure", person, {});
    auto& capsule = figure.AddComponent<physics::CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    capsule.center = {0, 0.9f, 0};
    capsule.isTrigger = true;
  }

  // Walls round the grid, and border volumes along their inner faces.
  void Edges(engine::GameObject& root) {
    engine::GameObject& walls = Make(world_, "CityWalls", root, {});
    engine::GameObject& borders = Make(world_, "CityBorders", root, {});
    const float x0 = layout_.originX;
    const float z0 = layout_.originZ;
    const float w = static_cast<float>(layout_.width()) * cell();
    const float d = static_cast<float>(layout_.height()) * cell();
    const float t = kWallThickness;
    // The two walls along x are longer by a thickness at each end and so fill the corners. On a
    // grid 40 wide with its origin at 0 they run from -1 to 41, while the borders lie wholly
    // inside the grid.
    const struct {
      engine::Vector3 wall, border, size, borderSize;
    } sides[] = {
        {{w / 2, 0, -t / 2}, {w / 2, 0, kBorderDepth / 2}, {w + 2 * t, kWallHeight, t}, {w, kWallHeight, kBorderDepth}},
        {{w / 2, 0, d + t / 2}, {w / 2, 0, d - kBorderDepth / 2}, {w + 2 * t, kWallHeight, t}, {w, kWallHeight, kBorderDepth}},
        {{-t / 2, 0, d / 2}, {kBorderDepth / 2, 0, d / 2}, {t, kWallHeight, d}, {kBorderDepth, kWallHeight, d}},
        {{w + t / 2, 0, d / 2}, {w - kBorderDepth / 2, 0, d / 2}, {t, kWallHeight, d}, {kBorderDepth, kWallHeight, d}},
    };
    const engine::Vector3 origin{x0, 0, z0};
    for (const auto& s : sides) {
      Box(Make(world_, "CityWall", walls, origin + s.wall), s.size, false, {0, kWallHeight / 2, 0});
      engine::GameObject& border = Make(world_, "CityBorder", borders, origin + s.border);
      Box(border, s.borderSize, true, {0, kWallHeight / 2, 0});
      city_.borders.push_back(&border);
    }
  }

  void Paths(engine::GameObject& root) {
    engine::GameObject& paths = Make(world_, kCityTrafficPathsName, root, {});
    city_.trafficPaths = &paths;
    int index = 0;
    // Child order carries the route: paths and their waypoints are made in layout order, with each
    // waypoint on the ground at its cell's centre.
    for (const auto& cells : layout_.paths) {
      engine::GameObject& path = Make(world_, "CityPath" + std::to_string(index++), paths, {});
      int n = 0;
      for (const CityLayout::Cell& c : cells) Make(world_, "CityWaypoint" + std::to_string(n++), path, Centre(c.col, c.row));
    }
  }

  engine::World& world_;
  const CityLayout& layout_;
  City city_;
  engine::GameObject* roads_ = nullptr;
  engine::GameObject* lots_ = nullptr;
  engine::GameObject* pavements_ = nullptr;
  engine::GameObject* blocks_ = nullptr;
  engine::GameObject* features_ = nullptr;
};

}  // namespace

// Adding half a cell moves from the corner to the middle: with origin 0 and cells of 4, column 2
// gives x = 2.5 * 4 = 10.
engine::Vector3 CellCentre(const CityLayout& layout, int col, int row) {
  return {layout.originX + (static_cast<float>(col) + 0.5f) * layout.cellSize, 0,
          layout.originZ + (static_cast<float>(row) + 0.5f) * layout.cellSize};
}

City BuildCity(engine::World& world, const CityLayout& layout) { return Builder(world, layout).Build(); }

std::optional<City> BuildCity(engine::World& world, std::string_view layoutName) {
  const auto layout = LoadCityLayout(layoutName);
  if (!layout) return std::nullopt;
  // The layout may go out of scope afterwards, because City refers to world objects and keeps
  // nothing of the layout.
  return BuildCity(world, *layout);
}

std::optional<City> BuildParkingCity(engine::World& world) { return BuildCity(world, kParkingCityLayout); }

}  // namespace content
