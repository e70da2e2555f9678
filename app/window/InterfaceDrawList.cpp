#include "app/window/InterfaceDrawList.h"

namespace app {

void InterfaceDrawList::Build(int, int, std::vector<render::Item2D>& items) const { items.clear(); }

}  // namespace app
