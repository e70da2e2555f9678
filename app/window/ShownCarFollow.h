#pragma once
#include <optional>
#include <string_view>

#include "app/window/InterfaceDrawList.h"
#include "platform/engine/Object.h"

namespace app {

// Scrolls the list holding the shown object of that name so the object stands in the list's
// middle, where it is not in view whole. False when no list shows it (yet).
bool BringIntoView(const InterfaceDrawList& interface, int width, int height, std::string_view name);

// Keeps the shop's or garage's list of cars scrolled to the card of the car on show: once the
// shown car changes (the arrows, a tap), its card is brought into the list's view.
class ShownCarFollow {
 public:
  void AfterFrame(const InterfaceDrawList& interface, int width, int height);

 private:
  std::optional<int> shown_;
  // The screen it was shown on, and how many more frames its card is looked for there (a list
  // fills in after its screen opens); none: no layout is made.
  engine::Ref<engine::GameObject> screen_;
  int tries_ = 0;
};

}  // namespace app
