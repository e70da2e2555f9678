/*
 * Records from the default capture device through SDL and hands the samples out in blocks. SDL's
 * thread calls Heard, which appends to the deque, and Take removes from its front; the mutex
 * guards the deque between them.
 */
#include "platform/render/Microphone.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/render/AlsaErrors.h"

namespace render {

std::unique_ptr<Microphone> Microphone::Open(std::string& error) {
  SilenceAlsaErrors();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Microphone> mic(new Microphone());
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 960;
  want.callback = &Microphone::Heard;
  // The callback gets a raw pointer, which stays good because the object is on the heap and
  // returning the unique_ptr does not move it.
  want.userdata = mic.get();
  // No changes allowed: SDL converts from whatever the device gives.
  mic->device_ = SDL_OpenAudioDevice(nullptr, 1, &want, nullptr, 0);
  if (mic->device_ == 0) {
    error = SDL_GetError();
    if (error.empty()) error = "no capture device";
    // The destructor returns early when device_ is 0, so the subsystem is released here, once.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL opens devices paused; recording starts here.
  SDL_PauseAudioDevice(mic->device_, 0);
  return mic;
}

Microphone::~Microphone() {
  if (device_ == 0) return;
  // Closing waits for the audio thread, so no callback reaches this object afterwards.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Microphone::Heard(void* self, std::uint8_t* stream, int bytes) {
  auto& mic = *static_cast<Microphone*>(self);
  const std::size_t count = static_cast<std::size_t>(std::max(bytes, 0)) / sizeof(std::int16_t);
  const std::lock_guard lock(mic.mutex_);
  for (std::size_t i = 0; i < count; ++i) {
    std::int16_t sample = 0;
    std::memcpy(&sample, stream + i * sizeof sample, sizeof sample);
    mic.buffered_.push_back(sample);
  }
  while (mic.buffered_.size() > kMaxBuffered) mic.buffered_.pop_front();
}

bool Microphone::Take(std::span<std::int16_t> out) {
  const std::lock_guard lock(mutex_);
  // All or nothing: asked for 960 samples with 959 waiting, it takes none and leaves them for the
  // next call.
  if (buffered_.size() < out.size()) return false;
  std::copy_n(buffered_.begin(), out.size(), out.begin());
  buffered_.erase(buffered_.begin(), buffered_.begin() + static_cast<std::ptrdiff_t>(out.size()));
  return true;
}

}  // namespace render
