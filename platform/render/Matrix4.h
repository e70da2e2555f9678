#pragma once
// Column-major 4x4 matrices in the game's space: +x right, +y up, +z forward (left-handed).
// Clip space keeps those axes, so nothing is mirrored and winding seen on screen is kept.
#include <array>

#include "platform/engine/Math.h"

namespace render {

struct Matrix4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
  float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }
  Matrix4 operator*(const Matrix4& o) const;
  engine::Vector3 TransformPoint(const engine::Vector3& p) const;  // with the perspective divide

  // Position, rotation and scale: the object's space to the world.
  static Matrix4 Pose(const engine::Vector3& position, const engine::Quaternion& rotation,
                      const engine::Vector3& scale);
  // The world to a camera at `position` turned by `rotation` (looking along its +z).
  static Matrix4 View(const engine::Vector3& position, const engine::Quaternion& rotation);
  // Vertical field of view in degrees; depth from near (-1) to far (+1).
  static Matrix4 Perspective(float fieldOfViewDegrees, float aspect, float nearClip, float farClip);
  static Matrix4 Orthographic(float halfHeight, float aspect, float nearClip, float farClip);
};

// The upper 3x3 that carries normals: rotation with the inverse scale (zero scales stay flat).
std::array<float, 9> NormalMatrix(const engine::Quaternion& rotation, const engine::Vector3& scale);

}  // namespace render
