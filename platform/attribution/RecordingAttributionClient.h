#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/attribution/AttributionClient.h"

namespace attribution {

// Keeps every tracked token in order and sends nothing: the desktop's client and the tests' fake.
class RecordingAttributionClient : public AttributionClient {
 public:
  void TrackEvent(std::string_view eventToken) override { events_.emplace_back(eventToken); }

  const std::vector<std::string>& TrackedEvents() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  std::vector<std::string> events_;
};

}  // namespace attribution
