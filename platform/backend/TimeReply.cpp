/*
 * Builds the JSON answer of a New York time service for one given moment. The moment is cut to
 * whole seconds, the two switch moments of its UTC year decide the offset, and the shifted time is
 * formatted once for both the full stamp and its offset part.
 */
#include "platform/backend/TimeReply.h"

#include <cstdio>

#include "platform/json/Json.h"

namespace backend {
namespace {

using namespace std::chrono;

// The nth Sunday (from 1) of a month, at that hour UTC.
sys_seconds SundayAt(year y, month m, unsigned nth, hours utc) {
  return sys_days(year_month_weekday(y, m, weekday_indexed(Sunday, nth))) + utc;
}

}  // namespace

std::string TimeReply(system_clock::time_point now) {
  const sys_seconds at = floor<seconds>(now);
  const year y = year_month_day(floor<days>(at)).year();
  // 2:00 local: 7:00 UTC in standard time, 6:00 UTC in daylight saving time.
  const bool daylight = at >= SundayAt(y, March, 2, hours(7)) && at < SundayAt(y, November, 1, hours(6));
  const int offset = daylight ? -4 : -5;
  const sys_seconds local = at + hours(offset);
  const sys_days day = floor<days>(local);
  const year_month_day date(day);
  const hh_mm_ss<seconds> time(local - day);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d-%02d:00", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()), -offset);
  json::Value reply = json::Value::object();
  reply["datetime"] = text;
  reply["timezone"] = "America/New_York";
  // The date, the T and the time take 19 characters, so the text from index 19 is the offset:
  // "2026-12-20T04:51:07-05:00" gives "-05:00".
  reply["utc_offset"] = std::string(text + 19);
  reply["dst"] = daylight;
  return json::Dump(reply);
}

}  // namespace backend
