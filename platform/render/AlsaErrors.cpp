#include "platform/render/AlsaErrors.h"

#include <dlfcn.h>

#include <cstring>

namespace render {
namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

// The library SDL loads is the one found here, so its error handler is silenced before SDL
// reaches it.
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

}  // namespace render
