#pragma once
// A room's lobby in three cards: the room's settings at the left, the players in the middle,
// the chat at the right, each a panel round what it holds, drawn under them.
#include <optional>
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/render/Frame.h"

namespace app {

// The object's words lie on one of a lobby's cards (its settings' labels, the player list's
// title; the room browser's filters' title), which is all the backing they need.
bool OnLobbyCard(const engine::GameObject& object);
// What the window draws of the object and all below it, grown into one box.
void GrowAround(const InterfaceLayout& layout, const engine::GameObject* o, std::optional<engine::Rect>& around);
// A panel round the box, a margin wide, drawn with the screen's root.
void PanelAround(const InterfaceBox& root, const std::optional<engine::Rect>& around, std::vector<render::Item2D>& items);
// A lobby's settings as a form: each label small and muted at its field's left, a guest's
// values in fields' shapes. True when it drew the object's text.
bool DrawLobbyFormText(const InterfaceBox& b, std::vector<render::Item2D>& items);
// A lobby's row of a player not ready yet: a muted clock where the ready tick comes, so each
// row says where its player stands. Drawn with the row.
void DrawNotReadyMark(const InterfaceBox& b, std::vector<render::Item2D>& items);
// Drawn with the lobby's own root, before anything on it.
void DrawLobbyCards(const InterfaceBox& root, const InterfaceLayout& layout, std::vector<render::Item2D>& items);

}  // namespace app
