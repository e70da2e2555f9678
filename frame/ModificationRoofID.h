#pragma once
#include <array>
#include <string_view>

// Roof parts; the _Double ones are fitted as a left and a right copy.
enum class ModificationRoofID : int {
  Roof_1, Roof_2, Roof_3, Roof_4, Roof_5, Roof_6_Double, Roof_7_Double, Roof_8_Double,
};

constexpr std::array<std::string_view, 8> EnumNames(ModificationRoofID) {
  return {
      "Roof_1", "Roof_2", "Roof_3", "Roof_4", "Roof_5", "Roof_6_Double", "Roof_7_Double",
      "Roof_8_Double",
  };
}
