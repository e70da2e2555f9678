#pragma once
#include <string>

#include "garage/GarageManager.h"

class VehicleManager;

// The car the customization panels work on: the garage entry at the browsed index.
namespace modification_shown_vehicle {

// nullptr without a garage or when the browsed index names no entry.
GarageManager::CurrentVehicleData* Entry();
// The entry's car applier, or nullptr.
VehicleManager* Applier();
// The entry's VehicleID name, or "" without an entry.
std::string VehicleIDName();
// After a store replaced every record: each garage entry takes the name and the record at its
// position in the collection again (same order and length).
void RelinkGarageEntries();

}  // namespace modification_shown_vehicle
