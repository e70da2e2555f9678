#pragma once
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/engine/GameObject.h"

namespace app {

// A message popup (a confirm, a one-button notice, the update notice, the ad limit, the store's
// offer) laid as a card sized to what it says: the title, the body inside the card's margins at
// its words' height, the buttons as label-size pills in a row under it, the close at the card's
// top right; the whole in the middle of the window. The credits' way out is its card's close; the
// consent's words keep inside its panel's margins (the roots may be screens as well).
void FitMessagePopups(InterfaceLayout& layout, const std::vector<engine::GameObject*>& popups, int width, int height);

// A back button on a card that stands for closing it (the credits'): drawn as the card's close.
bool ClosesCard(const engine::GameObject& object);

}  // namespace app
