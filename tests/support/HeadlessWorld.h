#pragma once
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace testing_support {

// A headless world for tests: fake clock, fixed frame step, captured log.
class HeadlessWorld {
 public:
  static constexpr double kStep = 1.0 / 60.0;

  explicit HeadlessWorld(std::uint32_t seed = 1)
      : clock_(std::make_shared<engine::FakeClock>()), world_(std::make_unique<engine::World>(clock_, seed)) {}

  engine::World& world() { return *world_; }
  engine::FakeClock& clock() { return *clock_; }
  engine::LogCapture& log() { return log_; }

  // One frame of kStep (or the given step).
  void RunFrame(double step = kStep) {
    clock_->Advance(step);
    world_->Frame();
  }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) RunFrame();
  }
  // Frames of kStep until at least the given game time has passed.
  void RunFor(double seconds) {
    const int n = static_cast<int>(std::ceil(seconds / kStep - 1e-6));
    RunFrames(n);
  }

 private:
  engine::LogCapture log_;
  std::shared_ptr<engine::FakeClock> clock_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace testing_support
