#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// The garage as the menus and cars below it see it. The garage scene's manager claims the slot
// when it wakes; the slot reads null once that object is gone.
class MenuGarage {
 public:
  static MenuGarage* Live();
  static void Claim(engine::Component& garage);

  // A merged download replaced the collection: the garage's entries point at the new records.
  virtual void RelinkVehicleDataAfterMerge() = 0;

 protected:
  MenuGarage() = default;
  MenuGarage(const MenuGarage&) = default;
  MenuGarage& operator=(const MenuGarage&) = default;
  virtual ~MenuGarage() = default;
};
