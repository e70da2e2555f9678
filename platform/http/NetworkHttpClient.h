#pragma once
#include <chrono>
#include <string>

#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/WorkerQueue.h"
#include "platform/http/HttpClient.h"

namespace http {

// Real requests over the network, one after another on a worker thread of this client. Only
// "http://" and "https://" URLs of at most kMaxUrlLength characters and without control
// characters are sent; each request is bounded by the timeout. Destroying the client waits for
// the request in flight and drops the ones not yet sent. An answer for a world destroyed while
// its request was in flight is dropped.
class NetworkHttpClient : public HttpClient {
 public:
  explicit NetworkHttpClient(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  ~NetworkHttpClient() override;
  NetworkHttpClient(const NetworkHttpClient&) = delete;
  NetworkHttpClient& operator=(const NetworkHttpClient&) = delete;

  static constexpr std::size_t kMaxUrlLength = 2048;
  // The longest reply body taken; a longer one fails as "reply too long".
  static constexpr std::size_t kMaxBodyBytes = 1024 * 1024;

  void SendGet(std::string url, ResponseCallback done) override;
  // Blocks until every request sent so far has been answered to its queue, at most `limit`;
  // false when the limit ran out first.
  bool WaitIdle(std::chrono::milliseconds limit);

  // The blocking request itself, on the calling thread; a refused URL or reply is logged there.
  static HttpResponse Fetch(const std::string& url, std::chrono::milliseconds timeout);

 private:
  // Fetch without the log line: why the URL or the reply was refused lands in `refusal`.
  static HttpResponse Request(const std::string& url, std::chrono::milliseconds timeout, std::string& refusal);

  std::chrono::milliseconds timeout_;
  engine::WorkerQueue worker_;
};

}  // namespace http
