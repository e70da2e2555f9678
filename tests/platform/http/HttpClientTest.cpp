/*
 * Tests the network client against a small server on the loopback interface, and the local client
 * without any network. Fetch blocks and returns its response directly, while SendGet hands the
 * response to the main thread's queue, where it waits until a frame runs. The tests therefore
 * check twice: nothing has arrived before RunFrame, and the answer is there after it. The server
 * can hold a reply back, which lets a test time out a request or destroy the world in the middle
 * of one.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/http/LocalHttpClient.h"
#include "platform/http/NetworkHttpClient.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using namespace std::chrono_literals;
using http::HttpResponse;
using http::NetworkHttpClient;

// A server on the loopback interface only, on a free port, for the length of one test.
class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Get("/api/time", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"datetime":"2026-12-18T08:00:00-05:00"})", "application/json");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    server_.Get("/sized", [](const httplib::Request& req, httplib::Response& res) {
      // The caller picks the body's length in bytes through the "n" parameter, so a test can land
      // exactly on the size limit or one past it.
      res.set_content(std::string(std::stoul(req.get_param_value("n")), 'x'), "text/plain");
    });
    // Holds its reply until the test lets it go, so the client's timeout decides.
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      arrived_ = true;
      arrival_.notify_all();
      // The wait frees the mutex, so Release and WaitArrived can take it meanwhile. It ends after
      // five seconds even if no one releases it.
      release_.wait_for(lock, 5s, [this] { return released_; });
      res.set_content("late", "text/plain");
    });
    // Bound and listening here; connections wait in the backlog until the loop accepts them.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~LoopbackServer() {
    // The order matters: a handler held in "/stall" is let go first, so that stopping the server
    // and joining its thread need not wait out the five seconds.
    Release();
    server_.stop();
    thread_.join();
  }
  // Lets a held reply go.
  void Release() {
    {
      // The flag changes under the mutex, so a handler between checking it and going to sleep
      // cannot miss the wake-up. It is never reset: later requests for "/stall" are answered at
      // once.
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    release_.notify_all();
  }
  // Until a request for "/stall" has reached the server.
  bool WaitArrived() {
    std::unique_lock lock(mutex_);
    // False means that five seconds passed without such a request.
    return arrival_.wait_for(lock, 5s, [this] { return arrived_; });
  }
  bool bound() const { return port_ > 0; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  // Guards released_ and arrived_, which the server's handler and the test's thread share.
  std::mutex mutex_;
  std::condition_variable release_;
  std::condition_variable arrival_;
  bool released_ = false;
  bool arrived_ = false;
};

TEST(NetworkHttpClientTest, FetchReadsBodyStatusAndFailures) {
  LoopbackServer server;
  ASSERT_TRUE(server.bound());

  const HttpResponse ok = NetworkHttpClient::Fetch(server.Url("/api/time"), 2s);
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body, R"({"datetime":"2026-12-18T08:00:00-05:00"})");

  const HttpResponse missing = NetworkHttpClient::Fetch(server.Url("/missing"), 2s);
  EXPECT_FALSE(missing.ok) << "a 404 page is not an answer";
  EXPECT_EQ(missing.status, 404);
  EXPECT_FALSE(missing.error.empty());

  EXPECT_EQ(missing.body, "not here");

  const std::string limit = std::to_string(NetworkHttpClient::kMaxBodyBytes);
  // A body of exactly kMaxBodyBytes is accepted whole; one byte more, below, is refused and none
  // of it is handed on.
  const HttpResponse full = NetworkHttpClient::Fetch(server.Url("/sized?n=" + limit), 2s);
  EXPECT_TRUE(full.ok);
  EXPECT_EQ(full.body.size(), NetworkHttpClient::kMaxBodyBytes);
  engine::LogCapture log;
  const HttpResponse over =
      NetworkHttpClient::Fetch(server.Url("/sized?n=" + std::to_string(NetworkHttpClient::kMaxBodyBytes + 1)), 2s);
  EXPECT_FALSE(over.ok);
  EXPECT_TRUE(over.body.empty());
  EXPECT_EQ(over.error, "reply too long");
  EXPECT_TRUE(log.Contains("refused a reply of more than " + limit + " bytes"));

  // The server holds this reply far longer than 200 ms, so the client gives up without a status
  // line and the status stays 0.
  const HttpResponse stalled = NetworkHttpClient::Fetch(server.Url("/stall"), 200ms);
  EXPECT_FALSE(stalled.ok);
  EXPECT_EQ(stalled.status, 0);
  EXPECT_FALSE(stalled.error.empty());
}

TEST(NetworkHttpClientTest, RefusesWhatIsNotAnHttpUrlWithoutSending) {
  for (const char* url : {"", "/api/timezone/America/New_York", "ftp://127.0.0.1/x", "http:///path",
                          "http://127.0.0.1/a b", "file:///etc/hosts"}) {
    const HttpResponse response = NetworkHttpClient::Fetch(url, 200ms);
    EXPECT_FALSE(response.ok) << url;
    EXPECT_EQ(response.error, "invalid URL") << url;
  }
}

TEST(NetworkHttpClientTest, AnswerArrivesThroughTheMainThreadQueueNotInsideTheCall) {
  LoopbackServer server;
  ASSERT_TRUE(server.bound());
  testing_support::HeadlessWorld h;
  std::optional<HttpResponse> answer;
  {
    // The client lives only inside this block, so the answer must survive in the queue after the
    // client is gone.
    NetworkHttpClient client(2s);
    client.SendGet(server.Url("/api/time"), [&answer](HttpResponse r) { answer = std::move(r); });
    // Once the client is idle the worker has done its part, so an answer still missing here is
    // waiting in the queue and not merely late.
    ASSERT_TRUE(client.WaitIdle(5s));
    EXPECT_FALSE(answer.has_value()) << "answered on the worker instead of the main thread";
    EXPECT_EQ(h.world().mainThread().Pending(), 1);
  }
  h.RunFrame();
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(answer->ok);
  EXPECT_NE(answer->body.find("2026-12-18"), std::string::npos);
}

TEST(NetworkHttpClientTest, AWorldDestroyedWhileItsRequestIsInFlightIsNeverWritten) {
  LoopbackServer server;
  ASSERT_TRUE(server.bound());
  // Made before the world and used after it, since the request has to outlive the world it was
  // sent from.
  NetworkHttpClient client(5s);
  bool answered = false;
  auto world = std::make_unique<testing_support::HeadlessWorld>();
  client.SendGet(server.Url("/stall"), [&answered](HttpResponse) { answered = true; });
  // Without this wait the world might be destroyed before the request reached the server, and the
  // test would no longer cover a request in flight.
  ASSERT_TRUE(server.WaitArrived());
  world.reset();
  // Only now can the reply come, when the world that asked is already gone.
  server.Release();
  ASSERT_TRUE(client.WaitIdle(5s));
  // The answer had nowhere to go; a world made afterwards does not receive it either.
  testing_support::HeadlessWorld next;
  EXPECT_EQ(next.world().mainThread().Pending(), 0);
  next.RunFrame();
  EXPECT_FALSE(answered);
}

TEST(NetworkHttpClientTest, RefusesOverlongAndControlCharacterUrlsBeforeTheLibraryParsesThem) {
  LoopbackServer server;
  ASSERT_TRUE(server.bound());
  const std::string base = server.Url("/missing?pad=");
  // Fills the query up to an exact total length: a base of 35 characters and a length of 2048 give
  // 2013 letters. The length must not be below the base's, or the unsigned subtraction wraps.
  auto padded = [&base](size_t length) { return base + std::string(length - base.size(), 'a'); };
  struct Case {
    std::string url;
    bool sent;
    const char* logged;
  };
  // The logged lengths are whole URLs: 2049 is the limit plus one, and 15019 is 7 for the scheme,
  // 15000 letters and 12 for the rest.
  const Case cases[] = {
      {padded(NetworkHttpClient::kMaxUrlLength), true, nullptr},
      {padded(NetworkHttpClient::kMaxUrlLength + 1), false, "a URL of 2049 characters"},
      {"http://" + std::string(15000, 'h') + ".example/api", false, "a URL of 15019 characters"},
      {server.Url("/api/time\x01"), false, "control character"},
      {server.Url("/api/time\x7f"), false, "control character"},
      {server.Url("/api/time\r\nX: y"), false, "control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url.substr(0, 60));
    engine::LogCapture log;
    const HttpResponse direct = NetworkHttpClient::Fetch(c.url, 2s);
    if (c.sent) {
      // The 404 comes from the server's "/missing" page, which proves that the request went out.
      EXPECT_EQ(direct.status, 404) << "a URL at the limit is sent";
      EXPECT_FALSE(log.Contains("refused"));
      continue;
    }
    EXPECT_EQ(direct.error, "invalid URL");
    EXPECT_TRUE(log.Contains(c.logged));
    // Through the queue the refusal is answered in the frame, like any failure.
    testing_support::HeadlessWorld h;
    NetworkHttpClient client(2s);
    std::optional<HttpResponse> answer;
    // The direct Fetch has already logged its refusal; clearing the log makes the count below
    // cover SendGet alone.
    log.Clear();
    client.SendGet(c.url, [&answer](HttpResponse r) { answer = std::move(r); });
    // The refusal is logged during the call itself, although the callback waits for the frame.
    EXPECT_EQ(log.Count("NetworkHttpClient -> refused"), 1);
    EXPECT_FALSE(answer.has_value());
    h.RunFrame();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->error, "invalid URL");
  }
}

TEST(LocalHttpClientTest, KeepsRequestsUntilAnsweredInOrder) {
  testing_support::HeadlessWorld h;
  http::LocalHttpClient client;
  std::vector<std::string> got;
  client.SendGet("http://a/1", [&got](HttpResponse r) { got.push_back("1:" + r.body); });
  client.SendGet("http://a/2", [&got](HttpResponse r) { got.push_back("2:" + r.error); });
  EXPECT_EQ(client.RequestedUrls(), (std::vector<std::string>{"http://a/1", "http://a/2"}));
  // Each Answer goes to the oldest request still waiting, so the success belongs to "/1" and the
  // failure to "/2". With none left, the third call returns false.
  EXPECT_TRUE(client.Answer(HttpResponse::Success("x")));
  EXPECT_TRUE(client.Answer(HttpResponse::Failure("down")));
  EXPECT_FALSE(client.Answer(HttpResponse::Success("y")));
  // Answering only queues the callbacks; they run in the frame, in the order of the answers.
  EXPECT_TRUE(got.empty());
  h.RunFrame();
  EXPECT_EQ(got, (std::vector<std::string>{"1:x", "2:down"}));
}

TEST(LocalHttpClientTest, TheDefaultClientIsLocal) {
  // Installing null leaves no chosen client, so Get falls back to the default one.
  http::HttpClient::Install(nullptr);
  EXPECT_NE(dynamic_cast<http::LocalHttpClient*>(http::HttpClient::Get().get()), nullptr);
}

}  // namespace
