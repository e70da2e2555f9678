#pragma once
// A match's chat field with nothing typed in it and no placeholder of its own says what it is
// for, in the table's words the lobby's chat field uses.
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/render/Frame.h"

namespace app {

// Drawn with the field's box; `typing`: the player is writing in it.
void DrawChatFieldHint(const InterfaceBox& b, bool typing, std::vector<render::Item2D>& items);

}  // namespace app
