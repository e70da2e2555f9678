#pragma once
// Texts rasterised with SDL2_ttf into coverage pictures, one per string (or runs), size,
// weight, wrap width, alignment and figures, packed into a shared atlas; kept while frames keep
// showing them.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Utf8Text.h"
#include "platform/render/Frame.h"
#include "platform/render/GlHandle.h"
#include "platform/render/TextAtlas.h"

namespace render {

struct FontLibrary;

// The pixels of one colour of a text, one byte a pixel, rows from the top: a place in the
// shared atlas, or a texture of its own when the atlas has none.
struct TextLayer {
  GlTexture own;
  AtlasPlace place;
  GLuint texture = 0;                   // the one to sample
  float uv[4] = {0, 0, 1, 1};           // its corner and extent in that texture
  std::optional<engine::Color> colour;  // a run's own colour; none: the text's
};

struct TextBlock {
  std::vector<TextLayer> layers;  // all the block's size, drawn in order
  int width = 0, height = 0;
};

// A line's part in one run's style: `run` indexes the runs.
struct RunPiece {
  std::size_t run = 0;
  std::string text;
  friend bool operator==(const RunPiece&, const RunPiece&) = default;
};
using RunLine = std::vector<RunPiece>;

// The font files a cache draws with. A text with a glyph the main faces lack is drawn with the
// fallback faces; an icon text with the icon face. Empty fallback or icon paths: none.
struct FontFiles {
  std::string regular, bold;
  std::string fallbackRegular, fallbackBold;
  std::string icon;
};

class TextCache {
 public:
  // The regular and bold faces; a missing file leaves texts undrawn (one log line).
  TextCache(std::string regularPath, std::string boldPath);
  explicit TextCache(FontFiles files);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Null when there is nothing to draw or no font.
  const TextBlock* Get(const Text2D& text, std::uint64_t frame);
  void Evict(std::uint64_t frame, std::uint64_t idleFrames);
  std::size_t size() const { return entries_.size(); }
  std::size_t atlasPages() const { return atlas_.pages(); }

  // Lines as the block shows them, its runs wrapped as one text: '\n' breaks, and when
  // `wrapWidth` > 0 words move to the next line before passing it (a word wider than the line
  // is cut between letters). `measure(run, s)` gives the width of `s` in that run's style, and
  // a line is as wide as its pieces together.
  template <typename Measure>
  static std::vector<RunLine> RunLines(const std::vector<TextRun>& runs, int wrapWidth, Measure measure,
                                       bool cutWords = true);

  // The size and lines a text fits in `width` x `height` with, from `size` down to `least`; at
  // `least` the lines past the height are left off and the last one kept (and any line too wide)
  // ends with an ellipsis. `lineHeight(size)` is a line's height at that size.
  template <typename Measure, typename LineHeight>
  static std::pair<int, std::vector<RunLine>> FitLines(const std::vector<TextRun>& runs, int size, int least,
                                                       int width, int height, bool wrap, Measure measure,
                                                       LineHeight lineHeight);

 private:
  struct Key {
    std::vector<TextRun> runs;
    int size = 0, wrapWidth = 0, align = 0;
    int least = 0, width = 0, height = 0;  // fitting: the least size and the room
    bool icon = false;
    bool tabular = false;
    bool operator<(const Key& o) const;
  };
  struct Entry {
    TextBlock block;
    bool drawable = false;
    std::uint64_t lastUsed = 0;
  };
  std::unique_ptr<FontLibrary> fonts_;
  TextAtlas atlas_;
  std::map<Key, Entry> entries_;
};

namespace detail {
// The lines of `text` as [begin, end) byte ranges; `width(begin, end)` measures a range.
// With `cutWords` false a word wider than the line keeps its own line whole.
template <typename Width>
std::vector<std::pair<std::size_t, std::size_t>> WrapRanges(const std::string& text, int wrapWidth, Width width,
                                                            bool cutWords = true) {
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t found = text.find('\n', start);
    const std::size_t end = found == std::string::npos ? text.size() : found;
    if (wrapWidth <= 0 || width(start, end) <= wrapWidth) {
      lines.emplace_back(start, end);
    } else {
      std::size_t lineStart = start;
      std::size_t at = start;
      while (at < end) {
        // The next word with the spaces before it.
        const std::size_t letter = std::min(end, text.find_first_not_of(' ', at));
        const std::size_t wordEnd = std::min(end, text.find(' ', letter));
        if (width(lineStart, wordEnd) <= wrapWidth) {
          at = wordEnd;
          continue;
        }
        if (at > lineStart) {
          lines.emplace_back(lineStart, at);
          at = letter;
          lineStart = at;
          if (at == end) break;
          continue;
        }
        // A single word wider than the line: as many letters as fit, at least one.
        if (!cutWords) {
          lines.emplace_back(at, wordEnd);
          at = std::min(end, text.find_first_not_of(' ', wordEnd));
          lineStart = at;
          continue;
        }
        std::size_t cut = at;
        while (cut < wordEnd) {
          const std::size_t next = std::min(wordEnd, cut + engine::Utf8SequenceLength(static_cast<unsigned char>(text[cut])));
          if (cut > at && width(at, next) > wrapWidth) break;
          cut = next;
        }
        lines.emplace_back(at, cut);
        at = cut;
        lineStart = at;
      }
      if (at > lineStart) lines.emplace_back(lineStart, at);
    }
    if (found == std::string::npos) break;
    start = found + 1;
  }
  return lines;
}
}  // namespace detail

