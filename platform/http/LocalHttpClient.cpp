/*
 * Queues the callback of each request and matches answers to them oldest first, posting each call
 * to the main thread instead of making it in place.
 */
#include "platform/http/LocalHttpClient.h"

#include <utility>

#include "platform/engine/World.h"

namespace http {

void LocalHttpClient::SendGet(std::string url, ResponseCallback done) {
  urls_.push_back(std::move(url));
  pending_.push_back(std::move(done));
}

bool LocalHttpClient::Answer(HttpResponse response) {
  if (pending_.empty()) return false;
  ResponseCallback done = std::move(pending_.front());
  pending_.pop_front();
  // A request without a callback is still used up and counts as answered; only the post is left
  // out.
  if (done) {
    engine::World::Current().mainThread().Post(
        [done = std::move(done), response = std::move(response)]() mutable { done(std::move(response)); });
  }
  return true;
}

}  // namespace http
