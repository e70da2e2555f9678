#pragma once
#include <chrono>
#include <string>
#include <string_view>

namespace backend {

// The backend also tells the time, so a game signed in to it needs no time service of its own:
// GET of this path answers as a time service does, {"datetime":"2026-12-20T04:51:07-05:00",...}.
inline constexpr std::string_view kTimePath = "/api/timezone/America/New_York";

// The reply's JSON for that moment, in New York's time (US Eastern, daylight saving time from
// the second Sunday of March to the first Sunday of November).
std::string TimeReply(std::chrono::system_clock::time_point now);

}  // namespace backend
