#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Utf8Text.h"

namespace {

// "é" is two bytes, "€" three, "🔒" four.
TEST(Utf8TextTest, WellFormedAndDecoded) {
  struct Case {
    std::string text;
    bool valid;
    std::u32string decoded;
  };
  const Case cases[] = {
      {"", true, U""},
      {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x94\x92", true, U"a\u00E9\u20AC\U0001F512"},
      {"\xC0\xAF", false, U"\uFFFD\uFFFD"},              // overlong '/'
      {"\xED\xA0\x80", false, U"\uFFFD\uFFFD\uFFFD"},    // a surrogate
      {"\xF4\x90\x80\x80", false, U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"x\xE2\x82", false, U"x\uFFFD\uFFFD"},            // cut short
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::ValidUtf8(c.text), c.valid) << c.text;
    std::u32string decoded;
    for (std::size_t i = 0; i < c.text.size();) decoded += engine::NextCodePoint(c.text, i);
    EXPECT_EQ(decoded, c.decoded) << c.text;
  }
}

// What names, chat and properties refuse: what breaks a line, turns the text around or shows
// as nothing.
TEST(Utf8TextTest, CleanTextRefusesControlsSeparatorsAndInvisibleCharacters) {
  EXPECT_EQ(engine::CleanTextLength("S\u00FCr\u00FCc\u00FC 42"), 9u);
  EXPECT_EQ(engine::CleanTextLength("\U0001F512\u200D\u00A0x"), 4u);  // a joiner and a no-break space show as they are
  for (const char* unclean : {"a\tb", "a\x7F", "a\u0085", "a\u061C", "a\u200E", "a\u202Eb", "a\u2066", "a\u2028b", "a\u2029",
                              "\u200B\u200B", "\uFEFFAda", "a\xC0\xAF"}) {
    EXPECT_FALSE(engine::CleanTextLength(unclean)) << unclean;
    EXPECT_FALSE(engine::CutCleanText(unclean, 1)) << unclean;
  }
}

TEST(Utf8TextTest, WalksCharactersWithoutSplittingThem) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x94\x92";
  EXPECT_EQ(engine::Utf8CharacterCount(text), 4u);
  EXPECT_EQ(engine::Utf8PrefixBytes(text, 0), 0u);
  EXPECT_EQ(engine::Utf8PrefixBytes(text, 2), 3u);
  EXPECT_EQ(engine::Utf8PrefixBytes(text, 9), text.size());
  EXPECT_EQ(engine::Utf8CharacterStart(text, 5), 3u);
  EXPECT_EQ(engine::Utf8CharacterStart(text, 6), 6u);
  EXPECT_EQ(engine::Utf8CharacterStart(text, 99), 99u);
  EXPECT_EQ(engine::Utf8SequenceLength(0xF0), 4u);
  EXPECT_EQ(engine::Utf8SequenceLength(0xFF), 1u);  // no character starts so
  std::string typed = text;
  engine::PopUtf8Character(typed);
  EXPECT_EQ(typed, "a\xC3\xA9\xE2\x82\xAC");
  engine::PopUtf8Character(typed);
  EXPECT_EQ(typed, "a\xC3\xA9");
  std::string stray = "\x82\x82";  // continuation bytes alone go as one
  engine::PopUtf8Character(stray);
  EXPECT_EQ(stray, "");
}

}  // namespace
