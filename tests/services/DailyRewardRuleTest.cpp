/*
 * Checks the calendar's rules as plain functions of their arguments, without a scene. Read turns
 * the stored day, the date, the claim count and the waiting flag into the state of today, and
 * StateOf turns a slot index, the count and the active flag into what the slot shows. The
 * remaining functions choose a prize, match a car name and check or number dates.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "services/DailyRewardRule.h"

namespace {

using Rule = DailyRewardRule;

// Missed days do not add up: a date 18 days after the stored one is a single new day with a single
// reward. Once the run is over the day still counts as new, but neither that nor a waiting flag
// makes a reward active.
TEST(DailyRewardRuleTest, TodaysDateAgainstTheStoredDay) {
  struct Case {
    const char* name;
    std::string_view saved;
    std::string_view date;
    int dayCount;
    bool pending;
    bool firstDay;
    bool newDay;
    bool rewardActive;
  };
  const Case cases[] = {
      {"first day pays nothing", "", "2026-12-19", 0, false, true, false, false},
      {"next day", "2026-12-18", "2026-12-19", 3, false, false, true, true},
      {"a week later", "2026-12-01", "2026-12-19", 3, false, false, true, true},
      {"same day, claimed", "2026-12-19", "2026-12-19", 3, false, false, false, false},
      {"same day, still waiting", "2026-12-19", "2026-12-19", 3, true, false, false, true},
      {"earlier day is no new day", "2026-12-20", "2026-12-19", 3, false, false, false, false},
      {"earlier day keeps a waiting reward", "2026-12-20", "2026-12-19", 3, true, false, false, true},
      {"stored text that is no date", "yesterday", "2026-12-19", 3, false, false, true, true},
      {"last claimable count", "2026-12-18", "2026-12-19", Rule::kLastClaimableCount, false, false, true, true},
      {"calendar run over", "2026-12-18", "2026-12-19", Rule::kLastClaimableCount + 1, false, false, true, false},
      {"run over, waiting flag", "2026-12-19", "2026-12-19", Rule::kLastClaimableCount + 1, true, false, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rule::Today today = Rule::Read(c.saved, c.date, c.dayCount, c.pending);
    EXPECT_EQ(today.firstDay, c.firstDay);
    EXPECT_EQ(today.newDay, c.newDay);
    EXPECT_EQ(today.rewardActive, c.rewardActive);
    // The close button is the exact opposite of the reward, so a waiting reward holds it back.
    EXPECT_EQ(today.closeButtonActive, !c.rewardActive);
  }
}

// An index up to dayCount is claimed, dayCount + 1 is claimable while a reward is active, and the
// rest are locked. After 2 days slot 3 is claimable; slot 0 stays locked even at count -1.
TEST(DailyRewardRuleTest, CalendarSlots) {
  using State = Rule::DayState;
  struct Case {
    int dayIndex;
    int dayCount;
    bool active;
    State state;
  };
  const Case cases[] = {
      {3, 2, true, State::Claimable},  {3, 2, false, State::Locked}, {2, 2, true, State::Claimed},
      {0, 0, true, State::Claimed},    {0, -1, true, State::Locked},  // the first slot is never claimable
      {4, 2, true, State::Locked},     {1, 0, true, State::Claimable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.dayIndex << " after " << c.dayCount << " days");
    EXPECT_EQ(Rule::StateOf(c.dayIndex, c.dayCount, c.active), c.state);
  }
}

TEST(DailyRewardRuleTest, WhatASlotPays) {
  EXPECT_EQ(Rule::PrizeOf(false, true), Rule::Prize::Gold);
  EXPECT_EQ(Rule::PrizeOf(false, false), Rule::Prize::Money);
  // The car flag wins over the gold flag when both are set.
  EXPECT_EQ(Rule::PrizeOf(true, true), Rule::Prize::Car);
  EXPECT_EQ(Rule::CarSlotPrize(true), Rule::Prize::Money);
  EXPECT_EQ(Rule::CarSlotPrize(false), Rule::Prize::Car);
  // The slot's name may be a part of the car's name, and upper and lower case matter.
  EXPECT_TRUE(Rule::SlotNamesCar("PICO", "ALVESSA_PICO_2012"));
  EXPECT_FALSE(Rule::SlotNamesCar("pico", "ALVESSA_PICO_2012"));
  EXPECT_FALSE(Rule::SlotNamesCar("", "ALVESSA_PICO_2012"));
}

TEST(DailyRewardRuleTest, RealDatesOnly) {
  for (std::string_view good : {"2024-02-29", "2000-02-29", "2026-12-31", "1970-01-01"}) {
    EXPECT_TRUE(Rule::IsDate(good)) << good;
  }
  // 1900 is no leap year, being divisible by 100 but not by 400, whereas 2000 is one. The length
  // and the separators have to fit as well, so a missing zero or a trailing T is refused.
  for (std::string_view bad : {"2023-02-29", "1900-02-29", "2026-13-01", "2026-00-10", "2026-04-31", "2026-12-00",
                               "2026-1-01", "2026/12/19", "2026-12-19T", "20a6-12-19", ""}) {
    EXPECT_FALSE(Rule::IsDate(bad)) << bad;
  }
  EXPECT_EQ(Rule::DayNumber("1970-01-01"), 0);
  // Two days apart because 2000-02-29 lies between them.
  EXPECT_EQ(Rule::DayNumber("2000-03-01") - Rule::DayNumber("2000-02-28"), 2);
  EXPECT_EQ(Rule::DayNumber("2027-01-01") - Rule::DayNumber("2026-12-31"), 1);
}

}  // namespace
