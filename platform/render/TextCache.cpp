#include "platform/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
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

// The two faces, each opened once and set to the size a text asks for (one open file each,
// however many sizes the interface animates through).
struct FontLibrary {
  std::string paths[2];
  bool initialised = false;
  Font fonts[2];

  FontLibrary(std::string regular, std::string bold) : paths{std::move(regular), std::move(bold)} {
    if (TTF_Init() != 0) {
      engine::Log::Warning(std::string("render: texts are not drawn: ") + TTF_GetError());
      return;
    }
    initialised = true;
    for (int i = 0; i < 2; ++i) fonts[i].reset(TTF_OpenFont(paths[i].c_str(), 24));
    for (int i = 0; i < 2; ++i) {
      if (!fonts[i]) {
        engine::Log::Warning("render: texts are not drawn: no font at " + paths[i]);
        fonts[0].reset();
        fonts[1].reset();
        break;
      }
    }
  }
  ~FontLibrary() {
    fonts[0].reset();
    fonts[1].reset();
    if (initialised) TTF_Quit();
  }
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  TTF_Font* Get(int size, bool bold) {
    TTF_Font* font = fonts[bold ? 1 : 0].get();
    if (!font || TTF_SetFontSize(font, size) != 0) return nullptr;
    return font;
  }
};

TextCache::TextCache(std::string regularPath, std::string boldPath)
    : fonts_(std::make_unique<FontLibrary>(std::move(regularPath), std::move(boldPath))) {}

TextCache::~TextCache() {
  entries_.clear();
  fonts_.reset();
}

namespace {

bool Rasterise(TTF_Font* font, const std::vector<std::string>& lines, TextAlign align, TextBlock& block) {
  const int lineSkip = std::max(1, TTF_FontLineSkip(font));
  std::vector<Surface> rendered;
  int width = 0;
  for (const std::string& line : lines) {
    Surface surface;
    if (!line.empty()) {
      surface.reset(TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255}));
      if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
      }
    }
    if (surface) width = std::max(width, surface->w);
    rendered.push_back(std::move(surface));
  }
  width = std::min(width, kMaxBlock);
  const int height = std::min(lineSkip * static_cast<int>(lines.size()), kMaxBlock);
  if (width <= 0 || height <= 0) return false;

  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  for (std::size_t i = 0; i < rendered.size(); ++i) {
    const SDL_Surface* s = rendered[i].get();
    if (!s) continue;
    const int top = static_cast<int>(i) * lineSkip;
    const int shown = std::min(s->w, width);
    const int left = align == TextAlign::Left ? 0 : align == TextAlign::Right ? width - shown : (width - shown) / 2;
    for (int y = 0; y < s->h && top + y < height; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
      std::uint8_t* out = &coverage[static_cast<std::size_t>(top + y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(left)];
      for (int x = 0; x < shown; ++x) {
        std::uint32_t pixel;
        std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
        out[x] = static_cast<std::uint8_t>(pixel >> 24);
      }
    }
  }
  block.coverage = GlTexture(gl::NewTexture());
  glBindTexture(GL_TEXTURE_2D, block.coverage.get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  block.width = width;
  block.height = height;
  return true;
}

}  // namespace

const TextBlock* TextCache::Get(const Text2D& text, std::uint64_t frame) {
  if (text.text.empty() || !(text.fontSize >= 1)) return nullptr;
  const int size = static_cast<int>(std::lround(std::min(text.fontSize, 512.0f)));
  const int wrapWidth = text.wrap && text.rect.width >= 1 ? static_cast<int>(std::min(text.rect.width, 8192.0f)) : 0;
  Key key{text.text, size, text.bold, wrapWidth, static_cast<int>(text.align)};
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    TTF_Font* font = fonts_->Get(size, text.bold);
    if (!font) return nullptr;
    Entry entry;
    auto measure = [font](const std::string& s) {
      int w = 0, h = 0;
      return TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0 ? w : 0;
    };
    entry.drawable = Rasterise(font, Lines(text.text, wrapWidth, measure), text.align, entry.block);
    it = entries_.emplace(std::move(key), std::move(entry)).first;
  }
  it->second.lastUsed = frame;
  return it->second.drawable ? &it->second.block : nullptr;
}

void TextCache::Evict(std::uint64_t frame, std::uint64_t idleFrames) {
  std::erase_if(entries_, [&](const auto& item) { return frame - item.second.lastUsed > idleFrames; });
}

}  // namespace render
