/*
 * Builds a small driving scene in a headless world and steps it by hand, so a test decides exactly
 * how much simulated time passes. SetUp lays the ground before the test body runs; the test then
 * calls Car for one or more vehicles, writes their inputs and advances all of them together with
 * Steps or Seconds. Everything sits in the one world that the fixture holds.
 */
#pragma once
#include <cmath>

#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleControllerSettings.h"
#include "tests/support/HeadlessWorld.h"

namespace vehicle_test {

// A wide flat ground and one car on four wheels, engine running, taking control.
class VehicleFixture : public ::testing::Test {
 protected:
  testing_support::HeadlessWorld h;
  engine::World& world() { return h.world(); }

  void SetUp() override {
    auto& ground = world().CreateObject("Ground");
    // A box 1 high centred at -0.5 has its top face at y = 0, so heights of cars read as heights
    // above the ground.
    ground.transform().localPosition = {0, -0.5f, 0};
    ground.AddComponent<physics::BoxCollider>().size = {2000, 1, 2000};
  }

  vehicle::VehicleController& Car(const char* name = "Car", engine::Vector3 at = {0, 0.2f, 0},
                                  engine::Quaternion facing = {}) {
    auto& root = world().CreateObject(name);
    root.transform().localPosition = at;
    root.transform().localRotation = facing;
    auto& body = root.AddComponent<physics::Rigidbody>();
    body.mass = 1200;
    body.angularDrag = 0.5f;
    auto& car = root.AddComponent<vehicle::VehicleController>();
    auto& shell = world().CreateObject("Body", &root.transform());
    shell.transform().localPosition = {0, 0.8f, 0};
    shell.AddComponent<physics::BoxCollider>().size = {1.8f, 0.7f, 4.2f};
    struct Corner {
      float x, z;
      engine::Ref<vehicle::VehicleWheel> vehicle::VehicleController::*slot;
    };
    // Front is +z and left is -x. Each row pairs a place with the controller member that receives
    // the wheel built there, which lets one loop fill four different fields.
    const Corner corners[] = {{-0.8f, 1.3f, &vehicle::VehicleController::FrontLeftWheel},
                              {0.8f, 1.3f, &vehicle::VehicleController::FrontRightWheel},
                              {-0.8f, -1.3f, &vehicle::VehicleController::RearLeftWheel},
                              {0.8f, -1.3f, &vehicle::VehicleController::RearRightWheel}};
    for (const Corner& c : corners) {
      auto& w = world().CreateObject("Wheel", &root.transform());
      // At the default start height the wheel centre is at 0.2 + 0.5 = 0.7. Less the 0.35 radius
      // and 0.2 of travel, 0.15 is left to fall, so tests let the car settle before they measure.
      w.transform().localPosition = {c.x, 0.5f, c.z};
      auto& collider = w.AddComponent<physics::WheelCollider>();
      collider.radius = 0.35f;
      collider.suspensionDistance = 0.2f;
      auto& wheel = w.AddComponent<vehicle::VehicleWheel>();
      wheel.wheelModel = &world().CreateObject("WheelModel", &root.transform());
      car.*(c.slot) = &wheel;
    }
    // Done once all four wheel slots are filled. No frame has run yet, so a caller can still
    // change the car before its first step.
    car.canControl = true;
    car.StartEngine();
    return car;
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) h.RunFrame(0.02);
  }
  // Rounded rather than truncated, so a quotient that lands just under a whole number does not
  // lose a frame: 0.5 s is 25 steps.
  void Seconds(double s) { Steps(static_cast<int>(std::lround(s / 0.02))); }

  // Heading in degrees, 0 along +z and positive towards +x, a right turn. It jumps from 180 to
  // -180, so a plain difference of two headings holds only while the car stays clear of that seam.
  static float Yaw(const vehicle::VehicleController& car) {
    const engine::Vector3 f = car.transform().rotation() * engine::Vector3{0, 0, 1};
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
  }
};

}  // namespace vehicle_test
