#include "services/OutboxMark.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Runs = std::vector<OutboxRun>;

// A store's runs against the account's mark: which orders it holds, and whether another copy
// of the store went on under the device's name.
TEST(OutboxMarkTest, AStoresEntriesAreTheMarksOnlyAlongTheRunsItSharesWithIt) {
  struct Case {
    const char* what;
    std::string mark;
    Runs runs;
    long long lastOrder;
    std::vector<long long> applied;
    std::vector<long long> notApplied;
    bool forked;
  };
  const Case cases[] = {
      {"no mark yet", "", {{"a1", 0}}, 5, {}, {1, 5}, false},
      {"a mark from before runs were named, the store ahead of it", "26", {}, 30, {1, 26}, {27, 30}, false},
      {"the same, put back from a backup taken at 17", "26", {}, 17, {1, 17}, {}, true},
      {"that backup played on under a named run", "26", {{"c3", 17}}, 20, {17}, {18, 20}, true},
      {"a store of one run, the account behind it", "a1:10", {{"a1", 0}}, 14, {1, 10}, {11, 14}, false},
      {"the account took the next run's entries", "a1:10 b2:26", {{"a1", 0}, {"b2", 10}}, 30, {10, 26}, {27},
       false},
      {"a backup of the end of run a1 played on in c3", "a1:10 b2:26", {{"a1", 0}, {"c3", 10}}, 17, {10}, {11, 17},
       true},
      {"a backup taken halfway through run a1", "a1:26", {{"a1", 0}, {"c3", 17}}, 20, {17}, {18, 20}, true},
      {"older than every run the account kept", "~ f6:40", {{"a1", 0}}, 3, {1, 3}, {}, true},
      {"runs the account never heard of", "f6:40", {{"a1", 0}}, 3, {}, {1, 3}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<OutboxMark> mark = OutboxMark::Read(c.mark);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->Write(), c.mark);
    for (long long order : c.applied) EXPECT_TRUE(mark->Applied(c.runs, order)) << order;
    for (long long order : c.notApplied) EXPECT_FALSE(mark->Applied(c.runs, order)) << order;
    EXPECT_EQ(mark->Forked(c.runs, c.lastOrder), c.forked);
  }
}

TEST(OutboxMarkTest, TextsThatAreNoMarkDoNotRead) {
  for (const char* text : {"abc", "12x", "A1:3", "a1:", ":3", "a1:x", "1 2", "a1:3:4", "0123456789abcdef0123456789abcdef0:1"}) {
    EXPECT_FALSE(OutboxMark::Read(text)) << text;
  }
}

TEST(OutboxMarkTest, AnUploadRecordsItsRunWithTheRunsItsStoreBeganOnAndKeepsTheNewest) {
  // The offline run b2's entries went into c3's upload as newer values: a copy holding them
  // must find them on the account.
  const Runs runs = {{"a1", 0}, {"b2", 4}, {"c3", 10}};
  OutboxMark mark = *OutboxMark::Read("a1:4");
  mark.Record(runs, 12);
  mark.Record(runs, 15);
  EXPECT_EQ(mark.Write(), "a1:4 b2:10 c3:15");
  EXPECT_TRUE(mark.Applied({{"a1", 0}, {"b2", 4}, {"d4", 10}}, 10));
  EXPECT_FALSE(mark.Applied({{"a1", 0}, {"b2", 4}, {"d4", 10}}, 11));

  // A store from before runs were named: its older entries go under the plain number.
  OutboxMark upgraded;
  upgraded.Record({{"a1", 17}}, 20);
  EXPECT_EQ(upgraded.Write(), "17 a1:20");

  OutboxMark full;
  Runs many;
  for (size_t i = 0; i <= OutboxMark::kMostRuns; ++i) {
    many.push_back({"e" + std::to_string(i), static_cast<long long>(i) * 10});
    full.Record(many, many.back().start + 1);
  }
  const std::string text = full.Write();
  EXPECT_EQ(text.rfind("~ e1:", 0), 0u) << text;
  EXPECT_TRUE(full.Applied({{"e0", 0}}, 5)) << "a run the account let go of was applied long ago";
}

}  // namespace
