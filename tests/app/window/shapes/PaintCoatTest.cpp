/*
 * Checks that a car's main paint colour is found in its painted picture when one colour dominates,
 * and that no colour is reported when none does. Small pictures are painted from a colour
 * function, passed to the coat finder, and the optional result is compared with what each case
 * expects. The first case is then used again to check the colour itself.
 */
#include "app/window/shapes/PaintCoat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

// A 96 x 64 picture whose pixel (x, y) is `colour(x, y)` (bytes).
paint::Texture Picture(const std::function<std::uint32_t(int, int)>& colour) {
  paint::Texture t("Paint", 96, 64);
  for (int y = 0; y < t.height; ++y) {
    for (int x = 0; x < t.width; ++x) {
      const std::uint32_t c = colour(x, y);
      // The colour is packed as 0xRRGGBB, so the shifts push red, green and blue in that order,
      // three bytes a pixel with no alpha.
      t.pixels.push_back(static_cast<std::uint8_t>(c >> 16));
      t.pixels.push_back(static_cast<std::uint8_t>(c >> 8));
      t.pixels.push_back(static_cast<std::uint8_t>(c));
    }
  }
  return t;
}

TEST(PaintCoatTest, FindsTheCoatUnderStickersAndNoneInAPattern) {
  struct Case {
    std::string name;
    paint::Texture picture;
    bool coat;
  };
  // The brown coat must stay first, since its colour is checked by index below. Its flag covers 19
  // by 15 pixels, 285 of 6144.
  const Case cases[] = {
      {"a brown coat with a flag", Picture([](int x, int y) { return x > 20 && x < 40 && y < 15 ? 0x20A040u : 0x664026u; }), true},
      // Back from JPEG the coat strays a level or two either way, across a level's edge too.
      {"a noisy coat", Picture([](int x, int y) { return (x + y) % 2 ? 0x604020u : 0x5E3E1Eu; }), true},
      {"stripes half and half", Picture([](int x, int) { return x % 16 < 8 ? 0xFFFFFFu : 0x000080u; }), false},
      {"no pixels", paint::Texture("Named", 4, 4), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto coat = shapes::PaintCoat(c.picture);
    ASSERT_EQ(coat.has_value(), c.coat);
  }
  const auto brown = shapes::PaintCoat(cases[0].picture);
  ASSERT_TRUE(brown);
  // Bytes become fractions of 255, so 0x66 is 0.4; the tolerance of 0.01 allows about two and a
  // half levels.
  EXPECT_NEAR(brown->r, 0x66 / 255.0f, 0.01f);
  EXPECT_NEAR(brown->g, 0x40 / 255.0f, 0.01f);
  EXPECT_NEAR(brown->b, 0x26 / 255.0f, 0.01f);
}

}  // namespace
