/*
 * Keeps the list of cars the garage can show, loads their models and moves the player through
 * them. Normally StartLoadVehicles builds every model once, hides it, and VehicleChange then only
 * switches which one is active. When memory runs short, the low-device routines take over and keep
 * one model at a time, loading the next on each step. Entries hold copies of the dataset's
 * records, so changes there reach the list only through a relink or a low-device load.
 * VehicleIndex is shared by both ways and must be wrapped after it moves.
 */
#include "garage/GarageManager.h"

#include "frame/AppValueFlags.h"
#include "frame/AppValueNames.h"
#include "frame/AutoQualityDetect.h"
#include "frame/UILoading.h"
#include "frame/UIManager.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleManager.h"
#include "garage/CameraRotate.h"
#include "garage/VehicleOwnership.h"
#include "platform/engine/Log.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/World.h"
#include "platform/vehicle/VehicleController.h"

namespace {

const engine::Vector3 kGaragePosition{0, 1, 0};

bool ShortOfMemory() {
  return (AppValueFlags::Held() && AppValueFlags::Held()->LowMemoryWarning) ||
         (AutoQualityDetect::Instance && AutoQualityDetect::Instance->veryLowDeviceActive);
}

}  // namespace

void GarageManager::Awake() {
  Instance = this;
  MenuGarage::Claim(*this);
  SetSceneCameraSetting(CameraPositionsID::CameraMenu);
}

void GarageManager::Update() {
  // The player's car stands with its front wheels turned halfway.
  if (vehicle::VehicleController* car = vehicle::VehicleController::ActivePlayerVehicle()) car->steerInput = 0.5f;
  if (!ValidIndex() || !VehicleSpawnPoint) return;
  engine::GameObject* model = VehicleDataList[static_cast<size_t>(VehicleIndex)].VehiclePrefab.get();
  if (!model) return;
  // A shown car pushed off its spot goes back to it.
  const engine::Transform& spawn = VehicleSpawnPoint->transform();
  if (engine::Vector3::Distance(model->transform().position(), spawn.position()) > 5.0f) {
    model->transform().SetPosition(spawn.position());
    model->transform().SetRotation(spawn.rotation());
  }
}

// Rebuilds the list from the dataset and takes the selected index from it. The list ends up empty
// if there is no dataset. Loaded models are found through the entries, so they must be removed
// before this runs.
void GarageManager::MakeEntries(bool withNames) {
  VehicleDataList.clear();
  if (!VehicleDatasetManager::Instance) return;
  VehicleIndex = VehicleDatasetManager::Instance->GetSelectedVehicleIndex();
  for (const ::VehicleData& record : VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData) {
    CurrentVehicleData entry;
    entry.vehicleData = record;
    if (withNames) entry.vehicleName = record.VehicleName;
    VehicleDataList.push_back(std::move(entry));
  }
}

void GarageManager::RaiseLoadingBar() {
  if (!UILoading::Instance || VehicleDataList.empty()) return;
  // All cars together fill half of the bar: with ten cars, each adds 0.05.
  UILoading::Instance->TargetSliderValue += 0.5f / static_cast<float>(VehicleDataList.size());
}

void GarageManager::RemoveLoadedModels() {
  for (CurrentVehicleData& entry : VehicleDataList) {
    if (engine::GameObject* model = entry.VehiclePrefab.get()) world().Destroy(model);
    entry.VehiclePrefab = nullptr;
    entry.vehicleManager = nullptr;
  }
}

void GarageManager::PlaceInGarage(engine::GameObject& model) {
  model.transform().SetPosition(kGaragePosition);
  model.transform().SetRotation(engine::Quaternion::Euler(0, 0, 0));
}

// Loads one car and puts it on the spawn point in its saved look. The index must be valid at the
// call, as the path is read from the list at once. A routine returns no value, so success goes
// through made, which stays false when the list shrank, the prefab is missing or nothing was
// instantiated.
engine::Routine GarageManager::MakeModel(int index, bool* made) {
  *made = false;
  const std::string folder =
      AppValueNames::Held() ? AppValueNames::Held()->VehicleResourcesFolderName : "Vehicles";
  const std::string path = folder + "/" + VehicleDataList[static_cast<size_t>(index)].vehicleData.VehicleResourcesName;
  auto request = engine::Resources::LoadAsync(path);
  while (!request->isDone) co_await engine::NextFrame{};
  // The list may have been rebuilt while the load ran.
  if (index >= static_cast<int>(VehicleDataList.size())) co_return;
  engine::Prefab prefab = request->prefab();
  if (!prefab) {
    // A missing prefab costs only this car; the caller sees made as false and goes on.
    engine::Log::Warning("LoadVehicle -> GarageManager -> " + path);
    co_return;
  }
  const engine::Vector3 at = VehicleSpawnPoint ? VehicleSpawnPoint->transform().position() : engine::Vector3{};
  const engine::Quaternion facing =
      VehicleSpawnPoint ? VehicleSpawnPoint->transform().rotation() : engine::Quaternion::Identity();
  engine::GameObject* model = world().Instantiate(prefab, at, facing);
  if (!model) co_return;
  // The entry is looked up only now, after the wait, because a rebuilt list would have left an
  // earlier reference dangling.
  CurrentVehicleData& entry = VehicleDataList[static_cast<size_t>(index)];
  entry.VehiclePrefab = model;
  entry.vehicleManager = model->GetComponent<VehicleManager>();
  // The model shows the car's saved look, without its driver.
  if (VehicleManager* car = entry.vehicleManager.get()) {
    car->ModificationMain(entry.vehicleData);
    car->DriverActivite(false);
  }
  *made = true;
}

