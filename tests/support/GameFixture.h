#pragma once
// The whole game on a headless world: the content registered, the device set up, the menu
// scene loaded on demand. Header only, because the harness library stands on the platform
// alone and this needs the game.
#include <memory>
#include <string>
#include <string_view>

#include "content/GameBoot.h"
#include "content/GameContent.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/analytics/RecordingAnalyticsClient.h"
#include "platform/device/Device.h"
#include "platform/engine/World.h"
#include "platform/files/Files.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/HeadlessWorld.h"

namespace testing_support {

// The device the game runs on in a test.
struct DeviceSetup {
  int screenWidth = 1920;
  int screenHeight = 1080;
  int memoryMB = 6000;
  std::string uniqueId = "device-under-test";
  device::SystemLanguage language = device::SystemLanguage::English;
};

class GameFixture {
 public:
  explicit GameFixture(DeviceSetup setup = {}, std::uint32_t seed = 1) : h_(seed) {
    device::Device::SetScreenSize(setup.screenWidth, setup.screenHeight);
    device::Device::SetSystemMemorySizeMB(setup.memoryMB);
    device::Device::SetUniqueIdentifier(setup.uniqueId);
    device::Device::SetLanguage(setup.language);
    analytics_ = std::make_shared<analytics::RecordingAnalyticsClient>();
    analytics::AnalyticsClient::Install(analytics_);
    content::PrepareGame(h_.world());
  }

  HeadlessWorld& harness() { return h_; }
  engine::World& world() { return h_.world(); }
  engine::LogCapture& log() { return h_.log(); }
  prefs::PreferenceStore& store() { return h_.store(); }
  analytics::RecordingAnalyticsClient& analytics() { return *analytics_; }

  // The daily clock asks a time service, whose answers the test gives through the installed
  // HTTP client (none: it never gets a date). Without one the clock takes the device's date.
  void UseTimeService(const std::string& host = "http://time.test") {
    (void)files::WriteFileAtomic("settings.json", "{\"TimeServiceHost\": \"" + host + "\"}");
  }

  // Builds the menu scene now; its objects wake at once and start in the next frame.
  void LoadMenu() { content::OpenFirstScene(h_.world()); }

  void RunFrame() { h_.RunFrame(); }
  void RunFrames(int n) { h_.RunFrames(n); }
  void RunFor(double seconds) { h_.RunFor(seconds); }
  template <class F>
  bool RunUntil(F&& condition, double maxSeconds) {
    return h_.RunUntil(std::forward<F>(condition), maxSeconds);
  }

  double Now() const { return const_cast<HeadlessWorld&>(h_).world().time().time; }

  // A design event of exactly that name was sent.
  bool Sent(std::string_view eventName) const {
    for (const std::string& name : analytics_->DesignEventNames()) {
      if (name == eventName) return true;
    }
    return false;
  }

 private:
  HeadlessWorld h_;
  std::shared_ptr<analytics::RecordingAnalyticsClient> analytics_;
};

}  // namespace testing_support
