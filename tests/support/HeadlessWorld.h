#pragma once
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/prefs/PreferenceStore.h"

namespace testing_support {

// A headless world for tests: fake clock, fixed frame step, captured log, an in-memory
// preference store, a fresh temporary data folder, and the platform's settable services
// (device, vehicle controller settings, analytics) back at their defaults.
class HeadlessWorld {
 public:
  static constexpr double kStep = 1.0 / 60.0;

  explicit HeadlessWorld(std::uint32_t seed = 1);
  ~HeadlessWorld();
  HeadlessWorld(const HeadlessWorld&) = delete;
  HeadlessWorld& operator=(const HeadlessWorld&) = delete;

  engine::World& world() { return *world_; }
  engine::FakeClock& clock() { return *clock_; }
  engine::LogCapture& log() { return log_; }
  prefs::PreferenceStore& store() { return *store_; }
  const std::filesystem::path& dataFolder() const { return dataFolder_; }

  // One frame of kStep (or the given step).
  void RunFrame(double step = kStep);
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) RunFrame();
  }
  // Frames of kStep until at least the given game time has passed.
  void RunFor(double seconds) {
    const int n = static_cast<int>(std::ceil(seconds / kStep - 1e-6));
    RunFrames(n);
  }
  // Frames until the condition holds or the time runs out; true when it held.
  // Presses the first visible button with that object name or label anywhere in the world,
  // as a player would; false when there is none or it is off.
  bool Press(std::string_view nameOrLabel);
  // Every visible text of the world, in hierarchy order.
  std::vector<std::string> VisibleTexts();

  template <class F>
  bool RunUntil(F&& condition, double maxSeconds) {
    const int n = static_cast<int>(std::ceil(maxSeconds / kStep));
    for (int i = 0; i < n; ++i) {
      if (condition()) return true;
      RunFrame();
    }
    return condition();
  }

 private:
  engine::LogCapture log_;
  std::filesystem::path dataFolder_;
  std::shared_ptr<prefs::PreferenceStore> store_;
  std::shared_ptr<engine::FakeClock> clock_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace testing_support
