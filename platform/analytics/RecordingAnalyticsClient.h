/*
 * Defines one comparable record per kind of analytics call and the client that gathers them in a
 * single list. Because the list holds a variant, calls of different kinds stay in one sequence,
 * and a reader can compare whole entries or pick out one kind with Of.
 */
#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/analytics/AnalyticsClient.h"

namespace analytics {

struct CustomUserIdCall {
  std::string id;
  friend bool operator==(const CustomUserIdCall&, const CustomUserIdCall&) = default;
};
// Carries no data, so two of them are equal; its place in the list is what tells when the call
// came.
struct InitializeCall {
  friend bool operator==(const InitializeCall&, const InitializeCall&) = default;
};
struct DesignEventCall {
  std::string eventName;
  // Empty when the event was sent without a value, which does not compare equal to a value of 0.
  std::optional<float> value;
  friend bool operator==(const DesignEventCall&, const DesignEventCall&) = default;
};
struct ResourceEventCall {
  ResourceFlow flow = ResourceFlow::Source;
  std::string currency;
  float amount = 0;
  std::string itemType;
  std::string itemId;
  friend bool operator==(const ResourceEventCall&, const ResourceEventCall&) = default;
};
struct ProgressionEventCall {
  // The enumeration starts at 1, so a zeroed status would name none of its values.
  ProgressionStatus status = ProgressionStatus::Start;
  std::string progression1;
  std::string progression2;
  std::string progression3;
  friend bool operator==(const ProgressionEventCall&, const ProgressionEventCall&) = default;
};

struct TimerCall {
  std::string timerName;
  bool paused = true;  // false: resumed
  friend bool operator==(const TimerCall&, const TimerCall&) = default;
};

using AnalyticsCall = std::variant<CustomUserIdCall, InitializeCall, DesignEventCall, ResourceEventCall,
                                   ProgressionEventCall, TimerCall>;

// Keeps every call in order and sends nothing: the desktop's client and the tests' fake.
class RecordingAnalyticsClient : public AnalyticsClient {
 public:
  void SetCustomUserId(std::string_view id) override;
  void Initialize() override;
  void DesignEvent(std::string_view eventName) override;
  void DesignEvent(std::string_view eventName, float value) override;
  void ResourceEvent(ResourceFlow flow, std::string_view currency, float amount,
                     std::string_view itemType, std::string_view itemId) override;
  void ProgressionEvent(ProgressionStatus status, std::string_view progression1,
                        std::string_view progression2, std::string_view progression3) override;
  void PauseTimer(std::string_view timerName) override;
  void ResumeTimer(std::string_view timerName) override;

  // Refers to the live list: later calls show up in it, and a reference to an entry can dangle
  // once the list grows or is cleared.
  const std::vector<AnalyticsCall>& Calls() const { return calls_; }
  void Clear() { calls_.clear(); }

  // The calls of one kind, in order: client.Of<DesignEventCall>().
  template <class Call>
  std::vector<Call> Of() const {
    // Holds copies, so the result stays valid after Clear or further calls. With a design event, a
    // timer call and a second design event recorded, asking for DesignEventCall gives two entries.
    std::vector<Call> out;
    for (const auto& c : calls_) {
      // get_if gives null for an entry of another kind, which is skipped; a type outside the
      // variant does not compile.
      if (const Call* call = std::get_if<Call>(&c)) out.push_back(*call);
    }
    return out;
  }
  // The names of the design events, in order.
  std::vector<std::string> DesignEventNames() const;

 private:
  std::vector<AnalyticsCall> calls_;
};

}  // namespace analytics
