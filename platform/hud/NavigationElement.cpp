/*
 * Markers enter one list shared by all worlds when built and leave it when destroyed, and a query
 * filters that list by world and state.
 */
#include "platform/hud/NavigationElement.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace hud {
namespace {

// Every live marker of every world, in creation order (not owned).
std::vector<NavigationElement*>& Markers() {
  static std::vector<NavigationElement*> markers;
  return markers;
}

}  // namespace

NavigationElement::NavigationElement() { Markers().push_back(this); }

NavigationElement::~NavigationElement() { std::erase(Markers(), this); }

std::vector<NavigationElement*> NavigationElement::Shown(const engine::World& world) {
  std::vector<NavigationElement*> out;
  for (NavigationElement* marker : Markers()) {
    // A marker leaves the list only in its destructor, so one whose object is already pending
    // destroy can still be met here.
    if (&marker->world() != &world || !marker->isActiveAndEnabled() || marker->gameObject().IsPendingDestroy()) continue;
    out.push_back(marker);
  }
  return out;
}

}  // namespace hud
