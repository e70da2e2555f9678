#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/WheelCollider.h"
#include "tests/support/HeadlessWorld.h"

namespace {

class RaycastTest : public ::testing::Test {
 protected:
  testing_support::HeadlessWorld h;
  engine::World& world() { return h.world(); }

  physics::BoxCollider& Box(const char* name, engine::Vector3 at, engine::Vector3 size, engine::Transform* parent = nullptr) {
    auto& o = world().CreateObject(name, parent);
    o.transform().localPosition = at;
    auto& box = o.AddComponent<physics::BoxCollider>();
    box.size = size;
    return box;
  }
};

TEST_F(RaycastTest, TheNearestSolidBoxOnTheMaskIsHit) {
  Box("Far", {0, -5, 0}, {10, 1, 10});
  auto& near = Box("Near", {0, -2, 0}, {10, 1, 10});
  auto& trigger = Box("Trigger", {0, -1, 0}, {10, 1, 10});
  trigger.isTrigger = true;
  auto& other = Box("OtherLayer", {0, -0.8f, 0}, {10, 0.2f, 10});
  other.gameObject().layer = 5;

  physics::RaycastHit hit;
  ASSERT_TRUE(physics::Raycast(world(), {0, 0, 0}, {0, -2, 0}, 10, &hit, ~(1 << 5)));
  EXPECT_EQ(hit.collider, &near);
  EXPECT_FLOAT_EQ(hit.distance, 1.5f);
  EXPECT_FLOAT_EQ(hit.point.y, -1.5f);

  EXPECT_FALSE(physics::Raycast(world(), {0, 0, 0}, {0, -1, 0}, 1.4f, nullptr, ~(1 << 5)));
  EXPECT_FALSE(physics::Raycast(world(), {0, 0, 0}, {0, 1, 0}, 100));   // nothing above
  EXPECT_FALSE(physics::Raycast(world(), {20, 0, 0}, {0, -1, 0}, 100));  // beside every box
  EXPECT_FALSE(physics::Raycast(world(), {0, 0, 0}, {0, 0, 0}, 100));
  near.SetEnabled(false);
  ASSERT_TRUE(physics::Raycast(world(), {0, 0, 0}, {0, -1, 0}, 10, &hit, ~(1 << 5)));
  EXPECT_EQ(hit.collider->gameObject().name, "Far");
}

TEST_F(RaycastTest, AWheelTouchesGroundWithinItsTravelAndRadiusButNeverItsOwnCar) {
  Box("Road", {0, -0.5f, 0}, {100, 1, 100});
  auto& car = world().CreateObject("Car");
  Box("Underbody", {0, 0.2f, 0}, {2, 0.1f, 4}, &car.transform());
  auto& wheelObject = world().CreateObject("Wheel", &car.transform());
  wheelObject.transform().localPosition = {0, 0.4f, 0};
  auto& wheel = wheelObject.AddComponent<physics::WheelCollider>();
  wheel.radius = 0.3f;
  wheel.suspensionDistance = 0.15f;
  EXPECT_TRUE(wheel.isGrounded());
  physics::RaycastHit hit;
  ASSERT_TRUE(wheel.GetGroundHit(&hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Road");

  wheel.suspensionDistance = 0.05f;  // reach 0.35 < 0.4
  EXPECT_FALSE(wheel.isGrounded());
  wheel.suspensionDistance = 0.15f;
  car.transform().localPosition = {0, 2, 0};
  EXPECT_FALSE(wheel.isGrounded());
}

}  // namespace
