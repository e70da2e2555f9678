#pragma once
#include <cstdint>

namespace engine {

// The frame's clock readings, owned by the World.
struct TimeState {
  std::uint64_t frameCount = 0;
  double time = 0;           // scaled game time at the start of this frame
  double unscaledTime = 0;   // clock time since the world started
  double deltaTime = 0;      // scaled step of this frame
  double unscaledDeltaTime = 0;
  double fixedDeltaTime = 0.02;
  double fixedTime = 0;
  double timeScale = 1;
  double maximumDeltaTime = 1.0 / 3.0;
  bool inFixedStep = false;
  std::uint64_t endOfFrameSerial = 0;
};

// Static readings of the current world's clock, as game code reads them.
namespace Time {
float deltaTime();  // the fixed step inside FixedUpdate
float unscaledDeltaTime();
float unscaledTime();
void SetTimeScale(float scale);
std::uint64_t frameCount();
double timeAsDouble();
}  // namespace Time

}  // namespace engine
