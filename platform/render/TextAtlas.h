#pragma once
// Texts' coverage pictures packed side by side into a few shared textures, so the interface
// draws runs of texts with one call instead of one a text. Each place has a ring of empty
// pixels round it: a turned text samples nothing of its neighbours.
#include <cstdint>
#include <vector>

#include "platform/render/GlHandle.h"

namespace render {

struct AtlasPlace {
  GLuint texture = 0;
  int page = -1;  // -1: no place
  int x = 0, y = 0, width = 0, height = 0;
};

class TextAtlas {
 public:
  static constexpr int kSide = 1024;
  static constexpr int kMaxPages = 8;

  // A place for a picture of one byte a pixel, rows from the top, with its pixels uploaded;
  // page -1 when it is too big or every page is full.
  AtlasPlace Put(int width, int height, const std::uint8_t* pixels);
  // A page whose places are all given back is filled from empty again.
  void Release(const AtlasPlace& place);
  std::size_t pages() const { return pages_.size(); }

 private:
  struct Shelf {
    int y = 0, height = 0, x = 0;  // x: where its next place starts
  };
  struct Page {
    GlTexture texture;
    std::vector<Shelf> shelves;
    int top = 1;  // where the next shelf starts
    int live = 0;
  };
  bool Fit(Page& page, int width, int height, int& x, int& y);
  std::vector<Page> pages_;
};

}  // namespace render
