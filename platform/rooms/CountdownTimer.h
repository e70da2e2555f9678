#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/rooms/RoomClient.h"

// The match-start countdown on the room's "StartTime": a pure rule on the server's wrapping
// 32-bit clock, and the component that runs it.
namespace start_countdown {

inline constexpr double kSeconds = 5.0;

// Milliseconds from start to now on the server's wrapping 32-bit clock.
inline std::int32_t Elapsed(std::int32_t now, std::int32_t start) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(start));
}

// Seconds left; at or below 0 the countdown has ended.
inline double Remaining(std::int32_t now, std::int32_t start) { return kSeconds - Elapsed(now, start) / 1000.0; }

}  // namespace start_countdown

namespace rooms {

inline constexpr const char* kStartTimeKey = "StartTime";

// While enabled it looks at "StartTime" when enabled and at every room property change, and
// ends 5 s of server time after it: it disables itself and raises its expiry once. Disabled,
// it ignores further changes until enabled again.
class CountdownTimer : public engine::Component, private RoomListener {
 public:
  // Writes "StartTime" = the server's time now into the room.
  static void SetStartTime();

  std::vector<std::function<void()>> OnCountdownTimerHasExpired;
  bool Running() const { return running_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Initialize();
  void End();
  double Remaining() const;
  void OnRoomPropertiesChanged(const PropertyTable&) override { Initialize(); }

  bool running_ = false;
};

}  // namespace rooms
