/*
 * Binds the static accessors to one ServiceSlot, which pairs the interface with the recording
 * client as its default. Callers share whichever client the slot holds, so installing another
 * redirects later Get calls.
 */
#include "platform/attribution/AttributionClient.h"

#include <utility>

#include "platform/attribution/RecordingAttributionClient.h"
#include "platform/engine/ServiceSlot.h"

namespace attribution {
namespace {
using Slot = engine::ServiceSlot<AttributionClient, RecordingAttributionClient>;
}  // namespace

AttributionClient& AttributionClient::Get() { return Slot::Get(); }
void AttributionClient::Install(std::shared_ptr<AttributionClient> client) { Slot::Install(std::move(client)); }
std::shared_ptr<AttributionClient> AttributionClient::Installed() { return Slot::Installed(); }

}  // namespace attribution
