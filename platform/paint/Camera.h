#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace paint {

// A pinhole view from its object along the object's forward axis (+z), over the device's
// screen: screen points in pixels from the bottom left, as touches report them.
class Camera final : public engine::Component {
 public:
  float fieldOfView = 60;  // vertical, degrees

  // The first live camera whose object is tagged "MainCamera", or nullptr.
  static Camera* main();

  // x, y in screen pixels, z the distance in front of the camera (negative behind it).
  engine::Vector3 WorldToScreenPoint(const engine::Vector3& world) const;
  // Origin and unit direction of the ray through a screen point.
  void ScreenPointToRay(float x, float y, engine::Vector3* origin, engine::Vector3* direction) const;
};

}  // namespace paint
