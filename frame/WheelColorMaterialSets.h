#pragma once
#include <array>
#include <string_view>

// Colour sets of the wheel models.
enum class WheelColorMaterialSets : int {
  WHEELS_SET_1, WHEELS_SET_2, WHEELS_SET_3,
};

constexpr std::array<std::string_view, 3> EnumNames(WheelColorMaterialSets) {
  return {
      "WHEELS_SET_1", "WHEELS_SET_2", "WHEELS_SET_3",
  };
}
