#pragma once
#include "platform/engine/Component.h"

namespace voice {

// Marks the object whose audio source plays one room player's voice.
class VoiceSpeaker : public engine::Component {
 public:
  int actor = 0;  // 0: nobody yet
};

}  // namespace voice
