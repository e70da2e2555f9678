#pragma once
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace ui {

// How a button shows its state where the screen draws it as a picture: a tick or a frame
// that is shown and hidden, or a tint of the button's own image. Sits on the button's object;
// front ends that draw no pictures read it to print the state beside the button.
class StateMark : public engine::Component {
 public:
  // A switch reads on or off; a choice reads selected or nothing (one entry of a list or tab row).
  enum class Kind { Switch, Choice };

  Kind kind = Kind::Switch;
  // On while this object is shown.
  engine::Ref<engine::GameObject> mark;
  // Or, without a mark: on while the button's image has this colour.
  std::optional<engine::Color> tint;

  bool IsOn() const;
};

}  // namespace ui
