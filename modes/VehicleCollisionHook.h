#pragma once

namespace physics {
struct Collision;
}
namespace vehicle {
class VehicleController;
}

// The game's rules on collisions of a car that carries the vehicle controller, which calls
// them before its own handling: crashes in the parking city, mission failures in the mission
// city, and the sparks at the contact.
class VehicleCollisionHook {
 public:
  // Makes these the controller's collision functions.
  static void Install();

  static void OnCollisionEnter(vehicle::VehicleController& car, const physics::Collision& collision);
  // The sparks alone.
  static void OnCollisionStay(vehicle::VehicleController& car, const physics::Collision& collision);

 private:
  static void SparkStep(vehicle::VehicleController& car, const physics::Collision& collision);
};
