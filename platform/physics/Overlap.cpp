/*
 * Tells whether a box overlaps anything solid by posing a temporary Bullet object and running a
 * contact test against the synced scene. The probe does not join the world. AnyContact traces each
 * contact back to a collider, puts it through the scene's query filter and remembers whether one
 * passed.
 */
#include "platform/physics/Overlap.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PoseMath.h"

namespace physics {
namespace {

struct AnyContact : btCollisionWorld::ContactResultCallback {
  AnyContact(PhysicsScene& scene, int mask) : scene_(scene), filter_{mask, nullptr} {}

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                           const btCollisionObjectWrapper* b, int, int indexB) override {
    // The probe is one side; the other is the world's object, a compound's child by index.
    const bool probeIsA = a->getCollisionObject() == probe;
    const btCollisionObject* other = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
    const int child = other->getCollisionShape()->isCompound() ? (probeIsA ? indexB : indexA) : -1;
    // Bullet also reports near points that are still apart, with a positive distance; just
    // touching or overlapping ones count.
    if (point.getDistance() > 0) return 0;
    const Collider* c = scene_.ColliderOf(other, child);
    if (c && scene_.Accepts(*c, filter_)) hit = true;
    return 0;
  }

  const btCollisionObject* probe = nullptr;
  bool hit = false;

 private:
  PhysicsScene& scene_;
  QueryFilter filter_;
};

}  // namespace

bool CheckBox(engine::World& world, const engine::Vector3& centre, const engine::Vector3& halfExtents,
              const engine::Quaternion& rotation, int layerMask) {
  if (!IsFinite(centre) || !IsFinite(halfExtents) || !IsFinite(rotation)) return false;
  if (!(halfExtents.x >= 0 && halfExtents.y >= 0 && halfExtents.z >= 0)) return false;
  // Find makes no scene, unlike Acquire: a world without one has nothing to overlap.
  PhysicsScene* scene = PhysicsScene::Find(world);
  if (!scene) return false;
  scene->Sync();
  btBoxShape shape(btVector3(halfExtents.x, halfExtents.y, halfExtents.z));
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  const engine::Quaternion q = Usable(rotation);
  probe.setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(centre.x, centre.y, centre.z)));
  AnyContact result(*scene, layerMask);
  // Must be set before the test, since addSingleResult tells the two sides apart by it.
  result.probe = &probe;
  scene->dynamics().contactTest(&probe, result);
  return result.hit;
}

}  // namespace physics
