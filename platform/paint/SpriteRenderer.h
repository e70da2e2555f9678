#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace paint {

// Shows one picture, tinted.
class SpriteRenderer final : public engine::Component {
 public:
  std::string sprite;
  engine::Color color = engine::Color::White();
};

}  // namespace paint
