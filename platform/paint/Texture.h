#pragma once
#include <string>

#include "platform/engine/Asset.h"

namespace paint {

// A picture known by name and size. The headless engine draws nothing, so no pixels are kept.
class Texture final : public engine::Asset {
 public:
  Texture() = default;
  Texture(std::string textureName, int w, int h) : width(w), height(h) { name = std::move(textureName); }

  int width = 0;
  int height = 0;
};

}  // namespace paint
