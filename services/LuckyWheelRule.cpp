#include "services/LuckyWheelRule.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Transform.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;

}  // namespace

float LuckyWheelRule::SliceAngle(int sliceCount) {
  return sliceCount <= 0 ? 0.0f : 360.0f / static_cast<float>(sliceCount);
}

float LuckyWheelRule::Degrees(const engine::Quaternion& rotation) {
  float degrees = 2.0f * std::atan2(rotation.z, rotation.w) * 180.0f / kPi;
  degrees = std::fmod(degrees, 360.0f);
  if (degrees < 0) degrees += 360.0f;
  return degrees;
}

bool LuckyWheelRule::TakesLastHalfTurn(float degrees, float sliceAngle) {
  if (sliceAngle <= 0) return false;
  // The whole-degree angle of a slice that is not a whole number of degrees is off by up to
  // half a degree; within that the wheel already rests on a slice.
  const float off = std::fmod(std::round(degrees), sliceAngle);
  return std::min(off, sliceAngle - off) > 0.5f;
}

int LuckyWheelRule::StopAngleAfter(const engine::Quaternion& start, int steps, float sliceAngle) {
  const engine::Quaternion half = engine::Quaternion::Euler(0, 0, sliceAngle * 0.5f);
  engine::Quaternion q = start;
  for (int i = 0; i < steps; ++i) q = q * half;
  if (TakesLastHalfTurn(Degrees(q), sliceAngle)) q = q * half;
  return static_cast<int>(std::round(Degrees(q))) % 360;
}

int LuckyWheelRule::SliceAt(int angle, int sliceCount, float sliceAngle) {
  if (sliceCount <= 0 || sliceAngle <= 0) return -1;
  return static_cast<int>(std::nearbyint(static_cast<float>(angle) / sliceAngle)) % sliceCount;
}
