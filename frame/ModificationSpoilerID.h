/*
 * Spoilers valued 0 to 16, one less than the number in the name, so Spoiler_17 is 16. The name
 * list keeps the same order and its size must follow the enumeration.
 */
#pragma once
#include <array>
#include <string_view>

// Spoiler models.
enum class ModificationSpoilerID : int {
  Spoiler_1, Spoiler_2, Spoiler_3, Spoiler_4, Spoiler_5, Spoiler_6, Spoiler_7, Spoiler_8,
  Spoiler_9, Spoiler_10, Spoiler_11, Spoiler_12, Spoiler_13, Spoiler_14, Spoiler_15, Spoiler_16,
  Spoiler_17,
};

constexpr std::array<std::string_view, 17> EnumNames(ModificationSpoilerID) {
  return {
      "Spoiler_1", "Spoiler_2", "Spoiler_3", "Spoiler_4", "Spoiler_5", "Spoiler_6", "Spoiler_7",
      "Spoiler_8", "Spoiler_9", "Spoiler_10", "Spoiler_11", "Spoiler_12", "Spoiler_13",
      "Spoiler_14", "Spoiler_15", "Spoiler_16", "Spoiler_17",
  };
}
