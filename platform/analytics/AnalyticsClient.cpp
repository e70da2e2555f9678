/*
 * Binds the analytics interface to its shared slot and turns each call on the recording client
 * into one entry of calls_. Every recording method wraps its arguments in the struct for its kind
 * and appends it, so the list keeps the order across all kinds. DesignEventNames filters that one
 * list afterwards.
 */
#include "platform/analytics/AnalyticsClient.h"

#include <utility>

#include "platform/analytics/RecordingAnalyticsClient.h"
#include "platform/engine/ServiceSlot.h"

namespace analytics {
namespace {
using Slot = engine::ServiceSlot<AnalyticsClient, RecordingAnalyticsClient>;
}  // namespace

AnalyticsClient& AnalyticsClient::Get() { return Slot::Get(); }
void AnalyticsClient::Install(std::shared_ptr<AnalyticsClient> client) { Slot::Install(std::move(client)); }
std::shared_ptr<AnalyticsClient> AnalyticsClient::Installed() { return Slot::Installed(); }

void RecordingAnalyticsClient::SetCustomUserId(std::string_view id) {
  // The view is copied into a string because the entry may outlive the caller's text.
  calls_.emplace_back(CustomUserIdCall{std::string(id)});
}

void RecordingAnalyticsClient::Initialize() { calls_.emplace_back(InitializeCall{}); }

void RecordingAnalyticsClient::DesignEvent(std::string_view eventName) {
  calls_.emplace_back(DesignEventCall{std::string(eventName), std::nullopt});
}

void RecordingAnalyticsClient::DesignEvent(std::string_view eventName, float value) {
  calls_.emplace_back(DesignEventCall{std::string(eventName), value});
}

void RecordingAnalyticsClient::ResourceEvent(ResourceFlow flow, std::string_view currency,
                                             float amount, std::string_view itemType,
                                             std::string_view itemId) {
  // The amount is kept as given, with no sign added for a sink; flow tells the direction.
  calls_.emplace_back(ResourceEventCall{flow, std::string(currency), amount, std::string(itemType),
                                        std::string(itemId)});
}

void RecordingAnalyticsClient::ProgressionEvent(ProgressionStatus status,
                                                std::string_view progression1,
                                                std::string_view progression2,
                                                std::string_view progression3) {
  calls_.emplace_back(ProgressionEventCall{status, std::string(progression1),
                                           std::string(progression2), std::string(progression3)});
}

void RecordingAnalyticsClient::PauseTimer(std::string_view timerName) {
  // Pausing and resuming share one record type, told apart by the flag, so Of<TimerCall>() gives
  // both in the order they came.
  calls_.emplace_back(TimerCall{std::string(timerName), true});
}

void RecordingAnalyticsClient::ResumeTimer(std::string_view timerName) {
  calls_.emplace_back(TimerCall{std::string(timerName), false});
}

std::vector<std::string> RecordingAnalyticsClient::DesignEventNames() const {
  std::vector<std::string> names;
  // Events sent with and without a value are both included, and a name sent twice appears twice.
  for (const auto& call : Of<DesignEventCall>()) names.push_back(call.eventName);
  return names;
}

}  // namespace analytics
