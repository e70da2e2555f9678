/*
 * Works out the daily calendar from plain values and keeps nothing between calls. Read compares
 * the stored day with today's and tells whether a reward waits; StateOf takes that answer to place
 * each slot. The date order rests on the fixed "yyyy-MM-dd" form that IsDate checks.
 */
#include "services/DailyRewardRule.h"

#include <cstddef>

DailyRewardRule::Today DailyRewardRule::Read(std::string_view saved, std::string_view date, int dayCount,
                                             bool pending) {
  Today today;
  // Must come before StoredDayMoves, which takes an empty text as a moved day and would open a
  // reward on the first day.
  if (saved.empty()) {
    today.firstDay = true;
    today.closeButtonActive = true;
    return today;
  }
  // Dates "yyyy-MM-dd" order as texts. Only a later one is a new day: a reply of an earlier day
  // (a stale answer, another time zone's server) must not hand out a reward again.
  today.newDay = StoredDayMoves(saved, date);
  // A count of 12 still opens one more reward; once that claim makes it 13, no new day opens
  // another.
  today.rewardActive = (today.newDay || pending) && dayCount <= kLastClaimableCount;
  today.closeButtonActive = !today.rewardActive;
  return today;
}

bool DailyRewardRule::StoredDayMoves(std::string_view saved, std::string_view date) {
  return !IsDate(saved) || date > saved;
}

DailyRewardRule::DayState DailyRewardRule::StateOf(int dayIndex, int dayCount, bool rewardActive) {
  // With 3 claimed and a reward waiting, slot 4 is claimable, 0 to 3 are claimed and 5 onwards
  // locked.
  if (dayIndex != 0 && dayIndex == dayCount + 1 && rewardActive) return DayState::Claimable;
  if (dayIndex <= dayCount) return DayState::Claimed;
  return DayState::Locked;
}

DailyRewardRule::Prize DailyRewardRule::PrizeOf(bool rewardCarActive, bool priceGoldActive) {
  if (rewardCarActive) return Prize::Car;
  return priceGoldActive ? Prize::Gold : Prize::Money;
}

bool DailyRewardRule::SlotNamesCar(std::string_view rewardCarName, std::string_view vehicleID) {
  return !rewardCarName.empty() && vehicleID.find(rewardCarName) != std::string_view::npos;
}

bool DailyRewardRule::IsDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  auto number = [&text](std::size_t at, std::size_t n) {
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  const int year = number(0, 4);
  const int month = number(5, 2);
  const int day = number(8, 2);
  if (month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int last = month == 2 && leap ? 29 : kDays[month - 1];
  return day <= last;
}

long long DailyRewardRule::DayNumber(std::string_view date) {
  // The civil-from-days count over a checked "yyyy-MM-dd".
  auto number = [&date](std::size_t at, std::size_t n) {
    long long v = 0;
    for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (date[i] - '0');
    return v;
  };
  long long y = number(0, 4);
  const long long m = number(5, 2);
  const long long d = number(8, 2);
  // The year starts in March here, so a leap day comes last: 2024-02-29 is day 365 of year 2023,
  // counted from 0.
  y -= m <= 2 ? 1 : 0;
  const long long era = y / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days. 1970-01-01 gives 4 * 146097 + 135080 = 719468, and so 0.
  return era * 146097 + doe - 719468;
}
