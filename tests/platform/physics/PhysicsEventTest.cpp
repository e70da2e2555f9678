/*
 * Drives a headless world through fixed steps and checks which trigger and collision events
 * components hear, and what ray and sphere queries return. A test places objects, steps the world
 * so that they take effect, then reads the strings of an EventRecorder or the fields of a
 * RaycastHit. Step counts matter in the event tests: an overlap gives its enter in one step and a
 * stay in each later one. The query tests reuse one hit variable, so its fields are read before
 * the next query can overwrite them.
 */
#include <cmath>

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "tests/platform/physics/PhysicsSceneFixture.h"

namespace physics_test {
namespace {

using engine::Vector3;

class PhysicsEventTest : public PhysicsSceneFixture {
 protected:
  // A static trigger volume with a recorder, and a kinematic mover with a recorder that
  // carries a trigger of its own ("Corner") and a solid box.
  struct Scene {
    // These pointers are borrowed from the world. Once a test destroys an object, the pointers to
    // it and to its components must not be used again.
    engine::GameObject* spot;
    EventRecorder* spotEvents;
    engine::GameObject* car;
    EventRecorder* carEvents;
    physics::BoxCollider* corner;
  };
  Scene TriggerScene() {
    Scene s;
    // Spot reaches from -1 to 1 on each axis, while Corner starts around x = -5, so nothing
    // overlaps until a test moves the car.
    s.spot = &Box("Spot", {0, 0, 0}, false, {2, 2, 2});
    s.spot->GetComponent<physics::BoxCollider>()->isTrigger = true;
    s.spotEvents = &s.spot->AddComponent<EventRecorder>();
    s.car = &world().CreateObject("Car");
    s.car->transform().localPosition = {-5, 0, 0};
    // Kinematic, so the car stays where a test puts it instead of falling out of the volume.
    s.car->AddComponent<physics::Rigidbody>().isKinematic = true;
    s.carEvents = &s.car->AddComponent<EventRecorder>();
    // Corner has no body of its own and belongs to the one on Car. So the recorder on Car hears
    // what Corner meets, while Spot is told the name of the collider's own object, "Corner" and
    // not "Car".
    auto& corner = world().CreateObject("Corner", &s.car->transform());
    s.corner = &corner.AddComponent<physics::BoxCollider>();
    s.corner->size = {0.2f, 0.2f, 0.2f};
    s.corner->isTrigger = true;
    return s;
  }
};

TEST_F(PhysicsEventTest, ATriggerHearsEnterEveryStepStayAndExitFromAMovingTrigger) {
  Scene s = TriggerScene();
  Steps(2);
  EXPECT_TRUE(s.spotEvents->events.empty());
  s.car->transform().localPosition = {0, 0, 0};
  Steps(1);
  EXPECT_EQ(s.spotEvents->events, (std::vector<std::string>{"enter:Corner"}));
  EXPECT_EQ(s.carEvents->events, (std::vector<std::string>{"enter:Spot"}));  // the body's object hears its triggers
  Steps(3);
  EXPECT_EQ(s.spotEvents->Count("stay:Corner"), 3);
  s.car->transform().localPosition = {5, 0, 0};
  Steps(2);
  EXPECT_EQ(s.spotEvents->Count("exit:Corner"), 1);
  // One enter, three stays and one exit make five, so the second step after leaving adds nothing.
  EXPECT_EQ(s.spotEvents->events.size(), 5u);
}

TEST_F(PhysicsEventTest, SwitchingOffOrDestroyingAColliderInsideSendsTheExit) {
  Scene s = TriggerScene();
  s.car->transform().localPosition = {0, 0, 0};
  // The first step gives the enter and the second gives the single stay that is counted further
  // down.
  Steps(2);
  // The exit is expected at once, with no step between the switch and the check.
  s.corner->SetEnabled(false);
  EXPECT_EQ(s.spotEvents->Count("exit:Corner"), 1);
  Steps(2);
  EXPECT_EQ(s.spotEvents->Count("stay:Corner"), 1);  // nothing more while it is off
  s.corner->SetEnabled(true);
  Steps(1);
  // Switched back on inside the volume, the collider starts a new overlap: a second enter, not
  // another stay.
  EXPECT_EQ(s.spotEvents->Count("enter:Corner"), 2);

  s.spot->SetActive(false);  // the volume itself switched off
  EXPECT_EQ(s.carEvents->Count("exit:Spot"), 2);
  // The recorder sits on the object that was just switched off and must still hear its own exit.
  EXPECT_EQ(s.spotEvents->Count("exit:Corner"), 2);
  s.spot->SetActive(true);
  Steps(1);
  // Unlike the two switches above, destruction is given a step before the exit is checked.
  engine::Destroy(&s.corner->gameObject());
  Steps(1);
  EXPECT_EQ(s.spotEvents->Count("exit:Corner"), 3);
  EXPECT_EQ(s.carEvents->Count("exit:Spot"), 3);
}

TEST_F(PhysicsEventTest, TwoStaticCollidersNeverMeetButASolidBodyMeetsATrigger) {
  Box("StaticSolid", {0, 0, 0}, false);
  auto& zone = Box("Zone", {0, 0, 0}, false, {3, 3, 3});
  zone.GetComponent<physics::BoxCollider>()->isTrigger = true;
  auto& zoneEvents = zone.AddComponent<EventRecorder>();
  Steps(2);
  EXPECT_TRUE(zoneEvents.events.empty());
  auto& ball = world().CreateObject("Ball");
  // At x = 1 with radius 0.3 the ball's near side is at 0.7, clear of StaticSolid, which ends at
  // 0.5. It falls freely to the top of Zone at y = 1.5.
  ball.transform().localPosition = {1, 5, 0};
  ball.AddComponent<physics::SphereCollider>().radius = 0.3f;
  ball.AddComponent<physics::Rigidbody>();
  ASSERT_TRUE(h.RunUntil([&] { return zoneEvents.Count("enter:Ball") == 1; }, 3));
}

TEST_F(PhysicsEventTest, ACollisionCarriesContactsAndTheRelativeVelocity) {
  Ground();
  auto& ball = world().CreateObject("Ball");
  ball.transform().localPosition = {0, 2, 0};
  ball.AddComponent<physics::SphereCollider>().radius = 0.5f;
  ball.AddComponent<physics::Rigidbody>();
  auto& events = ball.AddComponent<EventRecorder>();
  auto& groundEvents = world().Find("Ground")->AddComponent<EventRecorder>();
  ASSERT_TRUE(h.RunUntil([&] { return !events.collisions.empty(); }, 3));
  // This refers into the recorder's vector, so it is read before the later steps, where a new
  // collision could reallocate the storage.
  const physics::Collision& hit = events.collisions.front();
  EXPECT_EQ(hit.collider->gameObject().name, "Ground");
  // Ground has a collider but no Rigidbody, so there is no body to report.
  EXPECT_EQ(hit.rigidbody, nullptr);
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_NEAR(hit.contacts.front().point.y, 0.0f, 0.1f);  // one step of overlap at most
  EXPECT_GT(hit.contacts.front().normal.y, 0.9f);  // from the ground towards the ball
  EXPECT_LT(hit.relativeVelocity.y, -3.0f);       // fell about 1.5 m
  ASSERT_EQ(groundEvents.collisions.size(), 1u);
  EXPECT_EQ(groundEvents.collisions.front().gameObject, &ball);
  // Both sides hear the same impact from their own point of view, so the ground's normal and
  // relative velocity have the opposite sign to the ball's.
  EXPECT_LT(groundEvents.collisions.front().contacts.front().normal.y, -0.9f);
  EXPECT_GT(groundEvents.collisions.front().relativeVelocity.y, 3.0f);

  Steps(20);
  EXPECT_GT(events.Count("touch:Ground"), 10);
  // At 8 m/s for 0.2 s the ball rises more than a metre, far enough to lose contact, and the exit
  // must come only once.
  ball.GetComponent<physics::Rigidbody>()->SetVelocity({0, 8, 0});
  Steps(10);
  EXPECT_EQ(events.Count("left:Ground"), 1);
}

TEST_F(PhysicsEventTest, RaysAndSpheresFindTheNearestSolidColliderOnTheMask) {
  Ground();
  auto& turned = Box("Turned", {0, 0.5f, 5}, false, {4, 1, 0.2f});
  // The box was 4 long in x and 0.2 in z. Turned, it spans -0.1 to 0.1 in x and 3 to 7 in z, so a
  // ray at x = 0.05 meets it after 3 m and one at x = 0.5 passes beside it.
  turned.transform().localRotation = engine::Quaternion::Euler(0, 90, 0);  // thin along x now
  auto& glass = Box("Glass", {0, 0.5f, 2}, false, {4, 4, 0.2f});
  glass.GetComponent<physics::BoxCollider>()->isTrigger = true;
  auto& car = Box("Car", {0, 0.5f, -3}, true);
  car.layer = physics::LayerMask::kVehicle;
  Steps(1);

  physics::RaycastHit hit;
  ASSERT_TRUE(physics::Raycast(world(), {0.05f, 0.5f, 0}, {0, 0, 1}, 20, &hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Turned");  // through the trigger
  EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_FALSE(physics::Raycast(world(), {0.5f, 0.5f, 0}, {0, 0, 1}, 20));  // turned, it is thin along x
  ASSERT_TRUE(physics::Raycast(world(), {0, 0.5f, 0}, {0, 0, -1}, 20, &hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Car");
  const int notCars = ~physics::LayerMask::GetMask({"Vehicle"});
  EXPECT_FALSE(physics::Raycast(world(), {0, 0.5f, 0}, {0, 0, -1}, 20, &hit, notCars));
  ASSERT_TRUE(physics::Raycast(world(), {0, 3, -3}, {0, -1, 0}, 20, &hit, notCars));
  EXPECT_EQ(hit.collider->gameObject().name, "Ground");

  ASSERT_TRUE(physics::SphereCast(world(), {0, 3, 0}, 0.5f, {0, -1, 0}, 10, &hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Ground");
  // The distance is how far the sphere's centre travels: from y = 3 down to 0.5, where its
  // underside touches the ground.
  EXPECT_NEAR(hit.distance, 2.5f, 0.01f);

  // A box moved by code is found where it went from the next frame on, or at once when asked.
  car.transform().localPosition = {0, 0.5f, -8};
  // Queries have already run since the last step, so this one still measures to the old near face
  // at z = -2.5. After SyncTransforms the same ray reaches the new face at z = -7.5.
  ASSERT_TRUE(physics::Raycast(world(), {0, 0.5f, 0}, {0, 0, -1}, 20, &hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  physics::SyncTransforms(world());
  ASSERT_TRUE(physics::Raycast(world(), {0, 0.5f, 0}, {0, 0, -1}, 20, &hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);

  // Bad queries find nothing.
  EXPECT_FALSE(physics::Raycast(world(), {NAN, 1, 0}, {0, -1, 0}, 10));
  EXPECT_FALSE(physics::Raycast(world(), {0, 1, 0}, {0, INFINITY, 0}, 10));
  EXPECT_FALSE(physics::Raycast(world(), {0, 1, 0}, {0, -1, 0}, -1));
  // With a radius of 0.5 this same cast hit Ground above, so only the radius can be the cause of
  // the miss.
  EXPECT_FALSE(physics::SphereCast(world(), {0, 3, 0}, -0.5f, {0, -1, 0}, 10));
  EXPECT_FALSE(physics::SphereCast(world(), {0, 3, 0}, NAN, {0, -1, 0}, 10));
}

TEST_F(PhysicsEventTest, ARayNamesTheChildColliderOfABodyItHitsAndMasksEachChildByItsLayer) {
  auto& car = world().CreateObject("Car");
  car.AddComponent<physics::Rigidbody>().useGravity = false;
  auto& shell = world().CreateObject("Shell", &car.transform());
  shell.transform().localPosition = {0, 0, 2};
  shell.AddComponent<physics::BoxCollider>();
  // The layer is set on the child alone. The mask must therefore be tested against the collider's
  // object, not against the body that carries it.
  shell.layer = physics::LayerMask::kVehicle;
  auto& bumper = world().CreateObject("Bumper", &car.transform());
  bumper.transform().localPosition = {0, 0, 4};
  bumper.AddComponent<physics::BoxCollider>();
  Steps(1);
  physics::RaycastHit hit;
  ASSERT_TRUE(physics::Raycast(world(), {0, 0, -5}, {0, 0, 1}, 20, &hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Shell");
  ASSERT_TRUE(physics::Raycast(world(), {0, 0, -5}, {0, 0, 1}, 20, &hit, ~physics::LayerMask::Bit(physics::LayerMask::kVehicle)));
  EXPECT_EQ(hit.collider->gameObject().name, "Bumper");
  // The default box is 1 m wide, so Bumper's near face is at z = 3.5, which is 8.5 m from the
  // start at -5.
  EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
  // The last argument leaves out everything under the car, so neither child is hit although the
  // mask lets both through.
  EXPECT_FALSE(physics::Raycast(world(), {0, 0, -5}, {0, 0, 1}, 20, &hit, physics::kAllLayers, &car.transform()));
}

TEST_F(PhysicsEventTest, MeshesAndCapsulesCollide) {
  auto& floor = world().CreateObject("Floor");
  auto mesh = std::make_shared<physics::Mesh>();
  mesh->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
  // The first two triangles make the 20 by 20 m floor and must still work beside the bad one.
  mesh->triangles = {0, 2, 1, 0, 3, 2, 0, 1, 99};  // the last one points past the vertices
  floor.AddComponent<physics::MeshCollider>().mesh = mesh;
  auto& pill = world().CreateObject("Pill");
  pill.transform().localPosition = {0, 3, 0};
  auto& capsule = pill.AddComponent<physics::CapsuleCollider>();
  capsule.radius = 0.25f;
  capsule.height = 2;
  pill.AddComponent<physics::Rigidbody>();
  Steps(150);
  // The height includes the round ends, so an upright pill has its centre 1 m up. If the ends were
  // added on top, it would rest at 1.25.
  EXPECT_NEAR(pill.transform().position().y, 1.0f, 0.05f);
  physics::RaycastHit hit;
  ASSERT_TRUE(physics::Raycast(world(), {5, 2, 5}, {0, -1, 0}, 5, &hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Floor");
}

}  // namespace
}  // namespace physics_test
