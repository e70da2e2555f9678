#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
class World;
}

namespace paint {

class PaintableTexture;

// Where a ray met a paintable surface: the world point, the picture and the pixel it maps to.
struct PaintHit {
  engine::Vector3 point{};
  float distance = 0;
  class Paintable* paintable = nullptr;
  float pixelX = 0, pixelY = 0;
  float pixelsPerUnit = 0;
  engine::Rect cell{};  // the face's area of the picture; stamps stay inside it
};

// Makes its object paintable. The headless body has no triangles, so the surface is a box in
// the object's space (surfaceCenter, surfaceSize) whose six faces share the picture as a
// three by two grid: +x, -x, +y in the top row, -y, +z, -z below.
class Paintable final : public engine::Component {
 public:
  engine::Vector3 surfaceCenter{0, 0, 0};
  engine::Vector3 surfaceSize{1, 1, 1};

  // Applies the object's material cloners, then activates its paintable textures.
  void Activate();
  bool Activated() const { return activated_; }
  PaintableTexture* Texture() const;

  // The nearest activated surface on the mask's layers that the ray meets.
  static bool Raycast(engine::World& world, const engine::Vector3& origin, const engine::Vector3& direction,
                      PaintHit* hit, int layerMask = ~0);

 private:
  bool activated_ = false;
};

}  // namespace paint
