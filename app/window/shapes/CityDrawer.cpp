#include "app/window/shapes/CityDrawer.h"

#include <cmath>
#include <cstdint>

#include "app/window/shapes/DrawPoses.h"
#include "garage/GarageManager.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"

namespace shapes {
namespace {

enum MeshKind {
  kRoadMarkings = 1,
  kBuildingWindows,
  kGateArmRed,
  kGateArmWhite,
  kFigureClothes,
  kFigureSkin,
  kTurntable,
  kSpotArrow,
};

constexpr engine::Color kAsphalt{0.2f, 0.2f, 0.22f, 1};
constexpr engine::Color kLot{0.3f, 0.3f, 0.32f, 1};
constexpr engine::Color kPavement{0.62f, 0.6f, 0.57f, 1};
constexpr engine::Color kKerb{0.8f, 0.8f, 0.77f, 1};
constexpr engine::Color kWall{0.55f, 0.52f, 0.5f, 1};
constexpr engine::Color kMarking{0.95f, 0.95f, 0.9f, 1};
constexpr engine::Color kWindow{0.12f, 0.17f, 0.24f, 1};
constexpr engine::Color kPole{0.25f, 0.27f, 0.3f, 1};
constexpr engine::Color kHousing{0.08f, 0.08f, 0.09f, 1};
constexpr engine::Color kBuildings[] = {{0.76f, 0.7f, 0.6f, 1}, {0.62f, 0.66f, 0.72f, 1}, {0.72f, 0.55f, 0.45f, 1},
                                        {0.8f, 0.78f, 0.72f, 1}, {0.55f, 0.6f, 0.55f, 1}};
constexpr engine::Color kClothes[] = {{0.2f, 0.3f, 0.6f, 1}, {0.6f, 0.2f, 0.2f, 1}, {0.25f, 0.5f, 0.3f, 1},
                                      {0.5f, 0.45f, 0.3f, 1}, {0.3f, 0.3f, 0.32f, 1}};

// A stable pick for things that look alike: from where they stand.
std::uint32_t Hash(const engine::Vector3& p) {
  const auto x = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(p.x)));
  const auto z = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(p.z)));
  return (x * 73856093u) ^ (z * 19349663u);
}

const physics::BoxCollider* AnyBoxOf(const engine::GameObject& o) { return o.GetComponent<physics::BoxCollider>(); }

void Push(std::vector<render::MeshDraw>& out, const std::shared_ptr<const render::MeshData>& mesh,
          const render::Pose& pose, const render::MaterialValues& material, int layer) {
  if (mesh) out.push_back({mesh, pose, material, layer});
}

// Scenery that never moves or changes: the renderer merges it into a few big meshes.
void PushStill(std::vector<render::MeshDraw>& out, const std::shared_ptr<const render::MeshData>& mesh,
               const render::Pose& pose, const render::MaterialValues& material, int layer) {
  if (mesh) out.push_back({mesh, pose, material, layer, true});
}

// Dashed centre lines along a road box's length, and solid edge lines; a wide road (two
// lanes each way) gets a double line in the middle and dashes between its lanes.
void BuildMarkings(MeshBuilder& b, const engine::Vector3& size) {
  const bool alongX = size.x >= size.z;
  const float length = alongX ? size.x : size.z;
  const float width = alongX ? size.z : size.x;
  auto strip = [&](float across, float from, float to, float thick) {
    const float mid = (from + to) / 2, len = to - from;
    const engine::Vector3 c = alongX ? engine::Vector3{mid, 0.01f, across} : engine::Vector3{across, 0.01f, mid};
    const engine::Vector3 s = alongX ? engine::Vector3{len, 0.01f, thick} : engine::Vector3{thick, 0.01f, len};
    b.AddBox(c, s);
  };
  auto dashes = [&](float across) {
    for (float at = -length / 2 + 1; at + 3 <= length / 2; at += 6) strip(across, at, at + 3, 0.15f);
  };
  const float edge = width / 2 - 0.5f;
  strip(-edge, -length / 2, length / 2, 0.15f);
  strip(edge, -length / 2, length / 2, 0.15f);
  if (width >= 15) {
    strip(-0.15f, -length / 2, length / 2, 0.12f);
    strip(0.15f, -length / 2, length / 2, 0.12f);
    dashes(-width / 4);
    dashes(width / 4);
  } else {
    dashes(0);
  }
}

