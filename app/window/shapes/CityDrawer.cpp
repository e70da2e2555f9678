#include "app/window/shapes/CityDrawer.h"

#include <cmath>
#include <cstdint>

#include "app/window/shapes/DrawPoses.h"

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
  kShowroomPool,
  kShowroomPanels,
  kTurntableGlow,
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

void CityDrawer::Draw(const app::Scenery& s, std::vector<render::MeshDraw>& out) {
  using K = app::SceneryKind;
  const render::Pose box = PoseAt(s.pose, s.box.centre, s.box.size);
  switch (s.kind) {
    case K::Box:
      Push(out, cache_.UnitBox(), box, Flat(s.colour), s.layer);
      break;
    case K::Road:
      Road(s, out);
      break;
    case K::Lot:
      PushStill(out, cache_.UnitBox(), box, Flat(kLot), s.layer);
      break;
    case K::Pavement:
      PushStill(out, cache_.UnitBox(), box, Flat(kPavement), s.layer);
      break;
    case K::Kerb:
      PushStill(out, cache_.UnitBox(), box, Flat(kKerb), s.layer);
      break;
    case K::Block:
      Block(s, out);
      break;
    case K::Wall:
      PushStill(out, cache_.UnitBox(), box, Flat(kWall), s.layer);
      break;
    case K::BayLine:
      PushStill(out, cache_.UnitBox(), PoseAt(s.pose, {}, {0.12f, 0.02f, 5.5f}), Flat(kMarking), s.layer);
      break;
    case K::Gate:
      Gate(s, out);
      break;
    case K::LightPole:
      PushStill(out, cache_.UnitBox(), PoseAt(s.pose, {0, 2.15f, 0}, {0.14f, 4.3f, 0.14f}), Flat(kPole), s.layer);
      break;
    case K::LightHousing:
      PushStill(out, cache_.UnitBox(), PoseAt(s.pose, {0, -0.4f, 0}, {0.32f, 1.2f, 0.32f}), Flat(kHousing), s.layer);
      break;
    case K::Lamp:
      // It shows on every side of the holder.
      Push(out, cache_.UnitBox(), PoseAt(s.pose, {}, {0.36f, 0.28f, 0.36f}), Flat(s.colour, true), s.layer);
      break;
    case K::Pedestrian:
      Pedestrian(s, out);
      break;
    case K::ParkArea:
      // The spot's floor sign, as large as the spot's volume, in the colour it shows the car's fit.
      Push(out, cache_.UnitPlate(), PoseAt(s.pose, {}, s.box.size), Flat(s.colour, true), s.layer);
      break;
    case K::ParkArrow: {
      // Over the spot to park in, pointing down at it.
      const auto& arrow = cache_.Get({kSpotArrow, {}}, [](MeshBuilder& b) {
        b.AddTaperedBox({-0.02f, 0.02f, -0.02f, 0.02f, 0, -0.45f, 0.45f, -0.45f, 0.45f, 0.7f});
        b.AddBox({0, 1.05f, 0}, {0.35f, 0.7f, 0.35f});
      });
      Push(out, arrow, s.pose, Flat({0.3f, 0.9f, 0.4f, 1}, true), s.layer);
      break;
    }
    case K::Showroom:
      Showroom(s, out);
      break;
  }
}

void CityDrawer::Road(const app::Scenery& road, std::vector<render::MeshDraw>& out) {
  PushStill(out, cache_.UnitBox(), PoseAt(road.pose, road.box.centre, road.box.size), Flat(kAsphalt), road.layer);
  const engine::Vector3 s = road.box.size;
  const auto& marks = cache_.Get({kRoadMarkings, {s.x, s.z, 0, 0, 0, 0}}, [&](MeshBuilder& b) { BuildMarkings(b, s); });
  const engine::Vector3 top{road.box.centre.x, road.box.centre.y + s.y / 2, road.box.centre.z};
  PushStill(out, marks, PoseAt(road.pose, top), Flat(kMarking), road.layer);
}

void CityDrawer::Block(const app::Scenery& block, std::vector<render::MeshDraw>& out) {
  const render::Pose& t = block.pose;
  const app::SceneBox& box = block.box;
  const engine::Color wall = kBuildings[Hash(t.position) % std::size(kBuildings)];
  PushStill(out, cache_.UnitBox(), PoseAt(t, box.centre, box.size), Flat(wall), block.layer);
  const engine::Vector3 s = box.size;
  const float bottom = -s.y / 2;
  const auto& windows =
      cache_.Get({kBuildingWindows, {s.x, s.y, s.z, 0, 0, 0}}, [&](MeshBuilder& b) { BuildWindows(b, s, bottom); });
  render::MaterialValues glass = Flat(kWindow);
  glass.reflection = 0.7f;
  PushStill(out, windows, PoseAt(t, box.centre), glass, block.layer);
  // A darker roof edge.
  PushStill(out, cache_.UnitBox(), PoseAt(t, {box.centre.x, box.centre.y + s.y / 2, box.centre.z}, {s.x + 0.3f, 0.3f, s.z + 0.3f}),
            Flat(Scaled(wall, 0.7f)), block.layer);
}

