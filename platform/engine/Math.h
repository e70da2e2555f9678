#pragma once
#include <cmath>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;
  friend bool operator==(const Vector2&, const Vector2&) = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vector3&, const Vector3&) = default;
  Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
};

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  friend bool operator==(const Quaternion&, const Quaternion&) = default;
  static Quaternion Identity() { return {}; }
  // Rotation from Euler angles in degrees, applied z, then x, then y.
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
};

// Euler angles in degrees (x, y, z), each in [0, 360), of Quaternion::Euler's order.
Vector3 EulerAngles(const Quaternion& rotation);

// RGBA, each channel 0 to 1.
struct Color {
  float r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Color&, const Color&) = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

namespace Mathf {
// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundToInt(double value);
float Clamp(float value, float lo, float hi);
float Clamp01(float value);
float Lerp(float a, float b, float t);
}  // namespace Mathf

}  // namespace engine