// Floors of windows round a block, a little proud of its walls.
void BuildWindows(MeshBuilder& b, const engine::Vector3& size, float bottom) {
  for (float y = bottom + 2; y + 1.2f < bottom + size.y - 0.5f; y += 3) {
    b.AddBox({0, y + 0.6f, 0}, {size.x + 0.06f, 1.2f, size.z - 1});
    b.AddBox({0, y + 0.6f, 0}, {size.x - 1, 1.2f, size.z + 0.06f});
  }
}

}  // namespace

bool CityDrawer::SolidBox(engine::GameObject& o, engine::Color colour, std::vector<render::MeshDraw>& out) {
  const physics::BoxCollider* box = SolidBoxOf(o);
  if (!box) return false;
  PushStill(out, cache_.UnitBox(), PoseOfBox(o.transform(), *box), Flat(colour), o.layer);
  return true;
}

bool CityDrawer::Draw(engine::GameObject& o, std::vector<render::MeshDraw>& out) {
  const std::string& n = o.name;
  if (n == "UIParkArea") {
    ParkArea(o, out);
    return true;
  }
  if (n == "ParkAreaUpArrow") {
    // Over the spot to park in, pointing down at it.
    const auto& arrow = cache_.Get({kSpotArrow, {}}, [](MeshBuilder& b) {
      b.AddTaperedBox({-0.02f, 0.02f, -0.02f, 0.02f, 0, -0.45f, 0.45f, -0.45f, 0.45f, 0.7f});
      b.AddBox({0, 1.05f, 0}, {0.35f, 0.7f, 0.35f});
    });
    Push(out, arrow, PoseOf(o.transform()), Flat({0.3f, 0.9f, 0.4f, 1}, true), o.layer);
    return true;
  }
  if (n == "PassengerMan" || n == "PassengerWoman" || n == "PassengerElder") {
    // A taxi fare waiting at the roadside.
    Pedestrian(o, out);
    return true;
  }
  if (n.rfind("City", 0) != 0 && n.rfind("Garage", 0) != 0) return false;
  if (n == "CityRoad") {
    Road(o, out);
  } else if (n == "CityLot") {
    SolidBox(o, kLot, out);
  } else if (n == "CityPavement") {
    SolidBox(o, kPavement, out);
  } else if (n == "CityKerb") {
    SolidBox(o, kKerb, out);
  } else if (n == "CityBlock") {
    Block(o, out);
  } else if (n == "CityWall") {
    SolidBox(o, kWall, out);
  } else if (n == "CityBayLineLeft" || n == "CityBayLineRight") {
    PushStill(out, cache_.UnitBox(), PoseAt(o.transform(), {}, {0.12f, 0.02f, 5.5f}), Flat(kMarking), o.layer);
  } else if (n == "CityGate") {
    Gate(o, out);
  } else if (n == "CityTrafficLight") {
    PushStill(out, cache_.UnitBox(), PoseAt(o.transform(), {0, 2.15f, 0}, {0.14f, 4.3f, 0.14f}), Flat(kPole), o.layer);
  } else if (n == "CityTrafficLightModel") {
    PushStill(out, cache_.UnitBox(), PoseAt(o.transform(), {0, -0.4f, 0}, {0.32f, 1.2f, 0.32f}), Flat(kHousing), o.layer);
  } else if (n == "CityLampRed") {
    Lamp(o, {1, 0.1f, 0.08f, 1}, out);
  } else if (n == "CityLampYellow") {
    Lamp(o, {1, 0.75f, 0.1f, 1}, out);
  } else if (n == "CityLampGreen") {
    Lamp(o, {0.15f, 1, 0.3f, 1}, out);
  } else if (n == "CityPedestrianFigure") {
    Pedestrian(o, out);
  } else if (n == "GarageFloor") {
    Showroom(o, out);
  } else {
    return false;
  }
  return true;
}

void CityDrawer::ParkArea(engine::GameObject& o, std::vector<render::MeshDraw>& out) {
  // The spot's floor sign, as large as the spot's volume, in the colour it shows the car's fit.
  engine::Vector3 size{3, 1, 5.5f};
  engine::Color colour{1, 1, 1, 1};
  if (const engine::Transform* spot = o.transform().parent()) {
    if (const auto* box = spot->gameObject().GetComponent<physics::BoxCollider>()) size = {box->size.x, 1, box->size.z};
  }
  if (const auto* image = o.GetComponent<ui::Image>()) colour = {image->color.r, image->color.g, image->color.b, 1};
  Push(out, cache_.UnitPlate(), PoseAt(o.transform(), {}, size), Flat(colour, true), o.layer);
}

