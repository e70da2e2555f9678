#include "platform/render/SoundOutput.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>

namespace render {
namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes its own lines to standard error for every device SDL tries; the one line the
// game says of a missing device is enough. The library SDL loads is the one found here, so
// its error handler is silenced before SDL reaches it.
void SilenceAlsaErrors() {
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  void* symbol = ::dlsym(alsa, "snd_lib_error_set_handler");
  if (!symbol) return;
  SetHandler set = nullptr;
  std::memcpy(&set, &symbol, sizeof set);
  set(IgnoreAlsaError);
}

}  // namespace

std::unique_ptr<SoundOutput> SoundOutput::Open(std::string& error) {
  SilenceAlsaErrors();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  // No changes allowed: SDL converts to whatever the device takes.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(device, 0);
  return std::unique_ptr<SoundOutput>(new SoundOutput(device));
}

SoundOutput::~SoundOutput() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SoundOutput::Queue(std::span<const float> samples) {
  const int room = std::max(0, kMaxQueued - Queued());
  const int count = std::min(room, static_cast<int>(samples.size()));
  if (count == 0) return 0;
  if (SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(count) * sizeof(float)) != 0) return 0;
  return count;
}

int SoundOutput::Queued() const { return static_cast<int>(SDL_GetQueuedAudioSize(device_) / sizeof(float)); }

}  // namespace render
