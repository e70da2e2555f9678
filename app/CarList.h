#pragma once
#include <string>

namespace app {

// One line per networked car in the scene: its object name, its owner, whether it is this
// game's own, its car and the look put on it. Read only.
std::string CarList();

}  // namespace app
