/*
 * Vector and quaternion helpers that turn degenerate input into a defined result instead of
 * passing NaN on. Normalized yields the zero vector for a length it cannot divide by, and
 * LookRotation tests for exactly that value to detect an unusable direction. Usable does the same
 * for quaternions, and both Slerp and LookRotation pass their result through it.
 */
#include "platform/physics/PoseMath.h"

#include <cmath>

#include "platform/engine/Transform.h"

namespace physics {

float Dot(const engine::Vector3& a, const engine::Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

engine::Vector3 Cross(const engine::Vector3& a, const engine::Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

engine::Vector3 Normalized(const engine::Vector3& v) {
  const float m = v.Magnitude();
  // Written as a negated test so that a NaN length, which fails every comparison, also ends here.
  if (!(m > 1e-12f) || !std::isfinite(m)) return {};
  return v * (1.0f / m);
}

engine::Vector3 Lerp(const engine::Vector3& a, const engine::Vector3& b, float t) {
  t = engine::Mathf::Clamp01(t);
  return a + (b - a) * t;
}

bool IsFinite(float value) { return std::isfinite(value); }
bool IsFinite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const engine::Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

engine::Quaternion Usable(const engine::Quaternion& q) {
  if (!IsFinite(q)) return {};
  const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (!(n > 1e-12f) || !std::isfinite(n)) return {};
  // Already unit length: returned bit for bit, with no rounding from a division.
  if (n == 1.0f) return q;
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

engine::Quaternion Slerp(const engine::Quaternion& from, const engine::Quaternion& to, float t) {
  t = engine::Mathf::Clamp01(t);
  const engine::Quaternion a = Usable(from);
  engine::Quaternion b = Usable(to);
  float cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping one end makes the blend take the shorter arc.
  if (cosine < 0) {
    cosine = -cosine;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  float wa = 1 - t, wb = t;
  // Nearly equal rotations keep the linear weights, as sin(angle) would be close to zero below;
  // Usable restores unit length at the end. For rotations 90 degrees apart, angle is 0.785 and t =
  // 0.5 gives both weights 0.383 / 0.707 = 0.541.
  if (cosine < 0.9995f) {
    const float angle = std::acos(cosine);
    const float s = std::sin(angle);
    wa = std::sin((1 - t) * angle) / s;
    wb = std::sin(t * angle) / s;
  }
  return Usable({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

std::optional<engine::Quaternion> LookRotation(const engine::Vector3& forward, const engine::Vector3& up) {
  const engine::Vector3 f = Normalized(forward);
  if (f == engine::Vector3{}) return std::nullopt;
  engine::Vector3 r = Normalized(Cross(IsFinite(up) ? up : engine::Vector3{0, 1, 0}, f));
  // A zero up arrives here too. The axis is chosen by f.y so that it is never nearly parallel to
  // f, which keeps this second cross product away from zero.
  if (r == engine::Vector3{}) {
    // Looking straight along up: any right-angled vector will do.
    r = Normalized(Cross(std::fabs(f.y) < 0.9f ? engine::Vector3{0, 1, 0} : engine::Vector3{1, 0, 0}, f));
  }
  const engine::Vector3 u = Cross(f, r);
  // Rotation matrix with columns r, u, f to a quaternion.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  engine::Quaternion q;
  const float trace = m00 + m11 + m22;
  // Each branch divides by four times a component known to be large, so s stays well above zero.
  // Forward (0, 0, -1) with up (0, 1, 0) gives a diagonal of -1, 1, -1 and trace -1; the m11
  // branch gets s = 4 and q = (0, 1, 0, 0), a half turn about y.
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Usable(q);
}

}  // namespace physics
