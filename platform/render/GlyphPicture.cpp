/*
 * Renders a short UTF-8 text with SDL_ttf and copies the pixels into a tightly packed RGBA
 * picture. Library use, font and surfaces are each held by a scoped owner, so every early return
 * releases what was acquired so far and hands back a picture without pixels.
 */
#include "platform/render/GlyphPicture.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace render {

namespace {

struct FontCloser {
  void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
struct SurfaceFreer {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// SDL_ttf counts its users: this one leaves it as it found it.
struct TtfUse {
  // Quit is called only after a successful Init, which keeps the library's count balanced.
  bool ok = TTF_Init() == 0;
  ~TtfUse() {
    if (ok) TTF_Quit();
  }
};

// The first code point of UTF-8 text, or 0.
Uint32 FirstCodePoint(std::string_view s) {
  // The lead byte gives the length, and each later byte adds six bits: C3 A9 becomes (3 << 6) |
  // 0x29 = 0xE9. A sequence cut short gives 0; later bytes are not checked for their marker bits.
  if (s.empty()) return 0;
  const auto b = [&](std::size_t i) { return static_cast<Uint32>(static_cast<unsigned char>(s[i])); };
  if (b(0) < 0x80) return b(0);
  if ((b(0) & 0xE0) == 0xC0 && s.size() >= 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  if ((b(0) & 0xF0) == 0xE0 && s.size() >= 3) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  if ((b(0) & 0xF8) == 0xF0 && s.size() >= 4) {
    return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  }
  return 0;
}

}  // namespace

Picture GlyphPicture(const std::string& fontFile, std::string_view utf8, int pixels) {
  Picture picture;
  // Declared before the font so that it is destroyed after it: fonts must be closed before
  // TTF_Quit.
  TtfUse ttf;
  if (!ttf.ok || utf8.empty() || pixels <= 0) return picture;
  std::unique_ptr<TTF_Font, FontCloser> font(TTF_OpenFont(fontFile.c_str(), pixels));
  // Only the first code point is looked up; later ones are not tested.
  if (!font || !TTF_GlyphIsProvided32(font.get(), FirstCodePoint(utf8))) return picture;
  // A string_view need not end in a zero byte, which the C call requires.
  const std::string text(utf8);
  std::unique_ptr<SDL_Surface, SurfaceFreer> drawn(TTF_RenderUTF8_Blended(font.get(), text.c_str(), SDL_Color{255, 255, 255, 255}));
  if (!drawn) return picture;
  // Bytes R, G, B, A in memory, whatever the machine's byte order.
  std::unique_ptr<SDL_Surface, SurfaceFreer> rgba(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) return picture;
  picture.width = rgba->w;
  picture.height = rgba->h;
  picture.rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
  const auto* rows = static_cast<const std::uint8_t*>(rgba->pixels);
  const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
  for (int y = 0; y < rgba->h; ++y) {
    // Surface rows may be padded to `pitch` bytes, so rows are copied one by one without the
    // padding.
    std::memcpy(picture.rgba.data() + row * static_cast<std::size_t>(y), rows + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y), row);
  }
  return picture;
}

}  // namespace render
