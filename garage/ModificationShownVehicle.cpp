/*
 * Looks up the browsed garage entry afresh on each call and derives the applier and the id name
 * from it. Nothing is cached here, so a change of VehicleIndex shows in the next call.
 */
#include "garage/ModificationShownVehicle.h"

#include <cstddef>

#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleManager.h"
#include "platform/engine/EnumName.h"

namespace modification_shown_vehicle {

GarageManager::CurrentVehicleData* Entry() {
  GarageManager* garage = GarageManager::Instance.get();
  if (!garage) return nullptr;
  const int index = garage->VehicleIndex;
  // An empty list fails even for index 0, so callers must expect nullptr.
  if (index < 0 || static_cast<std::size_t>(index) >= garage->VehicleDataList.size()) return nullptr;
  // Points into the vector itself, so it is good only until VehicleDataList grows or is rebuilt.
  return &garage->VehicleDataList[static_cast<std::size_t>(index)];
}

VehicleManager* Applier() {
  GarageManager::CurrentVehicleData* entry = Entry();
  return entry ? entry->vehicleManager.get() : nullptr;
}

std::string VehicleIDName() {
  GarageManager::CurrentVehicleData* entry = Entry();
  return entry ? std::string(engine::EnumName(entry->vehicleData.vehicleID)) : std::string();
}

void RelinkGarageEntries() {
  if (GarageManager* garage = GarageManager::Instance.get()) garage->RelinkVehicleData();
}

}  // namespace modification_shown_vehicle
