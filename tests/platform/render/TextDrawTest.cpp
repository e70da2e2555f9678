#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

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
  Text2D top = WhiteText("Go", rect);
  top.verticalAlign = TextVerticalAlign::Top;
  Text2D bottom = top;
  bottom.verticalAlign = TextVerticalAlign::Bottom;
  frame.overlay = {top};
  EXPECT_LT(extent(DrawAndRead(frame))[2], 22) << "at the top of its box";
  frame.overlay = {bottom};
  EXPECT_GT(extent(DrawAndRead(frame))[3], 98) << "at the foot of its box";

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

TEST_F(TextDraw, RunsOfTwoColoursInkTheirOwnHalvesAndFadeWithTheText) {
  Frame frame = Empty();
  Text2D text = WhiteText("", {0, 0, kWidth, kHeight});
  text.fontSize = 30;
  text.colour = {0, 1, 0, 1};
  text.runs = {{"WW", engine::Color{1, 0, 0, 1}, false, false}, {"WW", std::nullopt, true, true}};
  frame.overlay = {text};
  // Reddest and greenest channel in each half.
  auto peaks = [](const Picture& p, int x0, int x1) {
    int red = 0, green = 0;
    for (int y = 0; y < p.height; ++y) {
      for (int x = x0; x < x1; ++x) {
        const Rgb c = At(p, x, y);
        if (c.g < 20) red = std::max(red, c.r);
        if (c.r < 20) green = std::max(green, c.g);
      }
    }
    return std::pair{red, green};
  };
  const Picture picture = DrawAndRead(frame);
  // The halves without the seam, where a slanted letter may lean over.
  const auto [leftRed, leftGreen] = peaks(picture, 0, kWidth / 2 - 10);
  const auto [rightRed, rightGreen] = peaks(picture, kWidth / 2 + 10, kWidth);
  EXPECT_GT(leftRed, 200);
  EXPECT_LT(leftGreen, 60) << "the run's own colour, not the text's";
  EXPECT_GT(rightGreen, 200) << "a run without a colour takes the text's";
  EXPECT_LT(rightRed, 60);
  EXPECT_GT(CountInk(picture, kWidth / 2, 0, kWidth, kHeight, {0, 0, 0}), 50);

  frame.overlay.front() = [&] {
    Text2D faded = text;
    faded.colour.a = 0.5f;
    return faded;
  }();
  const auto [fadedRed, fadedGreen] = peaks(DrawAndRead(frame), 0, kWidth);
  EXPECT_NEAR(fadedRed, 128, 20) << "a fade of the text fades a coloured run too";
  EXPECT_NEAR(fadedGreen, 128, 20);
}

