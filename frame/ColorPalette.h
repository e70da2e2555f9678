#pragma once
#include <array>
#include <string_view>

// The slots of the interface palette that screens paint their image groups from.
enum class ColorPalette : int {
  DarkBlue,
  Green,
  Grey,
  Pink,
  White,
  LightBlue,
  Black,
  Red,
  GreyBlue,
  Orange,
  Yellow,
  Blue,
  GreyLight,
  GreyLightEkstra,
};

constexpr std::array<std::string_view, 14> EnumNames(ColorPalette) {
  return {
      "DarkBlue",
      "Green",
      "Grey",
      "Pink",
      "White",
      "LightBlue",
      "Black",
      "Red",
      "GreyBlue",
      "Orange",
      "Yellow",
      "Blue",
      "GreyLight",
      "GreyLightEkstra",
  };
}