void CityDrawer::Road(engine::GameObject& o, std::vector<render::MeshDraw>& out) {
  const physics::BoxCollider* box = SolidBoxOf(o);
  if (!box) return;
  PushStill(out, cache_.UnitBox(), PoseOfBox(o.transform(), *box), Flat(kAsphalt), o.layer);
  const engine::Vector3 s = box->size;
  const auto& marks = cache_.Get({kRoadMarkings, {s.x, s.z, 0, 0, 0, 0}}, [&](MeshBuilder& b) { BuildMarkings(b, s); });
  const engine::Vector3 top{box->center.x, box->center.y + s.y / 2, box->center.z};
  PushStill(out, marks, PoseAt(o.transform(), top), Flat(kMarking), o.layer);
}

void CityDrawer::Block(engine::GameObject& o, std::vector<render::MeshDraw>& out) {
  const physics::BoxCollider* box = SolidBoxOf(o);
  if (!box) return;
  const engine::Transform& t = o.transform();
  const engine::Color wall = kBuildings[Hash(t.position()) % std::size(kBuildings)];
  PushStill(out, cache_.UnitBox(), PoseOfBox(t, *box), Flat(wall), o.layer);
  const engine::Vector3 s = box->size;
  const float bottom = -s.y / 2;
  const auto& windows =
      cache_.Get({kBuildingWindows, {s.x, s.y, s.z, 0, 0, 0}}, [&](MeshBuilder& b) { BuildWindows(b, s, bottom); });
  render::MaterialValues glass = Flat(kWindow);
  glass.reflection = 0.7f;
  PushStill(out, windows, PoseAt(t, box->center), glass, o.layer);
  // A darker roof edge.
  PushStill(out, cache_.UnitBox(), PoseAt(t, {box->center.x, box->center.y + s.y / 2, box->center.z}, {s.x + 0.3f, 0.3f, s.z + 0.3f}),
            Flat(Scaled(wall, 0.7f)), o.layer);
}

void CityDrawer::Gate(engine::GameObject& o, std::vector<render::MeshDraw>& out) {
  // The barrier spans the road: the gate volume's side as wide as the cell.
  float span = 10;
  bool acrossZ = true;
  engine::GameObject* barrier = nullptr;
  for (engine::Transform* child : o.transform().Children()) {
    engine::GameObject& c = child->gameObject();
    if (const physics::BoxCollider* box = AnyBoxOf(c)) {
      acrossZ = box->size.z >= box->size.x;
      span = acrossZ ? box->size.z : box->size.x;
    }
    if (c.name == "CityGateBarrier") barrier = &c;
  }
  const engine::Transform& t = o.transform();
  const float half = span * 0.45f;
  const engine::Vector3 pivot = acrossZ ? engine::Vector3{0, 0, -half} : engine::Vector3{-half, 0, 0};
  Push(out, cache_.UnitBox(), PoseAt(t, {pivot.x, 0.6f, pivot.z}, {0.35f, 1.2f, 0.35f}), Flat({0.85f, 0.8f, 0.2f, 1}),
       o.layer);
  if (!barrier || !barrier->activeSelf()) return;
  const auto* animator = barrier->GetComponent<animation::Animator>();
  const bool open = animator && animator->GetBool("IsOpen");
  const float length = span * 0.9f;
  auto arm = [&](int kind, bool red) {
    return cache_.Get({kind, {length, 0, 0, 0, 0, 0}}, [&](MeshBuilder& b) {
      const int pieces = static_cast<int>(length / 1.0f);
      for (int i = 0; i < pieces; ++i) {
        if ((i % 2 == 0) != red) continue;
        b.AddBox({(static_cast<float>(i) + 0.5f) * length / static_cast<float>(pieces), 0, 0},
                 {length / static_cast<float>(pieces), 0.12f, 0.12f});
      }
    });
  };
  // The arm lies along its own x from the post, and swings up when open.
  const engine::Quaternion along = acrossZ ? engine::Quaternion::Euler(0, -90, 0) : engine::Quaternion::Identity();
  const engine::Quaternion swing = engine::Quaternion::Euler(0, 0, open ? 80.0f : 0.0f);
  const engine::Vector3 at = barrier->transform().TransformPoint(pivot);
  const render::Pose pose{at, t.rotation() * along * swing, {1, 1, 1}};
  Push(out, arm(kGateArmRed, true), pose, Flat({0.85f, 0.1f, 0.1f, 1}), barrier->layer);
  Push(out, arm(kGateArmWhite, false), pose, Flat({0.95f, 0.95f, 0.95f, 1}), barrier->layer);
}

