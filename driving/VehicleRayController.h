#pragma once
#include <vector>

#include "driving/VehicleRaySensor.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// One corner of the parking sensor: the nearest hit of the rays below it, 1 when nothing is
// near. While the corner's first ray stays blocked the distance only falls.
class VehicleRayController : public engine::Component {
 public:
  std::vector<engine::Ref<VehicleRaySensor>> vehicleRaySensors;
  std::vector<float> SensorDistance;
  std::vector<bool> SensorActive;
  float distanceCalculated = 1;
  int countSensorForCalculate = 0;

  void Start() override;
  void Update() override;
};
