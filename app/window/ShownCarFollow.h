#pragma once
#include <optional>

#include "app/window/InterfaceDrawList.h"

namespace app {

// Keeps the shop's or garage's list of cars scrolled to the card of the car on show: once the
// shown car changes (the arrows, a tap), its card is brought into the list's view.
class ShownCarFollow {
 public:
  void AfterFrame(const InterfaceDrawList& interface, int width, int height);

 private:
  std::optional<int> shown_;
};

}  // namespace app
