#pragma once
#include <vector>

#include "platform/engine/GameObject.h"

namespace app {

// The objects on the screen manager's two layers: the current screen and the current popup.
std::vector<engine::GameObject*> CurrentScreens();
std::vector<engine::GameObject*> CurrentPopups();
// What shows over them: the loading screen while it is up, banners and toasts.
std::vector<engine::GameObject*> CurrentOverlays();

}  // namespace app
