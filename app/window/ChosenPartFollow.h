#pragma once
#include <string>

#include "app/window/InterfaceDrawList.h"
#include "platform/engine/Object.h"

namespace app {

// Keeps the parts panel's row scrolled to the tile of the part the car has fitted when the row
// opens (the panel, a category): a chosen tile at the row's far end is brought into view, and
// the row is the player's to scroll from then on.
class ChosenPartFollow {
 public:
  void AfterFrame(const InterfaceDrawList& interface, int width, int height);

 private:
  // The row shown: its first tile and how many there are.
  std::string row_;
  // How many more frames the fitted tile is looked for (the row fills in after it opens).
  int tries_ = 0;
};

}  // namespace app
