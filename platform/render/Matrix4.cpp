/*
 * Builds the matrices that carry points from an object's space through the world and the camera to
 * clip space, and the one that carries normals. Pose, View and NormalMatrix share one quaternion
 * conversion, while the two projections replace unusable arguments with workable ones. Vectors are
 * columns, so a product applies its right factor first: projection * view * pose.
 */
#include "platform/render/Matrix4.h"

#include <cmath>

namespace render {

namespace {

// A rotation that turns nothing when the quaternion is zero or not finite.
engine::Quaternion Unit(const engine::Quaternion& q) {
  // Written as !(n > 0) so that NaN is caught along with zero.
  const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (!(n > 0) || !std::isfinite(n)) return {};
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

// Columns are the images of the x, y and z axes.
std::array<float, 9> Rotation(const engine::Quaternion& rotation) {
  const engine::Quaternion q = Unit(rotation);
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  // Nine values, column after column: element (row, column) is at column * 3 + row. A quarter turn
  // about y (y = w = 0.7071) gives the third column (1, 0, 0), so forward turns to the right.
  return {1 - 2 * (y * y + z * z), 2 * (x * y + w * z),     2 * (x * z - w * y),
          2 * (x * y - w * z),     1 - 2 * (x * x + z * z), 2 * (y * z + w * x),
          2 * (x * z + w * y),     2 * (y * z - w * x),     1 - 2 * (x * x + y * y)};
}

}  // namespace

Matrix4 Matrix4::operator*(const Matrix4& o) const {
  Matrix4 r;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, column);
      r.at(row, column) = sum;
    }
  }
  return r;
}

engine::Vector3 Matrix4::TransformPoint(const engine::Vector3& p) const {
  float out[4];
  for (int row = 0; row < 4; ++row) out[row] = at(row, 0) * p.x + at(row, 1) * p.y + at(row, 2) * p.z + at(row, 3);
  // A w of 0 has no finite point; the undivided coordinates are returned then.
  const float w = out[3] != 0 ? out[3] : 1;
  return {out[0] / w, out[1] / w, out[2] / w};
}

Matrix4 Matrix4::Pose(const engine::Vector3& position, const engine::Quaternion& rotation,
                      const engine::Vector3& scale) {
  const auto r = Rotation(rotation);
  const float s[3] = {scale.x, scale.y, scale.z};
  Matrix4 m;
  for (int column = 0; column < 3; ++column) {
    // Scaling whole columns means the scale acts along the object's own axes, before the rotation.
    for (int row = 0; row < 3; ++row) m.at(row, column) = r[static_cast<std::size_t>(column * 3 + row)] * s[column];
  }
  m.at(0, 3) = position.x;
  m.at(1, 3) = position.y;
  m.at(2, 3) = position.z;
  return m;
}

Matrix4 Matrix4::View(const engine::Vector3& position, const engine::Quaternion& rotation) {
  // The inverse of a rotation is its transpose; then the camera's position moves to the origin.
  const auto r = Rotation(rotation);
  Matrix4 m;
  for (int row = 0; row < 3; ++row) {
    // The index is row * 3 + column, the reverse of Pose, which reads the transpose.
    for (int column = 0; column < 3; ++column) m.at(row, column) = r[static_cast<std::size_t>(row * 3 + column)];
  }
  for (int row = 0; row < 3; ++row) {
    // The position is turned into camera axes first, then negated. An unturned camera at z = -10
    // gets +10 here, so the world's origin lies 10 ahead.
    m.at(row, 3) = -(m.at(row, 0) * position.x + m.at(row, 1) * position.y + m.at(row, 2) * position.z);
  }
  return m;
}

Matrix4 Matrix4::Perspective(float fieldOfViewDegrees, float aspect, float nearClip, float farClip) {
  // Comparisons with NaN are false, so NaN ends in the fallback as well.
  const float fov = fieldOfViewDegrees > 1 && fieldOfViewDegrees < 179 ? fieldOfViewDegrees : 60;
  const float n = nearClip > 0 ? nearClip : 0.01f;
  const float f = farClip > n ? farClip : n + 1;
  const float a = aspect > 0 ? aspect : 1;
  // Dividing by 360 both halves the angle and converts it to radians: 90 degrees gives t = 1.
  const float t = 1.0f / std::tan(fov * 3.14159265f / 360.0f);
  Matrix4 m;
  // The default is the identity, whose 1 in the last corner would otherwise be added to w.
  m.m.fill(0);
  m.at(0, 0) = t / a;
  m.at(1, 1) = t;
  // With n = 1 and f = 3 these are 2 and -3: z = 1 gives -1 / 1 = -1, z = 3 gives 3 / 3 = 1.
  m.at(2, 2) = (f + n) / (f - n);
  m.at(2, 3) = -2 * f * n / (f - n);
  m.at(3, 2) = 1;  // w is the distance ahead: +z is forward
  return m;
}

Matrix4 Matrix4::Orthographic(float halfHeight, float aspect, float nearClip, float farClip) {
  const float h = halfHeight > 0 ? halfHeight : 1;
  const float a = aspect > 0 ? aspect : 1;
  // Unlike in Perspective, zero or a negative near plane is kept, since nothing is divided by the
  // distance.
  const float n = nearClip;
  const float f = farClip > n ? farClip : n + 1;
  Matrix4 m;
  m.at(0, 0) = 1 / (h * a);
  m.at(1, 1) = 1 / h;
  m.at(2, 2) = 2 / (f - n);
  m.at(2, 3) = -(f + n) / (f - n);
  return m;
}

std::array<float, 9> NormalMatrix(const engine::Quaternion& rotation, const engine::Vector3& scale) {
  auto r = Rotation(rotation);
  const float s[3] = {scale.x, scale.y, scale.z};
  for (int column = 0; column < 3; ++column) {
    // A surface stretched to twice its x has its normal's x halved: (1, 1, 0) becomes (0.5, 1, 0).
    // The result is not unit length, so it needs normalizing before lighting. A zero scale gives a
    // zero column instead of a division by zero.
    const float inverse = s[column] != 0 ? 1 / s[column] : 0;
    for (int row = 0; row < 3; ++row) r[static_cast<std::size_t>(column * 3 + row)] *= inverse;
  }
  return r;
}

}  // namespace render
