#pragma once
#include "platform/engine/Math.h"
#include "platform/engine/ResourceStore.h"

namespace content {

// Every car's body box in the car's own space: its footprint, from just above the wheels'
// axles to the roof line.
inline constexpr engine::Vector3 kCarBodySize{1.8f, 0.9f, 4.2f};
inline constexpr engine::Vector3 kCarBodyCenter{0, 0.85f, 0};

// The car templates ("Vehicles/<VehicleResourcesName>" and "VehiclesPhoton/<...>") of every
// car of the catalogue, and the parts and materials the car component loads by name: body
// materials, colour materials and skin textures ("Coating"), spoilers ("ModificationSpoilers"),
// roof parts ("ModificationRoofs"), wheels and wheel colour materials ("ModificationWheels").
void RegisterVehicleTemplates(engine::ResourceStore& store);

}  // namespace content
