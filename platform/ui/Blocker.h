#pragma once
#include "platform/engine/Component.h"

namespace ui {

// A full-screen backdrop that catches every press, as a popup's dimmed background does on a
// touch screen: nothing drawn under it can be pressed while it is shown. On a layer object
// with `eachChild` set, every shown child of the layer blocks instead (the popup layer).
class Blocker : public engine::Component {
 public:
  bool eachChild = false;
};

}  // namespace ui
