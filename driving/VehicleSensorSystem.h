#pragma once
#include "platform/engine/Component.h"

// The parking sensor of a car: its object is off until the parking city switches it on. The
// sensor's beeps and distances come with the driving scenes.
class VehicleSensorSystem : public engine::Component {};
