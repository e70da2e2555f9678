#include "platform/voice/Recorder.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/rooms/RoomService.h"

namespace voice {

namespace {
// After a long frame the recorder catches up this far at most, not with a burst of old sound.
constexpr double kMaxBacklogSeconds = 0.1;
}  // namespace

void Recorder::SetInput(std::string_view setting) {
  input_ = VoiceInput(setting);
  if (!input_.Error().empty()) {
    std::string line = "voice input: ";
    line.append(input_.Error());
    engine::Log::Warning(line);
  }
}

rooms::RoomClient* Recorder::Client() const {
  if (client) return client;
  rooms::RoomService* service = rooms::RoomService::Installed();
  return service ? &service->Client() : nullptr;
}

bool Recorder::Sending() const { return lastSent_ >= 0 && world().time().unscaledTime - lastSent_ < kSendingSeconds; }

void Recorder::Update() {
  rooms::RoomClient* room = Client();
  const bool wanted = TransmitEnabled && room && room->InRoom();
  if (!input_.HasSound()) {
    // Said once: a talk button held with nothing to record sends nothing.
    if (wanted && !saidSilent_) {
      saidSilent_ = true;
      engine::Log::Info("voice: nothing to send, no voice input");
    }
    return;
  }
  if (wanted != talking_) {
    talking_ = wanted;
    engine::Log::Info(wanted ? "voice: sending" : "voice: stopped");
  }
  pending_ = std::min(pending_ + world().time().deltaTime, kMaxBacklogSeconds + kFrameSeconds);
  while (pending_ >= kFrameSeconds - 1e-9) {
    pending_ -= kFrameSeconds;
    Samples frame = input_.NextFrame();
    // A microphone that has not heard 20 ms yet gives nothing this time.
    if (frame.empty()) continue;
    ++captured_;
    if (!wanted) continue;
    if (!encoder_) encoder_ = std::make_unique<VoiceEncoder>();
    auto bytes = encoder_->Encode(frame);
    if (bytes.empty()) continue;
    room->SendVoice(bytes);
    ++sent_;
    lastSent_ = world().time().unscaledTime;
  }
}

}  // namespace voice
