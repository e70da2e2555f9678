#pragma once
// The garage menu for the customization screens, with a stored customization for the shown car.
#include "frame/VehicleCatalogue.h"
#include "platform/json/Json.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "tests/garage/GarageMenuFixture.h"

namespace modification_test {

struct ModificationFixture : garage_menu_test::GarageMenuFixture {
  // A stored collection in which the car shown first (the first of the display order) has
  // this customization.
  template <class Change>
  void StoreShownCar(Change change) {
    const content::VehicleCatalogue& catalogue = content::BuiltInVehicleCatalogue();
    VehicleDataset stored = catalogue.saveVehicleDataset;
    stored.VehicleDatasetVersion = 3;
    ASSERT_FALSE(catalogue.VehicleSort.empty());
    VehicleData* shown = nullptr;
    for (VehicleData& r : stored.VehicleData) {
      if (r.vehicleID == catalogue.VehicleSort.front()) shown = &r;
    }
    ASSERT_NE(shown, nullptr);
    change(shown->modification);
    ASSERT_EQ(prefs::PlayerPrefs::SetString("VehicleDataset", json::Write(stored)), prefs::WriteStatus::Ok);
  }
};

}  // namespace modification_test
