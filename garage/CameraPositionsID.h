#pragma once
#include <array>
#include <string_view>

// Poses the garage screens ask of the orbit camera.
enum class CameraPositionsID : int {
  CameraMenu,
  CameraCarShop,
  CameraModificationColor,
  ModificationSpoiler,
  ModificationRoof,
  ModificationWheel,
};

constexpr std::array<std::string_view, 6> EnumNames(CameraPositionsID) {
  return {"CameraMenu", "CameraCarShop", "CameraModificationColor", "ModificationSpoiler", "ModificationRoof",
          "ModificationWheel"};
}
