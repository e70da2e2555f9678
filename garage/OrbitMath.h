#pragma once
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

// Rotation helpers the orbit camera needs beyond the engine's math.
namespace orbit_math {

using engine::EulerAngles;
// Component-wise interpolation along the short way, normalised; t clamped to [0, 1].
engine::Quaternion Lerp(const engine::Quaternion& a, const engine::Quaternion& b, float t);
// Unsigned angle between two directions, degrees in [0, 180].
float Angle(const engine::Vector3& a, const engine::Vector3& b);
bool IsNaN(const engine::Vector3& v);

}  // namespace orbit_math
