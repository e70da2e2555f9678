#pragma once
#include <string_view>

#include "content/CityBuilder.h"
#include "platform/engine/ResourceStore.h"

namespace engine {
class World;
}

namespace content {

// The route line's arrow.
inline constexpr std::string_view kPathArrowPath = "City/GPSArrow";
void RegisterRouteLineTemplates(engine::ResourceStore& store);

// The parking city's volumes that rebuild the route line when the player's car drives in:
// one at the first waypoint of each traffic path, where the roads meet.
void AddRouteRefreshVolumes(engine::World& world, const City& city);

}  // namespace content
