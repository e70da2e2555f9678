#pragma once
#include <optional>

namespace device {

// The device's local date and time as seconds from 1970-01-01 00:00 on its own calendar
// (time zone applied), so midnights fall on multiples of 86400. Tests fix it with
// SetLocalClock; nullopt goes back to the real clock.
long long LocalClock();
void SetLocalClock(std::optional<long long> seconds);

// Days from 1970-01-01 of a calendar date; false for a date that does not exist.
bool DaysFromCivil(int year, int month, int day, long long& days);

}  // namespace device
