/*
 * Builds triangle meshes from simple solids for the shape code. The solids break down into AddQuad
 * and AddTriangle, which append to one mesh, turn the corners to a common winding and ask Uv for
 * texture coordinates. Faces share no vertices, so each keeps its own flat normal and edges stay
 * sharp. A paint box, once set, changes the coordinates of whatever is added after it.
 */
#include "app/window/shapes/MeshBuilder.h"

#include <cmath>
#include <cstdint>

namespace shapes {
namespace {

float AxisOf(const engine::Vector3& v, int a) { return a == 0 ? v.x : (a == 1 ? v.y : v.z); }

// Ties go to x first, then to y over z, so a face at exactly 45 degrees still lands in one
// definite cell.
int DominantAxis(const engine::Vector3& n) {
  const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  if (ax >= ay && ax >= az) return 0;
  return ay >= az ? 1 : 2;
}

}  // namespace

// The sign follows the corner order and not the side a face is seen from, so callers compare the
// result with an outward direction.
engine::Vector3 Cross(const engine::Vector3& a, const engine::Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const engine::Vector3& a, const engine::Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A vector of almost no length gives straight up instead of a division by zero, so degenerate
// faces still get a unit normal.
engine::Vector3 Normalized(const engine::Vector3& v) {
  const float m = v.Magnitude();
  return m > 1e-12f ? v * (1 / m) : engine::Vector3{0, 1, 0};
}

// Corners already added keep their old coordinates, so call this before the first shape. The size
// must not be zero on an axis, since Uv divides by it.
void MeshBuilder::SetPaintBox(const engine::Vector3& center, const engine::Vector3& size) {
  paintBox_ = true;
  paintCenter_ = center;
  paintSize_ = size;
}

engine::Vector2 MeshBuilder::Uv(const engine::Vector3& p, const engine::Vector3& n, int corner) const {
  if (!paintBox_) {
    static constexpr engine::Vector2 kCorners[] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    return kCorners[corner & 3];
  }
  // The face's in-plane axes: (z, y) on x faces, (x, z) on y faces, (x, y) on z faces.
  const int axis = DominantAxis(n);
  const bool positive = AxisOf(n, axis) > 0;
  const int ua = axis == 0 ? 2 : 0;
  const int va = axis == 1 ? 2 : 1;
  auto fraction = [&](int a) {
    const float size = AxisOf(paintSize_, a);
    const float f = (AxisOf(p, a) - (AxisOf(paintCenter_, a) - size / 2)) / size;
    return engine::Mathf::Clamp01(f);
  };
  // The faces +x, -x, +y, -y, +z, -z take cells 0 to 5 of a grid three wide and two high. The
  // middle of the +z side is cell 4, column 1, row 1, which gives u = 1.5 / 3 = 0.5 and v = (2 -
  // 0.5) / 2 = 0.75.
  const int face = axis * 2 + (positive ? 0 : 1);
  const float col = static_cast<float>(face % 3), row = static_cast<float>(face / 3);
  return {(col + fraction(ua)) / 3, (row + 1 - fraction(va)) / 2};
}

// Callers may give the corners in either order: outward decides the winding and is also the stored
// normal, so it need not be unit length but must point to the visible side.
void MeshBuilder::AddTriangle(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
                              const engine::Vector3& outward) {
  const engine::Vector3 n = Normalized(outward);
  // With +z forward (a left-handed frame) a face seen counter-clockwise from outside has its
  // corner cross product pointing inwards.
  const bool flip = Dot(Cross(b - a, c - a), n) > 0;
  const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
  const engine::Vector3 corners[] = {a, flip ? c : b, flip ? b : c};
  for (int i = 0; i < 3; ++i) mesh_.vertices.push_back({corners[i], n, Uv(corners[i], n, i)});
  mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
}

void MeshBuilder::AddQuad(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
                          const engine::Vector3& d, const engine::Vector3& outward) {
  const engine::Vector3 n = Normalized(outward);
  const bool flip = Dot(Cross(b - a, c - a), n) > 0;
  const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
  // Swapping b and d reverses the winding yet keeps a and c opposite, so the split along a-c still
  // covers the quad. The test sees only a, b and c, so these must not lie in one line.
  const engine::Vector3 corners[] = {a, flip ? d : b, c, flip ? b : d};
  for (int i = 0; i < 4; ++i) mesh_.vertices.push_back({corners[i], n, Uv(corners[i], n, i)});
  mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshBuilder::AddBox(const engine::Vector3& c, const engine::Vector3& s) {
  const float hx = s.x / 2, hz = s.z / 2;
  AddTaperedBox({c.x - hx, c.x + hx, c.z - hz, c.z + hz, c.y - s.y / 2, c.x - hx, c.x + hx, c.z - hz, c.z + hz,
                 c.y + s.y / 2});
}

void MeshBuilder::AddTaperedBox(const Taper& t) {
  using V = engine::Vector3;
  const V b00{t.x0, t.y0, t.z0}, b10{t.x1, t.y0, t.z0}, b11{t.x1, t.y0, t.z1}, b01{t.x0, t.y0, t.z1};
  const V t00{t.tx0, t.y1, t.tz0}, t10{t.tx1, t.y1, t.tz0}, t11{t.tx1, t.y1, t.tz1}, t01{t.tx0, t.y1, t.tz1};
  // Each side's outward normal is across its bottom edge and up its slope.
  auto side = [&](const V& a, const V& b, const V& c, const V& d, const V& away) {
    // The cross product may point either way, so away only settles its sign. A side whose top
    // overhangs its foot rightly gets a normal that leans downwards.
    V n = Normalized(Cross(b - a, d - a));
    if (Dot(n, away) < 0) n = n * -1;
    AddQuad(a, b, c, d, n);
  };
  AddQuad(t00, t10, t11, t01, {0, 1, 0});
  AddQuad(b00, b10, b11, b01, {0, -1, 0});
  side(b00, b01, t01, t00, {-1, 0, 0});
  side(b10, b11, t11, t10, {1, 0, 0});
  side(b00, b10, t10, t00, {0, 0, -1});
  side(b01, b11, t11, t01, {0, 0, 1});
}

// The outline holds (z, y) pairs in either direction round. The end caps are fans about the
// average of the corners, so every edge must be visible from that point; a deeply hollow outline
// would get overlapping caps.
void MeshBuilder::AddPrism(const std::vector<engine::Vector2>& outline, float x0, float x1) {
  if (outline.size() < 3) return;
  engine::Vector2 mid{};
  for (const engine::Vector2& p : outline) {
    mid.x += p.x;
    mid.y += p.y;
  }
  mid.x /= static_cast<float>(outline.size());
  mid.y /= static_cast<float>(outline.size());
  auto at = [](float x, const engine::Vector2& p) { return engine::Vector3{x, p.y, p.x}; };
  const std::size_t n = outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    const engine::Vector2& a = outline[i];
    const engine::Vector2& b = outline[(i + 1) % n];
    // Across the edge, away from the middle.
    engine::Vector3 out{0, -(b.x - a.x), b.y - a.y};
    const engine::Vector3 toEdge{0, (a.y + b.y) / 2 - mid.y, (a.x + b.x) / 2 - mid.x};
    if (Dot(out, toEdge) < 0) out = out * -1;
    AddQuad(at(x0, a), at(x0, b), at(x1, b), at(x1, a), out);
    AddTriangle(at(x0, mid), at(x0, a), at(x0, b), {-1, 0, 0});
    AddTriangle(at(x1, mid), at(x1, b), at(x1, a), {1, 0, 0});
  }
}

// The three vectors are half edges, so a box 2 long has an hx of length 1. They must be at right
// angles, because each also serves as the normal of its faces.
void MeshBuilder::AddOrientedBox(const engine::Vector3& c, const engine::Vector3& hx, const engine::Vector3& hy,
                                 const engine::Vector3& hz) {
  const engine::Vector3 axes[] = {hx, hy, hz};
  for (int a = 0; a < 3; ++a) {
    const engine::Vector3 n = axes[a];
    const engine::Vector3 u = axes[(a + 1) % 3];
    const engine::Vector3 v = axes[(a + 2) % 3];
    for (float sign : {1.0f, -1.0f}) {
      const engine::Vector3 f = c + n * sign;
      AddQuad(f - u - v, f + u - v, f + u + v, f - u + v, n * sign);
    }
  }
}

// Axis 0 is x, 1 is y and anything else z. Corners lie on the radius and the flat sides cut inside
// it: with 6 segments their middles are at about 0.87 of it.
void MeshBuilder::AddCylinder(const engine::Vector3& center, int axis, float radius, float length, int segments) {
  if (segments < 3) segments = 3;
  // Two axes across the cylinder, then the one along it.
  auto point = [&](float across1, float across2, float along) {
    if (axis == 0) return center + engine::Vector3{along, across1, across2};
    if (axis == 1) return center + engine::Vector3{across1, along, across2};
    return center + engine::Vector3{across1, across2, along};
  };
  const engine::Vector3 axisDir = axis == 0 ? engine::Vector3{1, 0, 0} : axis == 1 ? engine::Vector3{0, 1, 0}
                                                                                   : engine::Vector3{0, 0, 1};
  const float h = length / 2;
  constexpr float kTwoPi = 6.28318530718f;
  for (int i = 0; i < segments; ++i) {
    const float a0 = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = kTwoPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    const float c0 = std::cos(a0) * radius, s0 = std::sin(a0) * radius;
    const float c1 = std::cos(a1) * radius, s1 = std::sin(a1) * radius;
    const float cm = std::cos((a0 + a1) / 2), sm = std::sin((a0 + a1) / 2);
    // The direction at the middle angle is square to the flat side, so each segment is shaded as a
    // facet.
    const engine::Vector3 outward = point(cm, sm, 0) - center;
    AddQuad(point(c0, s0, -h), point(c1, s1, -h), point(c1, s1, h), point(c0, s0, h), outward);
    AddTriangle(point(0, 0, h), point(c0, s0, h), point(c1, s1, h), axisDir);
    AddTriangle(point(0, 0, -h), point(c1, s1, -h), point(c0, s0, -h), axisDir * -1);
  }
}

// The ribbon faces up, and its normal stays vertical even where the points climb.
void MeshBuilder::AddRibbon(const std::vector<engine::Vector3>& points, float width) {
  if (points.size() < 2) return;
  const float h = width / 2;
  // The direction at a point runs from its previous to its next neighbour, or along the single
  // piece at an end. Both quads at a joint use the same side vector, so they meet without a gap,
  // though the ribbon narrows at sharp bends.
  auto sideAt = [&](std::size_t i) {
    const engine::Vector3 from = points[i == 0 ? 0 : i - 1];
    const engine::Vector3 to = points[i + 1 < points.size() ? i + 1 : i];
    engine::Vector3 along{to.x - from.x, 0, to.z - from.z};
    along = Normalized(along);
    // A quarter turn in the ground plane: heading +z gives +x. If the neighbours differ only in
    // height, Normalized returns straight up and the width here becomes zero.
    return engine::Vector3{along.z, 0, -along.x} * h;
  };
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const engine::Vector3 s0 = sideAt(i), s1 = sideAt(i + 1);
    AddQuad(points[i] - s0, points[i] + s0, points[i + 1] + s1, points[i + 1] - s1, {0, 1, 0});
  }
}

}  // namespace shapes
