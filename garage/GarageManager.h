#pragma once
#include <optional>
#include <string>
#include <vector>

#include "frame/MenuGarage.h"
#include "frame/ModificationDecalID.h"
#include "frame/VehicleData.h"
#include "garage/CameraPositionsID.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class VehicleManager;
class CameraRotate;

// The garage of the menu scene: one entry per car of the collection, the shown one at
// VehicleIndex. All-cars mode makes every model once and browses by hiding and showing; one-car
// mode (weak devices, low memory, a card tap in the car shop) keeps only the browsed car's model.
class GarageManager : public engine::Component, public MenuGarage {
 public:
  struct CurrentVehicleData {
    std::string vehicleName;
    engine::Ref<engine::GameObject> VehiclePrefab;  // the loaded model, or none
    ::VehicleData vehicleData;                      // a copy of the record: re-link after every store
    engine::Ref<VehicleManager> vehicleManager;     // the model's car component, or none
  };

  // One camera preset (editor data); only the id is read.
  struct CameraPositions {
    std::string Name;
    CameraPositionsID cameraPositionsID{};
    bool CameraRotateEnable = false;
    engine::Vector3 position{};
    engine::Vector3 rotation{};
  };

  // Set while the menu scene's garage exists.
  static inline engine::Ref<GarageManager> Instance;

  int VehicleIndex = 0;
  engine::Ref<engine::GameObject> VehicleSpawnPoint;
  std::vector<CurrentVehicleData> VehicleDataList;
  engine::Ref<engine::GameObject> CameraPivot;  // carries the orbit camera
  std::vector<CameraPositions> cameraPositions;
  bool CameraFreeUIActive = false;
  bool ShowOnlyMyOwnVehicles = false;
  // The decal last chosen in the wrap panel, so that its reloads (after a save, a reset or the
  // colour step) keep it: a choice made while a save was on its way is not lost.
  std::optional<ModificationDecalID> WrapDecalChoice;

  void Awake() override;
  void Update() override;

  // Makes every car model one after another, 0.2 s apart, raising the loading bar by its share
  // of the second half after each; hands over to the one-car start when memory runs short.
  engine::Routine StartLoadVehicles() override;
  // Makes only the selected car's model.
  engine::Routine LowDeviceStartLoadVehicles() override;
  // Run by the caller as its own routine: removes every model and makes the browsed car's, the
  // browsed position being `index` when getSelectedVehicleActive is set, else moved by `index`.
  engine::Routine LowDeviceVehicleChange(int index, bool getSelectedVehicleActive) override;
  // Hides the shown model and shows the one `step` away (owned cars only when asked).
  void VehicleChange(int step);
  // The owned-car count of the configuration holder, from the entries / from the collection.
  void CheckVehicleCount();
  void LowDeviceCheckVehicleCount();
  // Every record was replaced by a store: each entry takes the record now at its position (and
  // its name) again, and open car shops refresh. Models stay as they are.
  void RelinkVehicleDataAfterMerge() override;
  // Each entry takes the name and record at its position in the collection again (every store
  // replaces the records).
  void RelinkVehicleData();
  // The browsed car becomes the saved selection.
  void SetSelectVehicle();
  // The saved selection's position in the collection (0 without a collection store).
  int GetSelectVehicle() override;
  // Preset poses: back to the orbit's start pose with the distance held at 14.
  void SetSceneCameraSetting(CameraPositionsID cameraPositionsID);
  // Switches the orbit on and eases it to the target, the distance held at farDistance.
  void SetSceneCameraSetting(const engine::Transform& target, float farDistance);
  // Switches the orbit on and eases it back to its start pose and start limits.
  void SetSceneCameraSetting(bool defaultActive);
  // The orbit on the camera pivot, or nullptr.
  CameraRotate* Orbit() const;
  // Only the browsed car's model exists (until the menu scene loads again).
  bool LowDeviceModeActive() const override { return lowDeviceMode_; }
  engine::GameObject* VehicleModel(int index) override {
    if (index < 0 || index >= static_cast<int>(VehicleDataList.size())) return nullptr;
    return VehicleDataList[static_cast<size_t>(index)].VehiclePrefab.get();
  }
  int VehicleModelCount() const override { return static_cast<int>(VehicleDataList.size()); }
  void SetMenuCamera() override { SetSceneCameraSetting(CameraPositionsID::CameraMenu); }
  void SetShowOnlyMyOwnVehicles(bool ownOnly) override { ShowOnlyMyOwnVehicles = ownOnly; }

  // The daily clock's rental check: ends the rentals of an earlier day. Runs so far:
  int RentDriveCheckRuns = 0;
  void RentDriveCheck() override;

 private:
  void MakeEntries(bool withNames);
  void RaiseLoadingBar();
  void RemoveLoadedModels();
  void StepIndex(int step);
  void WrapIndex();
  bool ValidIndex() const { return VehicleIndex >= 0 && VehicleIndex < static_cast<int>(VehicleDataList.size()); }
  // Makes the model of entry `index` at the spawn point with its saved look; false when the
  // car's resource is missing.
  engine::Routine MakeModel(int index, bool* made);
  static void PlaceInGarage(engine::GameObject& model);

  bool lowDeviceMode_ = false;
};
