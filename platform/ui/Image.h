#pragma once
#include <memory>
#include <string>

#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ui {

// A picture with a tint colour and a fill amount (radial or bar fills).
class Image : public engine::Component {
 public:
  engine::Color color = engine::Color::White();
  std::shared_ptr<const engine::Sprite> sprite;

  // The sprite's name, or "" when none is set.
  std::string SpriteName() const { return sprite ? sprite->name : std::string(); }

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1.
  void SetFillAmount(float value) { fillAmount_ = engine::Mathf::Clamp01(value); }

 private:
  float fillAmount_ = 1;
};

}  // namespace ui
