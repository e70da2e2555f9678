/*
 * Checks that backends sharing one PostgreSQL database neither lose nor repeat a write. Two tests
 * start two BackendProcess servers on a fresh database, talk to each over HTTP from its own
 * thread, and compare what both report once the threads have joined. The third uses BackendStore
 * directly to see how a connection recovers when the server has dropped its prepared statements.
 * All of them take the shared PostgresCluster and are skipped, with its reason, when it is not
 * running.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <set>
#include <string>
#include <thread>

#include "platform/backend/BackendStore.h"
#include "platform/json/Json.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/PostgresCluster.h"

namespace {

const std::string kSecret = "0123456789abcdef0123456789abcdef";

// A status of 0 means that no HTTP answer came, so a check for 200 fails on a broken connection as
// well.
struct Reply {
  int status = 0;
  json::Value body;
};

Reply Post(httplib::Client& client, const std::string& op, const std::string& ticket, const json::Value& body) {
  httplib::Headers headers;
  if (!ticket.empty()) headers.emplace("X-Authorization", ticket);
  const auto result = client.Post(("/Client/" + op).c_str(), headers, json::Dump(body), "application/json");
  if (!result) return {};
  return {result->status, json::Parse(result->body).value_or(json::Value())};
}

// Creates the account when it is missing and otherwise logs in to it, so both processes can be
// asked for the same id in any order.
Reply Login(httplib::Client& client, const std::string& id) {
  return Post(client, "LoginWithCustomID", "",
              {{"TitleId", "T1TLE"}, {"CustomId", id}, {"Secret", kSecret}, {"CreateAccount", true}});
}

TEST(BackendPostgresTest, TwoProcessesOnOneDatabaseServeOneAccountWithoutLosingAnUpdate) {
  testing_support::PostgresCluster& cluster = testing_support::PostgresCluster::Shared();
  if (!cluster.Running()) GTEST_SKIP() << cluster.Why();
  const std::string database = cluster.NewDatabase();
  ASSERT_FALSE(database.empty());
  testing_support::BackendProcess first(database);
  testing_support::BackendProcess second(database);
  ASSERT_TRUE(first.Running());
  ASSERT_TRUE(second.Running());
  httplib::Client one("127.0.0.1", first.Port());
  httplib::Client two("127.0.0.1", second.Port());
  // Ends a read after ten seconds without data, so a process stuck on a database lock fails the
  // test and does not hang it.
  for (httplib::Client* c : {&one, &two}) c->set_read_timeout(10, 0);

  // The same new account asked for through both at once is made once.
  Reply madeOne;
  Reply madeTwo;
  {
    // Each thread has its own client and its own Reply, so no lock is needed; the results are read
    // only after both joins.
    std::thread a([&] { madeOne = Login(one, "dev"); });
    std::thread b([&] { madeTwo = Login(two, "dev"); });
    a.join();
    b.join();
  }
  ASSERT_EQ(madeOne.status, 200);
  ASSERT_EQ(madeTwo.status, 200);
  EXPECT_EQ(madeOne.body["data"]["PlayFabId"], madeTwo.body["data"]["PlayFabId"]);
  // Both logins succeed with the same player, but only one may say that it made the account.
  EXPECT_NE(madeOne.body["data"]["NewlyCreated"], madeTwo.body["data"]["NewlyCreated"]);
  const std::string player = madeOne.body["data"]["PlayFabId"];
  const std::string ticketOne = madeOne.body["data"]["SessionTicket"];
  const std::string ticketTwo = madeTwo.body["data"]["SessionTicket"];

  // Each process writes its own key as fast as it can, at the same time.
  constexpr int kUpdates = 40;
  std::set<long long> versionsOne;
  std::set<long long> versionsTwo;
  // Collects the version each successful update was given. A failed update, or a version repeated
  // within one process, leaves the set with fewer than kUpdates entries, which the size checks
  // after the joins catch.
  auto writer = [&](httplib::Client& client, const std::string& ticket, const char* key, std::set<long long>& seen) {
    for (int i = 1; i <= kUpdates; ++i) {
      const Reply r = Post(client, "UpdateUserData", ticket, {{"Data", {{key, std::to_string(i)}}}});
      if (r.status == 200) seen.insert(r.body["data"]["DataVersion"].get<long long>());
    }
  };
  {
    std::thread a([&] { writer(one, ticketOne, "A", versionsOne); });
    std::thread b([&] { writer(two, ticketTwo, "B", versionsTwo); });
    a.join();
    b.join();
  }
  ASSERT_EQ(versionsOne.size(), std::size_t(kUpdates));
  ASSERT_EQ(versionsTwo.size(), std::size_t(kUpdates));
  // Each set was free of repeats by itself; joining them shows a version given out by both
  // processes, as the union would then be smaller than 80. With 80 different versions and a
  // highest of 80, the numbers run from 1 to 80 without a gap.
  std::set<long long> all = versionsOne;
  all.insert(versionsTwo.begin(), versionsTwo.end());
  EXPECT_EQ(all.size(), std::size_t(2 * kUpdates)) << "two updates were given one version";
  EXPECT_EQ(*all.rbegin(), 2 * kUpdates);

  const Reply readOne = Post(one, "GetUserData", ticketOne, {{"PlayFabId", player}});
  const Reply readTwo = Post(two, "GetUserData", ticketTwo, {{"PlayFabId", player}});
  ASSERT_EQ(readOne.status, 200);
  EXPECT_EQ(readOne.body, readTwo.body);
  EXPECT_EQ(readOne.body["data"]["DataVersion"], 2 * kUpdates);
  // Both keys hold their writer's last value, "40", so neither process wrote back an old copy of
  // the other's key.
  EXPECT_EQ(readOne.body["data"]["Data"]["A"]["Value"], std::to_string(kUpdates));
  EXPECT_EQ(readOne.body["data"]["Data"]["B"]["Value"], std::to_string(kUpdates));
}

// Statements are prepared once per connection; one the server forgot (a pooler in between
// dropping them) fails that call only and is prepared again for the next.
TEST(BackendPostgresTest, AStatementTheServerForgotIsPreparedAgain) {
  testing_support::PostgresCluster& cluster = testing_support::PostgresCluster::Shared();
  if (!cluster.Running()) GTEST_SKIP() << cluster.Why();
  std::string error;
  const std::unique_ptr<backend::BackendStore> store = backend::BackendStore::Open(cluster.NewDatabase(), error);
  ASSERT_TRUE(store) << error;
  const char* count = "SELECT count(*) FROM accounts WHERE title = ?1";
  // One lease is kept for the whole test because prepared statements belong to a single PostgreSQL
  // session: DEALLOCATE ALL has to run on the same connection that prepared the count.
  backend::BackendStore::Lease db = store->Acquire();
  backend::StoreRows rows;
  // The first run prepares the statement; the later runs pass the same text, so they ask for that
  // same statement.
  ASSERT_TRUE(db->Run(count, {"T1TLE"}, &rows));
  ASSERT_TRUE(db->Run("DEALLOCATE ALL", {}));
  // The connection still counts on the statement that was just dropped, so this call fails, and
  // the failure is what makes the next one prepare it again.
  EXPECT_FALSE(db->Run(count, {"T1TLE"}));
  // Drops the row of the first run, so the size check below can only be met by the run after the
  // failure.
  rows.clear();
  ASSERT_TRUE(db->Run(count, {"T1TLE"}, &rows));
  ASSERT_EQ(rows.size(), 1u);
  // Values come back as text, and a new database has no accounts, so the count is "0" and not an
  // empty result.
  EXPECT_EQ(rows.front().front(), "0");
}

TEST(BackendPostgresTest, IncrementsThroughTwoProcessesThatWriteOnlyIfUnchangedAreAllKept) {
  testing_support::PostgresCluster& cluster = testing_support::PostgresCluster::Shared();
  if (!cluster.Running()) GTEST_SKIP() << cluster.Why();
  const std::string database = cluster.NewDatabase();
  ASSERT_FALSE(database.empty());
  testing_support::BackendProcess first(database);
  testing_support::BackendProcess second(database);
  ASSERT_TRUE(first.Running());
  ASSERT_TRUE(second.Running());
  httplib::Client one("127.0.0.1", first.Port());
  httplib::Client two("127.0.0.1", second.Port());
  for (httplib::Client* c : {&one, &two}) c->set_read_timeout(10, 0);
  const Reply loginOne = Login(one, "dev");
  const Reply loginTwo = Login(two, "dev");
  ASSERT_EQ(loginOne.status, 200);
  ASSERT_EQ(loginTwo.status, 200);
  // Both logins reach the same account, so one player id serves both threads.
  const std::string player = loginOne.body["data"]["PlayFabId"];

  // Each adds one as its own read, add and write, as two devices do; a lost race reads again.
  constexpr int kAdds = 25;
  // Adds one until kAdds of its own writes went through. Say both threads read "7" and send "8" on
  // condition that the value is still "7": one gets 200, the other 409, and the loser reads "8"
  // and sends "9". Any other status ends the loop early, and 1000 tries bound it, so trouble shows
  // as a count below kAdds.
  auto adder = [&](httplib::Client& client, const std::string& ticket, int& added, int& conflicts) {
    for (int tries = 0; added < kAdds && tries < 1000; ++tries) {
      const Reply read = Post(client, "GetUserData", ticket, {{"PlayFabId", player}});
      if (read.status != 200) return;
      const json::Value& data = read.body["data"]["Data"];
      // Null stands for a key that is not there yet, so of two first writes that both saw no Count
      // only one goes through.
      json::Value expected = nullptr;
      int value = 0;
      if (data.contains("Count")) {
        expected = data["Count"]["Value"];
        value = std::stoi(expected.get<std::string>());
      }
      const Reply r = Post(client, "UpdateUserData", ticket,
                           {{"Data", {{"Count", std::to_string(value + 1)}}}, {"IfUnchanged", {{"Count", expected}}}});
      if (r.status == 200) {
        ++added;
      } else if (r.status == 409) {
        ++conflicts;
      } else {
        return;
      }
    }
  };
  // Each thread has counters of its own, read only after the joins.
  int addedOne = 0, addedTwo = 0, conflictsOne = 0, conflictsTwo = 0;
  {
    std::thread a([&] { adder(one, loginOne.body["data"]["SessionTicket"], addedOne, conflictsOne); });
    std::thread b([&] { adder(two, loginTwo.body["data"]["SessionTicket"], addedTwo, conflictsTwo); });
    a.join();
    b.join();
  }
  ASSERT_EQ(addedOne, kAdds);
  ASSERT_EQ(addedTwo, kAdds);
  const Reply read = Post(one, "GetUserData", loginOne.body["data"]["SessionTicket"], {{"PlayFabId", player}});
  // 25 adds from each side must end at "50"; a write made over a value it had not read would leave
  // the count lower.
  EXPECT_EQ(read.body["data"]["Data"]["Count"]["Value"], std::to_string(2 * kAdds));
  // Only the writes that went through raised the version.
  EXPECT_EQ(read.body["data"]["DataVersion"], 2 * kAdds);
}

}  // namespace
