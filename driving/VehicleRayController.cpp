/*
 * Reduces the rays below one corner to a single nearest distance, refreshed each frame from the
 * hits the sensors keep. Start sizes the per-ray lists that Update indexes.
 */
#include "driving/VehicleRayController.h"

void VehicleRayController::Start() {
  vehicleRaySensors.clear();
  for (VehicleRaySensor* s : gameObject().GetComponentsInChildren<VehicleRaySensor>(true)) vehicleRaySensors.emplace_back(s);
  SensorDistance.assign(vehicleRaySensors.size(), 1);
  SensorActive.assign(vehicleRaySensors.size(), false);
}

void VehicleRayController::Update() {
  countSensorForCalculate = 0;
  for (size_t i = 0; i < vehicleRaySensors.size(); ++i) {
    VehicleRaySensor* sensor = vehicleRaySensors[i].get();
    const float distance = sensor ? sensor->obstructionRayHit.distance : 0;
    if (distance > 0) {
      ++countSensorForCalculate;
      SensorActive[i] = true;
      SensorDistance[i] = distance;
      if (distance < distanceCalculated) distanceCalculated = distance;
    } else {
      SensorActive[i] = false;
      SensorDistance[i] = 1;
      // Only a clear ray with no hit before it in this pass resets the result: readings 0, 0.4
      // give 0.4 afresh, while 0.4, 0 keep the 0.4.
      if (countSensorForCalculate == 0) distanceCalculated = 1;
    }
  }
}
