#include <string>

#include <gtest/gtest.h>

#include "content/VehicleCatalogue.h"
#include "driving/ContactSparkle.h"
#include "driving/DriverInVehicleController.h"
#include "driving/ExhaustFlashController.h"
#include "driving/VehicleRayController.h"
#include "driving/VehicleSensorSystem.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/World.h"
#include "platform/paint/MeshRenderer.h"
#include "tests/support/GameFixture.h"

namespace {

// What the car extras take for granted of every car template.
TEST(CarExtrasDataTest, EveryCarCarriesCompleteExtras) {
  testing_support::GameFixture game;
  float x = 0;
  for (const VehicleData& record : content::BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData) {
    SCOPED_TRACE(record.VehicleResourcesName);
    engine::GameObject* car = game.world().Instantiate(
        game.world().resources().LoadTemplate("Vehicles/" + record.VehicleResourcesName), {x += 10, 0, 0}, {});
    ASSERT_NE(car, nullptr);
    const std::string id(engine::EnumName(record.vehicleID));

    auto* driver = car->GetComponentInChildren<DriverInVehicleController>(true);
    ASSERT_NE(driver, nullptr);
    ASSERT_FALSE(driver->driverSettings.empty());
    ASSERT_FALSE(driver->vehicleSettingsForDriver.empty());
    EXPECT_GE(driver->driverSettingsIndexForVehicle, 0);
    EXPECT_LT(driver->driverSettingsIndexForVehicle, static_cast<int>(driver->vehicleSettingsForDriver.size()));
    ASSERT_TRUE(driver->SteeringWheels);
    EXPECT_GE(driver->SteeringWheels->transform().childCount(), 1);
    bool named = false;
    for (const VehicleSettingsForDriver& entry : driver->vehicleSettingsForDriver) {
      named = named || entry.VehicleName.find(id) != std::string::npos;
    }
    EXPECT_TRUE(named) << "every car has its own vehicle entry";

    auto* sparks = car->GetComponentInChildren<ContactSparkle>(true);
    ASSERT_NE(sparks, nullptr);
    EXPECT_FALSE(sparks->StartColors.empty());
    EXPECT_FALSE(sparks->EndColors.empty());
    for (const auto& holder : {sparks->ParentGlow, sparks->ParentParticle}) {
      ASSERT_TRUE(holder);
      EXPECT_GT(holder->transform().childCount(), 0);
      for (engine::Transform* piece : holder->transform().Children()) {
        EXPECT_NE(piece->gameObject().GetComponent<paint::MeshRenderer>(), nullptr);
      }
    }

    auto* exhaust = car->GetComponentInChildren<ExhaustFlashController>(true);
    ASSERT_NE(exhaust, nullptr);
    EXPECT_FALSE(exhaust->flashTextures.empty());
    EXPECT_FALSE(exhaust->ExhaustSounds.empty());
    EXPECT_FALSE(exhaust->meshRenderers.empty());

    auto* sensor = car->GetComponentInChildren<VehicleSensorSystem>(true);
    ASSERT_NE(sensor, nullptr);
    for (const char* corner : {"VehicleRayControllerFrontRight", "VehicleRayControllerFrontLeft",
                               "VehicleRayControllerBackRight", "VehicleRayControllerBackLeft"}) {
      engine::Transform* t = sensor->transform().Find(corner);
      ASSERT_NE(t, nullptr) << corner;
      ASSERT_NE(t->gameObject().GetComponent<VehicleRayController>(), nullptr) << corner;
      EXPECT_FALSE(t->gameObject().GetComponentsInChildren<VehicleRaySensor>(true).empty()) << corner;
    }
  }
}

}  // namespace
