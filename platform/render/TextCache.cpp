/*
 * Turns interface texts into coverage textures and keeps them for as long as frames ask for them.
 * Get reduces a text to a Key of whatever changes its pixels; on a miss it picks a font family,
 * breaks the runs into lines with the same measuring that drawing uses, and has Rasterise make one
 * layer for each colour. Layers go into the shared atlas, or into a texture of their own when that
 * has no place. Evict drops blocks unused for too long and gives their atlas places back. Uploads
 * need the GL context current.
 */
#include "platform/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>

#include "platform/engine/Log.h"

namespace render {

namespace {

struct FontDeleter {
  void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Font = std::unique_ptr<TTF_Font, FontDeleter>;
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

constexpr int kMaxBlock = 4096;  // pixels a side: more than any window shows

}  // namespace

// The faces, each opened once and set to the size a text asks for (one open file each,
// however many sizes the interface animates through): the main regular and bold, their
// fallbacks, and the icons.
enum class Family { Main, Fallback, Icon };

// Slots 0 and 1 hold the main regular and bold, 2 and 3 their fallbacks, 4 the icons; Get computes
// its index from this order. A face is shared by all sizes and styles, so a font from Get keeps
// what was asked only until the next Get of the same face: measure or render with it at once.
struct FontLibrary {
  static constexpr int kFaces = 5;
  std::string paths[kFaces];
  bool initialised = false;
  Font fonts[kFaces];
  int sizes[kFaces] = {};  // what each face is set to now

  // The two main faces are required: if either is missing, the fallbacks and icons are closed too
  // and Get gives null from then on. A missing fallback or icon face only warns, and only when a
  // path was given for it.
  explicit FontLibrary(FontFiles files)
      : paths{std::move(files.regular), std::move(files.bold), std::move(files.fallbackRegular),
              std::move(files.fallbackBold), std::move(files.icon)} {
    if (TTF_Init() != 0) {
      engine::Log::Warning(std::string("render: texts are not drawn: ") + TTF_GetError());
      return;
    }
    initialised = true;
    for (int i = 0; i < kFaces; ++i) {
      // The 24 is a placeholder: sizes starts at 0, which no text asks for, so the first Get sets
      // the real size.
      if (!paths[i].empty()) fonts[i].reset(TTF_OpenFont(paths[i].c_str(), 24));
    }
    for (int i = 0; i < 2; ++i) {
      if (!fonts[i]) {
        engine::Log::Warning("render: texts are not drawn: no font at " + paths[i]);
        for (Font& f : fonts) f.reset();
        return;
      }
    }
    for (int i = 2; i < kFaces; ++i) {
      if (!paths[i].empty() && !fonts[i]) engine::Log::Warning("render: no font at " + paths[i]);
    }
  }
  ~FontLibrary() {
    // Fonts have to be closed before TTF_Quit shuts the library down, and the member array would
    // only be destroyed after this body.
    for (Font& f : fonts) f.reset();
    if (initialised) TTF_Quit();
  }
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The family that has every glyph of the runs: the main one when it does.
  Family For(const std::vector<TextRun>& runs, bool icon) const {
    if (icon) return Family::Icon;
    TTF_Font* main = fonts[0].get();
    // Without a regular fallback there is nothing to choose, so the scan of the text is skipped.
    if (!main || !fonts[2]) return Family::Main;
    for (const TextRun& run : runs) {
      for (std::size_t at = 0; at < run.text.size();) {
        const char32_t c = engine::NextCodePoint(run.text, at);
        // One missing glyph moves the whole text to the fallback, so its letters do not mix two
        // faces. Control characters such as line breaks have no glyph and do not count.
        if (c >= 0x20 && !TTF_GlyphIsProvided32(main, static_cast<Uint32>(c))) return Family::Fallback;
      }
    }
    return Family::Main;
  }

