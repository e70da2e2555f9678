#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace physics {

// Names of object layers. "Default" is 0 and "Vehicle", the cars' layer, is 8; Define adds more.
namespace LayerMask {
constexpr int kVehicle = 8;
// -1 for an unknown name.
int NameToLayer(std::string_view name);
// "" for a layer without a name.
std::string LayerToName(int layer);
// One bit per known name; unknown names add nothing.
int GetMask(std::initializer_list<std::string_view> names);
// Names a layer (0..31); false when the index is out of range.
bool Define(int layer, std::string_view name);
// The mask bit of a layer, which is clamped to 0..31.
int Bit(int layer);
}  // namespace LayerMask

}  // namespace physics
