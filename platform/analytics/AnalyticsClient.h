#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace analytics {

enum class ResourceFlow { Source, Sink };  // earned, spent

enum class ProgressionStatus { Start = 1, Complete = 2, Fail = 3 };

// The analytics service as the game sees it. Platform services follow one pattern: an
// interface, a recording local implementation that tests read, and a static slot that
// the game reaches through Get() and the app or a test fills with Install().
class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;

  virtual void SetCustomUserId(std::string_view id) = 0;
  virtual void Initialize() = 0;
  virtual void DesignEvent(std::string_view eventName) = 0;
  virtual void DesignEvent(std::string_view eventName, float value) = 0;
  virtual void ResourceEvent(ResourceFlow flow, std::string_view currency, float amount,
                             std::string_view itemType, std::string_view itemId) = 0;
  virtual void ProgressionEvent(ProgressionStatus status, std::string_view progression1,
                                std::string_view progression2, std::string_view progression3) = 0;
  // Holds a named timer while the app is in the background and lets it run on again.
  virtual void PauseTimer(std::string_view timerName) = 0;
  virtual void ResumeTimer(std::string_view timerName) = 0;

  // The installed client; a recording one until another is installed.
  static AnalyticsClient& Get();
  // Installs a client; nullptr installs a fresh recording one.
  static void Install(std::shared_ptr<AnalyticsClient> client);
  static std::shared_ptr<AnalyticsClient> Installed();
};

}  // namespace analytics