  TTF_Font* Get(int size, bool bold, bool italic, Family family = Family::Main) {
    int face = bold ? 1 : 0;
    // A bold text with no bold fallback stays with the main bold face.
    if (family == Family::Fallback && fonts[2 + face]) face += 2;
    if (family == Family::Icon) face = 4;
    TTF_Font* font = fonts[face].get();
    if (!font) return nullptr;
    // A new size empties the face's glyph cache: measuring a text's runs asks for it often.
    if (sizes[face] != size) {
      // The size is noted only after it was really set, so a failed change is tried again on the
      // next call.
      if (TTF_SetFontSize(font, size) != 0) return nullptr;
      sizes[face] = size;
    }
    // There is no italic file: the face is slanted.
    const int style = italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL;
    // Setting a style empties the glyph cache as well, so it is done only on a change.
    if (TTF_GetFontStyle(font) != style) TTF_SetFontStyle(font, style);
    return font;
  }
};

TextCache::TextCache(std::string regularPath, std::string boldPath)
    : TextCache(FontFiles{std::move(regularPath), std::move(boldPath), "", "", ""}) {}

TextCache::TextCache(FontFiles files) : fonts_(std::make_unique<FontLibrary>(std::move(files))) {}

TextCache::~TextCache() {
  entries_.clear();
  fonts_.reset();
}

// Orders keys for the lookup in Get: the plain numbers first, then the runs one by one. A field
// that changes the pixels has to be compared here, or two different texts would share one block.
bool TextCache::Key::operator<(const Key& o) const {
  auto colour = [](const std::optional<engine::Color>& c) {
    // The leading 1 or 0 keeps a run without a colour apart from one that is explicitly
    // transparent black, and sorts it first.
    return c ? std::tuple(1, c->r, c->g, c->b, c->a) : std::tuple(0, 0.0f, 0.0f, 0.0f, 0.0f);
  };
  auto fields = [](const Key& k) {
    return std::tie(k.size, k.wrapWidth, k.align, k.least, k.width, k.height, k.icon, k.tabular);
  };
  if (fields(*this) != fields(o)) return fields(*this) < fields(o);
  return std::lexicographical_compare(runs.begin(), runs.end(), o.runs.begin(), o.runs.end(),
                                      [&](const TextRun& a, const TextRun& b) {
                                        if (a.text != b.text) return a.text < b.text;
                                        return std::tuple(a.bold, a.italic, a.size, colour(a.colour)) <
                                               std::tuple(b.bold, b.italic, b.size, colour(b.colour));
                                      });
}

namespace {

// Drawn in white because only the alpha is used: the colour belongs to the layer. The conversion
// puts alpha in the top byte of each 32-bit pixel, where Rasterise reads it. Null when the text
// cannot be rendered.
Surface Render(TTF_Font* font, const std::string& text) {
  Surface surface(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
  if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  }
  return surface;
}

int Advance(TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
}

// Bytes of a multi-byte UTF-8 character are 0x80 or more and never match, so cutting at digits
// cannot split a character.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The widest digit's advance: every digit's in tabular figures.
int DigitAdvance(TTF_Font* font) {
  int widest = 0;
  for (Uint32 d = '0'; d <= '9'; ++d) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, d, &minX, &maxX, &minY, &maxY, &advance) == 0) widest = std::max(widest, advance);
  }
  return widest;
}

// The text cut where digits start and end, each digit a piece of its own when `tabular`:
// `f(piece, digit)` in order.
template <typename F>
void ForEachFigurePiece(const std::string& text, bool tabular, F f) {
  // Text without digits goes through whole, in a single call. With digits, "Lap 12" gives "Lap ",
  // "1" and "2", the last two marked as digits.
  if (!tabular || std::none_of(text.begin(), text.end(), IsDigit)) return f(text, false);
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsDigit(text[i])) continue;
    if (i > start) f(text.substr(start, i - start), false);
    f(text.substr(i, 1), true);
    start = i + 1;
  }
  if (start < text.size()) f(text.substr(start), false);
}

// How far the pen moves over the text; in tabular figures each digit moves it by the widest
// digit's advance.
int Advance(TTF_Font* font, const std::string& text, bool tabular) {
  if (!tabular) return Advance(font, text);
  int w = 0;
  const int digit = DigitAdvance(font);
  // Has to move the pen as Rasterise does, or lines would be broken at other widths than they are
  // drawn. With digits 10 wide and an x of 7, "x12" advances 27.
  ForEachFigurePiece(text, true, [&](const std::string& piece, bool isDigit) { w += isDigit ? digit : Advance(font, piece); });
  return w;
}

