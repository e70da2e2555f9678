#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

enum class MultiplayerMapList : int { CITYDay, CITYWinter, CITYFun };
constexpr std::array<std::string_view, 3> EnumNames(MultiplayerMapList) { return {"CITYDay", "CITYWinter", "CITYFun"}; }

// A car's start on a map.
struct MultiplayerSpawnPoints {
  std::string SpawnName;
  engine::Vector3 StartPosition;
  engine::Vector3 StartRotation;  // Euler degrees
};

// One map of the room matches and its starts.
struct MultiplayerMaps {
  std::string MapName;
  MultiplayerMapList multiplayerMapList{};
  int MapBuildIndex = 0;
  std::string UIMapName;
  std::vector<MultiplayerSpawnPoints> multiplayerSpawnPoints;
};
