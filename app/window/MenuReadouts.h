#pragma once
// The main menu's readouts in its top bar, drawn as the bar's own lines rather than as loose
// labels: the player's name and season line at the left, the network state as a pill with its
// state's dot.
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/render/Frame.h"

namespace app {

// True when it drew the object's text (the caller then draws no text of it).
bool DrawMenuReadout(const InterfaceBox& b, std::vector<render::Item2D>& items);

// The lucky wheel's prize, while its line names one, as a banner across the wheel with the
// amount and its coin, drawn with the pointer (over the wheel); the line itself is then not
// drawn. True when it drew the object's text.
bool DrawWheelPrize(const InterfaceBox& b, const InterfaceLayout& layout, std::vector<render::Item2D>& items);

}  // namespace app
