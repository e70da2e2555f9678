#pragma once
#include <string>
#include <utility>
#include <vector>

namespace app {

// With a player car: its speed, gear letter, RPM and engine, then every shown minimap marker
// but the car's own with its distance and bearing from the car's nose, then the given texts
// (name, text) that change every frame. Empty without a player car.
std::string DrivingStatus(const std::vector<std::pair<std::string, std::string>>& liveTexts);

// The gear as the driving screen's letter: P in park, R backwards, else the gear number.
std::string GearLetter(bool neutral, int gear, int direction);

}  // namespace app
