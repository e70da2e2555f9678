#pragma once
#include <vector>

#include "driving/DriverSettings.h"
#include "driving/VehicleSettingsForDriver.h"
#include "frame/VehicleData.h"
#include "platform/engine/GameObject.h"

namespace content {

// The seat and vehicle entries every car's driver figure carries, by car names.
const std::vector<DriverSettings>& DriverSeatEntries();
const std::vector<VehicleSettingsForDriver>& DriverVehicleEntries();

// A car's own extras under its root: steering wheel and driver figure, parking sensor with
// its four named corners, spark effect, exhaust flames, and the shadow's ground keeper on the
// shadow object, and the horn's sound.
void BuildCarExtras(engine::GameObject& root, const VehicleData& record, engine::GameObject& shadow);

}  // namespace content
