#pragma once
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class GameObject;

// Position in the hierarchy and in space. Owned by its GameObject; parents and children are
// plain references because the World owns every object.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const { return parent_; }
  Transform& root();
  // Moves this object under another parent (nullptr: a root), last among its new siblings.
  // With worldPositionStays the world pose is kept, otherwise the local pose.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  // A direct child by name; "a/b" walks down the path. nullptr when none.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  Vector3 localPosition{};
  Quaternion localRotation{};
  Vector3 localScale{1, 1, 1};

  Vector3 position() const;
  void SetPosition(const Vector3& world);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& world);
  Vector3 TransformPoint(const Vector3& local) const;
  // Through every ancestor's scale, rotation and position, back to this object's space.
  Vector3 InverseTransformPoint(const Vector3& world) const;
  // Directions with scale, without position.
  Vector3 TransformVector(const Vector3& local) const;
  Vector3 InverseTransformVector(const Vector3& world) const;
  // The world scale along this object's own axes; exact unless a rotated ancestor is scaled
  // unevenly (then the world shape is skewed and no scale describes it).
  Vector3 lossyScale() const;

 private:
  friend class GameObject;
  friend class World;
  void Detach();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

Quaternion operator*(const Quaternion& a, const Quaternion& b);
Vector3 operator*(const Quaternion& q, const Vector3& v);
Quaternion Inverse(const Quaternion& q);

}  // namespace engine
