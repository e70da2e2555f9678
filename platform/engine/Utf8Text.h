#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool ValidUtf8(std::string_view text);

// The code point at `at`, stepping `at` past it; a byte that starts no well-formed character
// reads as U+FFFD and steps one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& at);

// Names typed or configured by people and shown to others: valid UTF-8 (no overlong forms,
// no surrogates) and no control characters (C0, DEL, C1, the bidirectional controls
// U+061C, U+200E, U+200F, U+202A to U+202E and U+2066 to U+2069, the line and paragraph
// separators U+2028 and U+2029, and the invisible U+200B and U+FEFF).
// The number of code points, or nothing when the text breaks that rule.
std::optional<std::size_t> CleanTextLength(std::string_view text);
// The first `limit` code points of a clean text; nothing when the text is not clean.
std::optional<std::string> CutCleanText(std::string_view text, std::size_t limit);

// Byte-level walking for text already taken in (shown, typed, drawn): nothing is rejected,
// a stray byte counts as a character of its own.
constexpr bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
// Bytes in the character that `lead` starts (1 for a stray byte).
std::size_t Utf8SequenceLength(unsigned char lead);
// Characters in the text: the bytes that are not continuation bytes.
std::size_t Utf8CharacterCount(std::string_view text);
// The bytes of the first `characters` characters.
std::size_t Utf8PrefixBytes(std::string_view text, std::size_t characters);
// The start of the character that byte `at` belongs to (`at` itself at or past the end).
std::size_t Utf8CharacterStart(std::string_view text, std::size_t at);
// Removes the last character.
void PopUtf8Character(std::string& text);

}  // namespace engine
