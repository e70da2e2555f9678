#pragma once
// Texts rasterised with SDL2_ttf into coverage textures, one per string, size, weight, wrap
// width and alignment; kept while frames keep showing them.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/Frame.h"
#include "platform/render/GlHandle.h"

namespace render {

struct FontLibrary;

struct TextBlock {
  GlTexture coverage;  // one byte a pixel, rows from the top
  int width = 0, height = 0;
};

class TextCache {
 public:
  // The regular and bold faces; a missing file leaves texts undrawn (one log line).
  TextCache(std::string regularPath, std::string boldPath);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Null when there is nothing to draw or no font.
  const TextBlock* Get(const Text2D& text, std::uint64_t frame);
  void Evict(std::uint64_t frame, std::uint64_t idleFrames);
  std::size_t size() const { return entries_.size(); }

  // Lines as the block shows them: '\n' breaks, and when `wrapWidth` > 0 words move to the
  // next line before passing it (a word wider than the line is cut between letters).
  // `measure` gives a string's width in pixels.
  template <typename Measure>
  static std::vector<std::string> Lines(const std::string& text, int wrapWidth, Measure measure);

 private:
  using Key = std::tuple<std::string, int, bool, int, int>;  // text, size, bold, wrap width, align
  struct Entry {
    TextBlock block;
    bool drawable = false;
    std::uint64_t lastUsed = 0;
  };
  std::unique_ptr<FontLibrary> fonts_;
  std::map<Key, Entry> entries_;
};

namespace detail {
// Bytes in the UTF-8 character starting at `lead` (1 for a stray byte).
inline std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}
}  // namespace detail

template <typename Measure>
std::vector<std::string> TextCache::Lines(const std::string& text, int wrapWidth, Measure measure) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    const std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (wrapWidth <= 0 || measure(paragraph) <= wrapWidth) {
      lines.push_back(paragraph);
    } else {
      std::string line;
      std::size_t at = 0;
      while (at < paragraph.size()) {
        // The next word with the spaces before it.
        std::size_t wordEnd = paragraph.find(' ', paragraph.find_first_not_of(' ', at));
        if (wordEnd == std::string::npos) wordEnd = paragraph.size();
        const std::string piece = paragraph.substr(at, wordEnd - at);
        if (measure(line + piece) <= wrapWidth) {
          line += piece;
          at = wordEnd;
          continue;
        }
        if (!line.empty()) {
          lines.push_back(line);
          line.clear();
          at = paragraph.find_first_not_of(' ', at);
          if (at == std::string::npos) break;
          continue;
        }
        // A single word wider than the line: as many letters as fit, at least one.
        std::size_t cut = at;
        while (cut < wordEnd) {
          const std::size_t next = std::min(wordEnd, cut + detail::Utf8Length(static_cast<unsigned char>(paragraph[cut])));
          if (cut > at && measure(paragraph.substr(at, next - at)) > wrapWidth) break;
          cut = next;
        }
        lines.push_back(paragraph.substr(at, cut - at));
        at = cut;
      }
      if (!line.empty()) lines.push_back(line);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace render
