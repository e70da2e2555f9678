#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/DefaultModifications.h"
#include "frame/VehicleDataset.h"
#include "frame/VehicleID.h"

namespace content {

// The editor data of the vehicle collection manager: the car catalogue with its display
// order and shop slider rates (assets/vehicles/cars.json) and the parts catalogue
// (assets/vehicles/parts.json). The files name enumeration values by name; records hold
// them as values.
struct VehicleCatalogue {
  std::vector<VehicleID> VehicleSort;
  float SpeedSliderRate = 0;
  float AccelerationSliderRate = 0;
  float TorqueSliderRate = 0;
  float ControlSliderMaxRate = 0;
  VehicleDataset saveVehicleDataset;
  DefaultModifications defaultModifications;
};

struct VehicleCatalogueResult {
  std::optional<VehicleCatalogue> catalogue;
  std::string error;  // where and what, when the data is broken
};

// Strict on purpose: an unknown member, an unknown enumeration name or a wrong type is an
// error, so a typo in the data fails the data tests instead of silently reading a default.
VehicleCatalogueResult ConvertVehicleCatalogue(std::string_view carsJson, std::string_view partsJson);

// The compiled-in catalogue, converted on first use. When the data is broken the error is
// logged once and the catalogue is empty.
const VehicleCatalogue& BuiltInVehicleCatalogue();
// The conversion result of the compiled-in data, for the data tests.
const VehicleCatalogueResult& BuiltInVehicleCatalogueResult();

}  // namespace content
