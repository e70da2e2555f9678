#pragma once
#include "platform/engine/Component.h"

namespace ui {

// The root of a drawn interface; a higher sorting order draws over a lower one.
class Canvas : public engine::Component {
 public:
  int sortingOrder = 0;
};

}  // namespace ui
