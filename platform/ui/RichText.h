#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace ui {

// A run of a Text's rich text drawn one way: its characters without the tags.
struct RichSpan {
  std::string text;
  std::optional<engine::Color> color;
  bool bold = false;
  bool italic = false;
  std::optional<int> size;  // <size=n>: n pixels of the design; none: the text's size
};

// Splits a text at its tags: <color=name|#RGB|#RGBA|#RRGGBB|#RRGGBBAA>, <b>, <i> and <size=n>,
// each closed by its end tag and nested. Anything else between < and >, and an end tag with
// nothing open, stays as written.
std::vector<RichSpan> ParseRichText(std::string_view text);
// The text as a front end without styles prints it.
std::string StripRichText(std::string_view text);
// A peer's text (a nickname, a chat line, a room name) made safe to put into rich text: each
// "<" becomes "‹" (U+2039), so it shows as typed and can open no tag.
std::string NeutralizeRichText(std::string_view text);

}  // namespace ui
