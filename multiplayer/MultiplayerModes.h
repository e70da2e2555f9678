/*
 * Describes the match modes as plain data: a system lists modes, and each mode pairs its kind with
 * the driving behaviour in its rule.
 */
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

// Sent by name in the room's "gm".
enum class MultiplayerModeList : int { RACE, DRIFT };
// Kept in enumerator order. Since the name is what travels, renaming one changes what other
// players receive.
constexpr std::array<std::string_view, 2> EnumNames(MultiplayerModeList) { return {"RACE", "DRIFT"}; }

enum class MultiplayerBehaviorType : int { SimulatorMode, RacingMode, DriftMode, SemiArcadeMode, FunMode };
// In enumerator order too: DriftMode is 2, the third name.
constexpr std::array<std::string_view, 5> EnumNames(MultiplayerBehaviorType) {
  return {"SimulatorMode", "RacingMode", "DriftMode", "SemiArcadeMode", "FunMode"};
}

struct MultiplayerModeRule {
  MultiplayerBehaviorType multiplayerBehaviorType{};
};

struct MultiplayerModes {
  std::string GameModeName;
  MultiplayerModeList multiplayerModeList{};
  MultiplayerModeRule modeRule;
};

struct MultiplayerModeSystem {
  std::string multiplayerModeSystemName;
  std::vector<MultiplayerModes> modes;
};
