#pragma once
// A room's lobby in three cards: the room's settings at the left, the players in the middle,
// the chat at the right, each a panel round what it holds, drawn under them.
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/render/Frame.h"

namespace app {

// The object's words lie on one of a lobby's cards (its settings' labels, the player list's
// title), which is all the backing they need.
bool OnLobbyCard(const engine::GameObject& object);
// Drawn with the lobby's own root, before anything on it.
void DrawLobbyCards(const InterfaceBox& root, const InterfaceLayout& layout, std::vector<render::Item2D>& items);

}  // namespace app
