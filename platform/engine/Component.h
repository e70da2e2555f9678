#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace physics {
class Collider;
struct Collision;
}  // namespace physics

namespace engine {

// Behaviour attached to a GameObject. The World calls the hooks:
// Awake (when the object is first active), OnEnable, Start (once, before the first update),
// FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy, and the physics events.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const { return owner_->transform(); }
  World& world() const { return owner_->world(); }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }

  // Starts a routine on this component: it runs at once up to its first wait, and ends when
  // it returns, when this object is deactivated or destroyed, or when stopped.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The application goes to the background (true) or comes back (false); it is about to quit.
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationQuit() {}

  virtual void OnTriggerEnter(physics::Collider&) {}
  virtual void OnTriggerStay(physics::Collider&) {}
  virtual void OnTriggerExit(physics::Collider&) {}
  virtual void OnCollisionEnter(const physics::Collision&) {}
  virtual void OnCollisionStay(const physics::Collision&) {}
  virtual void OnCollisionExit(const physics::Collision&) {}

 private:
  friend class GameObject;
  friend class World;
  friend class RoutineScheduler;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable delivered and no OnDisable since
  bool pendingDestroy_ = false;
  std::uint8_t phases_ = kEveryFramePhase;  // the per-frame hooks its class overrides
  int liveIndex_ = -1;
  int phaseIndex_[kFramePhases] = {-1, -1, -1};
};

}  // namespace engine
