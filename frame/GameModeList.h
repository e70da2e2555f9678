#pragma once
#include <array>
#include <string_view>

// The three kinds of play a level belongs to; the career's category index counts in this order.
enum class GameModeList : int { CAREER, DRIFT, FREE };

constexpr std::array<std::string_view, 3> EnumNames(GameModeList) { return {"CAREER", "DRIFT", "FREE"}; }
