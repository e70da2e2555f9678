#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ui {

// A label. Rich-text colour tags ("<color=#FF0000>3</color>") stay in the text as written;
// a front end may draw or strip them.
class Text : public engine::Component {
 public:
  std::string text;
  engine::Color color = engine::Color::White();
  int fontSize = 14;
};

}  // namespace ui
