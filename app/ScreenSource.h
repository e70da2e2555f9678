#pragma once
#include <vector>

#include "platform/engine/GameObject.h"

namespace ui {
class Text;
}

namespace app {

// The objects on the screen manager's two layers: the current screen and the current popup.
std::vector<engine::GameObject*> CurrentScreens();
std::vector<engine::GameObject*> CurrentPopups();
// What shows over them: the loading screen while it is up, banners and toasts.
std::vector<engine::GameObject*> CurrentOverlays();
// True while a layer is switching or a screen or popup plays its intro or outro.
bool ScreensSwitching();
// The loading screen's percentage while it is up, else null.
const ui::Text* LoadingProgress();

}  // namespace app
