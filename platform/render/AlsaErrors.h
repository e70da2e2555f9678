#pragma once

namespace render {

// ALSA writes its own lines to standard error for every device SDL tries; the one line the game
// says of a missing device is enough. Call before SDL opens its audio.
void SilenceAlsaErrors();

}  // namespace render
