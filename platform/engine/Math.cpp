/*
 * Converts between Euler angles and quaternions and supplies rounding and clamping helpers. The
 * trigonometry runs in double and is narrowed to float at the end, to keep rounding error small.
 * EulerAngles takes apart the product that Quaternion::Euler builds, so the signs and axis order
 * of the two must change together.
 */
#include "platform/engine/Math.h"

#include <algorithm>
#include <limits>

namespace engine {

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // Degrees to half angles in radians: a y turn of 90 uses 45 degrees, so w and y are both about
  // 0.7071.
  constexpr double kHalfRad = 3.14159265358979323846 / 360.0;
  const double cx = std::cos(xDeg * kHalfRad), sx = std::sin(xDeg * kHalfRad);
  const double cy = std::cos(yDeg * kHalfRad), sy = std::sin(yDeg * kHalfRad);
  const double cz = std::cos(zDeg * kHalfRad), sz = std::sin(zDeg * kHalfRad);
  Quaternion q;
  q.w = static_cast<float>(cy * cx * cz + sy * sx * sz);
  q.x = static_cast<float>(cy * sx * cz + sy * cx * sz);
  q.y = static_cast<float>(sy * cx * cz - cy * sx * sz);
  q.z = static_cast<float>(cy * cx * sz - sy * sx * cz);
  return q;
}

Vector3 EulerAngles(const Quaternion& q) {
  constexpr double kDeg = 180.0 / 3.14159265358979323846;
  auto wrap360 = [](double degrees) {
    double a = std::fmod(degrees, 360.0);
    if (a < 0) a += 360.0;
    // -1e-20 + 360 rounds to exactly 360, which must become 0.
    if (a >= 360.0) a -= 360.0;
    return static_cast<float>(a);
  };
  const double x = q.x, y = q.y, z = q.z, w = q.w;
  // Rounding can push the product just past 1, where asin would return NaN.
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
  return {wrap360(pitch * kDeg), wrap360(yaw * kDeg), wrap360(roll * kDeg)};
}

namespace Mathf {

int RoundToInt(double value) {
  if (!std::isfinite(value)) return 0;
  const double floor = std::floor(value);
  const double diff = value - floor;
  double result = floor;
  if (diff > 0.5) {
    result = floor + 1;
  } else if (diff == 0.5) {
    // For -2.5 the floor is -3, which is odd, so the result is -2.
    result = std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
  }
  // Converting a double outside int's range is undefined, so the limit comes first.
  result = std::clamp(result, static_cast<double>(std::numeric_limits<int>::min()),
                      static_cast<double>(std::numeric_limits<int>::max()));
  return static_cast<int>(result);
}

float Clamp(float value, float lo, float hi) { return std::min(std::max(value, lo), hi); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

}  // namespace Mathf
}  // namespace engine
