/*
 * Packs one-byte coverage pictures into square single-channel textures by shelves, rows of
 * pictures of nearly equal height filled from left to right. Put tries the pages as they are, then
 * restarts one that has no live places, then makes a new one, and uploads into the room Fit
 * reserved. Room does not come back picture by picture: Release only lowers the page's count, and
 * the page is filled afresh once that is zero. So each successful Put needs exactly one Release.
 */
#include "platform/render/TextAtlas.h"

#include <algorithm>

namespace render {

namespace {

// A shelf takes a text no more than this many pixels lower than itself: little room is lost.
constexpr int kShelfSlack = 6;

}  // namespace

// Reserves room and gives the top left pixel of the picture itself, not of its ring. A picture 20
// high goes on a shelf 20 to 26 high with enough width left; otherwise a shelf of its own height
// opens below the others. Neighbours share the one empty pixel between them. False leaves the page
// as it was.
bool TextAtlas::Fit(Page& page, int width, int height, int& x, int& y) {
  for (Shelf& shelf : page.shelves) {
    if (height <= shelf.height && shelf.height <= height + kShelfSlack && shelf.x + width + 1 <= kSide) {
      x = shelf.x;
      y = shelf.y;
      shelf.x += width + 1;
      return true;
    }
  }
  if (page.top + height + 1 > kSide) return false;
  // Column 0 stays empty, so after a first picture 30 wide the next place starts at 32.
  page.shelves.push_back({page.top, height, 1 + width + 1});
  x = 1;
  y = page.top;
  page.top += height + 1;
  return true;
}

AtlasPlace TextAtlas::Put(int width, int height, const std::uint8_t* pixels) {
  AtlasPlace place;
  // The ring takes a pixel on each side, so 1022 is the largest side that fits. Fit does not test
  // the width when it opens a shelf and relies on this check.
  if (width <= 0 || height <= 0 || width + 2 > kSide || height + 2 > kSide) return place;
  int x = 0, y = 0;
  int found = -1;
  for (std::size_t i = 0; i < pages_.size() && found < 0; ++i) {
    if (Fit(pages_[i], width, height, x, y)) found = static_cast<int>(i);
  }
  if (found < 0) {
    // A page nothing uses any more starts again; else a new one while there is room for it.
    for (std::size_t i = 0; i < pages_.size() && found < 0; ++i) {
      Page& page = pages_[i];
      if (page.live > 0) continue;
      // Only the bookkeeping starts again; the texture and its old pixels stay.
      page.shelves.clear();
      page.top = 1;
      if (Fit(page, width, height, x, y)) found = static_cast<int>(i);
    }
  }
  if (found < 0) {
    if (static_cast<int>(pages_.size()) >= kMaxPages) return place;
    Page page;
    page.texture = GlTexture(gl::NewTexture());
    glBindTexture(GL_TEXTURE_2D, page.texture.get());
    const std::vector<std::uint8_t> empty(static_cast<std::size_t>(kSide) * kSide, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSide, kSide, 0, GL_RED, GL_UNSIGNED_BYTE, empty.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    pages_.push_back(std::move(page));
    if (!Fit(pages_.back(), width, height, x, y)) return place;
    found = static_cast<int>(pages_.size()) - 1;
  }
  Page& page = pages_[static_cast<std::size_t>(found)];
  // The picture with its empty ring: a page used before may hold old pixels there.
  const int w = width + 2, h = height + 2;
  std::vector<std::uint8_t> ringed(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  for (int row = 0; row < height; ++row) {
    std::copy_n(pixels + static_cast<std::ptrdiff_t>(row) * width, width,
                ringed.begin() + static_cast<std::ptrdiff_t>(row + 1) * w + 1);
  }
  glBindTexture(GL_TEXTURE_2D, page.texture.get());
  // Rows are packed without padding, while GL expects them to start at multiples of 4 bytes; that
  // default is put back afterwards for other uploads.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // One pixel up and left of the place, so that the ring lands around it.
  glTexSubImage2D(GL_TEXTURE_2D, 0, x - 1, y - 1, w, h, GL_RED, GL_UNSIGNED_BYTE, ringed.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  ++page.live;
  place = {page.texture.get(), found, x, y, width, height};
  return place;
}

void TextAtlas::Release(const AtlasPlace& place) {
  if (place.page < 0 || place.page >= static_cast<int>(pages_.size())) return;
  Page& page = pages_[static_cast<std::size_t>(place.page)];
  // Stops at zero, so the count cannot go negative and hold the page back later.
  if (page.live > 0) --page.live;
}

}  // namespace render
