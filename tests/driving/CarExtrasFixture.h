#pragma once
#include <string>

#include <gtest/gtest.h>

#include "frame/VehicleCatalogue.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/GameFixture.h"

// A car from its template that holds still: its body kinematic and its controller off, so a
// test writes the readouts (speed, rpm, gas, gear change) the extras read.
struct CarExtrasFixture : ::testing::Test {
  testing_support::GameFixture game;
  engine::GameObject* car = nullptr;
  vehicle::VehicleController* controller = nullptr;

  engine::World& world() { return game.world(); }

  engine::GameObject* Spawn(const VehicleData& record, engine::Vector3 at = {0, 0.05f, 0}) {
    engine::GameObject* made =
        world().Instantiate(world().resources().LoadTemplate("Vehicles/" + record.VehicleResourcesName), at, {});
    if (!made) return nullptr;
    made->GetComponent<physics::Rigidbody>()->isKinematic = true;
    made->GetComponent<vehicle::VehicleController>()->SetEnabled(false);
    return made;
  }

  void SetUp() override {
    prefs::PlayerPrefs::SetString("SoundIndex", "1");
    car = Spawn(content::BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData.front());
    ASSERT_NE(car, nullptr);
    controller = car->GetComponent<vehicle::VehicleController>();
  }

  template <class T>
  T* In(engine::GameObject* root) {
    return root->GetComponentInChildren<T>(true);
  }
};
