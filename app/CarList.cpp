/*
 * Builds a text report of the networked cars in the current world, two lines a car. CarList finds
 * the cars, sorts them by owner number and writes who and what each one is; Paint and OrNone word
 * the look, and Place adds the line with position and speed. World and room client are looked up
 * afresh on each call, so nothing is kept between calls. Object, player and part names go through
 * EscapeControls before they enter the text.
 */
#include "app/CarList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/TerminalText.h"
#include "frame/VehicleManager.h"
#include "multiplayer/PhotonVehicleManager.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/World.h"
#include "platform/rooms/RoomService.h"
#include "platform/vehicle/VehicleController.h"

namespace app {
namespace {

std::string Hex(const engine::Color& c) {
  // Clamping before scaling keeps each channel at two hex digits: 1.7 gives FF, -0.2 gives 00, and
  // 0.5 becomes 128, printed as 80.
  auto byte = [](float v) { return static_cast<int>(std::lround(std::fmin(1.f, std::fmax(0.f, v)) * 255)); };
  char out[8];
  std::snprintf(out, sizeof out, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
  return out;
}

std::string OrNone(const std::string& name) { return name.empty() ? std::string("none") : EscapeControls(name); }

std::string Paint(const Modification& m) {
  // The first flag set wins, so a car with both decal and paint active reads "decal".
  if (m.ColorDecalActive) return "decal";
  if (m.ColorSkinActive) return Joined({"skin ", OrNone(m.CurrentColorName)});
  if (m.ColorPaintActive) return Joined({"paint ", Hex(m.currentColorMainColor)});
  return Joined({"default ", Hex(m.defaultColorMainColor)});
}

// Where the car stands on this game and how fast it goes, so two games' lists can be laid
// side by side.
std::string Place(const engine::GameObject& car) {
  const engine::Vector3 at = car.transform().position();
  const auto* controller = car.GetComponent<vehicle::VehicleController>();
  // To a tenth, never "-0.0".
  const auto tenth = [](float v) { return std::round(static_cast<double>(v) * 10) / 10 + 0.0; };
  char out[96];
  std::snprintf(out, sizeof out, "  at (%.1f, %.1f, %.1f), %ld km/h", tenth(at.x), tenth(at.y), tenth(at.z),
                controller ? std::lround(controller->speed) : 0L);
  return out;
}

}  // namespace

std::string CarList() {
  auto* world = engine::World::CurrentOrNull();
  if (!world) return "(no cars)";
  const rooms::RoomClient* room = rooms::InstalledClient();
  std::ostringstream s;
  // By their owners' numbers: the cars come in the order they arrived, which differs between
  // the players' games and from run to run.
  auto cars = world->FindObjectsOfType<PhotonVehicleManager>();
  // Stable, so cars with the same owner number keep the order the world returned them in.
  std::stable_sort(cars.begin(), cars.end(),
                   [](const PhotonVehicleManager* a, const PhotonVehicleManager* b) { return a->OwnerActor() < b->OwnerActor(); });
  for (const PhotonVehicleManager* car : cars) {
    // Without a room client, or with no player under that number, the owner is printed as an empty
    // pair of quotes.
    const rooms::RoomPlayer* owner = room ? room->Player(car->OwnerActor()) : nullptr;
    s << EscapeControls(car->gameObject().name) << " | owner \"" << (owner ? EscapeControls(owner->nickname) : "")
      << "\" | " << (car->IsMine() ? "mine" : "not mine");
    if (const VehicleManager* look = car->vehicleManager.get()) {
      const Modification& m = look->MyVehicleData.modification;
      s << " | " << engine::EnumName(look->vehicleID) << " | " << Paint(m) << " | spoiler " << OrNone(m.CurrentSpoilerName)
        << " | roof " << OrNone(m.CurrentRoofName) << " | wheel " << OrNone(m.CurrentWheelName) << " | neon "
        << OrNone(m.CurrentNeonName);
    }
    if (car->ReceivedDecalBytes > 0) {
      s << " | received decal on, " << car->ReceivedDecalBytes << " bytes";
    } else {
      s << " | no received decal";
    }
    s << "\n" << Place(car->gameObject()) << "\n";
  }
  std::string out = s.str();
  if (out.empty()) return "(no cars)";
  // Drops the last newline; the lines between cars keep theirs.
  out.pop_back();
  return out;
}

}  // namespace app
