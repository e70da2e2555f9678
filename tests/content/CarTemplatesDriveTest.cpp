/*
 * Checks the structure of every catalogue car's template and then drives one car on the test lot.
 * The first test walks each car's object tree for its body, tags, layers and corner sensors. The
 * second builds the lot, places the catalogue's first car at the spawn point and works the pedals
 * directly, measuring speed and distance after each stretch.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "content/CityBuilder.h"
#include "frame/VehicleCatalogue.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/GameFixture.h"

namespace {

class CarTemplatesDriveTest : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture object for each test, so each one starts with its own game and
  // world.
  testing_support::GameFixture game;
  engine::World& world() { return game.world(); }

  engine::GameObject* Spawn(const std::string& resourceName, engine::Vector3 at, engine::Quaternion turn = {}) {
    const engine::Prefab prefab = world().resources().LoadTemplate("Vehicles/" + resourceName);
    return world().Instantiate(prefab, at, turn);
  }
};

TEST_F(CarTemplatesDriveTest, EveryCarHasABodyTaggedPlayerOnTheVehicleLayerAndFourCornerSensors) {
  const auto& cars = content::BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData;
  // The count is exact, so adding or removing a catalogue car means changing this number too.
  EXPECT_EQ(cars.size(), 58u);
  float x = 0;
  for (const VehicleData& record : cars) {
    engine::GameObject* car = Spawn(record.VehicleResourcesName, {x += 10, 0, 0});
    ASSERT_NE(car, nullptr) << record.VehicleResourcesName;
    const auto* body = car->GetComponent<physics::Rigidbody>();
    ASSERT_NE(body, nullptr) << record.VehicleResourcesName;
    EXPECT_GT(body->mass, 500);
    EXPECT_EQ(car->GetComponent<vehicle::VehicleController>()->Wheels().size(), 4u);
    // Exactly one direct child may be tagged Player, and it must hold a solid box, not a trigger.
    int tagged = 0;
    for (const engine::Transform* child : car->transform().Children()) {
      const engine::GameObject& object = child->gameObject();
      if (object.tag == "Player") {
        ++tagged;
        const auto* box = object.GetComponent<physics::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isTrigger);
      }
    }
    EXPECT_EQ(tagged, 1) << record.VehicleResourcesName;
    // Walks the tree by calling itself, which is why it is a named std::function and not auto.
    std::function<void(const engine::Transform&)> check = [&](const engine::Transform& t) {
      EXPECT_EQ(static_cast<int>(t.gameObject().layer), physics::LayerMask::NameToLayer("Vehicle"));
      // The root is exempt from the tag check but not from the layer check.
      if (&t != &car->transform()) {
        EXPECT_NE(t.gameObject().tag, "Player") << t.gameObject().name;
      }
      for (const engine::Transform* c : t.Children()) {
        // The tagged child was counted above, so it and everything under it is passed over here; a
        // Player tag elsewhere below the root fails.
        if (c->gameObject().tag != "Player") check(*c);
      }
    };
    check(car->transform());
    for (const char* name : {"FrontLeftTrigger", "FrontRightTrigger", "BackLeftTrigger", "BackRightTrigger"}) {
      engine::Transform* sensor = car->transform().Find(name);
      ASSERT_NE(sensor, nullptr) << name;
      EXPECT_TRUE(sensor->gameObject().GetComponent<physics::BoxCollider>()->isTrigger);
    }
  }
}

TEST_F(CarTemplatesDriveTest, ACarSpawnedOnTheTestLotDrivesAlongTheRoadAndBrakes) {
  const auto city = content::BuildCity(world(), content::kTestLotLayout);
  ASSERT_TRUE(city);
  const engine::Transform& spawn = city->spawnPoint->transform();
  const std::string name = content::BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData.front().VehicleResourcesName;
  engine::GameObject* car = Spawn(name, spawn.position(), spawn.rotation());
  auto* controller = car->GetComponent<vehicle::VehicleController>();
  controller->canControl = true;
  controller->StartEngine();
  // A second for the car to settle on the ground before its position is taken as the start.
  game.RunFor(1);
  const engine::Vector3 start = car->transform().position();
  EXPECT_NEAR(start.y, 0, 0.3f);
  controller->gasInput = 0.7f;
  game.RunFor(4);
  EXPECT_GT(controller->speed, 20);
  // Measured from the settled position: over 10 along x shows it drove forward, and at most 1.5
  // along z that it kept straight.
  const engine::Vector3 moved = car->transform().position() - start;
  EXPECT_GT(moved.x, 10);  // the spawn faces east along the first street
  EXPECT_NEAR(moved.z, 0, 1.5f);
  // The gas is released before braking so the two pedals don't work against each other.
  controller->gasInput = 0;
  controller->brakeInput = 1;
  game.RunFor(3);
  EXPECT_LT(controller->speed, 1);
}

}  // namespace
