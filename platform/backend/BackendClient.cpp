/*
 * Builds the readable error text and ties the static accessors to one ServiceSlot, whose default
 * is the local client.
 */
#include "platform/backend/BackendClient.h"

#include <utility>

#include "platform/backend/LocalBackendClient.h"
#include "platform/engine/ServiceSlot.h"

namespace backend {
namespace {
using Slot = engine::ServiceSlot<BackendClient, LocalBackendClient>;
}  // namespace

// Joins name and message as "Conflict: a value changed"; when one is empty the other stands alone,
// without the colon.
std::string BackendError::GenerateErrorReport() const {
  if (ErrorMessage.empty()) return Error;
  if (Error.empty()) return ErrorMessage;
  return Error + ": " + ErrorMessage;
}

BackendClient& BackendClient::Get() { return Slot::Get(); }
void BackendClient::Install(std::shared_ptr<BackendClient> client) { Slot::Install(std::move(client)); }
std::shared_ptr<BackendClient> BackendClient::Installed() { return Slot::Installed(); }

}  // namespace backend
