/*
 * Renames the object once at start, for example to "ActorNumber 3"; without a view the name stays.
 */
#include "multiplayer/ChangeName.h"

#include <string>

#include "platform/rooms/NetworkView.h"

void ChangeName::Start() {
  if (auto* view = gameObject().GetComponent<rooms::NetworkView>()) {
    gameObject().name = "ActorNumber " + std::to_string(view->ownerActor);
  }
}
