#include <cmath>
#include <string>

#include "platform/physics/PoseMath.h"
#include "platform/vehicle/VehicleCamera.h"
#include "tests/platform/vehicle/VehicleFixture.h"

namespace vehicle_test {
namespace {

using vehicle::VehicleCamera;
using vehicle::VehicleCameraMode;

class VehicleCameraTest : public VehicleFixture {
 protected:
  VehicleCamera& Camera() { return world().CreateObject("Main Camera").AddComponent<VehicleCamera>(); }
};

TEST_F(VehicleCameraTest, EachModePlacesTheCameraRoundThePlayersCar) {
  vehicle::VehicleController& car = Car();
  VehicleCamera& camera = Camera();
  EXPECT_EQ(VehicleCamera::ActivePlayerCamera(), &camera);
  Steps(1);
  EXPECT_EQ(camera.playerCar.get(), &car);
  // Chase: behind and above, looking at the car.
  engine::Vector3 at = camera.transform().position();
  EXPECT_NEAR(at.z, car.transform().position().z - 6, 0.3f);
  EXPECT_NEAR(at.y, car.transform().position().y + 2, 0.3f);
  const engine::Vector3 view = camera.transform().rotation() * engine::Vector3{0, 0, 1};
  EXPECT_GT(view.z, 0.9f);
  camera.SetChaseDistance(10);
  EXPECT_EQ(camera.chaseDistance(), 10);
  Steps(1);
  EXPECT_NEAR(camera.transform().position().z, car.transform().position().z - 10, 0.3f);

  camera.ChangeCamera();
  EXPECT_EQ(camera.cameraMode, VehicleCameraMode::Cockpit);
  Steps(1);
  EXPECT_LT(engine::Vector3::Distance(camera.transform().position(), car.transform().position()), 2.0f);

  camera.ChangeCamera();
  EXPECT_EQ(camera.cameraMode, VehicleCameraMode::Fixed);
  Steps(1);
  const engine::Vector3 fixedAt = camera.transform().position();
  car.gasInput = 1;
  Seconds(2);
  EXPECT_EQ(camera.transform().position(), fixedAt);  // stays put, turns to follow
  const engine::Vector3 toCar = physics::Normalized(car.transform().position() - fixedAt);
  EXPECT_GT(physics::Dot(camera.transform().rotation() * engine::Vector3{0, 0, 1}, toCar), 0.99f);

  camera.ChangeCamera();
  EXPECT_EQ(camera.cameraMode, VehicleCameraMode::Cinematic);
  Steps(1);
  const engine::Vector3 first = camera.transform().position() - car.transform().position();
  Seconds(1);
  const engine::Vector3 later = camera.transform().position() - car.transform().position();
  EXPECT_GT(engine::Vector3::Distance(first, later), 0.5f);
  camera.ChangeCamera();
  EXPECT_EQ(camera.cameraMode, VehicleCameraMode::Chase);
}

TEST_F(VehicleCameraTest, AViewAlongNothingKeepsTheRotationAndWallsPullTheCameraIn) {
  vehicle::VehicleController& car = Car();
  VehicleCamera& camera = Camera();
  camera.TPSDistance = 0;
  camera.TPSHeight = 0;
  camera.TPSOffsetY = 0;
  camera.TPSPitchAngle = 0;
  camera.transform().localRotation = engine::Quaternion::Euler(0, 30, 0);
  Steps(1);
  EXPECT_TRUE(physics::IsFinite(camera.transform().rotation()));
  EXPECT_TRUE(physics::IsFinite(camera.transform().position()));

  camera.TPSDistance = 6;
  camera.TPSHeight = 0.5f;
  auto& wall = world().CreateObject("Wall");
  wall.transform().localPosition = car.transform().position() + engine::Vector3{0, 0.5f, -3};
  wall.AddComponent<physics::BoxCollider>().size = {10, 4, 0.5f};
  Steps(2);
  EXPECT_GT(camera.transform().position().z, car.transform().position().z - 3);
  camera.useOcclusion = false;
  Steps(1);
  EXPECT_NEAR(camera.transform().position().z, car.transform().position().z - 6, 0.3f);
}

// Something right on the car's tail (a chaser on its bumper, a wall it backs against) pulls the
// chase view in only as far as the body's clearance, whichever way the car faces: never into
// the car.
TEST_F(VehicleCameraTest, SomethingOnTheBumperPullsTheViewInNoFurtherThanTheBodysClearance) {
  VehicleCamera& camera = Camera();
  for (const float yaw : {0.0f, 90.0f}) {
    for (const float gap : {0.05f, 0.4f}) {
      SCOPED_TRACE("yaw " + std::to_string(yaw) + ", gap " + std::to_string(gap));
      vehicle::VehicleController& car = Car("Car", {0, 0.2f, 0}, engine::Quaternion::Euler(0, yaw, 0));
      auto& blocker = world().CreateObject("Blocker");
      blocker.transform().localPosition = car.transform().TransformPoint({0, 0.5f, -2.1f - gap - 0.25f});
      blocker.transform().localRotation = car.transform().rotation();
      blocker.AddComponent<physics::BoxCollider>().size = {3, 3, 0.5f};
      // The view swings round behind the car.
      Seconds(3);
      const engine::Vector3 local = car.transform().InverseTransformPoint(camera.transform().position());
      // The body's box ends 2.1 m behind the middle and 1.15 m up, the clearances beyond: the
      // view stays behind the one or rises over the other, in front of the blocker.
      const bool behind = local.z < -2.1f - VehicleCamera::kBodyClearance + 0.01f;
      const bool over = local.y > 1.15f + VehicleCamera::kRoofClearance;
      EXPECT_TRUE(behind || over) << local.y << " m up, " << local.z << " m along";
      EXPECT_GT(local.z, -2.1f - gap) << "in front of the blocker";
      const engine::Vector3 toCar = physics::Normalized(car.transform().position() - camera.transform().position());
      EXPECT_GT(physics::Dot(camera.transform().rotation() * engine::Vector3{0, 0, 1}, toCar), 0.9f);
      world().Destroy(&car.gameObject());
      world().Destroy(&blocker);
      Steps(1);
    }
  }
}

// A tall wall a few metres behind the car (a start at the city's edge): the view rises along
// the wall's face as far from the car as it asked to be, not pulled in to the car's tail, and
// looks down at it no steeper than 60 degrees.
TEST_F(VehicleCameraTest, ATallWallCloseBehindRaisesTheViewInsteadOfPullingItIn) {
  vehicle::VehicleController& car = Car();
  VehicleCamera& camera = Camera();
  camera.TPSDistance = 10;
  camera.TPSHeight = 3.6f;
  auto& wall = world().CreateObject("Wall");
  wall.transform().localPosition = car.transform().position() + engine::Vector3{0, 10, -5.25f};
  wall.AddComponent<physics::BoxCollider>().size = {40, 20, 0.5f};
  Seconds(1);
  const engine::Vector3 focus = car.transform().position() + engine::Vector3{0, camera.TPSOffsetY, 0};
  const engine::Vector3 eye = camera.transform().position();
  const engine::Vector3 toEye = eye - focus;
  EXPECT_GT(eye.z, car.transform().position().z - 5) << "in front of the wall";
  EXPECT_GT(toEye.Magnitude(), 8.0f) << "not pulled in to the tail";
  const float flat = std::sqrt(toEye.x * toEye.x + toEye.z * toEye.z);
  EXPECT_LE(toEye.y, flat * 1.74f) << "no steeper than 60 degrees";
  const engine::Vector3 toCar = physics::Normalized(focus - eye);
  EXPECT_GT(physics::Dot(camera.transform().rotation() * engine::Vector3{0, 0, 1}, toCar), 0.95f);
}

}  // namespace
}  // namespace vehicle_test
