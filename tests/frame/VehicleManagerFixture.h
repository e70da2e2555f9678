#pragma once
// A collection manager, the car and part templates, and a scene to put cars in: the menu
// scene (the garage's, build index 0) or a city (1).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/VehicleTemplates.h"
#include "frame/VehicleManager.h"
#include "garage/GarageManager.h"
#include "platform/engine/World.h"
#include "platform/paint/MeshRenderer.h"
#include "platform/paint/SpriteRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/frame/VehicleDatasetFixture.h"

class VehicleManagerFixture : public VehicleDatasetFixture {
 protected:
  static constexpr VehicleID kCar = VehicleID::DORVEN_TILLO_2015;
  static constexpr int kMenu = 0;
  static constexpr int kCity = 1;

  VehicleDatasetManager* manager = nullptr;

  void SetUp() override {
    VehicleDatasetFixture::SetUp();
    Login();
    manager = &Make();
    content::RegisterVehicleTemplates(h.world().resources());
    h.world().scenes().Register(kMenu, "Menu", nullptr);
    h.world().scenes().Register(kCity, "City", nullptr);
    h.RunFrame();
    playfab->sentUserData.clear();
  }

  // Switches scene; scene objects (not the manager) go.
  void Scene(int buildIndex, bool withGarage = false) {
    h.world().LoadSceneNow(buildIndex);
    if (withGarage) h.world().CreateObject("GarageManager").AddComponent<GarageManager>();
  }

  // The car as a spawner makes it: instantiated from its template.
  VehicleManager& Spawn(VehicleID id = kCar) {
    const VehicleData& record = *Find(manager->currentVehicleDataset, id);
    engine::GameObject* car = h.world().Instantiate(h.world().resources().LoadTemplate("Vehicles/" + record.VehicleResourcesName));
    EXPECT_NE(car, nullptr);
    return *car->GetComponent<VehicleManager>();
  }

  // The player's record of the car, as a spawner takes it from the collection.
  VehicleData Record(VehicleID id = kCar) const { return *Find(manager->currentVehicleDataset, id); }
  int Version() const { return manager->currentVehicleDataset.VehicleDatasetVersion; }
  ColorShaderProperties& Working() { return manager->defaultModifications.colorSystem.currentColorShaderProperties; }

  std::shared_ptr<paint::Material> Load(const std::string& path) {
    return h.world().resources().Load<paint::Material>(path);
  }
  static std::shared_ptr<paint::Material> Body(VehicleManager& car) {
    return car.CarPaintMeshsExt->GetSharedMaterial(car.CarPaintMeshsExtIndex);
  }

  // Objects under a mount that are not on their way out.
  static std::vector<engine::GameObject*> Mounted(const engine::Ref<engine::GameObject>& mount) {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* child : mount->transform().Children()) {
      if (!child->gameObject().IsPendingDestroy()) out.push_back(&child->gameObject());
    }
    return out;
  }
  static paint::MeshRenderer& Renderer(engine::GameObject& part) {
    return *part.GetComponent<paint::MeshRenderer>();
  }

  static std::vector<vehicle::VehicleWheel*> Wheels(VehicleManager& car) {
    return car.gameObject().GetComponent<vehicle::VehicleController>()->Wheels();
  }
  // The wheels fitted under a wheel model and shown.
  static std::vector<engine::GameObject*> ShownFitted(vehicle::VehicleWheel& wheel) {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* child : wheel.wheelModel->transform().Children()) {
      if (child->gameObject().activeSelf()) out.push_back(&child->gameObject());
    }
    return out;
  }

  static engine::GameObject& ShadowChild(VehicleManager& car, int i) {
    return car.CarShadowPrefab->transform().GetChild(i)->gameObject();
  }
  static engine::Color ShadowTint(VehicleManager& car, int i) {
    return ShadowChild(car, i).GetComponent<paint::SpriteRenderer>()->color;
  }
};
