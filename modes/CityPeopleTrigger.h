#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/paint/MeshRenderer.h"

namespace audio {
class AudioSource;
}

// On the mesh object of a pedestrian figure, which carries its trigger volume; the pedestrian
// is that object's parent. A touching player car makes it cry out and vanish, and in a career
// level counts as a crash.
class CityPeopleTrigger : public engine::Component {
 public:
  bool isMan = false;
  std::vector<std::shared_ptr<audio::AudioClip>> manSounds;
  std::vector<std::shared_ptr<audio::AudioClip>> womanSounds;
  engine::Ref<paint::MeshRenderer> skinnedMeshRenderer;  // taken from this object when it wakes

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(physics::Collider& other) override;

  engine::Routine CreateSound();

 private:
  engine::Ref<audio::AudioSource> source_;
};