template <typename Measure>
std::vector<RunLine> TextCache::RunLines(const std::vector<TextRun>& runs, int wrapWidth, Measure measure,
                                         bool cutWords) {
  std::string joined;
  std::vector<std::size_t> starts;  // each run's first byte in `joined`
  for (const TextRun& run : runs) {
    starts.push_back(joined.size());
    joined += run.text;
  }
  // The parts of [b, e) in each run.
  auto pieces = [&](std::size_t b, std::size_t e) {
    RunLine line;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const std::size_t from = std::max(b, starts[i]), to = std::min(e, starts[i] + runs[i].text.size());
      if (from < to) line.push_back({i, joined.substr(from, to - from)});
    }
    return line;
  };
  std::vector<RunLine> lines;
  for (const auto& [begin, end] : detail::WrapRanges(joined, wrapWidth, [&](std::size_t b, std::size_t e) {
         int width = 0;
         for (const RunPiece& piece : pieces(b, e)) width += measure(runs[piece.run], piece.text);
         return width;
       }, cutWords)) {
    lines.push_back(pieces(begin, end));
  }
  return lines;
}

template <typename Measure, typename LineHeight>
std::pair<int, std::vector<RunLine>> TextCache::FitLines(const std::vector<TextRun>& runs, int size, int least,
                                                         int width, int height, bool wrap, Measure measure,
                                                         LineHeight lineHeight) {
  least = std::max(1, std::min(least, size));
  auto widthOf = [&](const RunLine& line, int at) {
    int w = 0;
    for (const RunPiece& piece : line) w += measure(runs[piece.run], piece.text, at);
    return w;
  };
  auto lay = [&](int at) {
    return RunLines(runs, wrap ? width : 0, [&](const TextRun& run, const std::string& s) { return measure(run, s, at); },
                    false);
  };
  for (int at = size; at >= least; --at) {
    std::vector<RunLine> lines = lay(at);
    bool fits = static_cast<int>(lines.size()) * lineHeight(at) <= height;
    for (const RunLine& line : lines) fits = fits && widthOf(line, at) <= width;
    if (fits) return {at, std::move(lines)};
  }
  std::vector<RunLine> lines = lay(least);
  const std::size_t room = static_cast<std::size_t>(std::max(1, height / std::max(1, lineHeight(least))));
  const bool cut = lines.size() > room;
  if (cut) lines.resize(room);
  static const std::string kEllipsis = "\xE2\x80\xA6";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    RunLine& line = lines[i];
    if (line.empty() || ((i + 1 < lines.size() || !cut) && widthOf(line, least) <= width)) continue;
    // Letters off the end until the line and its ellipsis fit (one letter stays).
    auto shown = [&] {
      RunLine l = line;
      l.back().text += kEllipsis;
      return l;
    };
    while (widthOf(shown(), least) > width) {
      std::string& last = line.back().text;
      engine::PopUtf8Character(last);
      while (!last.empty() && last.back() == ' ') last.pop_back();
      if (!last.empty()) continue;
      if (line.size() == 1) break;
      line.pop_back();
    }
    line.back().text += kEllipsis;
  }
  return {least, std::move(lines)};
}

}  // namespace render
