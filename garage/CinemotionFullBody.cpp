/*
 * Runs an endless show of randomly picked cars. Start launches one coroutine that removes the last
 * car, loads and spawns the next, puts its saved parts on, covers them with random previews and
 * then waits. Update works beside it on the same currentVehicleData and can hold camber and height
 * at the slider values. The coroutine clears that data before it loads, so Update has no car to
 * touch in between.
 */
#include "garage/CinemotionFullBody.h"

#include <string>

#include "frame/AppValueNames.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleManager.h"
#include "garage/ShowcaseCatalogue.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "platform/engine/RandomSource.h"
#include "platform/engine/ResourceStore.h"
#include "platform/engine/World.h"

void CinemotionFullBody::Start() { StartCoroutine(VehicleShowcase()); }

void CinemotionFullBody::Update() {
  VehicleManager* car = currentVehicleData.vehicleManager.get();
  // With CamberAndHeight on, the random values from Randomise stay; with it off, the sliders
  // overwrite them every frame.
  if (!car || CamberAndHeight) return;
  car->SetFrontCamber(CamberFrontSlider);
  car->SetRearCamber(CamberRearSlider);
  car->SetFrontSuspensionsDistances(FrontHeightSlider);
  car->SetRearSuspensionsDistances(RearHeightSlider);
}

engine::Routine CinemotionFullBody::VehicleShowcase() {
  for (;;) {
    // The old car goes before the new one loads, so this component never has two on stage, and the
    // stage is empty while loading.
    if (engine::GameObject* shown = currentVehicleData.VehiclePrefab.get()) world().Destroy(shown);
    currentVehicleData = {};

    const VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
    const int count = dataset ? static_cast<int>(dataset->currentVehicleDataset.VehicleData.size()) : 0;
    // The wait matters: going round again without suspending would hang the frame while the
    // collection is empty.
    if (count == 0) {
      co_await engine::WaitForSeconds(VehicleChangeTime);
      continue;
    }
    VehicleIndexTemp = engine::Random::Range(0, count);
    // Copied because the coroutine suspends during the load, and a reference into the collection
    // might not outlive a change to it.
    const ::VehicleData picked = dataset->currentVehicleDataset.VehicleData[static_cast<size_t>(VehicleIndexTemp)];
    const std::string folder =
        AppValueNames::Held() ? AppValueNames::Held()->VehicleResourcesFolderName : "Vehicles";
    auto request = engine::Resources::LoadAsync(folder + "/" + picked.VehicleResourcesName);
    while (!request->isDone) co_await engine::NextFrame{};

    engine::Log::Info(std::string("isDone-->") + (request->isDone ? "True" : "False"));
    currentVehicleData.vehicleData = picked;
    currentVehicleData.vehicleName = picked.VehicleName;
    // A height list shorter than the collection puts the car on the ground.
    const size_t at = static_cast<size_t>(VehicleIndexTemp);
    const float height = at < YPosition.size() ? YPosition[at] : 0.0f;
    // A failed load leaves the stage empty for one interval, and the loop then picks again.
    if (engine::Prefab prefab = request->prefab()) {
      engine::GameObject* car = world().Instantiate(prefab, {0, height, 0}, engine::Quaternion::Identity());
      currentVehicleData.VehiclePrefab = car;
      if (VehicleManager* manager = car ? car->GetComponent<VehicleManager>() : nullptr) {
        currentVehicleData.vehicleManager = manager;
        // The saved record is looked up by the spawned car's own id; the picked record stands in
        // when there is none. These parts go on first, so whatever Randomise skips keeps its saved
        // look.
        const ::VehicleData* saved = showcase::RecordOf(manager->vehicleID);
        manager->ModificationMain(saved ? *saved : picked);
        Randomise(*manager);
      }
    }
    // Counted from the end of the load, so a full round takes the loading time plus
    // VehicleChangeTime.
    co_await engine::WaitForSeconds(VehicleChangeTime);
  }
}

