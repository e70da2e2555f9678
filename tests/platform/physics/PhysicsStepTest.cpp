/*
 * Checks how rigid bodies behave over time: falling and resting, kinematic control, compound
 * shapes, joints, mass centres, repeatability and the refusal of bad numbers. The motion tests
 * write transforms or body settings, let fixed steps carry them into the simulation, then read
 * poses and velocities back within a tolerance. Where a body is switched between kinematic and
 * dynamic, the order of writes and steps is what is being tested. The repeatability test builds
 * worlds of its own instead of using the fixture's.
 */
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PoseMath.h"
#include "tests/platform/physics/PhysicsSceneFixture.h"

namespace physics_test {
namespace {

using engine::Quaternion;
using engine::Vector3;

class PhysicsStepTest : public PhysicsSceneFixture {};

TEST_F(PhysicsStepTest, ADroppedBoxFallsAndRestsOnTheGround) {
  Ground();
  auto& box = Box("Crate", {0, 3, 0});
  Steps(10);
  const float falling = box.transform().position().y;
  EXPECT_LT(falling, 3.0f);
  EXPECT_LT(box.GetComponent<physics::Rigidbody>()->velocity().y, -1.0f);
  // Five seconds, long enough for the fall and for the last bounces to die out.
  Steps(250);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(box.GetComponent<physics::Rigidbody>()->velocity().Magnitude(), 0.0f, 0.05f);
}

// A few boxes tumbling onto each other and a turned ramp.
std::vector<Vector3> TenSecondsOfTumbling() {
  // A new world with a fixed seed for each call, so that nothing carries over from the first run
  // to the second.
  testing_support::HeadlessWorld h(7);
  auto& ground = h.world().CreateObject("Ground");
  ground.transform().localPosition = {0, -0.5f, 0};
  ground.transform().localRotation = Quaternion::Euler(0, 0, 8);
  ground.AddComponent<physics::BoxCollider>().size = {100, 1, 100};
  std::vector<engine::GameObject*> boxes;
  for (int i = 0; i < 6; ++i) {
    auto& o = h.world().CreateObject("Box");
    // Box 3, for example, starts at (0.3, 4.3, 0.6) with a pitch of 30 degrees. The sideways
    // offsets and tilts make the boxes tumble instead of stacking neatly.
    o.transform().localPosition = {0.3f * static_cast<float>(i % 2), 1.0f + 1.1f * static_cast<float>(i), 0.2f * i};
    o.transform().localRotation = Quaternion::Euler(10.0f * i, 5, 0);
    o.AddComponent<physics::BoxCollider>();
    auto& body = o.AddComponent<physics::Rigidbody>();
    body.mass = 1.0f + static_cast<float>(i);
    body.SetVelocity({h.world().random().Range(-1.0f, 1.0f), 0, 0});
    boxes.push_back(&o);
  }
  for (int i = 0; i < 600; ++i) h.RunFrame();
  std::vector<Vector3> poses;
  for (auto* o : boxes) {
    poses.push_back(o->transform().position());
    const Quaternion r = o->transform().rotation();
    // A Vector3 holds only three of the four parts. For a unit rotation, z follows from the others
    // except for its sign.
    poses.push_back({r.x, r.y, r.w});
  }
  return poses;
}

TEST_F(PhysicsStepTest, TheSameSeedAndInputsGiveTheSamePosesBitForBit) {
  const auto first = TenSecondsOfTumbling();
  const auto second = TenSecondsOfTumbling();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
}

TEST_F(PhysicsStepTest, AKinematicBodyStopsFollowsItsTransformAndPushesOthers) {
  Ground();
  auto& pusher = Box("Pusher", {-3, 0.5f, 0});
  auto& body = *pusher.GetComponent<physics::Rigidbody>();
  auto& crate = Box("Crate", {0, 0.5f, 0});
  Steps(5);
  body.SetVelocity({5, 0, 0});
  // Set after the velocity on purpose: the switch has to drop the 5 m/s, or the pusher would go on
  // reporting it.
  body.isKinematic = true;
  Steps(1);
  EXPECT_EQ(body.velocity(), (Vector3{0, 0, 0}));
  const Vector3 held = pusher.transform().position();
  Steps(10);
  EXPECT_EQ(pusher.transform().position(), held);  // no gravity on a kinematic body

  for (int i = 0; i < 80; ++i) {
    pusher.transform().localPosition.x += 0.05f;  // 2.5 m/s
    Steps(1);
  }
  // Nobody sets this velocity. It comes from the transform's movement, 0.05 m in each 0.02 s step.
  EXPECT_NEAR(body.velocity().x, 2.5f, 0.01f);
  // The pusher travels 4 m, from x = -3 to about 1, so its front face ends near 1.5 and the
  // crate's centre near 2. The limit of 0.3 only asks for a clear push.
  EXPECT_GT(crate.transform().position().x, 0.3f);

  body.isKinematic = false;
  Steps(5);
  EXPECT_NE(pusher.transform().position().x, held.x);
}

// A held body placed far away, with forces written to it while held (a car's drag against the
// placement's speed), is let go at rest.
TEST_F(PhysicsStepTest, ABodyLetGoAfterAFarPlacementStartsAtRest) {
  Ground();
  auto& crate = Box("Crate", {0, 0.5f, 0});
  auto& body = *crate.GetComponent<physics::Rigidbody>();
  body.isKinematic = true;
  Steps(2);
  crate.transform().localPosition = {30, 0.5f, 0};
  Steps(1);
  // The jump of 30 m within one 0.02 s step reads as 1500 m/s.
  ASSERT_GT(body.velocity().x, 1000.0f);
  // Bullet adds up applied forces until they are cleared, so this one is still waiting when the
  // body is let go. If it or the placement's speed were kept, the crate would shoot away from x =
  // 30.
  body.bulletBody()->applyCentralForce(btVector3(-1e7f, 0, 0));
  body.isKinematic = false;
  Steps(20);
  EXPECT_NEAR(crate.transform().position().x, 30.0f, 0.01f);
  EXPECT_LT(body.velocity().Magnitude(), 0.1f);
}

TEST_F(PhysicsStepTest, CollidersUnderABodyMoveWithItAsOneShape) {
  Ground();
  auto& car = world().CreateObject("Car");
  car.transform().localPosition = {0, 2, 0};
  car.AddComponent<physics::Rigidbody>().mass = 100;
  auto& left = world().CreateObject("Left", &car.transform());
  left.transform().localPosition = {-1, 0, 0};
  left.AddComponent<physics::BoxCollider>();
  auto& right = world().CreateObject("Right", &car.transform());
  right.transform().localPosition = {1, 0, 0};
  right.AddComponent<physics::SphereCollider>();
  Steps(200);
  // Resting on both children: level, centre half a metre up.
  EXPECT_NEAR(car.transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(left.transform().position().y, right.transform().position().y, 0.03f);
  // The children stand at -1 and 1 under the car. The gap along x stays 2 m only if they move as
  // one piece and the car does not turn.
  EXPECT_NEAR(right.transform().position().x - left.transform().position().x, 2.0f, 1e-3f);
}

TEST_F(PhysicsStepTest, ALockedJointHoldsItsBodyAgainstGravity) {
  auto& lamp = Box("Lamp", {0, 5, 0});
  auto& joint = lamp.AddComponent<physics::ConfigurableJoint>();
  // No connected body is set, so the lamp is held at a place in the world, with nothing under it.
  joint.xMotion = joint.yMotion = joint.zMotion = physics::ConfigurableJointMotion::Locked;
  auto& loose = Box("Loose", {3, 5, 0});
  Steps(50);
  EXPECT_NEAR(lamp.transform().position().y, 5.0f, 0.02f);
  // The control: in one second of free fall a body drops almost 5 m, so gravity is on and it is
  // the joint that holds the lamp.
  EXPECT_LT(loose.transform().position().y, 2.0f);
  // Switching the joint off must free the body. Half a second of falling is about 1.2 m, enough to
  // pass below 4.
  lamp.GetComponent<physics::ConfigurableJoint>()->SetEnabled(false);
  Steps(25);
  EXPECT_LT(lamp.transform().position().y, 4.0f);
}

// The mass centre moves where gravity and pushes act, never where the object stands: posts on
// end stand or fall by where their mass sits, and a jointed lamp hangs at its anchor.
TEST_F(PhysicsStepTest, ABodyLeansAboutItsMassCentreWhileItsObjectKeepsItsPose) {
  Ground();
  // The posts are 0.4 wide, so their base reaches 0.2 from the middle. A mass centre 0.5 to the
  // side lies outside it and tips the post, while one that is 0.8 lower stays above the base.
  const struct {
    const char* name;
    Vector3 center;
    bool falls;
  } posts[] = {{"Plain", {0, 0, 0}, false}, {"Low", {0, -0.8f, 0}, false}, {"Outside", {0.5f, 0, 0}, true}};
  std::vector<engine::GameObject*> made;
  float x = 0;
  for (const auto& p : posts) {
    engine::GameObject& post = Box(p.name, {x, 1, 0}, true, {0.4f, 2, 0.4f});
    post.GetComponent<physics::Rigidbody>()->centerOfMass = p.center;
    made.push_back(&post);
    x += 5;
  }
  auto& lamp = Box("Lamp", {0, 5, 8});
  lamp.GetComponent<physics::Rigidbody>()->centerOfMass = {0, 1, 0};
  auto& joint = lamp.AddComponent<physics::ConfigurableJoint>();
  joint.xMotion = joint.yMotion = joint.zMotion = physics::ConfigurableJointMotion::Locked;
  // The mass sits a metre above the lamp's origin and could tip it over, so rotation is locked
  // along with position.
  joint.angularXMotion = joint.angularYMotion = joint.angularZMotion = physics::ConfigurableJointMotion::Locked;
  Steps(150);
  for (size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(posts[i].name);
    const engine::Transform& t = made[i]->transform();
    const Vector3 up = t.rotation() * Vector3{0, 1, 0};
    if (posts[i].falls) {
      // Below 0.3 the post leans more than 72 degrees from upright. The 0.999 asked of the
      // standing ones allows less than 3.
      EXPECT_LT(up.y, 0.3f);
      EXPECT_GT(up.x, 0.7f);  // towards its mass
    } else {
      EXPECT_GT(up.y, 0.999f);
      EXPECT_NEAR(t.position().y, 1.0f, 0.03f);
      EXPECT_NEAR(t.position().x, 5.0f * static_cast<float>(i), 0.01f);
    }
  }
  EXPECT_NEAR(lamp.transform().position().y, 5.0f, 0.02f);
  EXPECT_NEAR(lamp.transform().position().z, 8.0f, 0.02f);
}

TEST_F(PhysicsStepTest, BadPosesAndRotationsAreRefusedNotSpread) {
  Ground();
  auto& box = Box("Crate", {0, 0.5f, 0});
  Steps(2);
  // The transform takes the value as it is, and the refusal is logged once steps run. A bad
  // velocity, further down, is refused in the call itself.
  box.transform().localPosition = {NAN, 0, 0};
  Steps(2);
  EXPECT_TRUE(h.log().Contains("Physics -> non-finite pose refused: Crate"));
  box.transform().localPosition = {0, 0.5f, 0};
  box.GetComponent<physics::Rigidbody>()->SetVelocity({INFINITY, 0, 0});
  EXPECT_TRUE(h.log().Contains("Rigidbody -> non-finite velocity refused: Crate"));
  Steps(2);
  EXPECT_TRUE(physics::IsFinite(box.transform().position()));

  // The all-zero rotation turns nothing; a look along nothing gives no rotation.
  auto& child = world().CreateObject("Child", &box.transform());
  child.transform().localPosition = {1, 0, 0};
  box.transform().localRotation = Quaternion{0, 0, 0, 0};
  EXPECT_EQ(box.transform().rotation(), Quaternion::Identity());
  EXPECT_TRUE(physics::IsFinite(child.transform().position()));
  Steps(2);
  EXPECT_TRUE(physics::IsFinite(box.transform().rotation()));
  EXPECT_FALSE(physics::LookRotation({0, 0, 0}).has_value());
  EXPECT_FALSE(physics::LookRotation({NAN, 0, 1}).has_value());
  // The optional can be read directly because a finite direction with length has a rotation, which
  // turns the z axis onto it.
  const Quaternion look = *physics::LookRotation({1, 0, 0});
  const Vector3 forward = look * Vector3{0, 0, 1};
  EXPECT_NEAR(forward.x, 1, 1e-5f);
  EXPECT_NEAR(forward.z, 0, 1e-5f);
}

TEST_F(PhysicsStepTest, LayersStayWithinTheMaskAndHaveNames) {
  auto& o = world().CreateObject("Far");
  o.layer = 40;
  // Layers are clamped to 0 to 31, one for each bit of the mask, so 40 becomes 31 and -3 becomes
  // 0.
  EXPECT_EQ(o.layer, 31);
  o.layer = -3;
  EXPECT_EQ(o.layer, 0);
  EXPECT_EQ(physics::LayerMask::NameToLayer("Vehicle"), 8);
  // An unknown name adds no bit, which leaves 1 + 256 = 257.
  EXPECT_EQ(physics::LayerMask::GetMask({"Default", "Vehicle", "Nope"}), 1 | (1 << 8));
  // 99 is clamped to 31 as well. The shift is done unsigned because bit 31 is the sign bit of an
  // int.
  EXPECT_EQ(physics::LayerMask::Bit(99), static_cast<int>(1u << 31));
}

}  // namespace
}  // namespace physics_test
