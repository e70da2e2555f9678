/*
 * Routes the static access points of the ad interface to one shared service slot, whose local
 * fallback type is LocalAdClient.
 */
#include "platform/ads/AdClient.h"

#include <utility>

#include "platform/ads/LocalAdClient.h"
#include "platform/engine/ServiceSlot.h"

namespace ads {
namespace {
using Slot = engine::ServiceSlot<AdClient, LocalAdClient>;
}  // namespace

AdClient& AdClient::Get() { return Slot::Get(); }
void AdClient::Install(std::shared_ptr<AdClient> client) { Slot::Install(std::move(client)); }
std::shared_ptr<AdClient> AdClient::Installed() { return Slot::Installed(); }

}  // namespace ads
