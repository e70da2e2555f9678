/*
 * Restores the saved look of the shown car and names and deletes a car's decal image and decal
 * states, leaving the entry lookups to modification_shown_vehicle. Image and key names are a
 * prefix plus the VehicleID name; the prefix comes from AppValueNames when one is held, else from
 * a fixed fallback. Names are built anew at each call, so image and states are found again only
 * under the prefix they were stored with.
 */
#include "garage/PaintPanelShared.h"

#include <cstddef>

#include "frame/AppValueNames.h"
#include "frame/SoundManager.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleManager.h"
#include "garage/ModificationShownVehicle.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "platform/files/Files.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/GameAnalyticsManager.h"

namespace paint_panels {
namespace {

constexpr const char* kDecalFolder = "DecalSavedOutput";

std::string DecalSaveName() {
  return AppValueNames::Held() ? AppValueNames::Held()->DecalSaveName : std::string("Decal_");
}
std::string DecalStatesSaveName() {
  return AppValueNames::Held() ? AppValueNames::Held()->DecalStatesSaveName : std::string("DecalStates_");
}

}  // namespace

GarageManager::CurrentVehicleData* Entry() { return modification_shown_vehicle::Entry(); }
VehicleManager* Applier() { return modification_shown_vehicle::Applier(); }
std::string VehicleIDName() { return modification_shown_vehicle::VehicleIDName(); }

void ReapplySavedLook(bool wheelsAndNeon) {
  GarageManager::CurrentVehicleData* entry = Entry();
  VehicleManager* car = entry ? entry->vehicleManager.get() : nullptr;
  // An entry whose model is not made yet has no applier, so there is nothing to repaint.
  if (!car) return;
  // A copy: the paint step may store the record, which replaces the garage's records.
  const VehicleData record = entry->vehicleData;
  car->ModificationColorAdvanced(record);
  car->ModificationSpoiler(record);
  car->ModificationRoof(record);
  if (!wheelsAndNeon) return;
  car->ModificationWheel(record);
  car->ModificationNeon(record);
}

void RelinkGarageEntries() { modification_shown_vehicle::RelinkGarageEntries(); }

std::string DecalFolderText() { return (files::PersistentDataPath() / kDecalFolder).string() + "/"; }

std::string DecalFileRelative(std::string_view vehicleIDName) {
  // With the fallback prefix, a car named X gives "DecalSavedOutput/Decal_X.jpg".
  return std::string(kDecalFolder) + "/" + DecalSaveName() + std::string(vehicleIDName) + ".jpg";
}

std::string DecalStatesKey(std::string_view vehicleIDName) { return DecalStatesSaveName() + std::string(vehicleIDName); }

// Image and states are handled independently: a missing image, or one that cannot be deleted, does
// not keep the key from being removed.
void DeleteDecalImageAndStates(std::string_view vehicleIDName) {
  const std::string folder = DecalFolderText();
  engine::Log::Info("PATHFILE->" + folder);
  const std::string file = DecalFileRelative(vehicleIDName);
  // An empty name would point at the bare prefix, "Decal_.jpg", so it counts as no image.
  if (!vehicleIDName.empty() && files::FileExists(file)) {
    engine::Log::Info("DECAL DELETED ->" + folder + DecalSaveName() + std::string(vehicleIDName) + ".jpg");
    if (files::DeleteFile(file) != files::Status::Ok) engine::Log::Error("Decal image could not be deleted: " + file);
  } else {
    engine::Log::Info("DECAL PATH TANIMSIZ");
  }
  const std::string key = DecalStatesKey(vehicleIDName);
  if (prefs::PlayerPrefs::HasKey(key)) prefs::PlayerPrefs::DeleteKey(key);
}

void PlaySound(SoundID id) {
  // Without a sound manager the call does nothing, so screens need no check of their own.
  if (SoundManager* sound = SoundManager::Instance.get()) sound->CreateSoundPrefab(id);
}

void SendDesignEvent(const std::string& name) {
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance.get()) analytics->AnalyticDiscover(name);
}

}  // namespace paint_panels