// Loads the cars one after another, checking memory after each. Every finished model stands at the
// spawn point for 0.2 seconds before it is hidden and moved to the garage spot.
engine::Routine GarageManager::StartLoadVehicles() {
  lowDeviceMode_ = false;
  MakeEntries(false);
  for (int i = 0; i < static_cast<int>(VehicleDataList.size()); ++i) {
    const ::VehicleData& record = VehicleDataList[static_cast<size_t>(i)].vehicleData;
    VehicleDataList[static_cast<size_t>(i)].vehicleName = record.VehicleName;
    bool made = false;
    co_await MakeModel(i, &made);
    if (ShortOfMemory()) {
      // The one-car start takes over on its own; the start-up stops waiting here.
      RemoveLoadedModels();
      StartCoroutine(LowDeviceStartLoadVehicles());
      co_return;
    }
    if (made) {
      co_await engine::WaitForSeconds(0.2);
      if (engine::GameObject* model = VehicleDataList[static_cast<size_t>(i)].VehiclePrefab.get()) {
        model->SetActive(false);
        PlaceInGarage(*model);
      }
    }
    RaiseLoadingBar();
  }
  // A step of 0 changes no index; it makes the selected car the one that is visible.
  VehicleChange(0);
  CheckVehicleCount();
}

engine::Routine GarageManager::LowDeviceStartLoadVehicles() {
  lowDeviceMode_ = true;
  MakeEntries(false);
  if (ValidIndex()) {
    const int index = VehicleIndex;
    bool made = false;
    co_await MakeModel(index, &made);
    if (made) {
      co_await engine::WaitForSeconds(0.2);
      if (index < static_cast<int>(VehicleDataList.size())) {
        if (engine::GameObject* model = VehicleDataList[static_cast<size_t>(index)].VehiclePrefab.get()) {
          model->SetActive(false);
          PlaceInGarage(*model);
        }
      }
    }
  }
  RaiseLoadingBar();
  // Started without waiting for it, so the count below does not depend on the model being loaded.
  StartCoroutine(LowDeviceVehicleChange(0, false));
  LowDeviceCheckVehicleCount();
}

// Replaces the single loaded model. The first argument is a position in the list when the flag is
// true, and a step from the current car when it is false.
engine::Routine GarageManager::LowDeviceVehicleChange(int index, bool getSelectedVehicleActive) {
  if (VehicleDataList.empty()) co_return;
  lowDeviceMode_ = true;
  // The old model goes before the new one is loaded, so this routine does not hold two at once.
  RemoveLoadedModels();
  if (getSelectedVehicleActive) {
    VehicleIndex = index;
  } else {
    StepIndex(index);
  }
  WrapIndex();
  // The index is kept for the whole load, since another step may change VehicleIndex during the
  // wait.
  const int at = VehicleIndex;
  if (VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get()) {
    const auto& records = dataset->currentVehicleDataset.VehicleData;
    if (at < static_cast<int>(records.size())) {
      CurrentVehicleData& entry = VehicleDataList[static_cast<size_t>(at)];
      entry.vehicleName = records[static_cast<size_t>(at)].VehicleName;
      // The record is refreshed before MakeModel, which takes both the resource name and the look
      // from it.
      entry.vehicleData = records[static_cast<size_t>(at)];
    }
  }
  bool made = false;
  co_await MakeModel(at, &made);
  if (made && at < static_cast<int>(VehicleDataList.size())) {
    if (engine::GameObject* model = VehicleDataList[static_cast<size_t>(at)].VehiclePrefab.get()) PlaceInGarage(*model);
  }
  co_await engine::NextFrame{};
}

// Without the owned-only filter this moves once and leaves wrapping to the caller. With it,
// unowned cars are skipped, wrapping on each try because the list is read there. The tries stop at
// the list's length, so owning no car cannot loop forever.
void GarageManager::StepIndex(int step) {
  const int length = static_cast<int>(VehicleDataList.size());
  if (!ShowOnlyMyOwnVehicles) {
    VehicleIndex += step;
    return;
  }
  for (int tries = 0; tries < length; ++tries) {
    VehicleIndex += step;
    WrapIndex();
    if (VehicleDataList[static_cast<size_t>(VehicleIndex)].vehicleData.isBuy) break;
  }
}

