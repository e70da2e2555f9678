/*
 * Keeps a record of which rewards have been counted, written as compact text, and turns a single
 * reward into an outbox entry and back. Numbered events are held as runs and named ones as plain
 * names, so a long row of levels stays short. Reading is strict on both sides: a text that does
 * not fit as a whole gives nothing, not a part.
 */
#include <gtest/gtest.h>

#include <string>

#include "services/CountedRewards.h"
#include "services/RewardEvent.h"

namespace {

TEST(CountedRewardsTest, EventsAreCountedKindByKindAndRunsOfNumbersJoin) {
  CountedRewards counted;
  EXPECT_TRUE(counted.Empty());
  // 0 and 1 make the run [0,1] and 3 stands alone; the late 2 closes the gap to [0,3], while 7
  // stays apart as [7,7].
  for (const char* level : {"0", "1", "3", "2", "7"}) counted.Add(RewardEvent::kLevel, level);
  counted.Add(RewardEvent::kBadge, "BadgeEnthusiastic");
  counted.Add(RewardEvent::kBadge, "BadgeSparekey#2");
  counted.AddRun(RewardEvent::kDay, 20440, 20441);
  // 20442 directly follows the run that ends at 20441, so the two become one.
  counted.AddRun(RewardEvent::kDay, 20442, 20442);
  const std::string text = counted.Write();
  EXPECT_EQ(text, R"({"Badge":["BadgeEnthusiastic","BadgeSparekey#2"],"Day":[[20440,20442]],"Level":[[0,3],[7,7]]})");

  CountedRewards read;
  ASSERT_TRUE(read.Read(text));
  EXPECT_EQ(read.Write(), text);
  EXPECT_TRUE(read.Has(RewardEvent::kLevel, "2"));
  EXPECT_TRUE(read.Has(RewardEvent::kLevel, "7"));
  EXPECT_FALSE(read.Has(RewardEvent::kLevel, "4"));
  EXPECT_FALSE(read.Has(RewardEvent::kLevel, "8"));
  // Kinds are kept apart: 3 is counted as a level but not as a day.
  EXPECT_FALSE(read.Has(RewardEvent::kDay, "3"));
  EXPECT_TRUE(read.Has(RewardEvent::kBadge, "BadgeSparekey#2"));
  EXPECT_FALSE(read.Has(RewardEvent::kBadge, "BadgeSparekey"));
  // A number written with a leading zero is a name, not level 2.
  EXPECT_FALSE(read.Has(RewardEvent::kLevel, "02"));

  // A run that bridges two joins them.
  read.AddRun(RewardEvent::kLevel, 4, 6);
  // 4 to 6 touches both [0,3] and [7,7], leaving the single run [0,7].
  EXPECT_EQ(read.Write(), R"({"Badge":["BadgeEnthusiastic","BadgeSparekey#2"],"Day":[[20440,20442]],"Level":[[0,7]]})");
}

TEST(CountedRewardsTest, AnUnreadableRecordCountsNothing) {
  // Besides broken JSON these are a run whose start lies after its end, a negative start, three
  // numbers in a run, a value that is no run and an end too large for the number type.
  for (const char* text : {"", "[]", "{", R"({"Level":5})", R"({"Level":[[3,1]]})", R"({"Level":[[-1,2]]})",
                           R"({"Level":[[0,2,3]]})", R"({"Level":[true]})", R"({"Level":[[0,1e300]]})"}) {
    SCOPED_TRACE(text);
    CountedRewards counted;
    // Something is counted beforehand to show that a failed Read empties the record instead of
    // keeping the old content.
    counted.Add(RewardEvent::kLevel, "1");
    EXPECT_FALSE(counted.Read(text));
    EXPECT_TRUE(counted.Empty());
  }
}

TEST(CountedRewardsTest, AnEventsOutboxEntryReadsBackAndNothingElseDoes) {
  const RewardEvent event{std::string(RewardEvent::kLevel), "0", 25, 1300};
  EXPECT_EQ(event.OutboxKey(), "Reward:Level:0");
  const auto read = RewardEvent::FromOutbox(event.OutboxKey(), event.OutboxValue());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->kind, "Level");
  EXPECT_EQ(read->name, "0");
  EXPECT_EQ(read->gold, 25);
  EXPECT_EQ(read->money, 1300);
  EXPECT_FALSE(RewardEvent::FromOutbox("PelkMoney", event.OutboxValue()));
  EXPECT_FALSE(RewardEvent::FromOutbox("Reward:Level", event.OutboxValue()));
  // A bare number is refused although it is valid JSON, and so is a negative amount.
  EXPECT_FALSE(RewardEvent::FromOutbox(event.OutboxKey(), "1300"));
  EXPECT_FALSE(RewardEvent::FromOutbox(event.OutboxKey(), R"({"money":-5})"));
  EXPECT_EQ(RewardEvent::BadgeName(AchievementsID::BadgeSparekey, 0), "BadgeSparekey");
  // The second argument counts entries with the same id from 0: the first keeps the plain name and
  // the next one gets "#2".
  EXPECT_EQ(RewardEvent::BadgeName(AchievementsID::BadgeSparekey, 1), "BadgeSparekey#2");
}

}  // namespace
