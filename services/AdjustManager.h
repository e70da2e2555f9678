#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// Sends the game's attribution events. A scene object, not kept across scene loads.
class AdjustManager : public engine::Component {
 public:
  static inline engine::Ref<AdjustManager> Instance;

  void Awake() override;

  // Tracks one attribution event whose token is the given text.
  void SetEvent(std::string eventName);
};
