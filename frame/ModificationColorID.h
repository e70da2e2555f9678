/*
 * Numbers the paints and gives each number its name as text. The two lists are matched by position
 * alone, so an entry has to be added, moved or removed in both at the same place.
 */
#pragma once
#include <array>
#include <string_view>

// Palette colours and skins: 7 free colours, 4 video colours, 43 gold skins. The names
// are also resource names, so their odd mix of spelled-out and digit numbers stays.
enum class ModificationColorID : int {
  // Values count from 0: free colours take 0 to 6, video colours 7 to 10 and gold skins 11 to 53.
  // A gold skin's value is its number plus 10, so GoldColor4Paint is 14 and GoldColor43Paint is
  // 53.
  FreeColorWhitePaint, FreeColorYellowPaint, FreeColorRedPaint, FreeColorPinkPaint,
  FreeColorGreenPaint, FreeColorBluePaint, FreeColorBlackPaint, AdColorBlueGreenPaint,
  AdColorPinkGreenPaint, AdColorRedYellowPaint, AdColorYellowBrownPaint, GoldColor1Paint,
  GoldColorTwoPaint, GoldColorThreePaint, GoldColor4Paint, GoldColorFivePaint, GoldColor6Paint,
  GoldColorSevenPaint, GoldColorEightPaint, GoldColor9Paint, GoldColorTenPaint, GoldColor11Paint,
  GoldColorTwelvePaint, GoldColor13Paint, GoldColor14Paint, GoldColorFifteenPaint,
  GoldColor16Paint, GoldColor17Paint, GoldColor18Paint, GoldColor19Paint, GoldColor20Paint,
  GoldColor21Paint, GoldColor22Paint, GoldColor23Paint, GoldColor24Paint, GoldColor25Paint,
  GoldColor26Paint, GoldColor27Paint, GoldColor28Paint, GoldColor29Paint, GoldColor30Paint,
  GoldColor31Paint, GoldColor32Paint, GoldColor33Paint, GoldColor34Paint, GoldColor35Paint,
  GoldColor36Paint, GoldColor37Paint, GoldColor38Paint, GoldColor39Paint, GoldColor40Paint,
  GoldColor41Paint, GoldColor42Paint, GoldColor43Paint,
};

// The argument only picks the overload by its type; its value is not used. The size is 7 + 4 + 43
// = 54. A name too many does not compile, but one too few does and leaves an empty name at the
// end.
constexpr std::array<std::string_view, 54> EnumNames(ModificationColorID) {
  return {
      "FreeColorWhitePaint", "FreeColorYellowPaint", "FreeColorRedPaint", "FreeColorPinkPaint",
      "FreeColorGreenPaint", "FreeColorBluePaint", "FreeColorBlackPaint", "AdColorBlueGreenPaint",
      "AdColorPinkGreenPaint", "AdColorRedYellowPaint", "AdColorYellowBrownPaint",
      "GoldColor1Paint", "GoldColorTwoPaint", "GoldColorThreePaint", "GoldColor4Paint",
      "GoldColorFivePaint", "GoldColor6Paint", "GoldColorSevenPaint", "GoldColorEightPaint",
      "GoldColor9Paint", "GoldColorTenPaint", "GoldColor11Paint", "GoldColorTwelvePaint",
      "GoldColor13Paint", "GoldColor14Paint", "GoldColorFifteenPaint", "GoldColor16Paint",
      "GoldColor17Paint", "GoldColor18Paint", "GoldColor19Paint", "GoldColor20Paint",
      "GoldColor21Paint", "GoldColor22Paint", "GoldColor23Paint", "GoldColor24Paint",
      "GoldColor25Paint", "GoldColor26Paint", "GoldColor27Paint", "GoldColor28Paint",
      "GoldColor29Paint", "GoldColor30Paint", "GoldColor31Paint", "GoldColor32Paint",
      "GoldColor33Paint", "GoldColor34Paint", "GoldColor35Paint", "GoldColor36Paint",
      "GoldColor37Paint", "GoldColor38Paint", "GoldColor39Paint", "GoldColor40Paint",
      "GoldColor41Paint", "GoldColor42Paint", "GoldColor43Paint",
  };
}
