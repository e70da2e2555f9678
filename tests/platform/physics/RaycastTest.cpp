#include "platform/physics/Physics.h"

#include <functional>

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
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

TEST_F(RaycastTest, ALongStreetIsHitAlongItsWholeLength) {
  // A city's avenue, one slab 1.2 km long, under a wheel's short ray; a turned box too.
  auto& street = Box("Street", {0, -0.25f, 0}, {1210, 0.5f, 10});
  auto& ramp = Box("Ramp", {0, 0, 400}, {1210, 0.5f, 10});
  ramp.transform().localRotation = engine::Quaternion::Euler(0, 30, 0);
  for (float x = -600; x <= 600; x += 7.5f) {
    for (float z : {-4.5f, 0.0f, 3.0f}) {
      physics::RaycastHit hit;
      ASSERT_TRUE(physics::Raycast(world(), {x, 0.4f, z}, {0, -1, 0}, 0.45f, &hit)) << x << " " << z;
      EXPECT_EQ(hit.collider, &street);
      EXPECT_NEAR(hit.distance, 0.4f, 1e-4f);
      EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
    }
  }
  // Along the turned one's axis, 300 m from its middle.
  const engine::Vector3 along = ramp.transform().rotation() * engine::Vector3{300, 0, 0};
  physics::RaycastHit hit;
  ASSERT_TRUE(physics::Raycast(world(), along + engine::Vector3{0, 0.5f, 400}, {0, -1, 0}, 1, &hit));
  EXPECT_EQ(hit.collider, &ramp);
  EXPECT_NEAR(hit.distance, 0.25f, 1e-3f);
  // From inside a box a ray meets nothing of it, as with any other shape.
  EXPECT_FALSE(physics::Raycast(world(), {0, -0.1f, 0}, {0, -1, 0}, 0.1f));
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

namespace {

// Static scenery is placed once and then left alone, so every way of moving it must still
// reach the physics world: its own pose, an ancestor's, a new parent, its centre and size,
// a body taking it in and letting it go.
TEST_F(RaycastTest, AStaticColliderMovedInAnyWayAfterItSettledIsFoundWhereItIsNow) {
  auto& holder = world().CreateObject("Holder");
  auto& other = world().CreateObject("OtherHolder");
  other.transform().localPosition = {30, 0, 0};
  auto& box = Box("Slab", {0, -1, 0}, {2, 1, 2}, &holder.transform());
  const auto topAt = [&](float x) {
    physics::RaycastHit hit;
    return physics::Raycast(world(), {x, 10, 0}, {0, -1, 0}, 100, &hit) && hit.collider == &box ? hit.point.y : -99.0f;
  };
  for (int i = 0; i < 3; ++i) h.RunFrame(0.02);
  EXPECT_FLOAT_EQ(topAt(0), -0.5f);

  const struct {
    const char* change;
    std::function<void()> apply;
    float x, top;
  } cases[] = {
      {"own pose", [&] { box.transform().localPosition = {5, -1, 0}; }, 5, -0.5f},
      {"ancestor's pose", [&] { holder.transform().localPosition = {0, 2, 0}; }, 5, 1.5f},
      {"ancestor's scale", [&] { holder.transform().localScale = {1, 3, 1}; }, 5, 0.5f},
      {"new parent", [&] { box.transform().SetParent(&other.transform(), false); }, 35, -0.5f},
      {"centre", [&] { box.center = {0, 1, 0}; }, 35, 0.5f},
      {"size", [&] { box.size = {2, 3, 2}; }, 35, 1.5f},
  };
  for (const auto& c : cases) {
    c.apply();
    h.RunFrame(0.02);
    EXPECT_NEAR(topAt(c.x), c.top, 1e-4) << c.change;
  }
  // Taken in by a kinematic body it moves with the body; let go it stays where it is.
  auto& body = other.AddComponent<physics::Rigidbody>();
  body.isKinematic = true;
  h.RunFrame(0.02);
  other.transform().localPosition = {40, 0, 0};
  h.RunFrame(0.02);
  EXPECT_NEAR(topAt(45), 1.5f, 1e-4);
  body.SetEnabled(false);
  h.RunFrame(0.02);
  other.transform().localPosition = {50, 0, 0};
  h.RunFrame(0.02);
  EXPECT_NEAR(topAt(55), 1.5f, 1e-4);
}

// A query between steps sees what moved since the last one: a kinematic body, a dynamic body
// placed by hand, a collider moved inside its body.
TEST_F(RaycastTest, BodiesMovedSinceTheLastStepAreFoundByTheNextQuery) {
  auto& kinematic = Box("Kinematic", {0, 0, 0}, {1, 1, 1});
  kinematic.gameObject().AddComponent<physics::Rigidbody>().isKinematic = true;
  auto& holder = world().CreateObject("Holder");
  holder.transform().localPosition = {0, 0, 10};
  holder.AddComponent<physics::Rigidbody>().useGravity = false;
  auto& child = Box("Child", {0, 0, 0}, {1, 1, 1}, &holder.transform());
  const auto hitAt = [&](float x, float z) -> const physics::Collider* {
    physics::RaycastHit hit;
    return physics::Raycast(world(), {x, 5, z}, {0, -1, 0}, 20, &hit) ? hit.collider : nullptr;
  };
  const struct {
    const char* change;
    std::function<void()> apply;
    const physics::Collider* collider;
    float fromX, fromZ, toX, toZ;
  } cases[] = {
      {"kinematic body", [&] { kinematic.transform().localPosition = {10, 0, 0}; }, &kinematic, 0, 0, 10, 0},
      {"dynamic body", [&] { holder.transform().SetPosition({20, 0, 10}); }, &child, 0, 10, 20, 10},
      {"collider in its body", [&] { child.transform().localPosition = {5, 0, 0}; }, &child, 20, 10, 25, 10},
  };
  for (const auto& c : cases) {
    h.RunFrame(0.02);
    c.apply();
    EXPECT_EQ(hitAt(c.toX, c.toZ), c.collider) << c.change;
    EXPECT_EQ(hitAt(c.fromX, c.fromZ), nullptr) << c.change;
  }
}

}  // namespace
