/*
 * Checks the text helpers: parsing and stripping rich text tags, making foreign text unable to
 * open a tag, and turning object names into words that can be read aloud.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/RichText.h"
#include "platform/ui/ScreenReader.h"

namespace {

TEST(RichTextTest, TagsAreTakenOutAndStyleTheirRuns) {
  struct Case {
    const char* text;
    const char* plain;
  };
  const Case cases[] = {
      {"NETWORK STATUS = <color=red>NOT CONNECTED</color>", "NETWORK STATUS = NOT CONNECTED"},
      {"<color=#FFD800>CAR</color> <b>PARK</b>", "CAR PARK"},
      {"<size=30><i>big</i></size>", "big"},
      {"a < b and c > d", "a < b and c > d"},           // not tags
      {"<color=nope>x</color>", "<color=nope>x</color>"},  // an unknown colour stays, so its end tag closes nothing
      {"</b>stray", "</b>stray"},
      {"<b>open", "open"},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::StripRichText(c.text), c.plain) << c.text;

  // Styles nest: A is bold, B is bold and green, and C is plain because both tags have closed. The
  // last two hex digits are alpha, where 80 is 128 of 255.
  const auto spans = ui::ParseRichText("<b>A<color=#00FF0080>B</color></b>C");
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_TRUE(spans[0].bold);
  EXPECT_FALSE(spans[0].color);
  EXPECT_TRUE(spans[1].bold);
  EXPECT_EQ(spans[1].color, (engine::Color{0, 1, 0, 128.0f / 255.0f}));
  EXPECT_FALSE(spans[2].bold);
  // The short form has one hex digit per channel, so F gives the full 1.
  EXPECT_EQ(ui::ParseRichText("<color=#F00>r</color>")[0].color, (engine::Color{1, 0, 0, 1}));

  // A size holds for the run it covers, the innermost one winning; an absurd one is held down.
  const auto sized = ui::ParseRichText("a<size=40>B<size=20>c</size>D</size>e<size=99999999999>f</size>");
  // The runs are a, B, c, D, e and f. Closing the inner size brings back the outer one, so D is 40
  // again, and f is held at 1000.
  ASSERT_EQ(sized.size(), 6u);
  EXPECT_FALSE(sized[0].size);
  EXPECT_EQ(sized[1].size, 40);
  EXPECT_EQ(sized[2].size, 20);
  EXPECT_EQ(sized[3].size, 40);
  EXPECT_FALSE(sized[4].size);
  EXPECT_EQ(sized[5].size, 1000);
}

TEST(RichTextTest, PeerTextCannotOpenATag) {
  const std::string neutral = ui::NeutralizeRichText("<color=red>Ali</color> <b>x");
  // Only the opening bracket is replaced, since a closing one alone starts no tag.
  EXPECT_EQ(neutral, "\u2039color=red>Ali\u2039/color> \u2039b>x");
  // Put inside the game's own markup it stays one plain run, shown as typed but for the mark.
  const auto spans = ui::ParseRichText("<color=white>" + neutral + "</color>");
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].text, neutral);
  EXPECT_FALSE(spans[0].bold);
  EXPECT_EQ(ui::NeutralizeRichText("Çağrı > 3"), "Çağrı > 3");
}

TEST(ReadableNameTest, ObjectNamesReadAsWords) {
  struct Case {
    const char* name;
    const char* readable;
  };
  const Case cases[] = {
      {"LuckyWheelButton", "Lucky wheel"},  {"CarHave", "Car have"},
      {"QuitButton", "Quit"},               {"UIStoreButton", "UI store"},
      {"Button", "Button"},                 {"DAY_LOCK", "DAY LOCK"},
      {"GiftButton(Clone)", "Gift"},
  };
  // A Button ending and a (Clone) mark are dropped, words split at capitals and later ones go
  // lower case. Runs of capitals stay, and a name that is only Button is kept.
  for (const Case& c : cases) EXPECT_EQ(ui::ReadableName(c.name), c.readable) << c.name;
  // Tags, a sign, commas and a point may surround the digits, but at least one digit is needed.
  for (const char* n : {"20,000", "-3", "1.5", "<color=red>7</color>"}) EXPECT_TRUE(ui::IsBareNumber(n)) << n;
  for (const char* n : {"", "SEASON 1", "1%", "-", "x2"}) EXPECT_FALSE(ui::IsBareNumber(n)) << n;
}

}  // namespace
