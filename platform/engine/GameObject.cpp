/*
 * Tracks an object's activity, pending destruction and change marks by walking up its parents, and
 * hands activation work to the World. SetActive and Attach mark the change first, then wake or
 * stop what is affected.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Component.h"
#include "platform/engine/World.h"

namespace engine {
namespace {
// One count for every world: a mark is only ever compared with an earlier mark of the same object.
std::uint64_t g_changes = 0;
}  // namespace

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (!t->gameObject().activeSelf_) return false;
  }
  return true;
}

void GameObject::MarkChanged() {
  const std::uint64_t mark = ++g_changes;
  world_->Touch();
  // Every ancestor gets the same mark, so a reader need only watch the root.
  for (Transform* t = &transform_; t; t = t->parent()) t->gameObject().changeMark_ = mark;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  MarkChanged();
  const bool before = activeInHierarchy();
  activeSelf_ = active;
  const bool after = activeInHierarchy();
  // Under an inactive parent both values are false, so only the object's own flag changes and no
  // hooks run.
  if (before == after || dead_) return;
  if (after) {
    if (!pendingDestroy_) world_->ActivateTree(*this);
  } else {
    world_->DeactivateTree(*this);
  }
}

bool GameObject::IsPendingDestroy() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (t->gameObject().pendingDestroy_ || t->gameObject().dead_) return true;
  }
  return false;
}

bool GameObject::IsPersistent() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().persistent_;
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t phases) {
  Component& c = *component;
  // Set before any activation, since the component reaches its object and world through this
  // pointer.
  c.owner_ = this;
  c.phases_ = phases;
  components_.push_back(std::move(component));
  // A remembered null for this kind would otherwise hide the new component from GetComponent.
  ForgetLookups();
  MarkChanged();
  if (world_->constructing_ > 0) {
    // Added by a template or scene builder: wakes when the construction ends.
    world_->constructed_.push_back(AliveCell());
  } else if (activeInHierarchy() && !IsPendingDestroy()) {
    world_->ActivateComponent(c);
  }
}

}  // namespace engine
