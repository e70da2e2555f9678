#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/render/TextCache.h"
#include "tests/platform/render/DrawTestSupport.h"

namespace render::test {
namespace {

using TextDraw = DrawTest;

Text2D WhiteText(std::string text, engine::Rect rect, TextAlign align = TextAlign::Center) {
  Text2D t;
  t.text = std::move(text);
  t.rect = rect;
  t.colour = engine::Color::White();
  t.fontSize = 20;
  t.align = align;
  return t;
}

TEST_F(TextDraw, ATextInksItsRectAndNothingOutside) {
  // Latin, Cyrillic and the Turkish letters, each a fixture of its own script.
  for (const char* text : {"Play", "\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0\xd1\x82\xd1\x8c", "\xc4\x9f\xc3\xbc\xc5\x9f\xc4\xb1\xc4\xb0\xc3\xa7"}) {
    Frame frame = Empty();
    frame.overlay.push_back(WhiteText(text, {40, 40, 80, 40}));
    const Picture picture = DrawAndRead(frame);
    EXPECT_GT(CountInk(picture, 40, 40, 120, 80, {0, 0, 0}), 30) << text;
    const int all = CountInk(picture, 0, 0, kWidth, kHeight, {0, 0, 0});
    EXPECT_EQ(all, CountInk(picture, 40, 40, 120, 80, {0, 0, 0})) << text;
    // Letters, not a filled block: the ink leaves most of the rect's middle band bare.
    EXPECT_LT(CountInk(picture, 40, 50, 120, 70, {0, 0, 0}), 80 * 20 / 2) << text;
  }
}

TEST_F(TextDraw, AlignmentLineBreaksAndWrapping) {
  // Ink's extent: left, right, top and bottom columns and rows.
  auto extent = [](const Picture& p) {
    int left = p.width, right = -1, top = p.height, bottom = -1;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        if (At(p, x, y).r > 60) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
    }
    return std::array<int, 4>{left, right, top, bottom};
  };
  const engine::Rect rect{10, 10, 140, 100};
  Frame frame = Empty();
  frame.overlay = {WhiteText("Go", rect, TextAlign::Left)};
  const auto left = extent(DrawAndRead(frame));
  frame.overlay = {WhiteText("Go", rect, TextAlign::Right)};
  const auto right = extent(DrawAndRead(frame));
  frame.overlay = {WhiteText("Go", rect, TextAlign::Center)};
  const auto centre = extent(DrawAndRead(frame));
  EXPECT_LT(left[0], 16);
  EXPECT_GT(right[1], 140);
  EXPECT_NEAR((centre[0] + centre[1]) / 2, 80, 4);
  EXPECT_NEAR((centre[2] + centre[3]) / 2, 60, 6) << "vertically centred";

  frame.overlay = {WhiteText("Go\nGo", rect)};
  const auto twoLines = extent(DrawAndRead(frame));
  EXPECT_GT(twoLines[3] - twoLines[2], 2 * (centre[3] - centre[2]));

  Text2D wrapped = WhiteText("one two three four", {10, 10, 60, 100});
  frame.overlay = {wrapped};
  const auto wrappedExtent = extent(DrawAndRead(frame));
  EXPECT_GE(wrappedExtent[0], 10);
  EXPECT_LE(wrappedExtent[1], 70);
  EXPECT_GT(wrappedExtent[3] - wrappedExtent[2], 3 * (centre[3] - centre[2]));
  wrapped.wrap = false;
  frame.overlay = {wrapped};
  const auto oneLine = extent(DrawAndRead(frame));
  EXPECT_GT(oneLine[1] - oneLine[0], 60) << "unwrapped, the line runs past the rect";
}

TEST_F(TextDraw, TextsAreClippedAndTakeTheirColour) {
  Frame frame = Empty();
  Text2D text = WhiteText("WWWW", {0, 0, kWidth, kHeight});
  text.fontSize = 40;
  text.colour = {1, 0, 0, 1};
  text.clip = {0, 0, kWidth / 2, kHeight};
  frame.overlay = {text};
  const Picture picture = DrawAndRead(frame);
  EXPECT_GT(CountInk(picture, 0, 0, kWidth / 2, kHeight, {0, 0, 0}), 50);
  EXPECT_EQ(CountInk(picture, kWidth / 2, 0, kWidth, kHeight, {0, 0, 0}), 0);
  int green = 0;
  for (std::size_t i = 1; i < picture.rgba.size(); i += 4) green = std::max<int>(green, picture.rgba[i]);
  EXPECT_LT(green, 10);
}

TEST_F(TextDraw, WithoutTheFontTextsAreSkippedWithOneLogLine) {
  engine::LogCapture log;
  TextCache texts("/nonexistent/Regular.ttf", "/nonexistent/Bold.ttf");
  for (int frame = 1; frame <= 3; ++frame) {
    EXPECT_EQ(texts.Get(WhiteText("Play", {0, 0, 100, 40}), static_cast<std::uint64_t>(frame)), nullptr);
  }
  EXPECT_EQ(log.Count("texts are not drawn"), 1);
}

TEST_F(TextDraw, RenderedStringsAreKeptWhileShownAndThenLetGo) {
  TextCache texts("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  const Text2D a = WhiteText("A", {0, 0, 100, 40});
  const TextBlock* first = texts.Get(a, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(texts.Get(a, 2), first);
  Text2D bold = a;
  bold.bold = true;
  EXPECT_NE(texts.Get(bold, 2), first);
  Text2D big = a;
  big.fontSize = 60;
  const TextBlock* bigBlock = texts.Get(big, 2);
  ASSERT_NE(bigBlock, nullptr);
  EXPECT_GT(bigBlock->height, 2 * first->height);
  Text2D b = a;
  b.text = "B";
  ASSERT_NE(texts.Get(b, 2), nullptr);
  EXPECT_EQ(texts.Get(b, 2)->height, first->height) << "the face is back at the small size";
  EXPECT_EQ(texts.size(), 4u);
  texts.Evict(50, 10);
  EXPECT_EQ(texts.size(), 0u);
}

TEST(TextLines, BreaksAtNewLinesAndWrapsWordsAtTheWidth) {
  // Ten pixels a byte.
  auto measure = [](const std::string& s) { return static_cast<int>(s.size()) * 10; };
  struct Case {
    std::string text;
    int width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a b c", 0, {"a b c"}},
      {"a b c", 30, {"a b", "c"}},
      {"a\n\nb", 0, {"a", "", "b"}},
      {"one two", 100, {"one two"}},
      {"abcdef gh", 30, {"abc", "def", "gh"}},
      // Two-byte letters are not cut in half.
      {"\xd0\x90\xd0\x91\xd0\x92", 30, {"\xd0\x90", "\xd0\x91", "\xd0\x92"}},
      {"", 30, {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(TextCache::Lines(c.text, c.width, measure), c.lines) << c.text;
}

}  // namespace
}  // namespace render::test
