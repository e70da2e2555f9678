#pragma once
#include <optional>

#include "platform/engine/Math.h"
#include "platform/paint/Texture.h"

namespace shapes {

// The one colour that covers most of a paint picture: the coat its stickers were stamped on.
// None when no colour does (a patterned skin), or the picture has no pixels.
std::optional<engine::Color> PaintCoat(const paint::Texture& picture);

}  // namespace shapes