void CityDrawer::Gate(const app::Scenery& gate, std::vector<render::MeshDraw>& out) {
  // The barrier spans the road.
  const float span = gate.span;
  const bool acrossZ = gate.acrossZ;
  const render::Pose& t = gate.pose;
  const float half = span * 0.45f;
  const engine::Vector3 pivot = acrossZ ? engine::Vector3{0, 0, -half} : engine::Vector3{-half, 0, 0};
  Push(out, cache_.UnitBox(), PoseAt(t, {pivot.x, 0.6f, pivot.z}, {0.35f, 1.2f, 0.35f}), Flat({0.85f, 0.8f, 0.2f, 1}),
       gate.layer);
  if (!gate.armShown) return;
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
  const engine::Quaternion swing = engine::Quaternion::Euler(0, 0, gate.open ? 80.0f : 0.0f);
  const engine::Vector3 at = TransformPoint(gate.arm, pivot);
  const render::Pose pose{at, t.rotation * along * swing, {1, 1, 1}};
  Push(out, arm(kGateArmRed, true), pose, Flat({0.85f, 0.1f, 0.1f, 1}), gate.armLayer);
  Push(out, arm(kGateArmWhite, false), pose, Flat({0.95f, 0.95f, 0.95f, 1}), gate.armLayer);
}

void CityDrawer::Pedestrian(const app::Scenery& figure, std::vector<render::MeshDraw>& out) {
  const auto& clothes = cache_.Get({kFigureClothes, {}}, [](MeshBuilder& b) {
    for (float side : {-1.0f, 1.0f}) {
      b.AddBox({side * 0.1f, 0.42f, 0}, {0.14f, 0.84f, 0.16f});     // legs
      b.AddBox({side * 0.25f, 1.12f, 0}, {0.09f, 0.56f, 0.11f});    // arms
    }
    b.AddTaperedBox({-0.2f, 0.2f, -0.11f, 0.11f, 0.84f, -0.22f, 0.22f, -0.12f, 0.12f, 1.42f});  // body
  });
  const auto& skin = cache_.Get({kFigureSkin, {}}, [](MeshBuilder& b) { b.AddBox({0, 1.6f, 0}, {0.22f, 0.26f, 0.24f}); });
  const engine::Color wear = kClothes[Hash(figure.pose.position * 3) % std::size(kClothes)];
  Push(out, clothes, figure.pose, Flat(wear), figure.layer);
  Push(out, skin, figure.pose, Flat({0.85f, 0.68f, 0.55f, 1}), figure.layer);
}

