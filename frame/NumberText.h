#pragma once
#include <string>

// How the screens write numbers.
namespace NumberText {

// Whole units with group separators and no decimals ("n0"): 1234567 -> "1,234,567".
std::string N0(long long value);
// A float in the general numeric format: up to seven significant digits, no trailing zeros
// (40 -> "40", a third of 100 -> "33.33333").
std::string General(float value);

}  // namespace NumberText
