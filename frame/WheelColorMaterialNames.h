/*
 * Pairs each wheel colour enumerator with its own spelling as text, in the same order.
 */
#pragma once
#include <array>
#include <string_view>

// Wheel colour materials, four per colour set.
enum class WheelColorMaterialNames : int {
  WHEELS_SET_1, WHEELS_SET_1_BLACK, WHEELS_SET_1_BLUE, WHEELS_SET_1_RED, WHEELS_SET_2,
  WHEELS_SET_2_BLACK, WHEELS_SET_2_BLUE, WHEELS_SET_2_RED, WHEELS_SET_3, WHEELS_SET_3_BLACK,
  WHEELS_SET_3_BLUE, WHEELS_SET_3_RED,
};

// The argument only picks the overload; names sit at their enumerator's value, so
// WHEELS_SET_2_RED, 7, is entry 7.
constexpr std::array<std::string_view, 12> EnumNames(WheelColorMaterialNames) {
  return {
      "WHEELS_SET_1", "WHEELS_SET_1_BLACK", "WHEELS_SET_1_BLUE", "WHEELS_SET_1_RED",
      "WHEELS_SET_2", "WHEELS_SET_2_BLACK", "WHEELS_SET_2_BLUE", "WHEELS_SET_2_RED",
      "WHEELS_SET_3", "WHEELS_SET_3_BLACK", "WHEELS_SET_3_BLUE", "WHEELS_SET_3_RED",
  };
}
