/*
 * Checks how the calendar place kept with the account is merged with this device's calendar, and
 * which stored texts are accepted as a place. Take receives the account's place, the local
 * calendar, the number of refused claims and a place waiting to go up, and returns the calendar to
 * keep and whether to upload. Write and Read turn a place into text and back.
 */
#include "services/DailyRewardPlace.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Place = DailyRewardPlace;

// The account's place against this device's calendar at the download.
TEST(DailyRewardPlaceTest, TheDownloadTakesTheAccountsPlaceAndAClaimPaidBackUsesNoSlot) {
  struct Case {
    const char* what;
    std::optional<Place> account;
    Place::Local local;
    int refused;
    std::optional<Place> waiting;
    Place::Local after;
    bool upload;
  };
  // In these rows the resulting count is the larger of the account's count and the local count
  // less the refused claims. 9 - 1 = 8 beats the account's 1, while 1 - 1 = 0 gives way to it, so
  // the count never drops below the account's.
  const Case cases[] = {
      {"a device behind takes the account's count and its first day goes on from the last claim",
       Place{1, "2026-12-02"}, {0, "2026-12-03", false}, 0, std::nullopt, {1, "2026-12-03", true}, false},
      {"the account claimed on the day this device shows: nothing waits",
       Place{5, "2026-12-05"}, {4, "2026-12-05", true}, 0, std::nullopt, {5, "2026-12-05", false}, false},
      {"a later claim on the account moves the day",
       Place{5, "2026-12-06"}, {4, "2026-12-05", true}, 0, std::nullopt, {5, "2026-12-06", false}, false},
      // Days 1-8 claimed here before the account kept the place; another device claimed the
      // same date first from count 0: this device's day 9 stays to be claimed.
      {"a claim paid back uses up no slot",
       Place{1, "2026-12-20"}, {9, "2026-12-20", false}, 1, Place{9, "2026-12-20"}, {8, "2026-12-20", false}, true},
      {"a claim paid back on a device that had none keeps the day claimed",
       Place{1, "2026-12-20"}, {1, "2026-12-20", false}, 1, Place{1, "2026-12-20"}, {1, "2026-12-20", false}, true},
      {"an account without a place gets this device's",
       std::nullopt, {6, "2026-12-10", false}, 0, std::nullopt, {6, "2026-12-10", false}, true},
      {"a claim made offline goes up",
       Place{3, "2026-12-04"}, {4, "2026-12-06", false}, 0, Place{4, "2026-12-06"}, {4, "2026-12-06", false}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Place::Taken taken = Place::Take(c.account, c.local, c.refused, c.waiting);
    EXPECT_EQ(taken.local.dayCount, c.after.dayCount);
    EXPECT_EQ(taken.local.daySave, c.after.daySave);
    EXPECT_EQ(taken.local.pending, c.after.pending);
    EXPECT_EQ(taken.upload, c.upload);
  }
}

TEST(DailyRewardPlaceTest, OnlyARecordOfTheCalendarsRunReads) {
  EXPECT_EQ(Place::Read(Place{9, "2026-12-20"}.Write())->DayCount, 9);
  EXPECT_EQ(Place::Read(R"({"DayCount":0,"DaySave":""})")->DaySave, "");
  // Refused are texts that hold no object, a count below 0 or beyond the calendar, an impossible
  // month, a count written as text and a missing count.
  for (const char* text : {"", "[]", R"({"DayCount":-1,"DaySave":""})", R"({"DayCount":99,"DaySave":""})",
                           R"({"DayCount":3,"DaySave":"2026-13-01"})", R"({"DayCount":"3","DaySave":""})",
                           R"({"DaySave":"2026-12-20"})"}) {
    EXPECT_FALSE(Place::Read(text)) << text;
  }
}

}  // namespace
