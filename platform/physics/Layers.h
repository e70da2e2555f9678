#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace physics {

// Names of object layers. "Default" is 0 and "Vehicle", the cars' layer, is 8.
namespace LayerMask {
constexpr int kVehicle = 8;
// -1 for an unknown name.
int NameToLayer(std::string_view name);
// One bit per known name; unknown names add nothing.
int GetMask(std::initializer_list<std::string_view> names);
// The mask bit of a layer, which is clamped to 0..31.
int Bit(int layer);
}  // namespace LayerMask

}  // namespace physics
