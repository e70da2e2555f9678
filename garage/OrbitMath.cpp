/*
 * Blends rotations and measures angles for the orbit camera, with guards that keep zero-length
 * input from dividing by zero.
 */
#include "garage/OrbitMath.h"

#include <algorithm>
#include <cmath>

namespace orbit_math {
namespace {

constexpr double kDeg = 180.0 / 3.14159265358979323846;

}  // namespace

engine::Quaternion Lerp(const engine::Quaternion& a, const engine::Quaternion& b, float t) {
  const float u = engine::Mathf::Clamp01(t);
  const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; a negative dot means b lies on the far side, so its sign is
  // flipped to blend along the short way.
  const float s = dot < 0 ? -1.0f : 1.0f;
  engine::Quaternion r{a.x + (s * b.x - a.x) * u, a.y + (s * b.y - a.y) * u, a.z + (s * b.z - a.z) * u,
                       a.w + (s * b.w - a.w) * u};
  const float length = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  // Written as a negation so that a NaN length also ends here.
  if (!(length > 0)) return b;
  return {r.x / length, r.y / length, r.z / length, r.w / length};
}

float Angle(const engine::Vector3& a, const engine::Vector3& b) {
  const double la = a.Magnitude(), lb = b.Magnitude();
  if (!(la > 0) || !(lb > 0)) return 0;
  // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN.
  // Perpendicular vectors give 0 and so 90 degrees.
  const double c = std::clamp((a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb), -1.0, 1.0);
  return static_cast<float>(std::acos(c) * kDeg);
}

bool IsNaN(const engine::Vector3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

}  // namespace orbit_math
