#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

// The seated driver figure of a car. So far only what the car component switches: the figure's
// body object, hidden in the garage. Poses and the rig come with the driving scenes.
class DriverInVehicleController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> DriverParent;
};
