/*
 * Writes the driving readout as text: a header for the player's car, a line for each differently
 * named marker, then the caller's live texts. DrivingStatus groups the shown markers by name,
 * keeping the nearest of each, and only then has Bearing and BearingText word the direction to it.
 * Everything is read from the active vehicle at the time of the call.
 */
#include "app/DrivingStatus.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "app/TerminalText.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/hud/NavigationElement.h"
#include "platform/vehicle/VehicleController.h"

namespace app {
namespace {

// Whole degrees off the car's nose, seen from above: 0 ahead, positive to the right.
int Bearing(const engine::Transform& car, const engine::Vector3& target) {
  // Undoing the car's rotation puts the offset in the car's own axes, x to the right and z ahead.
  // Taking atan2 of x over z then measures from the nose: (1, 0, 1) is 45, (-1, 0, 0) is -90.
  const engine::Vector3 local = engine::Inverse(car.rotation()) * (target - car.position());
  // A target straight above or below has no direction, so it counts as ahead.
  if (std::abs(local.x) < 1e-6f && std::abs(local.z) < 1e-6f) return 0;
  return static_cast<int>(std::lround(std::atan2(local.x, local.z) * 180.0 / std::numbers::pi));
}

std::string BearingText(int degrees) {
  if (degrees == 0) return "ahead";
  // Rounding can give 180 or -180 for the same direction, so both read "behind".
  if (std::abs(degrees) == 180) return "behind";
  std::string s = std::to_string(std::abs(degrees));
  s.append(degrees > 0 ? " deg right" : " deg left");
  return s;
}

}  // namespace

std::string GearLetter(bool neutral, int gear, int direction) {
  // Neutral is tested before the gear, so it gives P even in a reverse gear. Gears count from 0,
  // so gear 0 going forward prints "1".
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
  // Markers that share a name (a city's four mission start spots) are one line: the nearest,
  // with how many there are, so a status line stays short.
  struct Named {
    const hud::NavigationElement* nearest = nullptr;
    float distance = 0;
    int count = 0;
  };
  std::vector<std::pair<std::string, Named>> markers;
  for (const hud::NavigationElement* marker : hud::NavigationElement::Shown(car->world())) {
    if (marker->transform().IsChildOf(body)) continue;  // the car's own
    const float distance = engine::Vector3::Distance(marker->transform().position(), body.position());
    const std::string& name = marker->gameObject().name;
    auto it = std::find_if(markers.begin(), markers.end(), [&](const auto& m) { return m.first == name; });
    // A new name starts with a count of 0, because the shared increment below counts this marker
    // too.
    if (it == markers.end()) it = markers.insert(markers.end(), {name, Named{marker, distance, 0}});
    Named& named = it->second;
    // The count is carried over when a nearer marker takes the place. Distances 80, 50 and 90 end
    // as 50 with a count of 3; on a tie the earlier marker stays.
    if (distance < named.distance) named = Named{marker, distance, named.count};
    ++named.count;
  }
  for (const auto& [name, named] : markers) {
    const engine::Vector3 at = named.nearest->transform().position();
    s << "  " << EscapeControls(name) << ": " << std::lround(named.distance) << " m, " << BearingText(Bearing(body, at));
    if (named.count > 1) s << " (the nearest of " << named.count << ")";
    s << "\n";
  }
  for (const auto& [name, text] : liveTexts) s << "  " << EscapeControls(name) << ": " << EscapeControls(text) << "\n";
  return s.str();
}

}  // namespace app
