#include "platform/vehicle/VehicleController.h"

#include <algorithm>

namespace vehicle {

namespace {

// Enabled controllers in the order they were enabled.
std::vector<engine::Ref<VehicleController>>& Enabled() {
  static std::vector<engine::Ref<VehicleController>> enabled;
  return enabled;
}

}  // namespace

void VehicleController::OnEnable() { Enabled().emplace_back(this); }

void VehicleController::OnDisable() {
  auto& enabled = Enabled();
  std::erase_if(enabled, [this](const engine::Ref<VehicleController>& c) { return !c || c.get() == this; });
}

VehicleController* VehicleController::ActivePlayerVehicle() {
  auto& enabled = Enabled();
  for (auto it = enabled.rbegin(); it != enabled.rend(); ++it) {
    VehicleController* controller = it->get();
    if (controller && controller->canControl) return controller;
  }
  return nullptr;
}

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
