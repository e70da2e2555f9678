#pragma once
#include "platform/engine/ResourceStore.h"

namespace content {

// The music tracks and interface sounds (clips by path with their lengths), and the sound
// manager's template with its playlist, sound list, music source and one-shot sound object.
void RegisterSoundTemplates(engine::ResourceStore& store);

}  // namespace content
