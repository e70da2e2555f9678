/*
 * Checks that the generated decal and skin pictures have the right size, are in colour and can be
 * told apart. Both tests collect their pictures from the enum or the vehicle catalogue and hand
 * them to ExpectPictures. That looks at every pixel for colour, then compares small samples of
 * each pair, which keeps the many comparisons cheap.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/PaintPictures.h"
#include "frame/VehicleCatalogue.h"
#include "platform/engine/EnumName.h"

namespace {

// Every fourth pixel of every fourth row, enough to tell pictures apart.
struct Sample {
  std::string name;
  std::vector<std::uint8_t> pixels;
};

Sample SampleOf(const paint::Texture& t) {
  Sample s{t.name, {}};
  // The step divides each side into 32, so a picture of 128 gives a step of 4 and 32 * 32 = 1024
  // samples. The sides have to be at least 32, or the step would be 0.
  for (int y = 0; y < t.height; y += t.height / 32) {
    for (int x = 0; x < t.width; x += t.width / 32) {
      // Pixels lie row by row, three bytes each, without padding. In a picture 128 wide, x = 4 and
      // y = 4 start at byte (4 * 128 + 4) * 3 = 1548.
      const auto* p = &t.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)) * 3];
      s.pixels.insert(s.pixels.end(), p, p + 3);
    }
  }
  return s;
}

// Sampled pixels that clearly differ in some channel.
int Differing(const Sample& a, const Sample& b) {
  // Both samples must come from pictures of the same size, which ExpectPictures has asserted
  // before it compares. A pixel counts once, however many of its channels differ by more than 40.
  int n = 0;
  for (std::size_t i = 0; i < a.pixels.size(); i += 3) {
    for (std::size_t c = 0; c < 3; ++c) {
      if (std::abs(a.pixels[i + c] - b.pixels[i + c]) > 40) {
        ++n;
        break;
      }
    }
  }
  return n;
}

void ExpectPictures(const std::vector<std::shared_ptr<paint::Texture>>& pictures, int size) {
  std::vector<Sample> samples;
  for (const auto& t : pictures) {
    ASSERT_TRUE(t);
    SCOPED_TRACE(t->name);
    ASSERT_EQ(t->width, size);
    ASSERT_EQ(t->height, size);
    ASSERT_TRUE(t->HasPixels());
    // In colour: several colours, at least one of them not a grey.
    std::set<std::tuple<int, int, int>> colours;
    bool chromatic = false;
    for (std::size_t i = 0; i < t->pixels.size(); i += 3) {
      const int r = t->pixels[i], g = t->pixels[i + 1], b = t->pixels[i + 2];
      colours.insert({r, g, b});
      // The gap between the strongest and weakest channel is 0 for a grey; (200, 100, 150) has a
      // gap of 100 and counts as coloured. One such pixel is enough.
      chromatic = chromatic || std::max({r, g, b}) - std::min({r, g, b}) > 80;
    }
    EXPECT_GE(colours.size(), 2u);
    EXPECT_TRUE(chromatic);
    samples.push_back(SampleOf(*t));
  }
  // Pairwise distinct, by more than a few stray pixels (1 in 100 of the samples).
  for (std::size_t i = 0; i < samples.size(); ++i) {
    for (std::size_t j = i + 1; j < samples.size(); ++j) {
      EXPECT_GE(Differing(samples[i], samples[j]), 10) << samples[i].name << " and " << samples[j].name;
    }
  }
}

TEST(PaintPicturesTest, EveryDecalHasItsOwnPictureInColour) {
  std::vector<std::shared_ptr<paint::Texture>> pictures;
  for (int i = 0; i < engine::EnumCount<ModificationDecalID>(); ++i) {
    const auto id = static_cast<ModificationDecalID>(i);
    pictures.push_back(content::MakeDecalPicture(id));
    ASSERT_TRUE(pictures.back());
    EXPECT_EQ(pictures.back()->name, engine::EnumName(id));
  }
  ExpectPictures(pictures, content::kDecalPictureSize);
}

TEST(PaintPicturesTest, EverySkinOfTheCatalogueHasItsOwnPictureInColour) {
  std::vector<std::shared_ptr<paint::Texture>> pictures;
  for (const Colors& c : content::BuiltInVehicleCatalogue().defaultModifications.colorSystem.colors) {
    auto picture = content::MakeSkinPicture(c.modificationColorID);
    // The flag and the picture have to agree both ways: a colour without the flag must give null,
    // not a spare picture.
    EXPECT_EQ(picture != nullptr, c.GoldColorActive) << engine::EnumName(c.modificationColorID);
    if (picture) pictures.push_back(std::move(picture));
  }
  ASSERT_EQ(pictures.size(), 43u);
  ExpectPictures(pictures, content::kSkinPictureSize);
}

}  // namespace
