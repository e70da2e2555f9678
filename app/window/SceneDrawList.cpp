#include "app/window/SceneDrawList.h"

namespace app {

void SceneDrawList::Build(int, int, std::vector<render::Scene3D>& scenes) { scenes.clear(); }

}  // namespace app
