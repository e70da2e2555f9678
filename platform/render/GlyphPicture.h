#pragma once
// A text (an icon font's glyph, most often) drawn once into a picture: white where it covers,
// its coverage in the alpha, for a painter to tint and lay over its own drawing.
#include <string>
#include <string_view>

#include "platform/render/Frame.h"

namespace render {

// Empty (no pixels) when the font cannot be opened or has no such glyph.
Picture GlyphPicture(const std::string& fontFile, std::string_view utf8, int pixels);

}  // namespace render