// Goes to the opposite end and does not carry a remainder: with five cars, -1 becomes 4, and both
// 5 and 7 become 0. An empty list must be ruled out first, as it would give no usable index.
void GarageManager::WrapIndex() {
  const int length = static_cast<int>(VehicleDataList.size());
  if (VehicleIndex < 0) {
    VehicleIndex = length - 1;
  } else if (VehicleIndex >= length) {
    VehicleIndex = 0;
  }
}

void GarageManager::VehicleChange(int step) {
  if (VehicleDataList.empty()) return;
  if (lowDeviceMode_) {
    // After a card tap only one model exists: the step loads the next car instead.
    StartCoroutine(LowDeviceVehicleChange(step, false));
    return;
  }
  for (CurrentVehicleData& entry : VehicleDataList) {
    if (engine::GameObject* model = entry.VehiclePrefab.get()) model->SetActive(false);
  }
  StepIndex(step);
  WrapIndex();
  if (engine::GameObject* model = VehicleDataList[static_cast<size_t>(VehicleIndex)].VehiclePrefab.get()) {
    if (model->transform().localPosition.x > 0.5f) model->transform().SetPosition(kGaragePosition);
    model->SetActive(true);
  }
}

void GarageManager::CheckVehicleCount() {
  if (!AppValueFlags::Held()) return;
  int owned = 0;
  for (const CurrentVehicleData& entry : VehicleDataList) owned += entry.vehicleData.isBuy ? 1 : 0;
  AppValueFlags::Held()->CarHaveCount = owned;
}

// Counts from the dataset's records instead of the entries, so it does not depend on the state of
// the list.
void GarageManager::LowDeviceCheckVehicleCount() {
  if (!AppValueFlags::Held() || !VehicleDatasetManager::Instance) return;
  int owned = 0;
  for (const ::VehicleData& record : VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData) {
    owned += record.isBuy ? 1 : 0;
  }
  AppValueFlags::Held()->CarHaveCount = owned;
}

void GarageManager::RelinkVehicleData() {
  if (!VehicleDatasetManager::Instance) return;
  const auto& records = VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData;
  // Matches by position up to the shorter of the two lists, so the order must be the same in both.
  // Models already loaded are not restyled.
  for (size_t i = 0; i < VehicleDataList.size() && i < records.size(); ++i) {
    VehicleDataList[i].vehicleData = records[i];
    VehicleDataList[i].vehicleName = records[i].VehicleName;
  }
}

void GarageManager::RelinkVehicleDataAfterMerge() {
  if (!VehicleDatasetManager::Instance) return;
  // The entries are refreshed first, so the shop redraws after the merge has reached them.
  RelinkVehicleData();
  if (UIManager::Instance) UIManager::Instance->UIUpdateCarShop();
}

// Browsing changes only VehicleIndex; this is the step that hands the choice to the dataset.
void GarageManager::SetSelectVehicle() {
  if (VehicleDatasetManager::Instance) VehicleDatasetManager::Instance->SetSelectedVehicleIndex(VehicleIndex);
}

int GarageManager::GetSelectVehicle() {
  return VehicleDatasetManager::Instance ? VehicleDatasetManager::Instance->GetSelectedVehicleIndex() : 0;
}

CameraRotate* GarageManager::Orbit() const {
  engine::GameObject* pivot = CameraPivot.get();
  return pivot ? pivot->GetComponent<CameraRotate>() : nullptr;
}

void GarageManager::SetSceneCameraSetting(CameraPositionsID cameraPositionsID) {
  CameraRotate* orbit = Orbit();
  if (!orbit) return;
  for (const CameraPositions& preset : cameraPositions) {
    // The search does not stop at a match, so if an id appears twice the later preset is applied
    // last.
    if (preset.cameraPositionsID == cameraPositionsID) orbit->SetStaticPositionAnimator(preset.position, preset.rotation, 14);
  }
}

void GarageManager::SetSceneCameraSetting(const engine::Transform& target, float farDistance) {
  CameraRotate* orbit = Orbit();
  if (!orbit) return;
  // Decal editing switches this same orbit off, so it is enabled before being sent to a new place.
  orbit->SetEnabled(true);
  orbit->SetSpecificPositionAnimator(target, farDistance);
}

void GarageManager::SetSceneCameraSetting(bool) {
  CameraRotate* orbit = Orbit();
  if (!orbit) return;
  orbit->SetEnabled(true);
  orbit->SetDefaultPosition();
}

void GarageManager::RentDriveCheck() {
  ++RentDriveCheckRuns;
  VehicleOwnership::RentDriveCheck(*this);
}