// A run's pixels when its text is drawn at `at` and it was asked at `size`.
int RunSize(const TextRun& run, int at, int size) {
  // Written as a negation so that not a number, like the unset 0, falls back to the text's size.
  if (!(run.size > 0)) return at;
  // Runs shrink in step with the text: one asked at 60 in a text asked at 40 but drawn at 20 comes
  // out at 60 * 20 / 40 = 30.
  return std::max(1, static_cast<int>(std::lround(run.size * static_cast<float>(at) / static_cast<float>(std::max(1, size)))));
}

// One piece rendered, where it goes in its line.
struct Placed {
  // Null when the piece could not be rendered; its advance still counts.
  Surface surface;
  int x = 0;
  int ascent = 0;  // its face's, to sit on the line's baseline
  std::size_t layer = 0;
};

// Works in two passes, because a line can be aligned only once the widest one is known: the first
// renders the pieces and finds widths, tops and baselines, the second copies their alpha into one
// picture for each colour. `size` is what the text is drawn at, `askedSize` what the runs' own
// sizes relate to. Returns false, with the block untouched, when a font is missing or there is
// nothing to show.
bool Rasterise(FontLibrary& fonts, TextAtlas& atlas, Family family, int size, int askedSize, bool tabular,
               const std::vector<TextRun>& runs, const std::vector<RunLine>& lines, TextAlign align,
               TextBlock& block) {
  TTF_Font* regular = fonts.Get(size, false, false, family);
  if (!regular) return false;
  // The height of a line without pieces, such as a blank one between two paragraphs.
  const int emptySkip = std::max(1, TTF_FontLineSkip(regular));
  // A layer for each colour: pieces of one colour share one coverage texture.
  std::vector<std::optional<engine::Color>> colours;
  // Gives the colour's index, adding it when new. Runs without a colour share a layer of their
  // own.
  auto layerOf = [&colours](const std::optional<engine::Color>& colour) {
    const auto it = std::find(colours.begin(), colours.end(), colour);
    if (it != colours.end()) return static_cast<std::size_t>(it - colours.begin());
    colours.push_back(colour);
    return colours.size() - 1;
  };
  std::vector<std::vector<Placed>> placed(lines.size());
  std::vector<int> lineWidths(lines.size(), 0);
  // Each line as tall as its largest run, its pieces on one baseline.
  std::vector<int> lineTops(lines.size(), 0), lineAscents(lines.size(), 0);
  int width = 0, height = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    int x = 0, skip = lines[i].empty() ? emptySkip : 1;
    for (const RunPiece& piece : lines[i]) {
      const TextRun& run = runs[piece.run];
      TTF_Font* font = fonts.Get(RunSize(run, size, askedSize), run.bold, run.italic, family);
      if (!font) return false;
      skip = std::max(skip, TTF_FontLineSkip(font));
      lineAscents[i] = std::max(lineAscents[i], TTF_FontAscent(font));
      const int ascent = TTF_FontAscent(font), digit = tabular ? DigitAdvance(font) : 0;
      const std::size_t layer = layerOf(run.colour);
      ForEachFigurePiece(piece.text, tabular, [&](const std::string& part, bool isDigit) {
        Placed p;
        p.surface = Render(font, part);
        // With digits 10 wide, a 1 that advances 6 is drawn 2 pixels in and the pen still moves by
        // 10.
        const int advance = Advance(font, part);
        // A digit in the middle of the widest digit's room.
        p.x = isDigit ? x + (digit - advance) / 2 : x;
        p.ascent = ascent;
        p.layer = layer;
        x += isDigit ? digit : advance;
        // A slanted last letter may reach past its advance.
        if (p.surface) lineWidths[i] = std::max(lineWidths[i], p.x + p.surface->w);
        placed[i].push_back(std::move(p));
      });
      // The pen's end counts too: a last digit's room may reach past its pixels.
      lineWidths[i] = std::max(lineWidths[i], x);
    }
    width = std::max(width, lineWidths[i]);
    lineTops[i] = height;
    height += skip;
  }
  // What lies beyond the limit is cut off by the row and column tests below.
  width = std::min(width, kMaxBlock);
  height = std::min(height, kMaxBlock);
  if (width <= 0 || height <= 0 || colours.empty()) return false;

  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::vector<std::uint8_t>> coverage(colours.size(), std::vector<std::uint8_t>(pixels, 0));
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const int top = lineTops[i];
    // A line wider than the cut block counts as filling it, so `left` is never negative. In a
    // block 100 wide, a line of 60 starts at 0, 20 or 40 for left, centre or right.
    const int shown = std::min(lineWidths[i], width);
    const int left = align == TextAlign::Left ? 0 : align == TextAlign::Right ? width - shown : (width - shown) / 2;
    for (const Placed& p : placed[i]) {
      const SDL_Surface* s = p.surface.get();
      if (!s) continue;
      std::vector<std::uint8_t>& out = coverage[p.layer];
      for (int y = 0; y < s->h; ++y) {
        // Lowers a smaller piece to the shared baseline: with a line ascent of 30 and a piece
        // ascent of 20 it starts 10 rows down.
        const int row = top + lineAscents[i] - p.ascent + y;
        if (row < 0 || row >= height) continue;
        // Rows are stepped by the pitch, which may be more than 4 bytes times the width.
        const auto* in = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
          const int column = left + p.x + x;
          if (column < 0 || column >= width) continue;
          std::uint32_t pixel;
          // Read as one native 32-bit value, so the shift below finds alpha in the top byte
          // whatever the machine's byte order.
          std::memcpy(&pixel, in + static_cast<std::ptrdiff_t>(x) * 4, 4);
          std::uint8_t& at = out[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                                 static_cast<std::size_t>(column)];
          // Neighbouring pieces may overlap by a pixel of their edges.
          at = std::max(at, static_cast<std::uint8_t>(pixel >> 24));
        }
      }
    }
  }
  for (std::size_t l = 0; l < colours.size(); ++l) {
    TextLayer layer;
    layer.colour = colours[l];
    // Each layer has the whole block's size, so the layers of a block line up when drawn over the
    // same rectangle.
    layer.place = atlas.Put(width, height, coverage[l].data());
    if (layer.place.page >= 0) {
      const float side = TextAtlas::kSide;
      layer.texture = layer.place.texture;
      // The first two values are the corner, the last two the extent: a place at x = 256 that is
      // 128 wide gives 0.25 and 0.125.
      layer.uv[0] = static_cast<float>(layer.place.x) / side;
      layer.uv[1] = static_cast<float>(layer.place.y) / side;
      layer.uv[2] = static_cast<float>(width) / side;
      layer.uv[3] = static_cast<float>(height) / side;
      block.layers.push_back(std::move(layer));
      continue;
    }
    // No place in the atlas: the layer gets its own texture and its place keeps page -1, which
    // Release ignores.
    layer.own = GlTexture(gl::NewTexture());
    layer.texture = layer.own.get();
    glBindTexture(GL_TEXTURE_2D, layer.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage[l].data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    block.layers.push_back(std::move(layer));
  }
  block.width = width;
  block.height = height;
  return true;
}

}  // namespace