void CinemotionFullBody::RandomSpoiler(VehicleManager& car) {
  const DefaultModifications* catalogue = showcase::Catalogue();
  if (catalogue && !catalogue->spoilerSystem.spoilers.empty()) {
    SpoilerIndex = engine::Random::Range(0, static_cast<int>(catalogue->spoilerSystem.spoilers.size()));
    const auto& spoiler = catalogue->spoilerSystem.spoilers[static_cast<size_t>(SpoilerIndex)];
    car.FakeModificationSpoiler(engine::EnumName(spoiler.modificationSpoilerID), spoiler.PaintMatIndex);
  }
  // Disabling the spoiler means showing none: whatever was fitted, saved or random, is removed.
  if (!SpoilerAnimEnable) showcase::ClearChildren(car.SpoilerParent);
}

void CinemotionFullBody::RandomRoof(VehicleManager& car) {
  // All three roof parents are emptied, since a double-sided roof uses the left and right ones.
  if (!RoofAnimEnable) {
    showcase::ClearChildren(car.RoofParent);
    showcase::ClearChildren(car.RoofLDoubleParent);
    showcase::ClearChildren(car.RoofRDoubleParent);
    return;
  }
  const DefaultModifications* catalogue = showcase::Catalogue();
  if (!catalogue || catalogue->roofSystems.roofs.empty()) return;
  const int pick = engine::Random::Range(0, static_cast<int>(catalogue->roofSystems.roofs.size()));
  const auto& roof = catalogue->roofSystems.roofs[static_cast<size_t>(pick)];
  car.FakeModificationRoof(engine::EnumName(roof.modificationRoofID), roof.PaintMatIndex, roof.DoubleSidedActive);
}

void CinemotionFullBody::Randomise(VehicleManager& car) {
  // Without a catalogue the car keeps its saved look, and camber and height are not randomised
  // either.
  const DefaultModifications* catalogue = showcase::Catalogue();
  if (!catalogue) return;
  const ::VehicleData record = car.MyVehicleData;  // a copy: re-applying the paint rewrites it
  RandomSpoiler(car);
  RandomRoof(car);
  // Switched-off wheels keep the saved set, unlike the spoiler and roof, which are removed.
  if (WheelAnimEnable && !catalogue->wheelSystem.wheels.empty()) {
    const int pick = engine::Random::Range(0, static_cast<int>(catalogue->wheelSystem.wheels.size()));
    // The upper bound is exclusive, as in the list picks, so the colour index runs from 0 to 3.
    WheelColorMatIndex = WheelColorChangeEnable ? engine::Random::Range(0, 4) : 0;
    car.FakeModificationWheel(engine::EnumName(catalogue->wheelSystem.wheels[static_cast<size_t>(pick)].modificationWheelID),
                              record.modification.StaticWheelScale, WheelColorMatIndex);
  }
  if (!NeonAnimEnable) {
    car.FakeModificationNeon(true, engine::Color::White());
  } else if (!catalogue->neonSystems.neons.empty()) {
    const int pick = engine::Random::Range(0, static_cast<int>(catalogue->neonSystems.neons.size()));
    car.FakeModificationNeon(false, catalogue->neonSystems.neons[static_cast<size_t>(pick)].NeonColor);
  }
  // With skins off, the car's own paint is applied from the copy taken above.
  if (!SkinAnimEnable) {
    car.ModificationColorAdvanced(record);
  } else if (!catalogue->colorSystem.colors.empty()) {
    const int pick = engine::Random::Range(0, static_cast<int>(catalogue->colorSystem.colors.size()));
    showcase::ShowSkin(car, record, catalogue->colorSystem.colors[static_cast<size_t>(pick)]);
    // The parts go on again over the new skin with a fresh pick, so the final spoiler and roof can
    // differ from the first pair.
    RandomSpoiler(car);
    RandomRoof(car);
  }
  // Runs whatever the part switches say: camber between -10 and 10, suspension distance between
  // 0.05 and 0.5.
  car.SetFrontCamber(engine::Random::Range(-10.0f, 10.0f));
  car.SetRearCamber(engine::Random::Range(-10.0f, 10.0f));
  car.SetFrontSuspensionsDistances(engine::Random::Range(0.05f, 0.5f));
  car.SetRearSuspensionsDistances(engine::Random::Range(0.05f, 0.5f));
}
