#include "platform/engine/Utf8Text.h"

namespace engine {
namespace {

// Decodes one code point at `i`; its byte length, or 0 when the bytes are not valid UTF-8.
std::size_t Decode(std::string_view text, std::size_t i, char32_t& out) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    out = b0;
    return 1;
  }
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    cp = b0 & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if (!IsUtf8Continuation(b)) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  out = cp;
  return length;
}

// C0, DEL and C1, and the bidirectional controls, which make a name or a line read otherwise
// than it is written (a right-to-left override turns what follows around); the line and
// paragraph separators, which break a line as a newline does; and the zero-width space and
// no-break space, which make a name that shows as nothing or as another's.
bool IsControl(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x061C || cp == 0x200B || cp == 0x200E || cp == 0x200F ||
         cp == 0x2028 || cp == 0x2029 || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
}

}  // namespace

bool ValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const std::size_t n = Decode(text, i, cp);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  char32_t cp = 0;
  const std::size_t n = Decode(text, at, cp);
  at += n == 0 ? 1 : n;
  return n == 0 ? U'\uFFFD' : cp;
}

std::optional<std::size_t> CleanTextLength(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const std::size_t n = Decode(text, i, cp);
    if (n == 0 || IsControl(cp)) return std::nullopt;
    i += n;
    ++count;
  }
  return count;
}

std::optional<std::string> CutCleanText(std::string_view text, std::size_t limit) {
  if (!CleanTextLength(text)) return std::nullopt;
  std::size_t i = 0;
  for (std::size_t count = 0; i < text.size() && count < limit; ++count) {
    char32_t cp = 0;
    i += Decode(text, i, cp);
  }
  return std::string(text.substr(0, i));
}

std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

std::size_t Utf8CharacterCount(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) {
    if (!IsUtf8Continuation(static_cast<unsigned char>(c))) ++n;
  }
  return n;
}

std::size_t Utf8PrefixBytes(std::string_view text, std::size_t characters) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsUtf8Continuation(static_cast<unsigned char>(text[i]))) continue;
    if (seen == characters) return i;
    ++seen;
  }
  return text.size();
}

std::size_t Utf8CharacterStart(std::string_view text, std::size_t at) {
  if (at >= text.size()) return at;
  while (at > 0 && IsUtf8Continuation(static_cast<unsigned char>(text[at]))) --at;
  return at;
}

void PopUtf8Character(std::string& text) {
  while (!text.empty()) {
    const bool continuation = IsUtf8Continuation(static_cast<unsigned char>(text.back()));
    text.pop_back();
    if (!continuation) break;
  }
}

}  // namespace engine