void CityDrawer::Lamp(engine::GameObject& o, engine::Color lit, std::vector<render::MeshDraw>& out) {
  // Only the lit lamp is active; it shows on every side of the holder.
  Push(out, cache_.UnitBox(), PoseAt(o.transform(), {}, {0.36f, 0.28f, 0.36f}), Flat(lit, true), o.layer);
}

void CityDrawer::Pedestrian(engine::GameObject& o, std::vector<render::MeshDraw>& out) {
  const auto& clothes = cache_.Get({kFigureClothes, {}}, [](MeshBuilder& b) {
    for (float side : {-1.0f, 1.0f}) {
      b.AddBox({side * 0.1f, 0.42f, 0}, {0.14f, 0.84f, 0.16f});     // legs
      b.AddBox({side * 0.25f, 1.12f, 0}, {0.09f, 0.56f, 0.11f});    // arms
    }
    b.AddTaperedBox({-0.2f, 0.2f, -0.11f, 0.11f, 0.84f, -0.22f, 0.22f, -0.12f, 0.12f, 1.42f});  // body
  });
  const auto& skin = cache_.Get({kFigureSkin, {}}, [](MeshBuilder& b) { b.AddBox({0, 1.6f, 0}, {0.22f, 0.26f, 0.24f}); });
  const render::Pose pose = PoseOf(o.transform());
  const engine::Color wear = kClothes[Hash(o.transform().position() * 3) % std::size(kClothes)];
  Push(out, clothes, pose, Flat(wear), o.layer);
  Push(out, skin, pose, Flat({0.85f, 0.68f, 0.55f, 1}), o.layer);
}

void CityDrawer::Showroom(engine::GameObject& floor, std::vector<render::MeshDraw>& out) {
  const physics::BoxCollider* box = SolidBoxOf(floor);
  if (!box) return;
  const engine::Transform& t = floor.transform();
  PushStill(out, cache_.UnitBox(), PoseOfBox(t, *box), Flat({0.3f, 0.32f, 0.36f, 1}), floor.layer);
  // Walls round the floor's edges, and the turntable the shown car stands on.
  const engine::Vector3 s = box->size, c = box->center;
  const float top = c.y + s.y / 2;
  constexpr float kWallHeight = 7, kThick = 0.4f;
  const engine::Color wall{0.78f, 0.79f, 0.82f, 1};
  const struct {
    engine::Vector3 at, size;
  } walls[] = {{{c.x, top + kWallHeight / 2, c.z + s.z / 2}, {s.x, kWallHeight, kThick}},
               {{c.x, top + kWallHeight / 2, c.z - s.z / 2}, {s.x, kWallHeight, kThick}},
               {{c.x + s.x / 2, top + kWallHeight / 2, c.z}, {kThick, kWallHeight, s.z}},
               {{c.x - s.x / 2, top + kWallHeight / 2, c.z}, {kThick, kWallHeight, s.z}}};
  for (const auto& w : walls) PushStill(out, cache_.UnitBox(), PoseAt(t, w.at, w.size), Flat(wall), floor.layer);
  engine::Vector3 centre = t.TransformPoint({c.x, top, c.z});
  if (GarageManager* garage = GarageManager::Instance.get()) {
    if (engine::GameObject* spawn = garage->VehicleSpawnPoint.get()) centre = spawn->transform().position();
  }
  centre.y = t.TransformPoint({0, top, 0}).y;
  const auto& table = cache_.Get({kTurntable, {}}, [](MeshBuilder& b) { b.AddCylinder({0, 0.008f, 0}, 1, 3.2f, 0.016f, 48); });
  render::MaterialValues steel = Flat({0.5f, 0.52f, 0.56f, 1});
  steel.metallic = 0.6f;
  steel.reflection = 0.4f;
  PushStill(out, table, {centre, t.rotation(), {1, 1, 1}}, steel, floor.layer);
}

}  // namespace shapes
