#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/paint/Texture.h"

namespace paint {

// The picture a screen-hit painter stamps: a square of twice the radius (world units) on the
// surface, turned by the angle. A picture without pixels stamps a round mark of MarkColor.
class DecalStamp final : public engine::Component {
 public:
  std::shared_ptr<const Texture> texture;
  float Radius = 0.5f;
  float Angle = 0;  // degrees
  engine::Color MarkColor{0.9f, 0.1f, 0.1f, 1};
};

}  // namespace paint