void CityDrawer::Showroom(const app::Scenery& floor, std::vector<render::MeshDraw>& out) {
  const render::Pose& t = floor.pose;
  const engine::Vector3 s = floor.box.size, c = floor.box.centre;
  const float top = c.y + s.y / 2;
  // A dark floor; round the turntable a pool of light fades out in rings (matte: it covers
  // most of the picture, and a mirror's sums on every pixel of it would cost a drawn frame dear).
  const render::MaterialValues gloss = Flat({0.19f, 0.21f, 0.26f, 1});
  // The turntable the shown car stands on, ringed with light.
  const auto& glow = cache_.Get({kTurntableGlow, {}}, [](MeshBuilder& b) { b.AddCylinder({0, 0.006f, 0}, 1, 3.42f, 0.012f, 64); });
  PushStill(out, glow, {floor.turntable, t.rotation, {1, 1, 1}}, Flat({0.55f, 0.8f, 1, 1}, true), floor.layer);
  const auto& table = cache_.Get({kTurntable, {}}, [](MeshBuilder& b) { b.AddCylinder({0, 0.008f, 0}, 1, 3.2f, 0.016f, 64); });
  // Matte too: the floor's pieces are merged with it, and one mirror among them would have the
  // whole floor shaded as one.
  PushStill(out, table, {floor.turntable, t.rotation, {1, 1, 1}}, Flat({0.58f, 0.61f, 0.68f, 1}), floor.layer);
  // Each ring its own band, none over another, so no pixel is shaded twice.
  constexpr float kRadii[] = {12, 10.5f, 9, 7.8f, 6.7f, 5.7f, 4.8f, 4};
  for (size_t i = 0; i < std::size(kRadii); ++i) {
    // The last ring ends at the turntable's edge, under which nothing shows.
    const float outer = kRadii[i], inner = i + 1 < std::size(kRadii) ? kRadii[i + 1] : 3.15f;
    const auto& ring = cache_.Get({kShowroomPool, {outer, inner, 0, 0, 0, 0}}, [&](MeshBuilder& b) {
      constexpr int kSegments = 64;
      constexpr float kLift = 0.002f;
      for (int k = 0; k < kSegments; ++k) {
        const float a0 = 6.2831853f * static_cast<float>(k) / kSegments, a1 = 6.2831853f * static_cast<float>(k + 1) / kSegments;
        const engine::Vector3 o0{outer * std::cos(a0), kLift, outer * std::sin(a0)}, o1{outer * std::cos(a1), kLift, outer * std::sin(a1)};
        const engine::Vector3 i0{inner * std::cos(a0), kLift, inner * std::sin(a0)}, i1{inner * std::cos(a1), kLift, inner * std::sin(a1)};
        b.AddQuad(i0, o0, o1, i1, {0, 1, 0});
      }
    });
    render::MaterialValues lit = gloss;
    lit.colour = Scaled(gloss.colour, 1.1f + 0.11f * static_cast<float>(i));
    PushStill(out, ring, {floor.turntable, t.rotation, {1, 1, 1}}, lit, floor.layer);
  }
  // The floor after what lies on it: under the turntable and the rings its pixels are hidden
  // before they are shaded.
  PushStill(out, cache_.UnitBox(), PoseAt(t, c, s), gloss, floor.layer);
  // Walls round the floor in a deep blue, tall light panels along them and a lit band at
  // their top; a dark ceiling over it all.
  constexpr float kWallHeight = 7, kThick = 0.4f;
  const engine::Color wall{0.16f, 0.19f, 0.26f, 1};
  const struct {
    engine::Vector3 at, size;
  } walls[] = {{{c.x, top + kWallHeight / 2, c.z + s.z / 2}, {s.x, kWallHeight, kThick}},
               {{c.x, top + kWallHeight / 2, c.z - s.z / 2}, {s.x, kWallHeight, kThick}},
               {{c.x + s.x / 2, top + kWallHeight / 2, c.z}, {kThick, kWallHeight, s.z}},
               {{c.x - s.x / 2, top + kWallHeight / 2, c.z}, {kThick, kWallHeight, s.z}}};
  for (const auto& w : walls) PushStill(out, cache_.UnitBox(), PoseAt(t, w.at, w.size), Flat(wall), floor.layer);
  PushStill(out, cache_.UnitBox(), PoseAt(t, {c.x, top + kWallHeight + kThick / 2, c.z}, {s.x, kThick, s.z}),
            Flat({0.09f, 0.1f, 0.13f, 1}), floor.layer);
  const auto& panels = cache_.Get({kShowroomPanels, {s.x, s.z, c.x, c.z, top, 0}}, [&](MeshBuilder& b) {
    constexpr float kStep = 4, kPanelWidth = 0.45f, kInset = kThick / 2 + 0.03f;
    for (int side = 0; side < 4; ++side) {
      const bool alongX = side < 2;
      const float span = alongX ? s.x : s.z;
      const float sign = side % 2 == 0 ? 1.0f : -1.0f;
      const float face = (alongX ? s.z : s.x) / 2 - kInset;
      for (float at = -span / 2 + kStep / 2; at < span / 2; at += kStep) {
        const engine::Vector3 centre = alongX ? engine::Vector3{c.x + at, top + 3.4f, c.z + sign * face}
                                              : engine::Vector3{c.x + sign * face, top + 3.4f, c.z + at};
        b.AddBox(centre, alongX ? engine::Vector3{kPanelWidth, 4.6f, 0.06f} : engine::Vector3{0.06f, 4.6f, kPanelWidth});
      }
      const engine::Vector3 band = alongX ? engine::Vector3{c.x, top + kWallHeight - 0.3f, c.z + sign * face}
                                          : engine::Vector3{c.x + sign * face, top + kWallHeight - 0.3f, c.z};
      b.AddBox(band, alongX ? engine::Vector3{span, 0.12f, 0.06f} : engine::Vector3{0.06f, 0.12f, span});
    }
    // Light panels in the ceiling over the turntable.
    for (float dz : {-3.0f, 0.0f, 3.0f}) b.AddBox({c.x, top + kWallHeight - 0.02f, c.z + dz}, {8, 0.04f, 0.8f});
  });
  PushStill(out, panels, t, Flat({0.5f, 0.62f, 0.8f, 1}, true), floor.layer);
}

}  // namespace shapes