// Gives null when there is nothing to draw: a font size below 1, no characters, no font, or a
// failed Rasterise. The block belongs to the cache and lasts until Evict drops its entry, so it
// should not be held across frames.
const TextBlock* TextCache::Get(const Text2D& text, std::uint64_t frame) {
  // The negated test also turns away a size that is not a number.
  if (!(text.fontSize >= 1)) return nullptr;
  Key key;
  // One style is one run in the text's colour.
  key.runs = text.runs.empty() ? std::vector<TextRun>{{text.text, std::nullopt, text.bold, false}} : text.runs;
  std::erase_if(key.runs, [](const TextRun& run) { return run.text.empty(); });
  if (key.runs.empty()) return nullptr;
  // Whole sizes keep the number of different entries down while a size is animated. 0 marks a run
  // that follows the text's own size.
  for (TextRun& run : key.runs) run.size = run.size >= 1 ? std::round(std::min(run.size, 512.0f)) : 0;
  key.size = static_cast<int>(std::lround(std::min(text.fontSize, 512.0f)));
  // 0 means no wrapping. Fractions are dropped, so a box going from 200.2 to 200.9 wide keeps its
  // entry.
  key.wrapWidth = text.wrap && text.rect.width >= 1 ? static_cast<int>(std::min(text.rect.width, 8192.0f)) : 0;
  key.align = static_cast<int>(text.align);
  // Shrinking to fit needs a least size and a box. Only then does the box's height enter the key;
  // other texts are not made again when it changes.
  const bool fit = text.leastFontSize >= 1 && text.rect.width >= 1 && text.rect.height >= 1;
  if (fit) {
    key.least = static_cast<int>(std::lround(std::min(text.leastFontSize, 512.0f)));
    key.width = static_cast<int>(std::min(text.rect.width, 8192.0f));
    key.height = static_cast<int>(std::min(text.rect.height, 8192.0f));
    key.wrapWidth = text.wrap ? key.width : 0;
  }
  key.icon = text.icon;
  key.tabular = text.tabularFigures && !text.icon;
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    FontLibrary& fonts = *fonts_;
    const Family family = fonts.For(key.runs, key.icon);
    // Leaves before anything is stored, so a text without a usable font makes no entry.
    if (!fonts.Get(key.size, false, false, family)) return nullptr;
    Entry entry;
    int size = key.size;
    std::vector<RunLine> lines;
    const int asked = key.size;
    const bool tabular = key.tabular;
    if (fit) {
      // Measures at the size being tried, with runs scaled just as Rasterise will scale them.
      auto measure = [&fonts, family, asked, tabular](const TextRun& run, const std::string& s, int at) {
        TTF_Font* font = fonts.Get(RunSize(run, at, asked), run.bold, run.italic, family);
        return font ? Advance(font, s, tabular) : 0;
      };
      // As tall as the largest run's line.
      auto lineHeight = [&fonts, family, asked, &key](int at) {
        int skip = 1;
        for (const TextRun& run : key.runs) {
          if (TTF_Font* font = fonts.Get(RunSize(run, at, asked), false, false, family)) {
            skip = std::max(skip, TTF_FontLineSkip(font));
          }
        }
        return skip;
      };
      std::tie(size, lines) =
          FitLines(key.runs, key.size, key.least, key.width, key.height, text.wrap, measure, lineHeight);
    } else {
      // Nothing shrinks here, so the drawn and asked sizes are the same and runs keep their own.
      auto measure = [&fonts, size, family, tabular](const TextRun& run, const std::string& s) {
        TTF_Font* font = fonts.Get(RunSize(run, size, size), run.bold, run.italic, family);
        return font ? Advance(font, s, tabular) : 0;
      };
      lines = RunLines(key.runs, key.wrapWidth, measure);
    }
    // A failure is stored as well, so the same text is not rendered again in each frame that asks
    // for it.
    entry.drawable = Rasterise(fonts, atlas_, family, size, asked, tabular, key.runs, lines, text.align, entry.block);
    // The key may be moved only now: the line breaking and Rasterise above still read its runs.
    it = entries_.emplace(std::move(key), std::move(entry)).first;
  }
  // Set for hits and new entries alike; Evict counts the idle frames from here.
  it->second.lastUsed = frame;
  return it->second.drawable ? &it->second.block : nullptr;
}

// With 60 idle frames allowed, an entry last used in frame 100 is kept through 160 and goes at
// 161. Frame numbers must not run backwards, since the unsigned difference would wrap and drop
// entries at once. Atlas places are given back before the entry is erased, as afterwards nothing
// would know them and their page could never be restarted.
void TextCache::Evict(std::uint64_t frame, std::uint64_t idleFrames) {
  std::erase_if(entries_, [&](const auto& item) {
    if (frame - item.second.lastUsed <= idleFrames) return false;
    for (const TextLayer& layer : item.second.block.layers) atlas_.Release(layer.place);
    return true;
  });
}

}  // namespace render
