#pragma once
#include <memory>

#include "app/window/shapes/CarBodyShape.h"
#include "platform/render/Frame.h"

namespace shapes {

// What shows through a car's windows, in the car's own space: a dark dashboard under the
// windscreen and the floor (`interior`), the front seats and a rear bench where the style has
// one (`seats`), and a steering wheel on the left. The wheel's mesh is in its own space, round
// its hub and facing -z (the driver); it stands at `steeringWheelAt`, leaning back by
// `steeringTilt` degrees, so that the steering turns it about its own column. The driver sits
// in the left seat with its hands on the rim: `driver` its clothes, `skin` its head and hands;
// the head stands just behind the cockpit view, so that view looks out past it.
struct CabinInterior {
  std::shared_ptr<const render::MeshData> interior, seats, steeringWheel, driver, skin;
  engine::Vector3 steeringWheelAt{};
  float steeringTilt = 0;

  static CabinInterior Build(const CarBodyShape& shape);
};

}  // namespace shapes
