#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"

namespace paint {

// A picture known by name and size. The headless engine draws nothing, so most pictures keep no
// pixels; painted ones (a car's decal paint) keep 8-bit RGB rows from the top in `pixels`.
class Texture final : public engine::Asset {
 public:
  Texture() = default;
  Texture(std::string textureName, int w, int h) : width(w), height(h) { name = std::move(textureName); }

  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // empty, or width * height * 3 bytes

  bool HasPixels() const {
    return width > 0 && height > 0 && pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
  }
};

}  // namespace paint
