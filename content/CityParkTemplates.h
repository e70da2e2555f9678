#pragma once
#include <string_view>

#include "platform/engine/ResourceStore.h"

namespace content {

// Templates the parking city's manager instantiates: the parking spot of a career level and
// the route object that follows the car.
inline constexpr std::string_view kParkTriggerControllerPath = "City/ParkTriggerController";
inline constexpr std::string_view kGPSPath = "City/GPS";

void RegisterCityParkTemplates(engine::ResourceStore& store);

}  // namespace content
