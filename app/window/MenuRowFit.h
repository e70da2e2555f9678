#pragma once
#include <functional>
#include <string>

#include "app/window/InterfaceLayout.h"
#include "platform/engine/GameObject.h"

namespace app {

// The largest label a menu bar item of that height (window pixels) takes.
float BarLabelCap(float itemHeight);

// The menu bar's items and the main menu's tiles sized to their words, so each word takes one
// line at one size along its row: the bar's items spread across the window, long words given
// more width; the tiles as wide as their icon and word. `wordOf`: the word a button shows.
void FitMenuRows(InterfaceLayout& layout, int width, const std::function<std::string(const engine::GameObject&)>& wordOf);

}  // namespace app
