/*
 * Gives local time as a count of seconds, either a fixed value guarded by a mutex or the real
 * clock. LocalClock takes the local calendar fields and turns them into days through
 * DaysFromCivil, then adds the time of day.
 */
#include "platform/device/LocalClock.h"

#include <ctime>
#include <mutex>

namespace device {
namespace {

struct State {
  std::mutex mutex;
  std::optional<long long> fixed;
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

bool DaysFromCivil(int year, int month, int day, long long& days) {
  if (month < 1 || month > 12 || day < 1) return false;
  static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int length = kLengths[month - 1] + (month == 2 && leap ? 1 : 0);
  if (day > length) return false;
  // Counting from March keeps the leap day at the end of the year.
  const long long y = static_cast<long long>(year) - (month <= 2 ? 1 : 0);
  const long long era = (y >= 0 ? y : y - 399) / 400;
  // Year within its 400-year era, 0 to 399; the era division above rounds down for negative years
  // too.
  const long long yoe = y - era * 400;
  const long long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era has 146097 days, and 719468 moves day zero to 1970-01-01: that date gives era 4 and doe
  // 135080, so 584388 + 135080 - 719468 = 0.
  days = era * 146097 + doe - 719468;
  return true;
}

long long LocalClock() {
  {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    if (state.fixed) return *state.fixed;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return static_cast<long long>(now);
  long long days = 0;
  if (!DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, days)) return static_cast<long long>(now);
  return days * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

void SetLocalClock(std::optional<long long> seconds) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.fixed = seconds;
}

}  // namespace device
