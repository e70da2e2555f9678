#include "platform/vehicle/VehicleController.h"

namespace vehicle {

std::vector<VehicleWheel*> VehicleController::Wheels() const {
  std::vector<VehicleWheel*> out;
  for (const engine::Ref<VehicleWheel>* w : {&FrontLeftWheel, &FrontRightWheel, &RearLeftWheel, &RearRightWheel}) {
    if (VehicleWheel* wheel = w->get()) out.push_back(wheel);
  }
  for (const engine::Ref<VehicleWheel>& w : ExtraRearWheels) {
    if (VehicleWheel* wheel = w.get()) out.push_back(wheel);
  }
  return out;
}

}  // namespace vehicle
