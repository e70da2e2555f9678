#pragma once
#include "platform/engine/Component.h"

// The car shop and garage list. Only the entries UIManager calls exist so far; the garage's
// issue fills them in.
class UICarShopV2 : public engine::Component {
 public:
  // The first refresh after the screen switch has shown the shop.
  void StartUIUpdate();
  // Refreshes the buy, rent and test-drive state of the shown car.
  void UIUpdateFromVehicleBuy();
  void UpdateVehicleInfo();
};
