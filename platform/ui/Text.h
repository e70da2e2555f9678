#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ui {

// Where a text sits in its box: across (left, centre, right) and down (upper, middle, lower).
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// A label. Rich-text tags ("<color=#FF0000>3</color>", <b>, <i>, <size=n>) stay in the text as
// written; a front end may draw or strip them.
class Text : public engine::Component {
 public:
  std::string text;
  engine::Color color = engine::Color::White();
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::MiddleCenter;
};

}  // namespace ui
