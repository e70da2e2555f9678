#include "app/DrivingStatus.h"

#include <cmath>
#include <numbers>
#include <sstream>

#include "app/TerminalText.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/hud/NavigationElement.h"
#include "platform/vehicle/VehicleController.h"

namespace app {
namespace {

// Whole degrees off the car's nose, seen from above: 0 ahead, positive to the right.
int Bearing(const engine::Transform& car, const engine::Vector3& target) {
  const engine::Vector3 local = engine::Inverse(car.rotation()) * (target - car.position());
  if (std::abs(local.x) < 1e-6f && std::abs(local.z) < 1e-6f) return 0;
  return static_cast<int>(std::lround(std::atan2(local.x, local.z) * 180.0 / std::numbers::pi));
}

std::string BearingText(int degrees) {
  if (degrees == 0) return "ahead";
  if (std::abs(degrees) == 180) return "behind";
  std::string s = std::to_string(std::abs(degrees));
  s.append(degrees > 0 ? " deg right" : " deg left");
  return s;
}

}  // namespace

std::string GearLetter(bool neutral, int gear, int direction) {
  if (neutral || direction == 0) return "P";
  if (gear < 0 || direction < 0) return "R";
  return std::to_string(gear + 1);
}

std::string DrivingStatus(const std::vector<std::pair<std::string, std::string>>& liveTexts) {
  const vehicle::VehicleController* car = vehicle::VehicleController::ActivePlayerVehicle();
  if (!car) return {};
  std::ostringstream s;
  s << "-- car: " << std::lround(car->speed) << " km/h, gear "
    << GearLetter(car->neutralGear, car->currentGear, car->direction) << ", " << std::lround(car->engineRPM)
    << " rpm, engine " << (car->engineRunning ? "on" : "off") << " --\n";
  const engine::Transform& body = car->transform();
  for (const hud::NavigationElement* marker : hud::NavigationElement::Shown(car->world())) {
    if (marker->transform().IsChildOf(body)) continue;  // the car's own
    const engine::Vector3 at = marker->transform().position();
    s << "  " << EscapeControls(marker->gameObject().name) << ": " << std::lround(engine::Vector3::Distance(at, body.position()))
      << " m, " << BearingText(Bearing(body, at)) << "\n";
  }
  for (const auto& [name, text] : liveTexts) s << "  " << EscapeControls(name) << ": " << EscapeControls(text) << "\n";
  return s.str();
}

}  // namespace app
