#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace audio {
class AudioClip;
class AudioSource;
}
namespace paint {
class MeshRenderer;
class Texture;
}
namespace vehicle {
class VehicleController;
}

// Exhaust flames: lifting off the gas between 5000 and 5500 rpm flickers flames out of the
// exhaust for up to a second of frame time, with a pop each frame.
class ExhaustFlashController : public engine::Component {
 public:
  bool ActiveExhaustFlash = true;
  engine::Ref<vehicle::VehicleController> vehicleController;
  bool _hasFlashed = false;
  std::vector<std::shared_ptr<const paint::Texture>> flashTextures;
  std::vector<engine::Ref<paint::MeshRenderer>> meshRenderers;
  float MinFlashScale = 0.5f;
  float MaxFlashScale = 1;
  float flameTime = 0;
  std::vector<std::shared_ptr<audio::AudioClip>> ExhaustSounds;
  engine::Ref<audio::AudioSource> audioSource;

  void Awake() override;
  void Update() override;

  void EnableEffects();
  void DisableEffects();
  void Disable() { DisableEffects(); }
  void Sound();
  void ExhaustFlashSettings();
};
