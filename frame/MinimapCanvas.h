#pragma once
#include "frame/LiveSlot.h"

// The minimap layer as the start-up sees it; the layer's controller claims the slot when it
// becomes the live one.
class MinimapCanvas : public LiveSlot<MinimapCanvas> {
 public:
  virtual void SetHUDNavigatioCanvas(bool active) = 0;

 protected:
  MinimapCanvas() = default;
  MinimapCanvas(const MinimapCanvas&) = default;
  MinimapCanvas& operator=(const MinimapCanvas&) = default;
  virtual ~MinimapCanvas() = default;
};
