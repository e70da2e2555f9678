/*
 * Prepares objects for painting and finds the pixel of their picture that a ray meets. Activate
 * must run first, since Raycast passes over surfaces and textures that are not activated. Raycast
 * moves the ray into each object's space, cuts it with the surface box, and turns the nearest hit
 * into a face, a cell of the picture and a pixel in that cell.
 */
#include "platform/paint/Paintable.h"

#include <cmath>
#include <limits>

#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/paint/MaterialCloner.h"
#include "platform/paint/PaintableTexture.h"

namespace paint {
namespace {

float Axis(const engine::Vector3& v, int a) { return a == 0 ? v.x : (a == 1 ? v.y : v.z); }

// Entry distance of the ray into the box, and the axis and side of the face it enters by.
bool Slab(const engine::Vector3& o, const engine::Vector3& d, const engine::Vector3& lo, const engine::Vector3& hi,
          float* t, int* axis, bool* positive) {
  float tNear = -std::numeric_limits<float>::infinity(), tFar = std::numeric_limits<float>::infinity();
  int nearAxis = 0;
  bool nearPositive = false;
  for (int a = 0; a < 3; ++a) {
    const float oa = Axis(o, a), da = Axis(d, a), l = Axis(lo, a), h = Axis(hi, a);
    // A ray parallel to these two faces never crosses them: it misses when it starts outside them,
    // and otherwise this axis sets no limit.
    if (std::fabs(da) < 1e-9f) {
      if (oa < l || oa > h) return false;
      continue;
    }
    // From x = 2 going -1 towards a box of -0.5 to 0.5, t1 is 2.5 and t2 is 1.5; swapped, the ray
    // enters at 1.5 through the high face.
    float t1 = (l - oa) / da, t2 = (h - oa) / da;
    bool pos = false;  // entering through the low face
    if (t1 > t2) {
      std::swap(t1, t2);
      pos = true;
    }
    // The ray is inside only once it has entered on every axis, so the latest entry names the face
    // and the earliest exit ends the stay.
    if (t1 > tNear) {
      tNear = t1;
      nearAxis = a;
      nearPositive = pos;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return false;
  }
  // The whole box lies behind the start. When the start is inside the box, the distance is held at
  // 0.
  if (tFar < 0) return false;
  *t = tNear < 0 ? 0 : tNear;
  *axis = nearAxis;
  *positive = nearPositive;
  return true;
}

}  // namespace

PaintableTexture* Paintable::Texture() const { return gameObject().GetComponent<PaintableTexture>(); }

// The cloners go first, so that the textures put their picture into the copied material and not
// into the shared one.
void Paintable::Activate() {
  for (MaterialCloner* cloner : gameObject().GetComponents<MaterialCloner>()) cloner->Apply();
  for (PaintableTexture* texture : gameObject().GetComponents<PaintableTexture>()) texture->Activate();
  activated_ = true;
}

bool Paintable::Raycast(engine::World& world, const engine::Vector3& origin, const engine::Vector3& direction,
                        PaintHit* hit, int layerMask) {
  if (direction.Magnitude() < 1e-9f) return false;
  bool found = false;
  PaintHit best;
  best.distance = std::numeric_limits<float>::infinity();
  for (Paintable* p : world.FindObjectsOfType<Paintable>()) {
    if (!p->activated_ || !p->isActiveAndEnabled() || !(layerMask & (1 << p->gameObject().layer))) continue;
    PaintableTexture* texture = p->Texture();
    if (!texture || !texture->Activated()) continue;
    const engine::Transform& t = p->transform();
    const engine::Quaternion back = engine::Inverse(t.rotation());
    // Only position and rotation are undone, not scale, so surfaceSize counts in world units and
    // distances along the ray stay the same.
    const engine::Vector3 o = back * (origin - t.position());
    const engine::Vector3 d = back * direction;
    const engine::Vector3 half = p->surfaceSize * 0.5f;
    float at = 0;
    int axis = 0;
    bool positive = false;
    if (!Slab(o, d, p->surfaceCenter - half, p->surfaceCenter + half, &at, &axis, &positive)) continue;
    const engine::Vector3 localPoint = o + d * at;
    // The direction need not have unit length; its magnitude turns the ray parameter into a
    // distance.
    const float distance = at * direction.Magnitude();
    if (distance >= best.distance) continue;
    // The face's two in-plane axes: (z, y) on x faces, (x, z) on y faces, (x, y) on z faces.
    const int ua = axis == 0 ? 2 : 0;
    const int va = axis == 1 ? 2 : 1;
    const float u = (Axis(localPoint, ua) - (Axis(p->surfaceCenter, ua) - Axis(half, ua))) / Axis(p->surfaceSize, ua);
    const float v = (Axis(localPoint, va) - (Axis(p->surfaceCenter, va) - Axis(half, va))) / Axis(p->surfaceSize, va);
    // Faces number 0 to 5 as +x, -x, +y, -y, +z, -z; -y is 3, so column 0 of the second row.
    const int face = axis * 2 + (positive ? 0 : 1);
    const float cellW = static_cast<float>(texture->Width) / 3, cellH = static_cast<float>(texture->Height) / 2;
    best.cell = {static_cast<float>(face % 3) * cellW, static_cast<float>(face / 3) * cellH, cellW, cellH};
    best.pixelX = best.cell.x + engine::Mathf::Clamp01(u) * cellW;
    // Pixel rows run downwards, so v = 1 lands on the cell's top edge.
    best.pixelY = best.cell.y + (1 - engine::Mathf::Clamp01(v)) * cellH;
    // The smaller scale wins: a 512 by 512 picture on a unit cube has cells of 170.67 by 256,
    // giving 170.67 pixels per unit.
    best.pixelsPerUnit = std::min(cellW / Axis(p->surfaceSize, ua), cellH / Axis(p->surfaceSize, va));
    best.point = t.position() + t.rotation() * localPoint;
    best.distance = distance;
    best.paintable = p;
    found = true;
  }
  if (found && hit) *hit = best;
  return found;
}

}  // namespace paint
