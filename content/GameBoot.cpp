#include "content/GameBoot.h"

#include "content/GameContent.h"
#include "frame/SaveFailureToast.h"
#include "modes/VehicleCollisionHook.h"
#include "platform/engine/World.h"

namespace content {

// Leaves scene 0 unloaded, so a caller can still act between registering the content and calling
// OpenFirstScene.
void PrepareGame(engine::World& world) {
  RegisterAll(world);
  SaveFailureToast::Install();
  VehicleCollisionHook::Install();
}

void OpenFirstScene(engine::World& world) { world.LoadSceneNow(0); }

}  // namespace content
