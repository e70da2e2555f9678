#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// The mission city's scene manager. So far only its presence, which the shared driving
// screens read to tell the two cities apart; the mission flow comes with the city.
class CityModeManager : public engine::Component {
 public:
  // Alive only while the mission city is loaded.
  static inline engine::Ref<CityModeManager> Instance;

  void Awake() override { Instance = this; }
};
