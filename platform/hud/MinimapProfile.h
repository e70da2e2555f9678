#pragma once
#include <string>

#include "platform/engine/Asset.h"
#include "platform/engine/Math.h"

namespace hud {

// How a map draws its minimap: the map picture and the world area it covers.
class MinimapProfile final : public engine::Asset {
 public:
  std::string mapSprite;
  engine::Rect worldBounds{};
};

}  // namespace hud
