/*
 * Opens the default audio device and pushes float samples into SDL's queue, from which the device
 * plays. Open starts the audio subsystem and then the device, and the destructor undoes both in
 * reverse order. Queue asks Queued for the room left before it adds anything.
 */
#include "platform/render/SoundOutput.h"

#include <SDL.h>

#include <algorithm>

#include "platform/render/AlsaErrors.h"

namespace render {

std::unique_ptr<SoundOutput> SoundOutput::Open(std::string& error) {
  SilenceAlsaErrors();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 1024;
  // No changes allowed: SDL converts to whatever the device takes.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device == 0) {
    error = SDL_GetError();
    // SDL counts the starts of a subsystem, so each successful one is matched by one quit.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL opens a device paused: without this the queue would fill and never play.
  SDL_PauseAudioDevice(device, 0);
  return std::unique_ptr<SoundOutput>(new SoundOutput(device));
}

SoundOutput::~SoundOutput() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SoundOutput::Queue(std::span<const float> samples) {
  // With 4000 pairs waiting out of 4800, only the first 800 of the new ones are taken.
  const int room = std::max(0, kMaxQueued - Queued());
  const int count = std::min(room, static_cast<int>(samples.size() / kChannels));
  if (count == 0) return 0;
  if (SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(count * kChannels) * sizeof(float)) != 0) return 0;
  return count;
}

int SoundOutput::Queued() const {
  // SDL counts bytes: 8 make a pair, so 8192 bytes are 1024 pairs.
  return static_cast<int>(SDL_GetQueuedAudioSize(device_) / (kChannels * sizeof(float)));
}

}  // namespace render
