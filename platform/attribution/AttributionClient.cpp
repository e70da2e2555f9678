#include "platform/attribution/AttributionClient.h"

#include <mutex>
#include <utility>

#include "platform/attribution/RecordingAttributionClient.h"

namespace attribution {
namespace {

struct Slot {
  std::mutex mutex;
  std::shared_ptr<AttributionClient> client = std::make_shared<RecordingAttributionClient>();
};

Slot& TheSlot() {
  static Slot slot;
  return slot;
}

}  // namespace

AttributionClient& AttributionClient::Get() {
  auto& slot = TheSlot();
  std::lock_guard lock(slot.mutex);
  return *slot.client;
}

void AttributionClient::Install(std::shared_ptr<AttributionClient> client) {
  if (!client) client = std::make_shared<RecordingAttributionClient>();
  auto& slot = TheSlot();
  std::lock_guard lock(slot.mutex);
  slot.client = std::move(client);
}

std::shared_ptr<AttributionClient> AttributionClient::Installed() {
  auto& slot = TheSlot();
  std::lock_guard lock(slot.mutex);
  return slot.client;
}

}  // namespace attribution
