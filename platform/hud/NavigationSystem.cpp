/*
 * Picks the object the minimap centres on and passes on the markers of this component's own world.
 */
#include "platform/hud/NavigationSystem.h"

#include "platform/engine/World.h"
#include "platform/hud/NavigationElement.h"
#include "platform/hud/NavigationPlayer.h"

namespace hud {

engine::GameObject* NavigationSystem::FollowedObject() const {
  // The chosen object needs no NavigationPlayer and is not checked for being active; an empty
  // reference falls through to the search.
  if (engine::GameObject* chosen = followed_.get()) return chosen;
  for (NavigationPlayer* player : world().FindObjectsOfType<NavigationPlayer>()) {
    if (player->isActiveAndEnabled()) return &player->gameObject();
  }
  return nullptr;
}

std::vector<NavigationElement*> NavigationSystem::Markers() const { return NavigationElement::Shown(world()); }

}  // namespace hud
