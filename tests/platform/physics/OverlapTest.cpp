/*
 * Checks that a box query meets solid colliders on the mask and nothing else. The world holds a
 * wall, a trigger zone and a car on the vehicle layer, and one frame runs before the queries.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Overlap.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/HeadlessWorld.h"

namespace {

TEST(OverlapTest, ABoxMeetsSolidCollidersOnTheMaskOnly) {
  testing_support::HeadlessWorld h;
  engine::World& world = h.world();
  auto& wall = world.CreateObject("Wall");
  wall.transform().localPosition = {0, 1, 0};
  wall.AddComponent<physics::BoxCollider>().size = {1, 2, 10};
  auto& zone = world.CreateObject("Zone");
  zone.transform().localPosition = {10, 1, 0};
  auto& trigger = zone.AddComponent<physics::BoxCollider>();
  trigger.size = {4, 2, 4};
  trigger.isTrigger = true;
  auto& car = world.CreateObject("Car");
  car.layer = physics::LayerMask::kVehicle;
  car.transform().localPosition = {20, 1, 0};
  car.AddComponent<physics::Rigidbody>().isKinematic = true;
  car.AddComponent<physics::BoxCollider>();
  h.RunFrame(0.02);

  // Sizes given to the query are half extents. The wall ends at x = 0.5, and the box reaches down
  // to 0.4 here but only to 0.6 from 1.1. Turned by 45 degrees it reaches about 0.71 sideways, to
  // 0.39.
  EXPECT_TRUE(physics::CheckBox(world, {0.9f, 1, 0}, {0.5f, 0.5f, 0.5f}));
  EXPECT_FALSE(physics::CheckBox(world, {1.1f, 1, 0}, {0.5f, 0.5f, 0.5f}));
  // Turned 45 degrees, the same box reaches the wall.
  EXPECT_TRUE(physics::CheckBox(world, {1.1f, 1, 0}, {0.5f, 0.5f, 0.5f}, engine::Quaternion::Euler(0, 45, 0)));
  EXPECT_FALSE(physics::CheckBox(world, {10, 1, 0}, {1, 1, 1}));  // a trigger only
  EXPECT_TRUE(physics::CheckBox(world, {20, 1, 0}, {1, 1, 1}));   // a body's collider
  // The mask holds every layer except the car's.
  EXPECT_FALSE(physics::CheckBox(world, {20, 1, 0}, {1, 1, 1}, {}, ~physics::LayerMask::Bit(physics::LayerMask::kVehicle)));
  // A centre that is not a number or a negative half extent meets nothing, though the second box
  // is centred inside the wall.
  EXPECT_FALSE(physics::CheckBox(world, {NAN, 1, 0}, {1, 1, 1}));
  EXPECT_FALSE(physics::CheckBox(world, {0, 1, 0}, {-1, 1, 1}));
}

}  // namespace
