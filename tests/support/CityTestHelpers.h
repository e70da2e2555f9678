#pragma once
// Shared set-up of the tests that drive in a built city.
#include "content/GamePlayTemplates.h"
#include "frame/AppValueFlags.h"
#include "frame/AppValueSceneLoad.h"
#include "frame/VehicleCatalogue.h"
#include "modes/AIPeopleModeController.h"
#include "modes/CityManager.h"
#include "modes/CityModeManager.h"
#include "modes/EnvironmentalController.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/GameFixture.h"

namespace testing_support {

// The catalogue's first car, from its template, at the pose of `spawn`.
inline engine::GameObject* PlaceFirstCar(GameFixture& game, const engine::Transform& spawn) {
  const VehicleData& record = content::BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData.front();
  return game.world().Instantiate(game.world().resources().LoadTemplate("Vehicles/" + record.VehicleResourcesName),
                                  spawn.position(), spawn.rotation());
}

// A box obstacle under a "Crates" object, standing at `at` turned as `facing`.
inline engine::GameObject& AddCrate(engine::World& world, const engine::Vector3& at, const engine::Quaternion& facing,
                                    const engine::Vector3& size) {
  engine::GameObject& crates = world.CreateObject("Crates");
  engine::GameObject& crate = world.CreateObject("Crate", &crates.transform());
  crate.transform().SetPosition(at);
  crate.transform().SetRotation(facing);
  crate.AddComponent<physics::BoxCollider>().size = size;
  return crate;
}

// Loads the parking city as a career level does; true once the car stands and the set-up is over.
inline bool EnterParkingCity(GameFixture& game) {
  AppValueSceneLoad::Held()->LoadScene(AppValueSceneLoad::Held()->SceneCityIndex);
  return game.RunUntil(
      [] {
        const CityManager* c = CityManager::Instance.get();
        return c && c->currentVehicleData.VehiclePrefab && !c->GameSetupActive();
      },
      30);
}

// Loads the mission city driven with the on-screen controls, the driving tutorial seen and drift
// off; true once its set-up's last step has set the waiting passenger idle.
inline bool EnterMissionCity(GameFixture& game) {
  prefs::PlayerPrefs::SetInt("MobileController", 1);
  prefs::PlayerPrefs::SetString(content::kGamePlayTutorialSaveName, content::kGamePlayTutorialSaveName);
  AppValueFlags::Held()->DriftModeActive = false;
  AppValueSceneLoad::Held()->LoadScene(AppValueSceneLoad::Held()->SceneModeCityIndex);
  return game.RunUntil(
      [] {
        const CityModeManager* m = CityModeManager::Instance.get();
        if (!m || !m->currentVehicleData.VehiclePrefab || !m->ModeTaxiPeople) return false;
        const auto* passenger = m->ModeTaxiPeople->GetComponent<AIPeopleModeController>();
        return passenger && passenger->IdleActive;
      },
      30);
}

// Takes the city's traffic away: every pooled car, and the spawner unless it is kept.
inline void SwitchOffTraffic(EnvironmentalController& traffic, bool keepSpawner = false) {
  traffic.SetEnabled(keepSpawner);
  for (const auto& other : traffic.prefabLists) {
    if (other) other->SetActive(false);
  }
}

}  // namespace testing_support
