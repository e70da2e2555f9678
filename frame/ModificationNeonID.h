/*
 * Eight neon kits, each value one less than its number, with names in the same order.
 */
#pragma once
#include <array>
#include <string_view>

// Under-car neon kits.
enum class ModificationNeonID : int {
  Neon_1, Neon_2, Neon_3, Neon_4, Neon_5, Neon_6, Neon_7, Neon_8,
};

constexpr std::array<std::string_view, 8> EnumNames(ModificationNeonID) {
  return {
      "Neon_1", "Neon_2", "Neon_3", "Neon_4", "Neon_5", "Neon_6", "Neon_7", "Neon_8",
  };
}
