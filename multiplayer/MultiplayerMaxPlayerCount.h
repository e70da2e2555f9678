/*
 * Ties each player-limit choice to its number and its texts.
 */
#pragma once
#include <array>
#include <string>
#include <string_view>

enum class MultiplayerMaxPlayerCountList : int { TwoPlayer, ThreePlayer, FourPlayer, SixPlayer };
// The names follow the enumerators' order and must be kept in step with it.
constexpr std::array<std::string_view, 4> EnumNames(MultiplayerMaxPlayerCountList) {
  return {"TwoPlayer", "ThreePlayer", "FourPlayer", "SixPlayer"};
}

// One player-limit choice of the lobby.
struct MultiplayerMaxPlayerCount {
  std::string MaxPlayerCountsName;
  MultiplayerMaxPlayerCountList multiplayerMaxPlayerCount{};
  // The real limit; the enum value is only a position, so SixPlayer is 3, not 6.
  int MaxPlayerCounts = 0;
  std::string UIMaxPlayerCountsName;
};
