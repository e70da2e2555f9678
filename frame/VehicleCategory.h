/*
 * Defines the six car categories with their names in value order, so both lists must change
 * together.
 */
#pragma once
#include <array>
#include <string_view>

// Shop category of a car.
enum class VehicleCategory : int {
  HATCHBACK, SEDAN, SUV, CLASSIC, SPORT, SUPERSPORT,
};

constexpr std::array<std::string_view, 6> EnumNames(VehicleCategory) {
  return {
      "HATCHBACK", "SEDAN", "SUV", "CLASSIC", "SPORT", "SUPERSPORT",
  };
}
