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
  if (input_.Live()) {
    // A microphone keeps its own time: every whole frame it has heard goes, each once.
    for (Samples frame = input_.NextFrame(); !frame.empty(); frame = input_.NextFrame()) Take(frame, wanted, room);
    return;
  }
  pending_ = std::min(pending_ + world().time().deltaTime, kMaxBacklogSeconds + kFrameSeconds);
  while (pending_ >= kFrameSeconds - 1e-9) {
    pending_ -= kFrameSeconds;
    Take(input_.NextFrame(), wanted, room);
  }
}

void Recorder::Take(const Samples& frame, bool wanted, rooms::RoomClient* room) {
  ++captured_;
  if (!wanted) return;
  if (!encoder_) encoder_ = std::make_unique<VoiceEncoder>();
  auto bytes = encoder_->Encode(frame);
  if (bytes.empty()) return;
  room->SendVoice(bytes);
  ++sent_;
  lastSent_ = world().time().unscaledTime;
}

}  // namespace voice
