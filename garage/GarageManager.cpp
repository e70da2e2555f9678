#include "garage/GarageManager.h"

#include "frame/AppValueController.h"
#include "frame/AutoQualityDetect.h"
#include "frame/UILoading.h"
#include "frame/UIManager.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleManager.h"
#include "platform/engine/World.h"

void GarageManager::Awake() { Instance = this; }

void GarageManager::MakeEntries() {
  VehicleDataList.clear();
  if (!VehicleDatasetManager::Instance) return;
  VehicleIndex = VehicleDatasetManager::Instance->GetSelectedVehicleIndex();
  for (const ::VehicleData& record : VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData) {
    VehicleDataList.push_back({record.VehicleName, nullptr, record});
  }
}

void GarageManager::RaiseLoadingBar() {
  if (!UILoading::Instance || VehicleDataList.empty()) return;
  UILoading::Instance->TargetSliderValue += 0.5f / static_cast<float>(VehicleDataList.size());
}

void GarageManager::RemoveLoadedModels() {
  for (CurrentVehicleData& entry : VehicleDataList) {
    if (entry.VehiclePrefab) world().Destroy(entry.VehiclePrefab.get());
    entry.VehiclePrefab = nullptr;
  }
}

engine::Routine GarageManager::LoadModel(int index) {
  const std::string folder =
      AppValueController::Instance ? AppValueController::Instance->VehicleResourcesFolderName : "Vehicles";
  const std::string path = folder + "/" + VehicleDataList[static_cast<size_t>(index)].vehicleData.VehicleResourcesName;
  auto request = engine::Resources::LoadAsync(path);
  while (!request->isDone) co_await engine::NextFrame{};
  if (engine::Prefab prefab = request->prefab()) {
    const engine::Vector3 at = VehicleSpawnPoint ? VehicleSpawnPoint->transform().position() : engine::Vector3{};
    const engine::Quaternion facing =
        VehicleSpawnPoint ? VehicleSpawnPoint->transform().rotation() : engine::Quaternion::Identity();
    CurrentVehicleData& entry = VehicleDataList[static_cast<size_t>(index)];
    engine::GameObject* model = world().Instantiate(prefab, at, facing);
    entry.VehiclePrefab = model;
    // The model shows the car's saved look, without its driver.
    if (VehicleManager* car = model ? model->GetComponent<VehicleManager>() : nullptr) {
      entry.vehicleManager = car;
      car->ModificationMain(entry.vehicleData);
      car->DriverActivite(false);
    }
  }
}

engine::Routine GarageManager::StartLoadVehicles() {
  MakeEntries();
  for (int i = 0; i < static_cast<int>(VehicleDataList.size()); ++i) {
    co_await LoadModel(i);
    RaiseLoadingBar();
    const bool lowMemory = AppValueController::Instance && AppValueController::Instance->LowMemoryWarning;
    const bool veryLow = AutoQualityDetect::Instance && AutoQualityDetect::Instance->veryLowDeviceActive;
    if (lowMemory || veryLow) {
      RemoveLoadedModels();
      co_await LowDeviceStartLoadVehicles();
      co_return;
    }
  }
  CheckVehicleCount();
}

engine::Routine GarageManager::LowDeviceStartLoadVehicles() {
  if (VehicleDataList.empty()) MakeEntries();
  if (VehicleIndex >= 0 && VehicleIndex < static_cast<int>(VehicleDataList.size())) co_await LoadModel(VehicleIndex);
  RaiseLoadingBar();
  LowDeviceCheckVehicleCount();
}

void GarageManager::CheckVehicleCount() {
  if (!AppValueController::Instance) return;
  int owned = 0;
  for (const CurrentVehicleData& entry : VehicleDataList) owned += entry.vehicleData.isBuy ? 1 : 0;
  AppValueController::Instance->CarHaveCount = owned;
}

void GarageManager::LowDeviceCheckVehicleCount() { CheckVehicleCount(); }

void GarageManager::RelinkVehicleDataAfterMerge() {
  if (!VehicleDatasetManager::Instance) return;
  const auto& records = VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData;
  for (size_t i = 0; i < VehicleDataList.size() && i < records.size(); ++i) {
    VehicleDataList[i].vehicleData = records[i];
    VehicleDataList[i].vehicleName = records[i].VehicleName;
  }
  if (UIManager::Instance) UIManager::Instance->UIUpdateCarShop();
}

int GarageManager::GetSelectVehicle() {
  return VehicleDatasetManager::Instance ? VehicleDatasetManager::Instance->GetSelectedVehicleIndex() : 0;
}

engine::Routine GarageManager::LowDeviceVehicleChange(int index, bool absolute) {
  RemoveLoadedModels();
  if (absolute) VehicleIndex = index;
  if (VehicleIndex >= 0 && VehicleIndex < static_cast<int>(VehicleDataList.size())) co_await LoadModel(VehicleIndex);
}

void GarageManager::SetSceneCameraSetting(CameraPositionsID) {}

void GarageManager::RentDriveCheck() { ++RentDriveCheckRuns; }
