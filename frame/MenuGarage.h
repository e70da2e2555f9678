#pragma once
#include "frame/LiveSlot.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

// The garage as the menus and cars below it see it; the garage scene's manager claims the slot
// when it wakes.
class MenuGarage : public LiveSlot<MenuGarage> {
 public:
  // A merged download replaced the collection: the garage's entries point at the new records.
  virtual void RelinkVehicleDataAfterMerge() = 0;
  // Makes the models of the collection (every one, or on a weak device only the selected).
  virtual engine::Routine StartLoadVehicles() = 0;
  virtual engine::Routine LowDeviceStartLoadVehicles() = 0;
  // Shows the model at the index, made anew in one-car mode.
  virtual engine::Routine LowDeviceVehicleChange(int index, bool getSelectedVehicleActive) = 0;
  virtual bool LowDeviceModeActive() const = 0;
  // The selected car's index in the collection.
  virtual int GetSelectVehicle() = 0;
  // The model of the entry at the index; null when it has none or there is no such entry.
  virtual engine::GameObject* VehicleModel(int index) = 0;
  virtual int VehicleModelCount() const = 0;
  // The camera at its menu place.
  virtual void SetMenuCamera() = 0;
  // The car shop opened next lists the player's own cars only (true) or the whole shop.
  virtual void SetShowOnlyMyOwnVehicles(bool ownOnly) = 0;
  // Rentals whose day has passed end.
  virtual void RentDriveCheck() = 0;

 protected:
  MenuGarage() = default;
  MenuGarage(const MenuGarage&) = default;
  MenuGarage& operator=(const MenuGarage&) = default;
  virtual ~MenuGarage() = default;
};
