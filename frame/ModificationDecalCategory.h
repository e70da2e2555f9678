/*
 * The decal tabs, numbered from 0, with their names in the same order.
 */
#pragma once
#include <array>
#include <string_view>

// Tabs of the decal panel.
enum class ModificationDecalCategory : int {
  Flag, Logos, Stickers, Tattooes, Writings,
};

constexpr std::array<std::string_view, 5> EnumNames(ModificationDecalCategory) {
  return {
      "Flag", "Logos", "Stickers", "Tattooes", "Writings",
  };
}
