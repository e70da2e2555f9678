#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/DefaultModifications.h"
#include "frame/VehicleDataset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

// The persistent owner of the player's car collection: builds it at wake from the stored copy
// and the catalogue, stores every change (preference store and backend), merges the backend
// copy after the login, keeps the selection and the test-drive state, and answers whether a
// part is owned.
//
// Records are values. A store leaves currentVehicleDataset as what the stored text reads back
// as: the records themselves when they read back unchanged, a fresh read of the text otherwise
// (a repeated car dropped, a repaired text). So a holder keeps a copy or a position, never a
// pointer into the list, and fetches the record again by position after any store; a change
// written into a copy is never stored.
class VehicleDatasetManager : public engine::Component {
 public:
  // The record types and enumerations belong to this manager.
  using VehicleDataset = ::VehicleDataset;
  using VehicleData = ::VehicleData;
  using Info = ::Info;
  using Modification = ::Modification;
  using DefaultModifications = ::DefaultModifications;
  using VehicleID = ::VehicleID;
  using VehicleCategory = ::VehicleCategory;
  using ModificationColorID = ::ModificationColorID;
  using ModificationSkinCategory = ::ModificationSkinCategory;
  using ModificationDecalCategory = ::ModificationDecalCategory;
  using ModificationDecalID = ::ModificationDecalID;
  using ModificationWheelID = ::ModificationWheelID;
  using WheelColorMaterialSets = ::WheelColorMaterialSets;
  using WheelColorMaterialNames = ::WheelColorMaterialNames;
  using ModificationSpoilerID = ::ModificationSpoilerID;
  using ModificationRoofID = ::ModificationRoofID;
  using ModificationNeonID = ::ModificationNeonID;

  static engine::Ref<VehicleDatasetManager> Instance;

  // Editor data, filled from the compiled-in catalogue when the manager is built.
  std::vector<VehicleID> VehicleSort;
  VehicleDataset saveVehicleDataset;
  // The player's collection, in VehicleSort order once the manager has woken.
  VehicleDataset currentVehicleDataset;
  DefaultModifications defaultModifications;
  float SpeedSliderRate = 0;
  float AccelerationSliderRate = 0;
  float TorqueSliderRate = 0;
  float ControlSliderMaxRate = 0;
  bool TestVehicleDriveActive = false;
  std::string TestVehicleName;
  int TestVehicleIndex = 0;
  float TestVehicleDriveTime = 120;

  // Where a stored collection that cannot be read is kept instead of being stored over.
  static constexpr const char* kVehicleDatasetBackupKey = "VehicleDatasetBackup";

  VehicleDatasetManager();

  void Awake() override;

  // The wake-up build: stored copy (or the catalogue at the first run), catalogue merge, sort.
  void CheckAndUpdateVehicleDataset();
  // Stores the collection; with IsUpdate the version goes up by one and the text is uploaded,
  // without it the catalogue itself is stored. Either way the records are replaced.
  void SaveVehicleDataset(bool IsUpdate);
  // Loads the stored collection and stores it again with a version step.
  void GetParkSystem();
  // Merges the player's records with the catalogue and stores the result (no upload).
  void UpdateSavedVehicleDataset();
  // Orders the collection by VehicleSort, in memory only.
  void SortCurrentVehicleDataset();
  // Uploads one backend entry once the login has completed; the wait runs on this object.
  void PlayfabSaveData(std::string KeyID, std::string data);
  // Merges the backend's copy and stores the result: every car owned and every part bought
  // on either side stays. Each kind of look is the side's that changed it since `baseJSON`,
  // the copy this device last knew the backend to hold (the catalogue when none); when both
  // did, the backend's when its version is not older and this device has no change waiting
  // for upload (`localPending`), else this device's.
  void PlayfabGetData(std::string_view dataJSON, bool localPending = false,
                      std::optional<std::string_view> baseJSON = std::nullopt);

  // The selected car's position; 0 (stored) when the stored name names no car.
  int GetSelectedVehicleIndex();
  // False, and nothing stored, when no car is at that position.
  bool SetSelectedVehicleIndex(int vehicleIndex);
  // Marks the car at that position as the test-drive car; false when there is none.
  bool SetSelectRewardVideoVehicleIndex(int vehicleIndex);

  // Ownership: parts by whole id; colours by containment (no colour name contains another).
  bool CheckModificationColorBuyed(std::string_view vehicleID, std::string_view modificationColorID) const;
  bool CheckModificationSpoilerBuyed(std::string_view vehicleID, std::string_view modificationSpoilerID) const;
  bool CheckModificationRoofBuyed(std::string_view vehicleID, std::string_view modificationRoofID) const;
  bool CheckModificationWheelBuyed(std::string_view vehicleID, std::string_view modificationWheelID) const;
  bool CheckModificationNeonBuyed(std::string_view vehicleID, std::string_view modificationNeonID) const;

  // The catalogue's current wheel of the car, the applier's fallback; empty when none.
  std::string GetVehicleCurrentWheel(std::string_view VehicleID) const;

  // Customization saves: each writes into the car's record and stores the whole collection
  // with a version step, also when no record matched.
  void SaveModificationColor(std::string_view vehicleID, std::string_view modificationColorID);
  void SaveModificationColorAdvanced(std::string_view vehicleID, bool UIColor, bool UISkins, bool UIDecal,
                                     std::string_view modificationSkinID,
                                     std::vector<std::uint8_t> modificationDecalTextureBytes,
                                     std::string_view oldSkinNameTemp);
  void SaveModificationTuning(std::string_view vehicleID, float CamberFrontValue, float CamberRearValue,
                              float FrontHeightValue, float RearHeightValue);
  void SaveModificationSpoiler(std::string_view vehicleID, std::string_view modificationSpoilerID,
                               int SpoilerMatIndex);
  void SaveModificationRoof(std::string_view vehicleID, std::string_view modificationID, int MatIndex,
                            bool doubleSided);
  void SaveModificationWheel(std::string_view vehicleID, std::string_view modificationID, int MatIndex);
  void SaveModificationNeon(std::string_view vehicleID, std::string_view modificationID, engine::Color neonColor);

 private:
  // Writes the text under the collection key and makes it the collection in memory.
  void StoreAndReload(const std::string& text);
  template <class F>
  void ForEachRecord(std::string_view operation, std::string_view vehicleID, F&& change);
  // `fitted`, when given: the part the car wears counts as owned, though an older record's
  // list may lack it (the lists were once kept by containment).
  bool Owns(std::string_view operation, std::string_view vehicleID, std::string_view part,
            std::vector<std::string> Modification::*list, bool containment,
            std::string Modification::*fitted = nullptr) const;
};
