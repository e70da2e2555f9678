#include "app/ScreenSource.h"

namespace app {

std::vector<engine::GameObject*> CurrentScreens() { return {}; }
std::vector<engine::GameObject*> CurrentPopups() { return {}; }

}  // namespace app
