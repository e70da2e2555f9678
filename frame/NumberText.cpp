/*
 * Two formatters that keep no state: one groups the digits of a whole number by hand, the other
 * tidies printf output for a float.
 */
#include "frame/NumberText.h"

#include <cmath>
#include <cstdio>

namespace NumberText {

std::string N0(long long value) {
  // Through unsigned so the most negative value has a magnitude too.
  unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  const std::string digits = std::to_string(magnitude);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (value < 0) out.push_back('-');
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in when the digits still to come are a multiple of three: 1234567 gets one at i
    // = 1 (six left) and at i = 4 (three left).
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string General(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  std::string out(buffer);
  for (char& c : out) {
    // 1e10 prints as "1e+10" and becomes "1E+10".
    if (c == 'e') c = 'E';
  }
  if (out == "-0") out = "0";
  return out;
}

}  // namespace NumberText
