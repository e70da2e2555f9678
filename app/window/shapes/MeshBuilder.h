#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Frame.h"

namespace shapes {

// Builds triangle meshes from simple solids, in the game's axes (+x right, +y up, +z forward).
// Every face is wound counter-clockwise as seen from outside, whatever order its corners are
// given in, and carries its outward normal.
class MeshBuilder {
 public:
  // Texture coordinates from a paint box: each face takes its cell of a three by two picture
  // (+x, -x, +y on the top row; -y, +z, -z below), as the car paint lays out its pictures.
  // uv (0, 0) is the first pixel of the picture's first row. Without a paint box every face
  // spans the whole picture.
  void SetPaintBox(const engine::Vector3& center, const engine::Vector3& size);

  void AddBox(const engine::Vector3& center, const engine::Vector3& size);
  // A box whose top is a different rectangle: windscreens, noses, wedges. Bottom spans x0..x1
  // and z0..z1 at y0; top spans tx0..tx1 and tz0..tz1 at y1.
  struct Taper {
    float x0, x1, z0, z1, y0;
    float tx0, tx1, tz0, tz1, y1;
  };
  void AddTaperedBox(const Taper& t);
  // A side outline (points as (z, y), round the edge, every point seen from their middle)
  // carried across x from x0 to x1.
  void AddPrism(const std::vector<engine::Vector2>& outline, float x0, float x1);
  // A box turned any way: its centre and three half-edge vectors at right angles.
  void AddOrientedBox(const engine::Vector3& center, const engine::Vector3& halfX, const engine::Vector3& halfY,
                      const engine::Vector3& halfZ);
  // A closed cylinder round an axis (0 x, 1 y, 2 z).
  void AddCylinder(const engine::Vector3& center, int axis, float radius, float length, int segments);
  // A flat strip facing up along the points (at their heights), `width` wide.
  void AddRibbon(const std::vector<engine::Vector3>& points, float width);
  // One face; the corners go round its edge in either direction.
  void AddQuad(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c, const engine::Vector3& d,
               const engine::Vector3& outward);
  void AddTriangle(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
                   const engine::Vector3& outward);

  bool Empty() const { return mesh_.indices.empty(); }
  render::MeshData Take() { return std::move(mesh_); }
  std::shared_ptr<const render::MeshData> Share() { return std::make_shared<const render::MeshData>(Take()); }

 private:
  engine::Vector2 Uv(const engine::Vector3& p, const engine::Vector3& n, int corner) const;

  render::MeshData mesh_;
  bool paintBox_ = false;
  engine::Vector3 paintCenter_{}, paintSize_{1, 1, 1};
};

engine::Vector3 Cross(const engine::Vector3& a, const engine::Vector3& b);
float Dot(const engine::Vector3& a, const engine::Vector3& b);
engine::Vector3 Normalized(const engine::Vector3& v);

}  // namespace shapes
