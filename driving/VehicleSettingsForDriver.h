#pragma once
#include <string>

// The figure's scale, steering-wheel model and gear lever for the cars its VehicleName names.
struct VehicleSettingsForDriver {
  std::string VehicleName;
  int steeringWheelIndex = 0;
  bool ManuelGearActive = false;
  float DriverParentScale = 1;
};