TEST_F(TextDraw, RunsAreKeyedByTheirStylesAndDrawALayerAColour) {
  TextCache texts("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  const Text2D plain = WhiteText("CAR PARK", {0, 0, 200, 40});
  Text2D red = plain;
  red.runs = {{"CAR", engine::Color{1, 0, 0, 1}, false, false}, {" PARK", std::nullopt, false, false}};
  Text2D blue = red;
  blue.runs.front().colour = engine::Color{0, 0, 1, 1};
  Text2D slanted = red;
  slanted.runs.back().italic = true;
  const TextBlock* shown[] = {texts.Get(plain, 1), texts.Get(red, 1), texts.Get(blue, 1), texts.Get(slanted, 1)};
  for (const TextBlock* block : shown) ASSERT_NE(block, nullptr);
  EXPECT_EQ(texts.size(), 4u);
  EXPECT_EQ(shown[0]->layers.size(), 1u);
  EXPECT_EQ(shown[1]->layers.size(), 2u);
  EXPECT_EQ(shown[1]->width, shown[0]->width) << "the same letters in the same face";
  Text2D sameColour = red;
  sameColour.runs.back().colour = sameColour.runs.front().colour;
  const TextBlock* one = texts.Get(sameColour, 1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->layers.size(), 1u) << "pieces of one colour share a layer";
}

// Inter's figures are proportional: a one is narrower than a nought unless the text asks for
// tabular figures, which give every digit the widest one's room.
TEST_F(TextDraw, TabularFiguresKeepANumbersWidthAndSizedRunsTheirOwnSize) {
  TextCache texts("/usr/share/fonts/opentype/inter/Inter-Regular.otf", "/usr/share/fonts/opentype/inter/Inter-Bold.otf");
  auto width = [&](const char* text, bool tabular) {
    Text2D t = WhiteText(text, {0, 0, 400, 40});
    t.tabularFigures = tabular;
    const TextBlock* block = texts.Get(t, 1);
    return block ? block->width : -1;
  };
  EXPECT_LT(width("1111", false), width("0000", false));
  EXPECT_NEAR(width("1111", true), width("0000", true), 2);
  EXPECT_NEAR(width("1,111 km", true), width("8,808 km", true), 2) << "the figures alone are tabular";
  EXPECT_GE(width("1111", true), width("0000", false) - 2);

  Text2D plain = WhiteText("", {0, 0, 400, 200});
  plain.runs = {{"speed ", std::nullopt, false, false}, {"88", std::nullopt, false, false}};
  Text2D sized = plain;
  sized.runs.back().size = 60;
  const TextBlock* small = texts.Get(plain, 1);
  const TextBlock* large = texts.Get(sized, 1);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  EXPECT_GT(large->height, 2 * small->height) << "the line is as tall as its largest run";
  EXPECT_GT(large->width, small->width + 40);

  // Too big for its box, the sized run shrinks with the rest of the text.
  Text2D fitted = sized;
  fitted.rect = {0, 0, 400, 40};
  fitted.leastFontSize = 8;
  const TextBlock* shrunk = texts.Get(fitted, 1);
  ASSERT_NE(shrunk, nullptr);
  EXPECT_LE(shrunk->height, 40);
  EXPECT_LT(shrunk->width, large->width);
}

// A text with a letter the main face lacks is drawn whole with the fallback face; an icon text
// with the icon face, whose glyph the main face does not have.
TEST_F(TextDraw, MissingLettersTakeTheFallbackFaceAndIconsTheIconFace) {
  constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  constexpr const char* kIcons = "/usr/share/fonts/truetype/fork-awesome/forkawesome-webfont.ttf";
  // The icon face as the main one: it has no Cyrillic letters.
  TextCache texts(FontFiles{kIcons, kIcons, kDejaVu, kDejaVu, kIcons});
  TextCache dejaVu(kDejaVu, kDejaVu);
  const Text2D russian = WhiteText("\xD0\x93\xD0\xB0\xD1\x80\xD0\xB0\xD0\xB6", {0, 0, 200, 40});  // "Garage"
  const TextBlock* fallback = texts.Get(russian, 1);
  const TextBlock* direct = dejaVu.Get(russian, 1);
  ASSERT_NE(fallback, nullptr);
  ASSERT_NE(direct, nullptr);
  EXPECT_EQ(fallback->width, direct->width) << "drawn with the fallback face";
  Text2D gear = WhiteText("\xEF\x80\x93", {0, 0, 40, 40});  // a cog
  gear.icon = true;
  Frame frame = Empty();
  frame.overlay.push_back(gear);
  EXPECT_GT(CountInk(DrawAndRead(frame), 0, 0, 40, 40, {0, 0, 0}), 40) << "the icon face has the glyph";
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

// A readout that changes every frame makes a new text each frame: the places of those let go
// are taken again, so the shared pictures stay few however long it runs.
TEST_F(TextDraw, TextsThatComeAndGoReuseTheirPlacesInTheSharedPicture) {
  TextCache texts("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  const Text2D title = WhiteText("GARAGE", {0, 0, 200, 40});
  std::size_t pages = 0;
  for (std::uint64_t frame = 1; frame <= 4000; ++frame) {
    ASSERT_NE(texts.Get(title, frame), nullptr);
    ASSERT_NE(texts.Get(WhiteText(std::to_string(frame) + " KM/H", {0, 0, 200, 40}), frame), nullptr) << frame;
    texts.Evict(frame, 120);
    if (frame == 2000) pages = texts.atlasPages();
  }
  EXPECT_LE(pages, 3u);
  EXPECT_EQ(texts.atlasPages(), pages) << "no more pages for a longer run";
  // Drawn from the shared picture, a text inks as it would alone.
  Frame frame = Empty();
  for (int i = 0; i < 3; ++i) frame.overlay.push_back(WhiteText("88", {5.0f + 50 * i, 10, 45, 40}));
  const Picture picture = DrawAndRead(frame);
  const int first = CountInk(picture, 5, 10, 50, 50, {0, 0, 0});
  EXPECT_GT(first, 30);
  for (int i = 1; i < 3; ++i) EXPECT_EQ(CountInk(picture, 5 + 50 * i, 10, 50 + 50 * i, 50, {0, 0, 0}), first) << i;
  EXPECT_EQ(CountInk(picture, 0, 0, kWidth, kHeight, {0, 0, 0}), 3 * first) << "nothing of a neighbour in the picture";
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
  // A text in one style is one run; its lines as texts.
  auto lines = [&](const std::string& text, int width) {
    std::vector<std::string> out;
    const auto runLines = TextCache::RunLines({{text, std::nullopt, false, false}}, width,
                                              [&](const TextRun&, const std::string& s) { return measure(s); });
    for (const RunLine& line : runLines) {
      std::string joined;
      for (const RunPiece& piece : line) joined += piece.text;
      out.push_back(joined);
    }
    return out;
  };
  for (const Case& c : cases) EXPECT_EQ(lines(c.text, c.width), c.lines) << c.text;
}

TEST(TextLines, RunsWrapAsOneTextAndSplitAtTheirEnds) {
  // Ten pixels a byte, twenty in bold.
  auto measure = [](const TextRun& run, const std::string& s) {
    return static_cast<int>(s.size()) * (run.bold ? 20 : 10);
  };
  const TextRun a{"ab ", std::nullopt, false, false};
  const TextRun b{"cd ef", engine::Color{1, 0, 0, 1}, false, false};
  TextRun boldB = b;
  boldB.bold = true;
  struct Case {
    std::vector<TextRun> runs;
    int width;
    std::vector<RunLine> lines;
  };
  const Case cases[] = {
      {{a, b}, 0, {{{0, "ab "}, {1, "cd ef"}}}},
      {{a, b}, 50, {{{0, "ab "}, {1, "cd"}}, {{1, "ef"}}}},
      // The bold run is wider: its first word no longer fits beside the first run.
      {{a, boldB}, 50, {{{0, "ab"}}, {{1, "cd"}}, {{1, "ef"}}}},
      // A word across two runs stays whole.
      {{{"CA", std::nullopt, false, false}, {"R PARK", std::nullopt, false, false}}, 40,
       {{{0, "CA"}, {1, "R"}}, {{1, "PARK"}}}},
      {{{"a\nb", std::nullopt, false, false}, {"c", std::nullopt, false, false}}, 0, {{{0, "a"}}, {{0, "b"}, {1, "c"}}}},
  };
  for (const Case& c : cases) EXPECT_EQ(TextCache::RunLines(c.runs, c.width, measure), c.lines) << c.width;
}

// A text fitted to its box: drawn smaller while it does not fit, whole words a line, then
// cut with an ellipsis at the least size.
TEST(TextLines, TooLongForItsBoxItShrinksThenEndsWithAnEllipsis) {
  // A byte is as wide as the size (the ellipsis counts three bytes); a line is the size tall.
  auto measure = [](const TextRun&, const std::string& s, int size) { return static_cast<int>(s.size()) * size; };
  auto lineHeight = [](int size) { return size; };
  struct Case {
    std::string text;
    int size, least, width, height;
    int fittedSize;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"ab cd", 10, 5, 100, 10, 10, {"ab cd"}},
      // Two lines at 10 need 20 of height: at 6 the whole fits one line.
      {"ab cd", 10, 5, 30, 10, 6, {"ab cd"}},
      // Wrapped between words, never inside one.
      {"abcd ef", 10, 8, 40, 20, 10, {"abcd", "ef"}},
      // No room even at the least size: the last line kept ends with an ellipsis.
      {"abcdefghij", 10, 5, 40, 10, 5, {"abcde\xE2\x80\xA6"}},
      {"ab cd ef gh", 10, 5, 25, 5, 5, {"ab\xE2\x80\xA6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto [size, runLines] = TextCache::FitLines({{c.text, std::nullopt, false, false}}, c.size, c.least, c.width,
                                                      c.height, true, measure, lineHeight);
    EXPECT_EQ(size, c.fittedSize);
    std::vector<std::string> lines;
    for (const RunLine& line : runLines) {
      std::string joined;
      for (const RunPiece& piece : line) joined += piece.text;
      lines.push_back(joined);
    }
    EXPECT_EQ(lines, c.lines);
  }
}

}  // namespace
}  // namespace render::test
