#pragma once
#include "frame/LiveSlot.h"

namespace hud {
class NavigationSystem;
}

// The minimap layer as the start-up and the cities see it; the layer's controller claims the slot when it
// becomes the live one.
class MinimapCanvas : public LiveSlot<MinimapCanvas> {
 public:
  virtual void SetHUDNavigatioCanvas(bool active) = 0;
  // The layer's minimap; null while the layer has none.
  virtual hud::NavigationSystem* MinimapSystem() = 0;

 protected:
  MinimapCanvas() = default;
  MinimapCanvas(const MinimapCanvas&) = default;
  MinimapCanvas& operator=(const MinimapCanvas&) = default;
  virtual ~MinimapCanvas() = default;
};
