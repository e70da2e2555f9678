/*
 * Runs the backend client against the embedded core, canned replies and a server process, and
 * checks what reaches its callbacks. Ok and Err build the two callbacks of a call around one
 * shared Outcome. Where a request runs away from the test's thread, WaitIdle first lets it finish,
 * then a frame of the headless world delivers the answer; reading the Outcome before that frame
 * finds it unanswered. The clients with canned replies need the frame only.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/backend/ServiceBackendClient.h"
#include "tests/platform/files/TempFolder.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using backend::ServiceBackendClient;

// Registered by the first login of "dev-1" in a store; a later login with the same id must bring
// the same text.
const std::string kSecret = "fedcba9876543210fedcba9876543210";

// What one call answered, once the queue delivered it.
struct Outcome {
  // Tells a call still waiting from one that failed, since ok is false in both.
  bool answered = false;
  bool ok = false;
  std::string error;
};

// Without a second argument Result can't be deduced from the null default, so such callers name
// it, as in Ok<backend::LoginResult>(o). Both pointers are captured by value, which keeps their
// targets alive for as long as the client holds the callback, even when the test's own scope has
// ended.
template <class Result>
backend::Success<Result> Ok(std::shared_ptr<Outcome> o, std::shared_ptr<Result> into = nullptr) {
  return [o, into](const Result& r) {
    o->answered = o->ok = true;
    // Copied because the test reads the result after the callback has returned.
    if (into) *into = r;
  };
}
// Leaves ok false and keeps the error's name, which the tests compare with texts such as
// "Conflict".
inline backend::Failure Err(std::shared_ptr<Outcome> o) {
  return [o](const backend::BackendError& e) {
    o->answered = true;
    o->error = e.Error;
  };
}

TEST(ServiceBackendClientTest, EmbeddedCoreAnswersThroughTheQueueAndCarriesTheTicket) {
  testing_support::HeadlessWorld headless;
  auto client = ServiceBackendClient::ForSettings("", headless.dataFolder());
  client->SetTitleId("T1TLE");

  auto early = std::make_shared<Outcome>();
  // Queued ahead of the login on purpose: it must fail for want of a ticket, and not pick up the
  // one the login brings a moment later.
  client->UpdateUserData({{"PelkMoney", "5"}}, Ok<backend::UpdateUserDataResult>(early), Err(early));
  auto login = std::make_shared<Outcome>();
  auto result = std::make_shared<backend::LoginResult>();
  client->LoginWithCustomID("dev-1", kSecret, true, Ok(login, result), Err(login));
  EXPECT_FALSE(login->answered);  // never inside the call
  // Waiting alone delivers nothing to the callbacks; the frame after it does.
  ASSERT_TRUE(client->WaitIdle(std::chrono::seconds(10)));
  headless.RunFrame();
  ASSERT_TRUE(login->ok);
  EXPECT_TRUE(result->NewlyCreated);
  EXPECT_EQ(early->error, "NotAuthenticated");  // sent before the login had a ticket

  auto update = std::make_shared<Outcome>();
  auto version = std::make_shared<backend::UpdateUserDataResult>();
  client->UpdateUserData({{"PelkMoney", "6"}}, Ok(update, version), Err(update));
  auto read = std::make_shared<Outcome>();
  auto data = std::make_shared<backend::GetUserDataResult>();
  // Queued right behind the write without waiting between them, so reading "6" below also shows
  // that the two are carried out in order.
  client->GetUserData(result->PlayFabId, Ok(read, data), Err(read));
  ASSERT_TRUE(client->WaitIdle(std::chrono::seconds(10)));
  headless.RunFrame();
  // Version 1, not 2: the early write that was refused did not count.
  EXPECT_EQ(version->DataVersion, 1u);
  ASSERT_TRUE(read->ok);
  ASSERT_TRUE(data->Data);
  EXPECT_EQ(data->Data->at("PelkMoney").Value, "6");

  // A write that expects other values than those held is refused as a conflict and writes nothing.
  auto stale = std::make_shared<Outcome>();
  // The second map holds the expected values. The store has "6" by now and this call expects "5",
  // so "9" must not be written.
  client->UpdateUserData({{"PelkMoney", "9"}}, {{"PelkMoney", "5"}}, Ok<backend::UpdateUserDataResult>(stale), Err(stale));
  auto fresh = std::make_shared<Outcome>();
  // std::nullopt expects the key to be absent. Both expectations hold only if the stale write
  // before it left "6" in place.
  client->UpdateUserData({{"PelkMoney", "7"}, {"RozoZiru", "1"}}, {{"PelkMoney", "6"}, {"RozoZiru", std::nullopt}},
                         Ok(fresh, version), Err(fresh));
  ASSERT_TRUE(client->WaitIdle(std::chrono::seconds(10)));
  headless.RunFrame();
  EXPECT_EQ(stale->error, "Conflict");
  EXPECT_TRUE(fresh->ok) << fresh->error;
  // Two keys written by one call raise the version by one, from 1 to 2, and the refused write adds
  // nothing.
  EXPECT_EQ(version->DataVersion, 2u);

  // The store is the data folder's: a second client on it knows the account and its secret.
  auto again = ServiceBackendClient::ForSettings("", headless.dataFolder());
  again->SetTitleId("T1TLE");
  auto wrong = std::make_shared<Outcome>();
  // The id is already registered, so a different secret is refused and no new account takes its
  // place.
  again->LoginWithCustomID("dev-1", "not-the-registered-secret", true, Ok<backend::LoginResult>(wrong), Err(wrong));
  ASSERT_TRUE(again->WaitIdle(std::chrono::seconds(10)));
  headless.RunFrame();
  EXPECT_EQ(wrong->error, "InvalidCredentials");
  EXPECT_TRUE(std::filesystem::exists(headless.dataFolder() / "backend.sqlite"));
}

// A blocked store may delay an answer but not the frames; the answer still comes once the lock is
// released.
TEST(ServiceBackendClientTest, TheEmbeddedCoreNeverHoldsAFrame) {
  testing_support::HeadlessWorld headless;
  auto client = ServiceBackendClient::ForSettings("", headless.dataFolder());
  client->SetTitleId("T1TLE");
  // Another connection holds the store's write lock: a request waits for it on the client's
  // thread while the frames go on.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((headless.dataFolder() / "backend.sqlite").c_str(), &other), SQLITE_OK);
  // EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first read or write
  // and leave the request nothing to wait for.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  auto login = std::make_shared<Outcome>();
  client->LoginWithCustomID("dev-1", kSecret, true, Ok<backend::LoginResult>(login), Err(login));
  // These frames run while the lock is held. If the request ran on this thread, it would meet the
  // lock here and could not succeed later.
  for (int i = 0; i < 3; ++i) headless.RunFrame();
  EXPECT_FALSE(login->answered);
  // Ends the transaction and with it the lock, so the waiting login can go through before
  // WaitIdle's ten seconds are over.
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  ASSERT_TRUE(client->WaitIdle(std::chrono::seconds(10)));
  headless.RunFrame();
  EXPECT_TRUE(login->ok);
}

// A login reply must have all it needs or the whole call fails, while a bad entry among user data
// costs only that entry.
TEST(ServiceBackendClientTest, MalformedRepliesAreFailuresOrSkippedEntries) {
  testing_support::HeadlessWorld headless;
  struct Case {
    const char* what;
    backend::CoreReply reply;
    bool ok;
  };
  // Status 200 alone is not enough: all but two of the bad replies carry it. The oversized one is
  // a single byte above the limit.
  const Case logins[] = {
      {"no answer", {0, "connection refused"}, false},
      {"not JSON", {200, "<html>"}, false},
      {"no data", {200, R"({"code":200})"}, false},
      {"no ticket", {200, R"({"code":200,"data":{"PlayFabId":"P1"}})"}, false},
      {"empty id", {200, R"({"code":200,"data":{"PlayFabId":"","SessionTicket":"t"}})"}, false},
      {"id not a text", {200, R"({"code":200,"data":{"PlayFabId":7,"SessionTicket":"t"}})"}, false},
      {"an error with data", {401, R"({"code":401,"error":"InvalidCredentials","data":{}})"}, false},
      {"oversized", {200, std::string(ServiceBackendClient::kMaxReplyBytes + 1, ' ')}, false},
      {"good", {200, R"({"code":200,"data":{"PlayFabId":"P1","SessionTicket":"t"}})"}, true},
  };
  for (const Case& c : logins) {
    // The function stands in for the transport and returns the case's reply whatever is sent. It
    // holds c by reference, which is sound because the client ends with each pass of the loop.
    ServiceBackendClient client([&c](const std::string&, const std::string&, const std::string&) { return c.reply; },
                                false);
    auto o = std::make_shared<Outcome>();
    client.LoginWithCustomID("id", kSecret, true, Ok<backend::LoginResult>(o), Err(o));
    headless.RunFrame();
    // Checked apart from ok: a bad reply must still reach the failure callback, or a caller would
    // wait forever.
    EXPECT_TRUE(o->answered) << c.what;
    EXPECT_EQ(o->ok, c.ok) << c.what;
  }

  ServiceBackendClient client(
      [](const std::string&, const std::string&, const std::string&) {
        // One good entry, one whose Value is a number and one that is a text instead of an object.
        // Only the first may reach the result, and each of the others leaves a line in the log.
        return backend::CoreReply{
            200, R"({"code":200,"data":{"Data":{"PelkMoney":{"Value":"12"},"RozoZiru":{"Value":3},"PlayerData":"x"}}})"};
      },
      false);
  auto o = std::make_shared<Outcome>();
  auto data = std::make_shared<backend::GetUserDataResult>();
  client.GetUserData("P1", Ok(o, data), Err(o));
  headless.RunFrame();
  ASSERT_TRUE(data->Data);
  EXPECT_EQ(data->Data->size(), 1u);
  EXPECT_EQ(data->Data->at("PelkMoney").Value, "12");
  EXPECT_TRUE(headless.log().Contains("\"RozoZiru\" without a text value skipped"));
  EXPECT_TRUE(headless.log().Contains("\"PlayerData\" without a text value skipped"));
}

TEST(ServiceBackendClientTest, OverHttpAnAnswerForAWorldThatWentIsDropped) {
  testing_files::TempFolder folder;
  testing_support::BackendProcess server(folder.Path() / "backend.sqlite");
  ASSERT_TRUE(server.Running());
  auto client = ServiceBackendClient::OverHttp(server.Host());
  client->SetTitleId("T1TLE");
  auto login = std::make_shared<Outcome>();
  {
    testing_support::HeadlessWorld headless;
    auto result = std::make_shared<backend::LoginResult>();
    // The client was made before this world and outlives it; the world here only provides the
    // frames that deliver answers.
    client->LoginWithCustomID("dev-1", kSecret, true, Ok(login, result), Err(login));
    ASSERT_TRUE(client->WaitIdle(std::chrono::seconds(10)));
    headless.RunFrame();
    ASSERT_TRUE(login->ok);

    auto late = std::make_shared<Outcome>();
    client->UpdateUserData({{"PelkMoney", "1"}}, Ok<backend::UpdateUserDataResult>(late), Err(late));
    // The world goes while the request may still be in flight.
  }
  // The request must still come to its end with no world to deliver to, or this wait would time
  // out.
  ASSERT_TRUE(client->WaitIdle(std::chrono::seconds(10)));

  // A refused host fails every call without sending anything.
  testing_support::HeadlessWorld headless;
  auto refused = ServiceBackendClient::OverHttp("file:///etc/passwd");
  auto o = std::make_shared<Outcome>();
  refused->LoginWithCustomID("dev-1", kSecret, true, Ok<backend::LoginResult>(o), Err(o));
  // One frame is enough without WaitIdle, as no request is under way.
  headless.RunFrame();
  EXPECT_EQ(o->error, "ServiceUnavailable");
}

}  // namespace
