/*
 * Looks layer names up in a fixed table of 32 slots and turns layers into mask bits; a slot
 * without a name here stays empty.
 */
#include "platform/physics/Layers.h"

#include <algorithm>
#include <array>

namespace physics::LayerMask {
namespace {

std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[kVehicle] = "Vehicle";
    return n;
  }();
  return names;
}

}  // namespace

int NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so an empty name would otherwise match slot 1.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < 32; ++i) {
    if (names[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

int GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view n : names) {
    const int layer = NameToLayer(n);
    if (layer >= 0) mask |= Bit(layer);
  }
  return mask;
}

int Bit(int layer) { return static_cast<int>(1u << static_cast<unsigned>(std::clamp(layer, 0, 31))); }

}  // namespace physics::LayerMask
