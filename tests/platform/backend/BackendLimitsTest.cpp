/*
 * Drives a BackendCore directly, without a server, to check the limits it puts on stored data,
 * sessions and logins. Each test fills a BackendLimits with small numbers, opens the core with it,
 * and then sends JSON requests through Handle as a client would. Login hands out the ticket that
 * later updates and reads carry. Time is the fixture's own counter, so expiry and refills are
 * reached by adding to it and not by waiting.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend/BackendCore.h"
#include "platform/json/Json.h"

namespace {

const std::string kSecret = "0123456789abcdef0123456789abcdef";

// A core in memory on a clock the test moves.
class BackendLimitsTest : public ::testing::Test {
 protected:
  void Open(const backend::BackendLimits& limits) {
    std::string error;
    // The clock passed in reads now_ of this fixture whenever the core calls it, so a test that
    // adds to now_ moves the core's time too. Being declared after now_, core_ is destroyed before
    // it.
    core_ = backend::BackendCore::Open(":memory:", limits, [this] { return now_; }, error);
    ASSERT_TRUE(core_) << error;
  }
  // Logins are rate limited by peer, so tests that count them pass their own; an empty peer stands
  // for a caller in this process.
  backend::CoreReply Login(const std::string& id, const std::string& peer = "198.51.100.1", bool create = true) {
    return core_->Handle(
        "LoginWithCustomID", "",
        json::Dump(json::Value{{"TitleId", "T1TLE"}, {"CustomId", id}, {"Secret", kSecret}, {"CreateAccount", create}}),
        peer);
  }
  // A body that is not JSON becomes a default value here, so the checks on its fields are what
  // report it.
  static json::Value Body(const backend::CoreReply& reply) { return json::Parse(reply.body).value_or(json::Value()); }
  static std::string TicketOf(const backend::CoreReply& reply) {
    return Body(reply)["data"].value("SessionTicket", std::string());
  }
  static std::string ErrorOf(const backend::CoreReply& reply) { return Body(reply).value("error", std::string()); }
  backend::CoreReply Update(const std::string& ticket, const json::Value& data) {
    return core_->Handle("UpdateUserData", ticket, json::Dump(json::Value{{"Data", data}}));
  }
  json::Value Read(const std::string& ticket, const std::string& player) {
    return Body(core_->Handle("GetUserData", ticket, json::Dump(json::Value{{"PlayFabId", player}})))["data"];
  }

  // Milliseconds, the unit of the limits' lifetimes and refill times.
  std::int64_t now_ = 1'800'000'000'000;
  std::unique_ptr<backend::BackendCore> core_;
};

TEST_F(BackendLimitsTest, AnUpdatePastThePlayersLimitsIsRefusedWholeAndKeepsTheStoredData) {
  backend::BackendLimits limits;
  limits.maxKeysPerPlayer = 3;
  limits.maxBytesPerPlayer = 1000;
  Open(limits);
  const auto login = Login("dev");
  const std::string ticket = TicketOf(login);
  const std::string player = Body(login)["data"]["PlayFabId"];
  // Leaves two keys and 401 bytes of values stored at version 1, the state the refusals below must
  // not change.
  ASSERT_EQ(Update(ticket, {{"A", std::string(400, 'a')}, {"B", "b"}}).status, 200);

  struct Case {
    const char* what;
    json::Value data;
  };
  // Each case breaks one limit on top of what is stored. Two new keys make 2 + 2 = 4, over 3. The
  // 600 bytes of C make 600 + 401 = 1001 with the stored values, over 1000 even before key names.
  // The last case holds only 100 characters, but escaped they are 600 bytes, which gives the same
  // 1001.
  const Case refused[] = {
      {"a fourth key", {{"C", "c"}, {"D", "d"}}},
      {"more bytes than the limit", {{"C", std::string(600, 'c')}}},
      // Counted as the reply carries it: each control character is six bytes escaped.
      {"a short value that escapes long", {{"C", std::string(100, '\x01')}}},
  };
  for (const Case& c : refused) {
    const auto reply = Update(ticket, c.data);
    EXPECT_EQ(reply.status, 400) << c.what;
    EXPECT_EQ(ErrorOf(reply), "DataLimitExceeded") << c.what;
    EXPECT_NE(Body(reply).value("errorMessage", std::string()), "") << c.what;
  }
  // C alone would have fitted as a third key, so still finding two keys shows that the first
  // refused update was not stored in part.
  json::Value stored = Read(ticket, player);
  EXPECT_EQ(stored["DataVersion"], 1);
  EXPECT_EQ(stored["Data"].size(), 2u);

  // Replacing a key counts its new size only, so a player at the limit can still save.
  EXPECT_EQ(Update(ticket, {{"A", std::string(500, 'a')}, {"C", "c"}}).status, 200);
  EXPECT_EQ(Read(ticket, player)["Data"]["A"]["Value"].get<std::string>().size(), 500u);
}

TEST_F(BackendLimitsTest, SessionsExpireAndEachAccountKeepsOnlyItsNewest) {
  backend::BackendLimits limits;
  limits.sessionLifetimeMs = 60'000;
  limits.maxSessionsPerAccount = 3;
  Open(limits);
  const backend::CoreReply firstLogin = Login("dev");
  const std::string first = TicketOf(firstLogin);
  const std::string dev = Body(firstLogin)["data"].value("PlayFabId", std::string());
  // A write and a read check the ticket apart: both must agree.
  auto works = [&](const std::string& ticket, const std::string& player) {
    const int named = core_->Handle("UpdateUserTitleDisplayName", ticket, R"({"DisplayName":"Ann"})").status;
    const int read = core_->Handle("GetUserData", ticket, json::Dump(json::Value{{"PlayFabId", player}})).status;
    EXPECT_EQ(named, read);
    return named == 200 && read == 200;
  };
  now_ += 59'000;
  EXPECT_TRUE(works(first, dev));
  // The session is now exactly 60,000 ms old and already refused, so the lifetime's end is not
  // part of it. The use at 59,000 ms did not prolong it either.
  now_ += 1'000;
  EXPECT_FALSE(works(first, dev));
  EXPECT_EQ(ErrorOf(core_->Handle("UpdateUserTitleDisplayName", first, R"({"DisplayName":"Ann"})")), "NotAuthenticated");

  std::string tickets[4];
  for (std::string& ticket : tickets) {
    // Spaces the logins apart so that which session is oldest is never a tie. Four logins under a
    // cap of three push out tickets[0].
    now_ += 10;
    ticket = TicketOf(Login("dev"));
  }
  EXPECT_FALSE(works(tickets[0], dev));
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(works(tickets[i], dev)) << i;
  // Another account's sessions are its own.
  const backend::CoreReply other = Login("other");
  EXPECT_TRUE(works(TicketOf(other), Body(other)["data"].value("PlayFabId", std::string())));
  // tickets[1] is the oldest session the account has left, the first to go if the other account's
  // login counted against the same cap.
  EXPECT_TRUE(works(tickets[1], dev));
}

TEST_F(BackendLimitsTest, LoginsAndNewAccountsAreRateLimitedPerAddress) {
  backend::BackendLimits limits;
  // Address a may log in four times at once and create two accounts; after that it regains one
  // login per second and one creation per minute. The clock stands still until the first refill,
  // so the counts below are exact.
  limits.loginBurst = 4;
  limits.loginRefillMs = 1'000;
  limits.createBurst = 2;
  limits.createRefillMs = 60'000;
  Open(limits);
  const std::string a = "198.51.100.1";
  const std::string b = "198.51.100.2";
  EXPECT_EQ(Login("one", a).status, 200);
  EXPECT_EQ(Login("two", a).status, 200);
  const auto third = Login("three", a);
  EXPECT_EQ(third.status, 429);
  EXPECT_EQ(ErrorOf(third), "TooManyRequests");
  // An existing account still logs in from there, and a new one from another address.
  EXPECT_EQ(Login("one", a).status, 200);
  EXPECT_EQ(Login("three", b).status, 200);
  // The fourth login of the burst was the refused creation: the fifth is refused.
  EXPECT_EQ(Login("one", a).status, 429);
  now_ += 1'000;
  EXPECT_EQ(Login("one", a).status, 200);
  now_ += 60'000;
  // The id has to be new, since "three" was made from address b and would not test the creation
  // limit.
  EXPECT_EQ(Login("three-again", a).status, 200);
  // A caller in this process is not limited.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Login("local-" + std::to_string(i), "").status, 200);
}

}  // namespace
