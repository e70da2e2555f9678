/*
 * Copies just the position; without an active car the object stays where it is.
 */
#include "modes/ActivePlayerCarFollower.h"

#include "platform/vehicle/VehicleController.h"

void ActivePlayerCarFollower::Update() {
  if (vehicle::VehicleController* car = vehicle::VehicleController::ActivePlayerVehicle()) {
    transform().SetPosition(car->transform().position());
  }
}
