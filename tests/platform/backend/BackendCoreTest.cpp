/*
 * Exercises the account backend: logins, display names, versioned player data and signed room
 * tickets. One suite sends the same requests through a transport function that leads to a core in
 * this process, to the separate program over loopback HTTP, or to a core on PostgreSQL, so the
 * three must answer alike. A login yields a session ticket, and the calls that follow pass it
 * along to say who is asking. The remaining tests open the core directly to check what its file
 * holds, how it behaves under many threads, and how it takes over a database of an earlier layout.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/BackendCore.h"
#include "platform/json/Json.h"
#include "platform/rooms/RoomTicket.h"
#include "platform/prefs/SqliteDatabase.h"
#include "tests/platform/files/TempFolder.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/PostgresCluster.h"

namespace {

// A reply with its JSON body parsed. The accessors tolerate a missing field: data() is then null
// and error() empty, so a test can ask a refused call for its data.
struct Answer {
  int status = 0;
  json::Value body;
  json::Value data() const { return body.contains("data") ? body["data"] : json::Value(); }
  std::string error() const { return body.value("error", std::string()); }
};

using Transport = std::function<backend::CoreReply(const std::string& op, const std::string& ticket, const std::string& body)>;

enum class Where { InProcess, OverHttp, OnPostgres };

// The same requests against the core in this process, against the program over loopback
// HTTP, and against the core on a PostgreSQL database.
class BackendServiceTest : public ::testing::TestWithParam<Where> {
 protected:
  // Builds the transport for the chosen variant and leaves the other variants' members empty. The
  // room key is made first because the HTTP variant passes its file to the program at start.
  void SetUp() override {
    const auto file = folder_.Path() / "backend.sqlite";
    std::string keyError;
    roomKey_ = rooms::LoadOrCreateKeyFile(folder_.Path() / "room.key", keyError);
    ASSERT_TRUE(roomKey_) << keyError;
    if (GetParam() == Where::OnPostgres) {
      testing_support::PostgresCluster& cluster = testing_support::PostgresCluster::Shared();
      // A machine without a usable PostgreSQL skips this variant with the reason instead of
      // failing it.
      if (!cluster.Running()) GTEST_SKIP() << cluster.Why();
      std::string error;
      // A new database per test keeps accounts such as "device-1" from carrying over between tests
      // on the shared cluster.
      core_ = backend::BackendCore::Open(cluster.NewDatabase(), backend::BackendLimits{}, nullptr, error);
      ASSERT_TRUE(core_) << error;
      transport_ = [this](const std::string& op, const std::string& ticket, const std::string& body) {
        return core_->Handle(op, ticket, body);
      };
    } else if (GetParam() == Where::OverHttp) {
      // The program reads the same key file as the test, so the tickets it signs can be checked
      // against roomKey_.
      process_ = std::make_unique<testing_support::BackendProcess>(
          file, std::vector<std::string>{"--room-key", (folder_.Path() / "room.key").string()});
      ASSERT_TRUE(process_->Running());
      http_ = std::make_unique<httplib::Client>("127.0.0.1", process_->Port());
      http_->set_read_timeout(5, 0);
      transport_ = [this](const std::string& op, const std::string& ticket, const std::string& body) {
        httplib::Headers headers;
        // An empty ticket sends no header at all, which is how a call without a login looks over
        // HTTP.
        if (!ticket.empty()) headers.emplace("X-Authorization", ticket);
        auto result = http_->Post(("/Client/" + op).c_str(), headers, body, "application/json");
        // Status 0 stands for "no HTTP answer came", which no real reply uses; the malformed
        // request test relies on it.
        if (!result) return backend::CoreReply{0, ""};
        return backend::CoreReply{result->status, result->body};
      };
    } else {
      std::string error;
      core_ = backend::BackendCore::Open(file, error);
      ASSERT_TRUE(core_) << error;
      transport_ = [this](const std::string& op, const std::string& ticket, const std::string& body) {
        return core_->Handle(op, ticket, body);
      };
    }
  }

  // Hands the key to a core in this process. The separate program already got it on its command
  // line, so there is nothing to do for it.
  void IssueRoomTickets() {
    if (core_) core_->IssueRoomTickets(*roomKey_);
  }

  // Takes the body as raw text so that broken JSON can be sent too. A reply that does not parse
  // becomes a null body, and the checks on it then fail instead of the parse throwing.
  Answer Call(const std::string& op, const std::string& ticket, const std::string& body) {
    const backend::CoreReply reply = transport_(op, ticket, body);
    Answer answer{reply.status, json::Parse(reply.body).value_or(json::Value())};
    return answer;
  }
  Answer Call(const std::string& op, const std::string& ticket, const json::Value& body) {
    return Call(op, ticket, json::Dump(body));
  }
  Answer Login(const std::string& id, const std::string& secret, bool create = true, const std::string& title = "T1TLE") {
    return Call("LoginWithCustomID", "",
                json::Value{{"TitleId", title}, {"CustomId", id}, {"Secret", secret}, {"CreateAccount", create}});
  }
  // Gives an empty string when the login was refused.
  std::string TicketOf(const Answer& a) { return a.data().value("SessionTicket", std::string()); }

  testing_files::TempFolder folder_;
  std::unique_ptr<backend::BackendCore> core_;
  std::unique_ptr<testing_support::BackendProcess> process_;
  std::unique_ptr<httplib::Client> http_;
  Transport transport_;
  std::optional<rooms::SigningKey> roomKey_;
};

const std::string kSecret = "0123456789abcdef0123456789abcdef";

TEST_P(BackendServiceTest, LoginCreatesTheAccountAndOnlyItsSecretOpensItAgain) {
  const Answer first = Login("device-1", kSecret);
  ASSERT_EQ(first.status, 200) << json::Dump(first.body);
  EXPECT_TRUE(first.data()["NewlyCreated"].get<bool>());
  const std::string player = first.data()["PlayFabId"].get<std::string>();
  EXPECT_FALSE(player.empty());
  EXPECT_FALSE(TicketOf(first).empty());

  const Answer again = Login("device-1", kSecret);
  ASSERT_EQ(again.status, 200);
  EXPECT_FALSE(again.data()["NewlyCreated"].get<bool>());
  EXPECT_EQ(again.data()["PlayFabId"], player);
  // Each login opens a session of its own, so the ticket differs though the player is the same.
  EXPECT_NE(TicketOf(again), TicketOf(first));

  // This secret is long enough to pass the length rule, so the 401 is about the mismatch; a short
  // one would give 400.
  const Answer wrong = Login("device-1", "another-secret-of-enough-length");
  EXPECT_EQ(wrong.status, 401);
  EXPECT_EQ(wrong.error(), "InvalidCredentials");
  EXPECT_TRUE(wrong.data().is_null());

  // Without the create flag an unknown id is not made; another title is another account.
  EXPECT_EQ(Login("device-2", kSecret, false).error(), "AccountNotFound");
  // The same custom id with a different secret would be refused if titles shared accounts; success
  // with another player id shows that they don't.
  const Answer otherTitle = Login("device-1", "some-other-secret-123", true, "OTHER");
  ASSERT_EQ(otherTitle.status, 200);
  EXPECT_NE(otherTitle.data()["PlayFabId"], player);
}

TEST_P(BackendServiceTest, DataVersionRisesByOnePerUpdateAndTheDataReadsBack) {
  const Answer login = Login("device-1", kSecret);
  const std::string ticket = TicketOf(login);
  const std::string player = login.data()["PlayFabId"].get<std::string>();
  EXPECT_EQ(Call("GetUserData", ticket, json::Value{{"PlayFabId", player}}).data()["Data"], json::Value::object());

  const Answer one = Call("UpdateUserData", ticket, json::Value{{"Data", {{"PelkMoney", "100"}}}});
  // One update raises the version by one however many keys it carries: here it replaces one value
  // and adds another, going from 1 to 2.
  const Answer two = Call("UpdateUserData", ticket, json::Value{{"Data", {{"PelkMoney", "250"}, {"RozoZiru", "7"}}}});
  ASSERT_EQ(one.status, 200);
  EXPECT_EQ(one.data()["DataVersion"], 1);
  EXPECT_EQ(two.data()["DataVersion"], 2);
  EXPECT_EQ(Call("UpdateUserTitleDisplayName", ticket, json::Value{{"DisplayName", "Sürücü 42"}}).data()["DisplayName"],
            "Sürücü 42");

  // A new session of the same player sees the same data.
  const Answer read = Call("GetUserData", TicketOf(Login("device-1", kSecret)), json::Value{{"PlayFabId", player}});
  ASSERT_EQ(read.status, 200);
  EXPECT_EQ(read.data()["Data"]["PelkMoney"]["Value"], "250");
  EXPECT_EQ(read.data()["Data"]["RozoZiru"]["Value"], "7");
  // Still 2: setting the display name and logging in again do not count as data updates.
  EXPECT_EQ(read.data()["DataVersion"], 2);
}

TEST_P(BackendServiceTest, ARoomTicketNamesTheSessionsPlayerAndDisplayNameUnderTheBackendsKey) {
  const Answer login = Login("device-1", kSecret);
  const std::string session = TicketOf(login);
  const std::string player = login.data()["PlayFabId"].get<std::string>();
  // Only a core in this process can be seen before it has its key; the program was started with
  // one.
  if (core_) {
    EXPECT_EQ(Call("GetRoomTicket", session, json::Value::object()).error(), "NotAvailable");
  }
  IssueRoomTickets();
  EXPECT_EQ(Call("GetRoomTicket", session, json::Value::object()).status, 400);  // no display name yet
  EXPECT_EQ(Call("GetRoomTicket", "", json::Value::object()).status, 401);
  ASSERT_EQ(Call("UpdateUserTitleDisplayName", session, json::Value{{"DisplayName", "Ada"}}).status, 200);
  const Answer issued = Call("GetRoomTicket", session, json::Value::object());
  ASSERT_EQ(issued.status, 200) << issued.body;
  EXPECT_EQ(issued.data()["ExpiresInSeconds"], 600);
  rooms::RoomTicketClaims claims;
  // Taken after the ticket was issued, in whole seconds; the checks below therefore allow ten
  // seconds either side of now + 600.
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // The check needs only the public half of the key, so whoever verifies a ticket does not need
  // the power to issue one.
  ASSERT_EQ(rooms::CheckRoomTicket(issued.data()["Ticket"].get<std::string>(), roomKey_->publicKey, now, claims),
            rooms::TicketCheck::Valid);
  EXPECT_EQ(claims.playerId, player);
  EXPECT_EQ(claims.name, "Ada");
  EXPECT_GE(claims.expires, now + 590);
  EXPECT_LE(claims.expires, now + 610);
}

// IfUnchanged maps keys to the values the caller last read, with null for a key it found absent.
// The update is written only if they all still hold; otherwise it answers 409 and writes nothing.
TEST_P(BackendServiceTest, AnUpdateIfUnchangedWritesOnlyWhileEveryValueIsAsRead) {
  const Answer login = Login("device-1", kSecret);
  const std::string ticket = TicketOf(login);
  const std::string player = login.data()["PlayFabId"].get<std::string>();
  ASSERT_EQ(Call("UpdateUserData", ticket, json::Value{{"Data", {{"PelkMoney", "100"}}}}).status, 200);
  struct Case {
    const char* what;
    json::Value ifUnchanged;
    int status;
  };
  // The stored state is PelkMoney "100" and no RozoZiru. Values are compared as text, so "0100"
  // does not match "100". A condition of the wrong shape is a malformed request, 400, not a
  // conflict.
  const Case cases[] = {
      {"a changed value", {{"PelkMoney", "90"}}, 409},
      {"a value of another spelling", {{"PelkMoney", "0100"}}, 409},
      {"an absent key taken as held", {{"RozoZiru", "0"}}, 409},
      {"a held key taken as absent", {{"PelkMoney", nullptr}}, 409},
      {"one of two changed", {{"PelkMoney", "100"}, {"RozoZiru", "5"}}, 409},
      {"not an object", "100", 400},
      {"a number", {{"PelkMoney", 100}}, 400},
  };
  for (const Case& c : cases) {
    const Answer a =
        Call("UpdateUserData", ticket, json::Value{{"Data", {{"PelkMoney", "150"}, {"RozoZiru", "3"}}}, {"IfUnchanged", c.ifUnchanged}});
    EXPECT_EQ(a.status, c.status) << c.what;
    if (c.status == 409) {
      EXPECT_EQ(a.error(), "Conflict") << c.what;
    }
  }
  // None of them wrote anything, not even a version.
  Answer read = Call("GetUserData", ticket, json::Value{{"PlayFabId", player}});
  EXPECT_EQ(read.data()["DataVersion"], 1);
  EXPECT_EQ(read.data()["Data"]["PelkMoney"]["Value"], "100");
  EXPECT_FALSE(read.data()["Data"].contains("RozoZiru"));

  // The same write with conditions that do hold: "100" as stored and RozoZiru absent. Both values
  // land together under version 2, the first rise since the refused attempts.
  const Answer held = Call("UpdateUserData", ticket,
                           json::Value{{"Data", {{"PelkMoney", "150"}, {"RozoZiru", "3"}}},
                                       {"IfUnchanged", {{"PelkMoney", "100"}, {"RozoZiru", nullptr}}}});
  ASSERT_EQ(held.status, 200) << json::Dump(held.body);
  EXPECT_EQ(held.data()["DataVersion"], 2);
  read = Call("GetUserData", ticket, json::Value{{"PlayFabId", player}});
  EXPECT_EQ(read.data()["Data"]["PelkMoney"]["Value"], "150");
  EXPECT_EQ(read.data()["Data"]["RozoZiru"]["Value"], "3");
}

TEST_P(BackendServiceTest, CallsWithoutAValidTicketAreRefused) {
  const Answer login = Login("device-1", kSecret);
  const std::string player = login.data()["PlayFabId"].get<std::string>();
  const json::Value bodies[] = {json::Value{{"DisplayName", "Name"}}, json::Value{{"PlayFabId", player}},
                                json::Value{{"Data", {{"PelkMoney", "1"}}}}};
  const char* ops[] = {"UpdateUserTitleDisplayName", "GetUserData", "UpdateUserData"};
  // Each body is well formed for its operation, so the ticket is the only thing left to refuse.
  // The three bad tickets are none at all, a short text and an overlong one.
  for (int i = 0; i < 3; ++i) {
    for (const std::string& ticket : {std::string(), std::string("not-a-ticket"), std::string(200, 'a')}) {
      const Answer a = Call(ops[i], ticket, bodies[i]);
      EXPECT_EQ(a.status, 401) << ops[i] << " with '" << ticket << "'";
      EXPECT_EQ(a.error(), "NotAuthenticated");
    }
  }
  // Nothing was written by the refused update.
  const Answer read = Call("GetUserData", TicketOf(login), json::Value{{"PlayFabId", player}});
  // Version 0 is that of an account whose data was never updated.
  EXPECT_EQ(read.data()["DataVersion"], 0);
}

TEST_P(BackendServiceTest, MalformedRequestsAreRefusedAndChangeNothing) {
  const Answer login = Login("device-1", kSecret);
  const std::string ticket = TicketOf(login);
  const std::string player = login.data()["PlayFabId"].get<std::string>();
  // A second real account, so that asking for its data is refused as forbidden and not because the
  // player is unknown.
  const Answer other = Login("device-2", kSecret);
  struct Case {
    const char* what;
    std::string op;
    bool withTicket;
    std::string body;
    int status;
  };
  // One byte past the longest value allowed.
  const std::string big(backend::BackendCore::kMaxValueBytes + 1, 'x');
  // Most rows break one rule of an otherwise acceptable request, so that a refusal points to that
  // rule. The 413 body is plain spaces, ten bytes over the cap, and has to be refused by size and
  // not as bad JSON, which would be 400.
  const Case cases[] = {
      {"unknown operation", "DeleteAccount", true, "{}", 404},
      {"body not JSON", "UpdateUserData", true, "{\"Data\":", 400},
      {"body not an object", "UpdateUserData", true, "[1,2]", 400},
      {"no custom id", "LoginWithCustomID", false, R"({"TitleId":"T1TLE","Secret":"0123456789abcdef"})", 400},
      {"short secret", "LoginWithCustomID", false, R"({"TitleId":"T1TLE","CustomId":"x","Secret":"short"})", 400},
      {"title with quotes", "LoginWithCustomID", false,
       R"({"TitleId":"T' OR '1'='1","CustomId":"x","Secret":"0123456789abcdef"})", 400},
      {"custom id with a control character", "LoginWithCustomID", false,
       R"({"TitleId":"T1TLE","CustomId":"a\nb","Secret":"0123456789abcdef"})", 400},
      {"create flag as text", "LoginWithCustomID", false,
       R"({"TitleId":"T1TLE","CustomId":"x","Secret":"0123456789abcdef","CreateAccount":"yes"})", 400},
      {"display name of 31 characters", "UpdateUserTitleDisplayName", true,
       json::Dump(json::Value{{"DisplayName", std::string(31, 'n')}}), 400},
      {"empty display name", "UpdateUserTitleDisplayName", true, R"({"DisplayName":""})", 400},
      {"display name with a control character", "UpdateUserTitleDisplayName", true, R"({"DisplayName":"a\u0007b"})", 400},
      {"display name of two lines", "UpdateUserTitleDisplayName", true, R"({"DisplayName":"a\u2029b"})", 400},
      {"display name that shows as nothing", "UpdateUserTitleDisplayName", true, R"({"DisplayName":"\u200b\u200b"})", 400},
      {"display name as a number", "UpdateUserTitleDisplayName", true, R"({"DisplayName":5})", 400},
      {"data not an object", "UpdateUserData", true, R"({"Data":"PelkMoney"})", 400},
      {"empty data", "UpdateUserData", true, R"({"Data":{}})", 400},
      {"value not a text", "UpdateUserData", true, R"({"Data":{"PelkMoney":100}})", 400},
      {"key too long", "UpdateUserData", true, json::Dump(json::Value{{"Data", {{std::string(65, 'k'), "1"}}}}), 400},
      {"value too long", "UpdateUserData", true, json::Dump(json::Value{{"Data", {{"PelkMoney", big}}}}), 400},
      {"body over the cap", "UpdateUserData", true, std::string(backend::BackendCore::kMaxBodyBytes + 10, ' '), 413},
      {"another player's data", "GetUserData", true,
       json::Dump(json::Value{{"PlayFabId", other.data()["PlayFabId"]}}), 403},
  };
  for (const Case& c : cases) {
    const Answer a = Call(c.op, c.withTicket ? ticket : std::string(), c.body);
    // Over HTTP the server refuses a body past the cap by its length, before reading it, and
    // closes: a client still sending it may see the connection go instead of the answer.
    if (c.status == 413 && GetParam() == Where::OverHttp && a.status == 0) continue;
    EXPECT_EQ(a.status, c.status) << c.what;
    EXPECT_FALSE(a.error().empty()) << c.what;
  }
  // Each of the 17 entries would be fine alone; the update is refused for their number.
  json::Value many = json::Value::object();
  for (int i = 0; i < 17; ++i) many[std::string("k").append(std::to_string(i))] = "v";
  EXPECT_EQ(Call("UpdateUserData", ticket, json::Value{{"Data", many}}).status, 400);

  const Answer read = Call("GetUserData", ticket, json::Value{{"PlayFabId", player}});
  EXPECT_EQ(read.data()["DataVersion"], 0);
  EXPECT_EQ(read.data()["Data"], json::Value::object());

  // Text that looks like SQL is only ever a value.
  const std::string sly = "x'); DROP TABLE accounts; --";
  ASSERT_EQ(Login(sly, kSecret).status, 200);
  EXPECT_EQ(Call("UpdateUserData", ticket, json::Value{{"Data", {{sly, sly}}}}).status, 200);
  // The second login finds the account made above, so the accounts table is still there and the id
  // was stored exactly as sent.
  EXPECT_FALSE(Login(sly, kSecret).data()["NewlyCreated"].get<bool>());
  EXPECT_EQ(Call("GetUserData", ticket, json::Value{{"PlayFabId", player}}).data()["Data"][sly]["Value"], sly);
}

// The lambda turns the parameter into the readable end of each test's name. GoogleTest needs these
// to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(CoreAndProgram, BackendServiceTest,
                         ::testing::Values(Where::InProcess, Where::OverHttp, Where::OnPostgres), [](const auto& info) {
                           switch (info.param) {
                             case Where::InProcess: return "InProcess";
                             case Where::OverHttp: return "OverHttp";
                             case Where::OnPostgres: return "OnPostgres";
                           }
                           // Reached by none of the three values; it gives the lambda a return on
                           // every path.
                           return "";
                         });

TEST(BackendCoreTest, KeepsAccountsInItsFileWithoutTheSecretsInTheClear) {
  testing_files::TempFolder folder;
  const auto file = folder.Path() / "backend.sqlite";
  std::string error;
  std::string ticket;
  {
    // The core lives only in this block, so it is gone before the files are read and the database
    // is opened again. The ticket is declared outside because the second run uses it.
    auto core = backend::BackendCore::Open(file, error);
    ASSERT_TRUE(core);
    const auto reply = core->Handle(
        "LoginWithCustomID", "",
        json::Dump(json::Value{{"TitleId", "T1TLE"}, {"CustomId", "dev"}, {"Secret", kSecret}, {"CreateAccount", true}}));
    ticket = json::Parse(reply.body)->at("data").at("SessionTicket").get<std::string>();
    ASSERT_EQ(core->Handle("UpdateUserData", ticket, R"({"Data":{"PelkMoney":"9"}})").status, 200);
  }
  // In SQLite's WAL mode a recent write can still sit in the -wal file before it is copied to the
  // main one, so both are searched.
  for (const char* name : {"backend.sqlite", "backend.sqlite-wal"}) {
    std::ifstream in(folder.Path() / name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find(kSecret), std::string::npos) << name;
    EXPECT_EQ(bytes.find(ticket), std::string::npos) << name;
  }
  auto reopened = backend::BackendCore::Open(file, error);
  ASSERT_TRUE(reopened);
  // The account and the session of the earlier run still hold.
  const auto reply = reopened->Handle("UpdateUserData", ticket, R"({"Data":{"PelkMoney":"10"}})");
  ASSERT_EQ(reply.status, 200);
  // The first run's update was version 1, so this one is 2: the counter is stored with the account
  // and does not restart with the process.
  EXPECT_EQ(json::Parse(reply.body)->at("data").at("DataVersion"), 2);
}

TEST(BackendCoreTest, UpdatesFromManyThreadsAtOnceEachGetTheirOwnVersionAndAllOutliveTheProcess) {
  testing_files::TempFolder folder;
  const auto file = folder.Path() / "backend.sqlite";
  constexpr int kThreads = 8;
  constexpr int kEach = 20;
  std::vector<std::string> tickets;
  std::string player;
  {
    std::string error;
    auto core = backend::BackendCore::Open(file, error);
    ASSERT_TRUE(core) << error;
    // Eight logins to one account give eight sessions of the same player, so the threads below
    // compete for a single version counter.
    for (int t = 0; t < kThreads; ++t) {
      const auto reply = core->Handle(
          "LoginWithCustomID", "",
          json::Dump(json::Value{{"TitleId", "T1TLE"}, {"CustomId", "dev"}, {"Secret", kSecret}, {"CreateAccount", true}}));
      const json::Value data = json::Parse(reply.body)->at("data");
      tickets.push_back(data.at("SessionTicket").get<std::string>());
      player = data.at("PlayFabId").get<std::string>();
    }
    // One list per thread, sized before the threads start, so they record their versions without a
    // lock.
    std::vector<std::vector<long long>> versions(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        // A key of its own per thread keeps the threads from overwriting each other's values; only
        // the version is contended.
        const std::string key = std::string("K") + std::to_string(t);
        for (int i = 1; i <= kEach; ++i) {
          const std::string value = std::to_string(i);
          const auto reply = core->Handle("UpdateUserData", tickets[static_cast<std::size_t>(t)],
                                          json::Dump(json::Value{{"Data", {{key, value}}}}));
          // A refused update records no version, so it shows up as a missing one in the count
          // after the join.
          if (reply.status != 200) continue;
          const long long version = json::Parse(reply.body)->at("data").at("DataVersion").get<long long>();
          versions[static_cast<std::size_t>(t)].push_back(version);
        }
      });
    }
    for (std::thread& t : threads) t.join();
    std::set<long long> all;
    for (const auto& v : versions) all.insert(v.begin(), v.end());
    // The set drops repeats, so 8 * 20 = 160 entries means that no two updates were given the same
    // version and none failed.
    EXPECT_EQ(all.size(), std::size_t(kThreads * kEach));
  }
  std::string error;
  auto reopened = backend::BackendCore::Open(file, error);
  ASSERT_TRUE(reopened) << error;
  const auto read = reopened->Handle("GetUserData", tickets.back(), json::Dump(json::Value{{"PlayFabId", player}}));
  const json::Value data = json::Parse(read.body)->at("data");
  // Read by a new core from the file: the last version equals the number of updates, so none was
  // lost when the first core closed.
  EXPECT_EQ(data.at("DataVersion"), kThreads * kEach);
  // Within one thread the updates run one after another, so each key ends at the last value
  // written, "20".
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(data.at("Data").at(std::string("K") + std::to_string(t)).at("Value"), std::to_string(kEach));
}

TEST(BackendCoreTest, IncrementsFromManyThreadsThatWriteOnlyIfUnchangedAreAllKept) {
  std::string error;
  // The database is in memory: this test is about competing writes, not about what survives on
  // disk.
  auto core = backend::BackendCore::Open(":memory:", backend::BackendLimits{}, nullptr, error);
  ASSERT_TRUE(core) << error;
  constexpr int kThreads = 6;
  constexpr int kEach = 15;
  std::vector<std::string> tickets;
  std::string player;
  for (int t = 0; t < kThreads; ++t) {
    const auto reply = core->Handle(
        "LoginWithCustomID", "",
        json::Dump(json::Value{{"TitleId", "T1TLE"}, {"CustomId", "dev"}, {"Secret", kSecret}, {"CreateAccount", true}}));
    const json::Value data = json::Parse(reply.body)->at("data");
    tickets.push_back(data.at("SessionTicket").get<std::string>());
    player = data.at("PlayFabId").get<std::string>();
  }
  // Each adds one as its own read, add and write; a lost race reads again.
  auto add = [&](const std::string& ticket) {
    for (int tries = 0; tries < 1000; ++tries) {
      const auto read = core->Handle("GetUserData", ticket, json::Dump(json::Value{{"PlayFabId", player}}));
      const json::Value data = json::Parse(read.body)->at("data").at("Data");
      // Null says "the key must still be absent", which covers the very first increment, before
      // Count exists.
      json::Value expected = nullptr;
      int value = 0;
      if (data.contains("Count")) {
        expected = data["Count"]["Value"];
        value = std::stoi(expected.get<std::string>());
      }
      // Having read "4", for instance, this writes "5" only while "4" is still stored. If another
      // thread got there first the reply is 409, and the loop reads the new value and tries again,
      // so no increment overwrites another.
      const auto reply = core->Handle(
          "UpdateUserData", ticket,
          json::Dump(json::Value{{"Data", {{"Count", std::to_string(value + 1)}}}, {"IfUnchanged", {{"Count", expected}}}}));
      if (reply.status == 200) return true;
      // Anything but a conflict would not be cured by reading again, so it ends the attempt as
      // failed.
      if (reply.status != 409) return false;
    }
    // The cap on tries turns endless losing into a failed check instead of a hang.
    return false;
  };
  // Each thread touches only its own counter, and the counters are read after the join, so they
  // need no lock.
  std::vector<int> added(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) added[static_cast<std::size_t>(t)] += add(tickets[static_cast<std::size_t>(t)]) ? 1 : 0;
    });
  }
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(added[static_cast<std::size_t>(t)], kEach);
  const auto read = core->Handle("GetUserData", tickets.front(), json::Dump(json::Value{{"PlayFabId", player}}));
  // 6 threads of 15 increments each must give exactly 90; a lost update would leave less.
  EXPECT_EQ(json::Parse(read.body)->at("data").at("Data").at("Count").at("Value"), std::to_string(kThreads * kEach));
}

// Writes a database in the earlier table layout by hand, opens it with the current core, and
// checks that the old data and session work, that old entries count towards the size limit, and
// that the old session runs out.
TEST(BackendCoreTest, AFileOfTheEarlierLayoutKeepsItsDataCountedAndItsSessionsForADay) {
  testing_files::TempFolder folder;
  const auto file = folder.Path() / "backend.sqlite";
  const std::string ticket(64, 'a');
  {
    prefs::SqliteDatabase db;
    ASSERT_EQ(db.Open(file.string()), SQLITE_OK);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // The sessions table holds the SHA-256 of a ticket in lowercase hex, not the ticket itself.
    // The row has to be made the same way for the core to find the session when given the plain
    // ticket.
    EVP_Digest(ticket.data(), ticket.size(), digest, &size, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
      static constexpr char kDigits[] = "0123456789abcdef";
      // High half of the byte first, then the low half: 0xA7 becomes "a7".
      hex.push_back(kDigits[digest[i] >> 4]);
      hex.push_back(kDigits[digest[i] & 0x0F]);
    }
    // These tables have no column for when a session ends and none for a player's stored size, yet
    // the checks below expect both limits to apply. The account starts at version 3 with one value
    // of 900 bytes.
    const std::string old =
        "CREATE TABLE accounts (title TEXT NOT NULL, custom_id TEXT NOT NULL, player_id TEXT NOT NULL,"
        " secret_salt TEXT NOT NULL, secret_hash TEXT NOT NULL, display_name TEXT NOT NULL DEFAULT '',"
        " data_version INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (title, custom_id), UNIQUE (title, player_id));"
        "CREATE TABLE user_data (title TEXT NOT NULL, player_id TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,"
        " PRIMARY KEY (title, player_id, key));"
        "CREATE TABLE sessions (ticket_digest TEXT PRIMARY KEY, title TEXT NOT NULL, player_id TEXT NOT NULL);"
        "INSERT INTO accounts VALUES ('T1TLE', 'dev', 'P1', 's', 'h', '', 3);"
        "INSERT INTO user_data VALUES ('T1TLE', 'P1', 'Big', '" + std::string(900, 'x') + "');"
        "INSERT INTO sessions VALUES ('" + hex + "', 'T1TLE', 'P1');";
    ASSERT_EQ(db.Exec(old.c_str()), SQLITE_OK) << db.LastError();
  }
  backend::BackendLimits limits;
  limits.maxBytesPerPlayer = 1000;
  std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
  std::string error;
  // The core reads its time from this lambda, which captures now by reference, so changing now
  // below moves the core's clock without waiting.
  auto core = backend::BackendCore::Open(file.string(), limits, [&now] { return now; }, error);
  ASSERT_TRUE(core) << error;
  const auto read = core->Handle("GetUserData", ticket, R"({"PlayFabId":"P1"})");
  ASSERT_EQ(read.status, 200) << read.body;
  EXPECT_EQ(json::Parse(read.body)->at("data").at("DataVersion"), 3);
  // The stored entry counts against the limit.
  EXPECT_EQ(core->Handle("UpdateUserData", ticket, R"({"Data":{"More":")" + std::string(200, 'y') + "\"}}").status, 400);
  // Moves the clock on by 25 hours in milliseconds, an hour past the day an old session is given,
  // so the ticket that worked above now gets 401.
  now += 25LL * 60 * 60 * 1000;
  EXPECT_EQ(core->Handle("GetUserData", ticket, R"({"PlayFabId":"P1"})").status, 401);
}

}  // namespace
