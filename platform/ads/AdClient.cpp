#include "platform/ads/AdClient.h"

#include <mutex>
#include <utility>

#include "platform/ads/LocalAdClient.h"

namespace ads {
namespace {

struct Slot {
  std::mutex mutex;
  std::shared_ptr<AdClient> client = std::make_shared<LocalAdClient>();
};

Slot& TheSlot() {
  static Slot slot;
  return slot;
}

}  // namespace

AdClient& AdClient::Get() {
  auto& slot = TheSlot();
  std::lock_guard lock(slot.mutex);
  return *slot.client;
}

void AdClient::Install(std::shared_ptr<AdClient> client) {
  if (!client) client = std::make_shared<LocalAdClient>();
  auto& slot = TheSlot();
  std::lock_guard lock(slot.mutex);
  slot.client = std::move(client);
}

std::shared_ptr<AdClient> AdClient::Installed() {
  auto& slot = TheSlot();
  std::lock_guard lock(slot.mutex);
  return slot.client;
}

}  // namespace ads
