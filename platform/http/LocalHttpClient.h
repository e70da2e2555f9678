#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/http/HttpClient.h"

namespace http {

// Sends nothing: keeps each request until the owner answers it. The desktop's default and the
// tests' fake; main thread only.
class LocalHttpClient : public HttpClient {
 public:
  void SendGet(std::string url, ResponseCallback done) override;

  // Every URL asked for, in order.
  const std::vector<std::string>& RequestedUrls() const { return urls_; }
  int Pending() const { return static_cast<int>(pending_.size()); }
  // Answers the oldest open request through the current world's main-thread queue; false
  // when none is open.
  bool Answer(HttpResponse response);

 private:
  std::vector<std::string> urls_;
  std::deque<ResponseCallback> pending_;
};

}  // namespace http
