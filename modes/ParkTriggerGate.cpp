/*
 * Passes the player's presence in the volume on to the barrier's animator. Enter and stay both go
 * through Open, exit closes, and openActive lets Set run only when the state changes.
 */
#include "modes/ParkTriggerGate.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"

namespace {

bool IsPlayer(const physics::Collider& other) { return other.gameObject().tag.find("Player") != std::string::npos; }

}  // namespace

void ParkTriggerGate::Start() {
  const engine::Transform* parent = transform().parent();
  if (!parent || parent->childCount() < 2) return;
  animator = parent->GetChild(1)->gameObject().GetComponent<animation::Animator>();
}

void ParkTriggerGate::OnTriggerEnter(physics::Collider& other) { Open(other); }

void ParkTriggerGate::OnTriggerStay(physics::Collider& other) { Open(other); }

// Stay reopens the barrier if one player collider leaves and closes it while another is still
// inside.
void ParkTriggerGate::Open(physics::Collider& other) {
  if (!openActive && IsPlayer(other)) Set(true);
}

void ParkTriggerGate::OnTriggerExit(physics::Collider& other) {
  if (openActive && IsPlayer(other)) Set(false);
}

void ParkTriggerGate::Set(bool open) {
  openActive = open;
  if (animation::Animator* barrier = animator.get()) {
    barrier->speed = 1;
    barrier->SetBool("IsOpen", open);
  }
}
