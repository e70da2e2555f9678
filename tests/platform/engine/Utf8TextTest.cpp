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
