/*
 * Loads car templates into a game world and checks the parts that the driving code looks up in
 * them. Shop cars are taken from the vehicle catalogue and must carry a driver, contact sparks,
 * exhaust flashes and corner ray sensors, each with its lists filled. Traffic cars are taken from
 * their own name list and must have the body, wheels and colliders that traffic driving needs. The
 * last test loads the driving screen and asks for a camera preset. The checks read the templates
 * as they stand right after being instantiated, without running a frame.
 */
#include <string>

#include <gtest/gtest.h>

#include "content/TemplateBuilder.h"
#include "content/TrafficTemplates.h"
#include "driving/UIGamePlay.h"
#include "frame/UIPrefabNames.h"
#include "frame/VehicleCatalogue.h"
#include "driving/ContactSparkle.h"
#include "driving/DriverInVehicleController.h"
#include "driving/ExhaustFlashController.h"
#include "driving/VehicleRayController.h"
#include "driving/VehicleSensorSystem.h"
#include "modes/TrafficCarTrigger.h"
#include "modes/TrafficWaypointController.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/World.h"
#include "platform/paint/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/GameFixture.h"

namespace {

// What the car extras take for granted of every car template.
TEST(CarExtrasDataTest, EveryCarCarriesCompleteExtras) {
  testing_support::GameFixture game;
  float x = 0;
  // The loop follows the catalogue, so a car added there is checked here without touching this
  // test.
  for (const VehicleData& record : content::BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData) {
    SCOPED_TRACE(record.VehicleResourcesName);
    // Each car is placed 10 further along x than the one before, as they all stay in the same
    // world.
    engine::GameObject* car = game.world().Instantiate(
        game.world().resources().LoadTemplate("Vehicles/" + record.VehicleResourcesName), {x += 10, 0, 0}, {});
    ASSERT_NE(car, nullptr);
    // The enum's name, not the resource name, is what the driver entries are searched for below.
    const std::string id(engine::EnumName(record.vehicleID));

    auto* driver = car->GetComponentInChildren<DriverInVehicleController>(true);
    ASSERT_NE(driver, nullptr);
    ASSERT_FALSE(driver->driverSettings.empty());
    ASSERT_FALSE(driver->vehicleSettingsForDriver.empty());
    // Despite its name, the index is checked against vehicleSettingsForDriver, not driverSettings.
    // With 3 entries it may be 0, 1 or 2.
    EXPECT_GE(driver->driverSettingsIndexForVehicle, 0);
    EXPECT_LT(driver->driverSettingsIndexForVehicle, static_cast<int>(driver->vehicleSettingsForDriver.size()));
    ASSERT_TRUE(driver->SteeringWheels);
    EXPECT_GE(driver->SteeringWheels->transform().childCount(), 1);
    bool named = false;
    for (const VehicleSettingsForDriver& entry : driver->vehicleSettingsForDriver) {
      // A match anywhere in the entry's name is enough, and one matching entry satisfies the
      // check.
      named = named || entry.VehicleName.find(id) != std::string::npos;
    }
    EXPECT_TRUE(named) << "every car has its own vehicle entry";

    auto* sparks = car->GetComponentInChildren<ContactSparkle>(true);
    ASSERT_NE(sparks, nullptr);
    EXPECT_FALSE(sparks->StartColors.empty());
    EXPECT_FALSE(sparks->EndColors.empty());
    // Both holders need at least one child, and each direct child must carry its own renderer; a
    // renderer on the holder itself would not count.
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
      // The corners are found by name under the sensor system, so renaming one in the template
      // fails here. Each also needs at least one ray sensor beneath it.
      engine::Transform* t = sensor->transform().Find(corner);
      ASSERT_NE(t, nullptr) << corner;
      ASSERT_NE(t->gameObject().GetComponent<VehicleRayController>(), nullptr) << corner;
      EXPECT_FALSE(t->gameObject().GetComponentsInChildren<VehicleRaySensor>(true).empty()) << corner;
    }
  }
}


TEST(CarExtrasDataTest, TrafficCarsAreKinematicWithTheirBoxOnAChildAndTheVolumeAhead) {
  testing_support::GameFixture game;
  const auto& names = content::TrafficCarNames();
  ASSERT_FALSE(names.empty());
  bool bus = false;
  for (const std::string& name : names) bus = bus || name.find("Bus") != std::string::npos;
  // The size rule applies only if some name contains "Bus". Positions 2 to 7 count from zero, so
  // the list then needs at least 8 names.
  if (bus) {
    EXPECT_GE(names.size(), 8u) << "a bus may be swapped for positions 2 to 7";
  }
  // The second bound keeps a short list without buses from being read past its end.
  for (size_t i = 2; i < 8 && i < names.size(); ++i) {
    EXPECT_EQ(names[i].find("Bus"), std::string::npos) << "a swapped-in car is no bus";
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    engine::GameObject* car = game.world().Instantiate(
        game.world().resources().LoadTemplate(std::string(content::kTrafficCarsFolder) + "/" + name));
    ASSERT_NE(car, nullptr);
    auto* body = car->GetComponent<physics::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // A kinematic body is moved by code and not pushed about by forces or collisions.
    EXPECT_TRUE(body->isKinematic);
    auto* driver = car->GetComponent<TrafficWaypointController>();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->wheels.size(), 4u);
    int boxes = 0, volumes = 0;
    // Only direct children are looked at, so a box on the car's root or deeper down is not counted
    // and the totals below would fail.
    for (engine::Transform* child : car->transform().Children()) {
      auto* box = child->gameObject().GetComponent<physics::BoxCollider>();
      if (!box) continue;
      // The trigger flag sorts the boxes: a trigger is the volume ahead and needs its script and
      // "Trigger" in its name, any other is the car's solid box.
      if (box->isTrigger) {
        ++volumes;
        EXPECT_NE(child->gameObject().GetComponent<TrafficCarTrigger>(), nullptr);
        EXPECT_NE(child->gameObject().name.find("Trigger"), std::string::npos) << "other cars' volumes ignore it";
      } else {
        ++boxes;
      }
    }
    // Exactly one of each is required, so a second box of either sort fails just as a missing one
    // does.
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(volumes, 1);
  }
}

TEST(CarExtrasDataTest, TheDrivingScreenHasAtLeastOneCameraPreset) {
  testing_support::GameFixture game;
  engine::GameObject* screen =
      game.world().Instantiate(game.world().resources().LoadTemplate(content::UIPath(UIPrefabNames::GamePlay)));
  ASSERT_NE(screen, nullptr);
  // An empty list of camera modes fails here; the content of the presets is not looked at.
  EXPECT_GE(screen->GetComponent<UIGamePlay>()->cameraMode.size(), 1u);
}

}  // namespace
