#pragma once
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/render/Frame.h"

namespace pictures {

// The interface's pictures that the game names but has no pixels for, drawn by code. Each is
// made once by its caller and kept; sizes are the picture's side in pixels.

// One of the twelve player avatars (1 to 12): its own colour, figure and pattern on a disc.
render::Picture Avatar(int number, int side);
// A badge's medal with the icon of its kind, in colour once completed and grey until then.
render::Picture Badge(std::string_view badge, bool completed, int side);
// A loading slide by its name: the city by day or night, the garage, the car park.
render::Picture LoadingSlide(std::string_view name, int width, int height);
// A mode card's picture: its mode's large icon on a gradient of its own.
render::Picture ModeCard(std::string_view mode, int width, int height);
// The season unlock's backdrop: the season's colours with an open padlock, large.
render::Picture SeasonUnlock(int season, int width, int height);
// A notification banner's icon: a badge's medal, or a bell for any other news.
render::Picture NotificationIcon(bool badge, int side);
// A neon kit: its glow under a car's outline.
render::Picture Neon(engine::Color glow, int width, int height);
// A colour's swatch: a rounded chip of it with a light edge; a two-tone paint shows its second
// colour in the lower right half.
render::Picture Swatch(engine::Color colour, int side);
render::Picture Swatch(engine::Color colour, engine::Color second, int side);
// A decal category's tab icon: a flag, a badge, a sticker, a brush or letters.
render::Picture DecalCategory(std::string_view category, int side);

}  // namespace pictures
