/*
 * Runs the match-start countdown from a timestamp shared through the room's properties, so no
 * local start time is stored. Enabling or a property change arms it, each update recomputes the
 * time left, and expiry disables it before telling the listeners.
 */
#include "platform/rooms/CountdownTimer.h"

#include "platform/rooms/RoomService.h"

namespace rooms {

namespace {
RoomClient* Client() {
  RoomService* service = RoomService::Installed();
  return service ? &service->Client() : nullptr;
}

const std::int32_t* StartTime(const RoomClient& client) {
  return client.InRoom() ? Find<std::int32_t>(client.Room().properties, kStartTimeKey) : nullptr;
}
}  // namespace

void CountdownTimer::SetStartTime() {
  if (RoomClient* client = Client()) client->SetRoomProperties({{kStartTimeKey, client->ServerTimestamp()}});
}

void CountdownTimer::OnEnable() {
  if (RoomClient* client = Client()) client->AddListener(this);
  Initialize();
}

void CountdownTimer::OnDisable() {
  running_ = false;
  if (RoomClient* client = Client()) client->RemoveListener(this);
}

double CountdownTimer::Remaining() const {
  const RoomClient* client = Client();
  const std::int32_t* start = client ? StartTime(*client) : nullptr;
  // With start 1000 and now 4000, 2 s are left. Without a start time the full 5 s are returned, so
  // a running countdown cannot expire if the property goes away.
  return start ? start_countdown::Remaining(client->ServerTimestamp(), *start) : start_countdown::kSeconds;
}

void CountdownTimer::Initialize() {
  if (!isActiveAndEnabled()) return;
  const RoomClient* client = Client();
  if (!client || !StartTime(*client)) return;
  if (Remaining() > 0) {
    running_ = true;
  } else {
    End();
  }
}

void CountdownTimer::Update() {
  if (running_ && Remaining() <= 0) End();
}

void CountdownTimer::End() {
  running_ = false;
  SetEnabled(false);
  // Iterates over a copy, so a listener may change the list while it is being called.
  const auto listeners = OnCountdownTimerHasExpired;
  for (const auto& f : listeners) f();
}

}  // namespace rooms
