#include "garage/OrbitMath.h"

#include <algorithm>
#include <cmath>

namespace orbit_math {
namespace {

constexpr double kDeg = 180.0 / 3.14159265358979323846;

float Wrap360(double degrees) {
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360.0;
  if (a >= 360.0) a -= 360.0;
  return static_cast<float>(a);
}

}  // namespace

engine::Vector3 EulerAngles(const engine::Quaternion& q) {
  const double x = q.x, y = q.y, z = q.z, w = q.w;
  const double sinPitch = std::clamp(2.0 * (w * x - y * z), -1.0, 1.0);
  const double pitch = std::asin(sinPitch);
  double yaw = 0, roll = 0;
  if (std::abs(sinPitch) < 0.9999999) {
    yaw = std::atan2(2.0 * (x * z + w * y), 1.0 - 2.0 * (x * x + y * y));
    roll = std::atan2(2.0 * (x * y + w * z), 1.0 - 2.0 * (x * x + z * z));
  } else {
    // Looking straight up or down: the roll folds into the yaw.
    yaw = std::atan2(-2.0 * (x * z - w * y), 1.0 - 2.0 * (y * y + z * z));
  }
  return {Wrap360(pitch * kDeg), Wrap360(yaw * kDeg), Wrap360(roll * kDeg)};
}

engine::Quaternion Lerp(const engine::Quaternion& a, const engine::Quaternion& b, float t) {
  const float u = engine::Mathf::Clamp01(t);
  const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  const float s = dot < 0 ? -1.0f : 1.0f;
  engine::Quaternion r{a.x + (s * b.x - a.x) * u, a.y + (s * b.y - a.y) * u, a.z + (s * b.z - a.z) * u,
                       a.w + (s * b.w - a.w) * u};
  const float length = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  if (!(length > 0)) return b;
  return {r.x / length, r.y / length, r.z / length, r.w / length};
}

float Angle(const engine::Vector3& a, const engine::Vector3& b) {
  const double la = a.Magnitude(), lb = b.Magnitude();
  if (!(la > 0) || !(lb > 0)) return 0;
  const double c = std::clamp((a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb), -1.0, 1.0);
  return static_cast<float>(std::acos(c) * kDeg);
}

bool IsNaN(const engine::Vector3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

}  // namespace orbit_math
