#include "platform/backend/TimeReply.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/json/Json.h"

namespace {

using namespace std::chrono;

// New York's wall clock, on either side of the changes of its offset.
TEST(TimeReplyTest, TheDatetimeIsNewYorksWithItsDaylightSavingOffset) {
  struct Case {
    sys_days day;
    hours utc;
    const char* datetime;
  };
  const Case cases[] = {
      {sys_days(2026y / December / 20), hours(4), "2026-12-19T23:00:00-05:00"},  // the day before in New York
      {sys_days(2026y / December / 20), hours(5), "2026-12-20T00:00:00-05:00"},
      {sys_days(2026y / March / 8), hours(6), "2026-03-08T01:00:00-05:00"},  // the second Sunday of March
      {sys_days(2026y / March / 8), hours(7), "2026-03-08T03:00:00-04:00"},
      {sys_days(2026y / November / 1), hours(5), "2026-11-01T01:00:00-04:00"},  // the first Sunday of November
      {sys_days(2026y / November / 1), hours(6), "2026-11-01T01:00:00-05:00"},
      {sys_days(2024y / February / 29), hours(12), "2024-02-29T07:00:00-05:00"},
  };
  for (const Case& c : cases) {
    const auto reply = json::Parse(backend::TimeReply(c.day + c.utc));
    ASSERT_TRUE(reply && reply->is_object());
    EXPECT_EQ(reply->value("datetime", ""), c.datetime);
    EXPECT_EQ(reply->value("timezone", ""), "America/New_York");
  }
}

}  // namespace
