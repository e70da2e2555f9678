#pragma once
#include <functional>
#include <memory>
#include <string>

namespace http {

// The outcome of one request. ok only when a reply came with a 2xx status.
struct HttpResponse {
  bool ok = false;
  int status = 0;      // 0 when no reply came
  std::string body;    // the reply text, also for a non-2xx status
  std::string error;   // why it failed; empty when ok

  static HttpResponse Success(std::string body, int status = 200) { return {true, status, std::move(body), {}}; }
  static HttpResponse Failure(std::string error, int status = 0) { return {false, status, {}, std::move(error)}; }
};

using ResponseCallback = std::function<void(HttpResponse)>;

// Plain HTTP requests as the game sees them. The answer always arrives through the main-thread
// queue of the world that was current when the request was made, never inside the call; when
// that world is gone by then, the answer is dropped.
class HttpClient {
 public:
  virtual ~HttpClient() = default;

  virtual void SendGet(std::string url, ResponseCallback done) = 0;

  // The installed client, shared so that an Install from elsewhere cannot free it under the
  // caller; a local one that never reaches the network until another is installed.
  static std::shared_ptr<HttpClient> Get();
  // Installs a client; nullptr installs a fresh local one.
  static void Install(std::shared_ptr<HttpClient> client);
};

}  // namespace http
