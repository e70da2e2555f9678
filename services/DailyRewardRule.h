#pragma once
#include <string_view>

// What the daily calendar allows and pays: values in, values out. The clock reads the date and
// stores; the calendar screen draws and pays.
class DailyRewardRule {
 public:
  // Rewards that can be claimed in the calendar's run of days.
  static constexpr int kLastClaimableCount = 12;

  // Today's date against the stored day.
  struct Today {
    // Nothing stored yet: no reward on the first day.
    bool firstDay = false;
    // A later day than the stored one: the stored day moves and today's reward waits.
    bool newDay = false;
    bool rewardActive = false;
    bool closeButtonActive = false;
  };
  // `pending` tells whether the stored check still says today's reward waits.
  static Today Read(std::string_view saved, std::string_view date, int dayCount, bool pending);
  // Only a later day moves the stored one, or the day after it would count as new twice; a
  // stored text that is no date gives way to the real one.
  static bool StoredDayMoves(std::string_view saved, std::string_view date);

  enum class DayState { Claimable, Claimed, Locked };
  // A slot of the calendar: the one after the claimed days while today's reward waits (the
  // first slot is never claimable), the claimed ones before it, the rest locked.
  static DayState StateOf(int dayIndex, int dayCount, bool rewardActive);

  enum class Prize { Gold, Money, Car };
  static Prize PrizeOf(bool rewardCarActive, bool priceGoldActive);
  // A car slot gives every car whose id contains its name, and money for one already owned. A
  // slot without a name gives no car (every name contains the empty text).
  static bool SlotNamesCar(std::string_view rewardCarName, std::string_view vehicleID);
  static Prize CarSlotPrize(bool owned) { return owned ? Prize::Money : Prize::Car; }

  // A real calendar date "yyyy-MM-dd" (digits only, month 1-12, day within its month).
  static bool IsDate(std::string_view text);
  // Days since 1970-01-01 of a real date.
  static long long DayNumber(std::string_view date);
};
