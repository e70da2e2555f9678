#pragma once
#include <string>
#include <string_view>

#include "frame/SoundID.h"
#include "frame/VehicleData.h"
#include "garage/GarageManager.h"

class VehicleManager;

// What the paint, skin, wrap and palette screens share: the shown car, the look restore, the
// garage re-link after a store, and the decal image and decal states of a car.
namespace paint_panels {

// The garage entry at the browsed index; nullptr without a garage or entry.
GarageManager::CurrentVehicleData* Entry();
VehicleManager* Applier();
// The entry's VehicleID name, "" without an entry.
std::string VehicleIDName();

// Paint, spoiler, roof and, when asked, wheels and neon of the shown car from its record.
void ReapplySavedLook(bool wheelsAndNeon);
// Every garage entry takes the name and record at its position in the collection again.
void RelinkGarageEntries();

// "<data folder>/DecalSavedOutput/", as logged.
std::string DecalFolderText();
// The image's path relative to the data folder.
std::string DecalFileRelative(std::string_view vehicleIDName);
std::string DecalStatesKey(std::string_view vehicleIDName);
// Logs the folder, deletes the car's decal image ("DECAL DELETED ->" path, or
// "DECAL PATH TANIMSIZ" when there is none), then its decal-state key when present.
void DeleteDecalImageAndStates(std::string_view vehicleIDName);

void PlaySound(SoundID id);
void SendDesignEvent(const std::string& name);

}  // namespace paint_panels
