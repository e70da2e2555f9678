// The pictures drawn by code for images the game names without pixels.
#include "app/window/pictures/Drawings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Width and height in pixels of the avatars and badges. At 96 it divides evenly by 2 and by 3,
// which the tests rely on to pick the middle pixel and the middle third.
constexpr int kSide = 96;

// The mean difference of two same-sized pictures' colours where either is drawn, 0 to 1.
float Difference(const render::Picture& a, const render::Picture& b) {
  double sum = 0;
  int count = 0;
  // The loop is bounded by the first picture alone, so the second must be at least as large.
  for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
    // Pixels clear in both pictures are left out, so shared empty corners can't water down the
    // mean. A pixel drawn in just one of them still counts.
    if (a.rgba[i + 3] == 0 && b.rgba[i + 3] == 0) continue;
    for (int c = 0; c < 3; ++c) sum += std::abs(a.rgba[i + c] - b.rgba[i + c]);
    ++count;
  }
  // One counted pixel that is 51 off in each channel gives 153 / (1 * 3 * 255) = 0.2. Two wholly
  // clear pictures give 0 and so fail the tests that ask for a difference.
  return count ? static_cast<float>(sum / (count * 3 * 255.0)) : 0;
}

// How far the drawn pixels stray from grey on average, 0 to 1.
float Colourfulness(const render::Picture& p) {
  double sum = 0;
  int count = 0;
  for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
    // Pixels less than about half opaque are skipped, so faint edges don't sway the average.
    if (p.rgba[i + 3] < 128) continue;
    const int hi = std::max({p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]}), lo = std::min({p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]});
    // The spread between strongest and weakest channel is 0 for any grey and 255 for pure red.
    sum += hi - lo;
    ++count;
  }
  return count ? static_cast<float>(sum / (count * 255.0)) : 0;
}

// Pixels lie row by row, four values each with alpha last. There is no bounds check, so x and y
// must lie inside the picture.
int Alpha(const render::Picture& p, int x, int y) { return p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4 + 3]; }

TEST(DrawingsTest, TheTwelveAvatarsAreRoundAndEachLooksItsOwn) {
  std::vector<render::Picture> avatars;
  for (int n = 1; n <= 12; ++n) {
    avatars.push_back(pictures::Avatar(n, kSide));
    const render::Picture& a = avatars.back();
    ASSERT_EQ(a.width, kSide);
    ASSERT_EQ(a.rgba.size(), static_cast<std::size_t>(kSide * kSide * 4));
    // A disc: see-through in its corners, solid in its middle.
    EXPECT_EQ(Alpha(a, 1, 1), 0) << n;
    EXPECT_EQ(Alpha(a, kSide / 2, kSide / 2), 255) << n;
  }
  for (std::size_t i = 0; i < avatars.size(); ++i) {
    // Starting at i + 1 compares each pair once and never a picture with itself.
    for (std::size_t j = i + 1; j < avatars.size(); ++j) {
      EXPECT_GT(Difference(avatars[i], avatars[j]), 0.08f) << "avatars " << i + 1 << " and " << j + 1;
    }
  }
}

TEST(DrawingsTest, ABadgeShowsTheIconOfItsKindInColourOnceCompletedAndGreyUntilThen) {
  const render::Picture car = pictures::Badge("BadgeVehicleCollector", true, kSide);
  const render::Picture carGrey = pictures::Badge("BadgeVehicleCollector", false, kSide);
  const render::Picture trophy = pictures::Badge("BadgeMasterDriver", true, kSide);
  EXPECT_GT(Colourfulness(car), 0.25f);
  EXPECT_LT(Colourfulness(carGrey), 0.02f);
  // The icon in its middle: light strokes over the medal's colour, not a plain disc.
  int light = 0;
  // The middle third runs from 32 to 63 both ways, 1024 pixels, so the light ones must number
  // between 103 and 920.
  for (int y = kSide / 3; y < 2 * kSide / 3; ++y) {
    for (int x = kSide / 3; x < 2 * kSide / 3; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * kSide + x) * 4;
      light += car.rgba[at] > 230 && car.rgba[at + 1] > 230 && car.rgba[at + 2] > 230;
    }
  }
  const int all = (kSide / 3) * (kSide / 3);
  EXPECT_GT(light, all / 10);
  EXPECT_LT(light, all * 9 / 10);
  EXPECT_GT(Difference(car, trophy), 0.1f);
  // An unknown badge still gets a medal.
  EXPECT_EQ(Alpha(pictures::Badge("NoSuchBadge", true, kSide), kSide / 2, kSide / 2), 255);
}

TEST(DrawingsTest, SlidesAndModeCardsAreFullPicturesEachOfItsOwn) {
  const std::vector<render::Picture> slides = {
      pictures::LoadingSlide("LoadingCityDay", 160, 90), pictures::LoadingSlide("LoadingCityNight", 160, 90),
      pictures::LoadingSlide("LoadingGarage", 160, 90), pictures::LoadingSlide("LoadingParking", 160, 90)};
  for (std::size_t i = 0; i < slides.size(); ++i) {
    EXPECT_EQ(Alpha(slides[i], 0, 0), 255) << i;
    // The last pixel of a 160 by 90 picture, so together with the first it shows the drawing
    // reaches opposite corners.
    EXPECT_EQ(Alpha(slides[i], 159, 89), 255) << i;
    for (std::size_t j = i + 1; j < slides.size(); ++j) EXPECT_GT(Difference(slides[i], slides[j]), 0.04f) << i << " " << j;
  }
  EXPECT_GT(Difference(pictures::ModeCard("ModeCareer", 160, 90), pictures::ModeCard("ModeDrift", 160, 90)), 0.1f);
}

}  // namespace
