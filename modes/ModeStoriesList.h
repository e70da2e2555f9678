#pragma once
#include <array>
#include <string_view>

// The four stories of the mission city, in the order of the record's category array.
enum class ModeStoriesList : int { Cargo = 0, Taxi = 1, Cinema = 2, Mafia = 3 };

constexpr std::array<std::string_view, 4> EnumNames(ModeStoriesList) { return {"Cargo", "Taxi", "Cinema", "Mafia"}; }
