#pragma once
#include <optional>

#include "platform/engine/Math.h"

namespace physics {

float Dot(const engine::Vector3& a, const engine::Vector3& b);
engine::Vector3 Cross(const engine::Vector3& a, const engine::Vector3& b);
// A zero vector stays zero.
engine::Vector3 Normalized(const engine::Vector3& v);
engine::Vector3 Lerp(const engine::Vector3& a, const engine::Vector3& b, float t);
bool IsFinite(float value);
bool IsFinite(const engine::Vector3& v);
bool IsFinite(const engine::Quaternion& q);

// A rotation fit to apply: unit length, and the identity for the all-zero or a non-finite
// quaternion, which would otherwise spread NaN through every pose below it.
engine::Quaternion Usable(const engine::Quaternion& q);
engine::Quaternion Slerp(const engine::Quaternion& a, const engine::Quaternion& b, float t);

// The rotation that looks along forward with up as near above as it can be; none for a zero
// or non-finite forward, so the caller keeps the rotation it had.
std::optional<engine::Quaternion> LookRotation(const engine::Vector3& forward,
                                               const engine::Vector3& up = {0, 1, 0});

}  // namespace physics
