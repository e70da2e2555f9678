/*
 * Turns tagged text into styled runs in one pass from left to right. Open tags wait on a stack
 * while plain characters gather in a run, and a recognised tag flushes that run before it changes
 * the stack. Stripping joins the spans of the same parse, so both agree on what counts as a tag.
 * Neutralizing replaces the one character that can start a tag.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace ui {
namespace {

struct Named {
  const char* name;
  engine::Color color;
};
constexpr Named kNamed[] = {
    {"aqua", {0, 1, 1, 1}},          {"cyan", {0, 1, 1, 1}},           {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},          {"brown", {0.65f, 0.16f, 0.16f, 1}}, {"darkblue", {0, 0, 0.63f, 1}},
    {"fuchsia", {1, 0, 1, 1}},       {"magenta", {1, 0, 1, 1}},        {"green", {0, 0.5f, 0, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},  {"lightblue", {0.68f, 0.85f, 0.9f, 1}},
    {"lime", {0, 1, 0, 1}},          {"maroon", {0.5f, 0, 0, 1}},      {"navy", {0, 0, 0.5f, 1}},
    {"olive", {0.5f, 0.5f, 0, 1}},   {"orange", {1, 0.65f, 0, 1}},     {"purple", {0.5f, 0, 0.5f, 1}},
    {"red", {1, 0, 0, 1}},           {"silver", {0.75f, 0.75f, 0.75f, 1}}, {"teal", {0, 0.5f, 0.5f, 1}},
    {"white", {1, 1, 1, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
};

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<engine::Color> ParseColor(std::string_view v) {
  // One matching pair of quotes is dropped. The size test keeps a lone quote from counting as both
  // ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  if (!v.empty() && v.front() == '#') {
    v.remove_prefix(1);
    const bool shortForm = v.size() == 3 || v.size() == 4;
    if (!shortForm && v.size() != 6 && v.size() != 8) return std::nullopt;
    const size_t digits = shortForm ? 1 : 2;
    // Alpha stays 1 when the digits cover only red, green and blue.
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * digits < v.size(); ++i) {
      int value = 0;
      for (size_t d = 0; d < digits; ++d) {
        const int h = Hex(v[i * digits + d]);
        if (h < 0) return std::nullopt;
        value = value * 16 + h;
      }
      // A short digit stands for itself doubled: 8 becomes 8 * 17 = 136, which is 0x88.
      if (shortForm) value *= 17;
      parts[i] = static_cast<float>(value) / 255.0f;
    }
    return engine::Color{parts[0], parts[1], parts[2], parts[3]};
  }
  for (const Named& n : kNamed) {
    if (v == n.name) return n.color;
  }
  return std::nullopt;
}

bool WholeNumber(std::string_view v) {
  if (v.empty()) return false;
  for (char c : v) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Digits as a size, held at a bound no text is drawn at.
int SizeOf(std::string_view digits) {
  constexpr int kMost = 1000;
  int n = 0;
  // Capping at every step keeps n * 10 from overflowing however many digits come: "99999" goes 9,
  // 99, 999, 1000, 1000. The digits must have passed WholeNumber.
  for (char c : digits) n = std::min(kMost, n * 10 + (c - '0'));
  return n;
}

}  // namespace

std::vector<RichSpan> ParseRichText(std::string_view text) {
  enum class Tag { Color, Bold, Italic, Size };
  struct Open {
    Tag tag;
    engine::Color color;
    int size = 0;
  };
  std::vector<Open> open;
  std::vector<RichSpan> spans;
  std::string run;
  // Reads the stack from the outermost tag inwards, so the innermost colour or size wins.
  auto style = [&] {
    RichSpan s;
    for (const Open& o : open) {
      if (o.tag == Tag::Color) s.color = o.color;
      if (o.tag == Tag::Bold) s.bold = true;
      if (o.tag == Tag::Italic) s.italic = true;
      if (o.tag == Tag::Size) s.size = o.size;
    }
    return s;
  };
  // Gives the gathered text the style still on the stack, so it must run before the stack changes.
  // A span styled like the last is joined to it: "a<b></b>b" yields the single span "ab".
  auto flush = [&] {
    if (run.empty()) return;
    RichSpan s = style();
    s.text = std::move(run);
    run.clear();
    if (!spans.empty() && spans.back().color == s.color && spans.back().bold == s.bold &&
        spans.back().italic == s.italic && spans.back().size == s.size) {
      spans.back().text += s.text;
    } else {
      spans.push_back(std::move(s));
    }
  };
  auto close = [&](Tag tag) {
    // Searched from the innermost, and only the match is removed, so crossed tags work: after
    // "<b><i></b>" the italic is still open.
    for (size_t i = open.size(); i-- > 0;) {
      if (open[i].tag == tag) {
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    }
    return false;
  };

  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const size_t end = text.find('>', i + 1);
      if (end != std::string_view::npos) {
        const std::string_view tag = text.substr(i + 1, end - i - 1);
        bool used = true;
        std::optional<Open> opened;
        if (tag == "b") {
          opened = Open{Tag::Bold, {}};
        } else if (tag == "i") {
          opened = Open{Tag::Italic, {}};
        } else if (tag.substr(0, 6) == "color=") {
          if (auto c = ParseColor(tag.substr(6))) opened = Open{Tag::Color, *c};
          else used = false;
        } else if (tag.substr(0, 5) == "size=") {
          if (WholeNumber(tag.substr(5))) opened = Open{Tag::Size, {}, SizeOf(tag.substr(5))};
          else used = false;
        } else if (tag == "/b" || tag == "/i" || tag == "/color" || tag == "/size") {
          const Tag t = tag == "/b" ? Tag::Bold : tag == "/i" ? Tag::Italic : tag == "/color" ? Tag::Color : Tag::Size;
          // If nothing turns out to be open, this early flush leaves no trace: the tag's
          // characters follow as plain text in the same style and are joined to the span.
          flush();
          used = close(t);
        } else {
          used = false;
        }
        if (used) {
          if (opened) {
            flush();
            open.push_back(*opened);
          }
          i = end + 1;
          continue;
        }
      }
    }
    // A "<" that opens no known tag is kept alone and the scan moves on by one character, so a tag
    // right behind it still counts: "<<b>x" gives a plain "<" and a bold "x".
    run += text[i++];
  }
  flush();
  return spans;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const RichSpan& s : ParseRichText(text)) out += s.text;
  return out;
}

std::string NeutralizeRichText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Going byte by byte is enough for UTF-8, since no byte of a multi-byte character equals "<".
  for (char c : text) {
    if (c == '<') {
      out.append("\u2039");
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace ui
