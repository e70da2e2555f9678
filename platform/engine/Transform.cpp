/*
 * Keeps the object tree and converts between local and world space. Only the local pose is stored:
 * world values are worked out on each read by recursing through the parents, so a change to an
 * ancestor shows at once, and the world setters convert back to local values. SetParent and Detach
 * keep a child's parent pointer and the parent's child list in step.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace engine {

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Inverse divides by the squared length, so a rotation that is not of unit length still turns
// without scaling: a factor of 2 in q meets 1/2 in its inverse.
Vector3 operator*(const Quaternion& q, const Vector3& v) {
  const Quaternion p{v.x, v.y, v.z, 0};
  const Quaternion r = q * p * Inverse(q);
  return {r.x, r.y, r.z};
}

Quaternion Inverse(const Quaternion& q) {
  const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (n <= 0) return {};
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

namespace {

// The all-zero (or a non-finite) rotation turns nothing: read as the identity, never as NaN.
Quaternion Turn(const Quaternion& q) {
  const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  return n > 0 && std::isfinite(n) ? q : Quaternion{};
}
Vector3 Scaled(const Vector3& v, const Vector3& s) { return {v.x * s.x, v.y * s.y, v.z * s.z}; }
// A zero scale flattens an axis: nothing comes back from it.
Vector3 Unscaled(const Vector3& v, const Vector3& s) {
  return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}
float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vector3 kAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

}  // namespace

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::Detach() {
  if (!parent_) return;
  parent_->gameObject().MarkChanged();
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (Transform* p = parent; p; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  GameObject& self = *owner_;
  const bool wasActive = self.activeInHierarchy();
  // The world pose must be read before Detach, since afterwards it would be computed without the
  // old parent.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  Detach();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  self.MarkChanged();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // Each world axis of the old pose, seen from the new parent, measured along the new
    // local axes.
    float scale[3];
    // Uses the localRotation that SetRotation has just set, so it has to come after it. With no
    // rotations, a world scale of 3 under a parent scaled by 2 gives the axis (3, 0, 0), seen from
    // the parent as (1.5, 0, 0), so the local x scale is 1.5.
    for (int i = 0; i < 3; ++i) {
      const Vector3 axis = worldRot * (kAxes[i] * (i == 0 ? worldScale.x : i == 1 ? worldScale.y : worldScale.z));
      const Vector3 inParent = parent_ ? parent_->InverseTransformVector(axis) : axis;
      scale[i] = Dot(Turn(localRotation) * kAxes[i], inParent);
    }
    localScale = {scale[0], scale[1], scale[2]};
  }
  const bool isActive = self.activeInHierarchy();
  // A move between an active and an inactive parent switches the whole subtree, but an object
  // already pending destruction gets neither call.
  if (wasActive != isActive && !self.pendingDestroy_) {
    if (isActive) {
      self.world().ActivateTree(self);
    } else {
      self.world().DeactivateTree(self);
    }
  }
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Siblings may share a name: when the first "a" has no "b" below it, the search for "a/b" goes on
// to the next "a".
Transform* Transform::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->owner_->name == head) {
      if (slash == std::string_view::npos) return child;
      if (Transform* t = child->Find(path.substr(slash + 1))) return t;
    }
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  // Removed before the index is applied, so the index counts the remaining siblings: moving A to 2
  // in [A, B, C] leaves [B, C] and gives [B, C, A]. SetAsLastSibling passes 3 here, which the
  // clamp lowers to 2.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->childCount());
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  const Vector3 inParent = localPosition + Turn(localRotation) * Scaled(local, localScale);
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse: the outermost ancestor first, then at each level position,
// rotation and scale. An axis with zero scale comes back as 0.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  return Unscaled(Inverse(Turn(localRotation)) * (inParent - localPosition), localScale);
}

Vector3 Transform::TransformVector(const Vector3& local) const {
  const Vector3 inParent = Turn(localRotation) * Scaled(local, localScale);
  return parent_ ? parent_->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(const Vector3& world) const {
  const Vector3 inParent = parent_ ? parent_->InverseTransformVector(world) : world;
  return Unscaled(Inverse(Turn(localRotation)) * inParent, localScale);
}

// Measures each transformed local axis along its purely rotated direction, which keeps the sign: a
// root with x scale -2 reports -2, where a plain length would give 2.
Vector3 Transform::lossyScale() const {
  const Quaternion r = rotation();
  float s[3];
  for (int i = 0; i < 3; ++i) s[i] = Dot(r * kAxes[i], TransformVector(kAxes[i]));
  return {s[0], s[1], s[2]};
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(const Vector3& world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * Turn(localRotation) : Turn(localRotation);
}

void Transform::SetRotation(const Quaternion& world) {
  localRotation = parent_ ? Inverse(parent_->rotation()) * world : world;
}

}  // namespace engine
