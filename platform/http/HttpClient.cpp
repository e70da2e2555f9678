/*
 * Keeps the installed client in an engine service slot, which is also given LocalHttpClient, the
 * client in use until another is installed.
 */
#include "platform/http/HttpClient.h"

#include <utility>

#include "platform/engine/ServiceSlot.h"
#include "platform/http/LocalHttpClient.h"

namespace http {
namespace {
using Slot = engine::ServiceSlot<HttpClient, LocalHttpClient>;
}  // namespace

std::shared_ptr<HttpClient> HttpClient::Get() { return Slot::Installed(); }
void HttpClient::Install(std::shared_ptr<HttpClient> client) { Slot::Install(std::move(client)); }

}  // namespace http
