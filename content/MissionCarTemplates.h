#pragma once
#include <array>

#include "platform/engine/ResourceStore.h"

namespace engine {
class GameObject;
}

namespace content {

// The taxi passenger's figures, in child order. The waiting passenger of the mission city and
// the seated one inside the taxi hold the same list, so a figure index means the same person.
inline constexpr std::array<const char*, 3> kPassengerFigures = {"PassengerMan", "PassengerWoman", "PassengerElder"};

// The figures under a passenger object, each with its animator.
void AddPassengerFigures(engine::GameObject& passenger);

// The mission cars: "AIPoliceCars/PoliceCar" and "AIPoliceCars/MafiaCar", which chase the
// player along the mesh, and the drivable special cars "Vehicles/_Cargo_Vehicle" and
// "Vehicles/_Taxi_Vehicle", the taxi carrying its seated passenger.
void RegisterMissionCarTemplates(engine::ResourceStore& store);

}  // namespace content
