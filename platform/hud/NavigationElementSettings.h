#pragma once
#include <string>

#include "platform/engine/Asset.h"
#include "platform/engine/Math.h"

namespace hud {

// How one tracked object is drawn on the minimap.
class NavigationElementSettings final : public engine::Asset {
 public:
  std::string iconSprite;
  engine::Color iconColor = engine::Color::White();
  bool showOnMinimap = true;
};

}  // namespace hud
