#pragma once
#include <string>
#include <vector>

#include "frame/VehicleData.h"
#include "garage/CameraPositionsID.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class VehicleManager;

// The garage of the menu scene: one entry per car of the collection, with its loaded model.
// So far it loads the models for the start-up; the showroom comes with the garage screens.
class GarageManager : public engine::Component {
 public:
  struct CurrentVehicleData {
    std::string vehicleName;
    engine::Ref<engine::GameObject> VehiclePrefab;  // the loaded model, or none
    ::VehicleData vehicleData;
    engine::Ref<VehicleManager> vehicleManager;  // the model's car component, or none
  };

  // Set while the menu scene's garage exists.
  static inline engine::Ref<GarageManager> Instance;

  std::vector<CurrentVehicleData> VehicleDataList;
  int VehicleIndex = 0;
  bool ShowOnlyMyOwnVehicles = false;
  engine::Ref<engine::GameObject> VehicleSpawnPoint;

  void Awake() override;

  // Loads every car model one after another, raising the loading bar after each; switches to
  // the one-model load when the device turns out to be short of memory.
  engine::Routine StartLoadVehicles();
  // Loads only the selected car's model.
  engine::Routine LowDeviceStartLoadVehicles();
  // Sets the owned-car count of the configuration holder.
  void CheckVehicleCount();
  void LowDeviceCheckVehicleCount();
  // Called by the collection store after it merged the backend copy and stored it, which
  // replaced every record: each entry takes the record now at its position (and its name)
  // again, and open car shops refresh.
  void RelinkVehicleDataAfterMerge();
  // The selected car's position in the collection (0 without a collection store).
  int GetSelectVehicle();
  // Run by the caller as its own routine: removes every loaded model and loads only the one at
  // the browsed position, which becomes `index` when `absolute` is set.
  engine::Routine LowDeviceVehicleChange(int index, bool absolute);
  // Moves the orbit camera to the preset's start pose; the showroom camera is not built yet.
  void SetSceneCameraSetting(CameraPositionsID cameraPositionsID);
  // Ends the rentals of an earlier day; the rentals come with the car shop. Runs so far:
  int RentDriveCheckRuns = 0;
  void RentDriveCheck();

 private:
  void MakeEntries();
  void RaiseLoadingBar();
  void RemoveLoadedModels();
  engine::Routine LoadModel(int index);
};
