#pragma once
#include "platform/engine/ResourceStore.h"

namespace content {

// The car templates ("Vehicles/<VehicleResourcesName>" and "VehiclesPhoton/<...>") of every
// car of the catalogue, and the parts and materials the car component loads by name: body
// materials, colour materials and skin textures ("Coating"), spoilers ("ModificationSpoilers"),
// roof parts ("ModificationRoofs"), wheels and wheel colour materials ("ModificationWheels").
void RegisterVehicleTemplates(engine::ResourceStore& store);

}  // namespace content
