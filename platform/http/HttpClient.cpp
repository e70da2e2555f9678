#include "platform/http/HttpClient.h"

#include <mutex>
#include <utility>

#include "platform/http/LocalHttpClient.h"

namespace http {
namespace {

struct Slot {
  std::mutex mutex;
  std::shared_ptr<HttpClient> client = std::make_shared<LocalHttpClient>();
};

Slot& TheSlot() {
  static Slot slot;
  return slot;
}

}  // namespace

std::shared_ptr<HttpClient> HttpClient::Get() {
  auto& slot = TheSlot();
  std::lock_guard lock(slot.mutex);
  return slot.client;
}

void HttpClient::Install(std::shared_ptr<HttpClient> client) {
  if (!client) client = std::make_shared<LocalHttpClient>();
  std::shared_ptr<HttpClient> old;
  {
    auto& slot = TheSlot();
    std::lock_guard lock(slot.mutex);
    old = std::exchange(slot.client, std::move(client));
  }
  // The old client may wait for its worker here, outside the lock.
  old.reset();
}

}  // namespace http
