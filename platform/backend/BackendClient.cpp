#include "platform/backend/BackendClient.h"

#include <mutex>
#include <utility>

#include "platform/backend/LocalBackendClient.h"

namespace backend {
namespace {

struct Slot {
  std::mutex mutex;
  std::shared_ptr<BackendClient> client = std::make_shared<LocalBackendClient>();
};

Slot& TheSlot() {
  static Slot slot;
  return slot;
}

}  // namespace

std::string BackendError::GenerateErrorReport() const {
  if (ErrorMessage.empty()) return Error;
  if (Error.empty()) return ErrorMessage;
  return Error + ": " + ErrorMessage;
}

BackendClient& BackendClient::Get() {
  auto& slot = TheSlot();
  std::lock_guard lock(slot.mutex);
  return *slot.client;
}

void BackendClient::Install(std::shared_ptr<BackendClient> client) {
  if (!client) client = std::make_shared<LocalBackendClient>();
  auto& slot = TheSlot();
  std::lock_guard lock(slot.mutex);
  slot.client = std::move(client);
}

std::shared_ptr<BackendClient> BackendClient::Installed() {
  auto& slot = TheSlot();
  std::lock_guard lock(slot.mutex);
  return slot.client;
}

}  // namespace backend
