/*
 * The skin tabs, numbered from 0 to 5, with their names in the same order.
 */
#pragma once
#include <array>
#include <string_view>

// Tabs of the skins panel.
enum class ModificationSkinCategory : int {
  Camouflage, Colorful, Graffiti, Metalic, Pattern, Writings,
};

constexpr std::array<std::string_view, 6> EnumNames(ModificationSkinCategory) {
  return {
      "Camouflage", "Colorful", "Graffiti", "Metalic", "Pattern", "Writings",
  };
}
