#pragma once
#include <memory>
#include <vector>

#include "frame/VehicleExtra.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace paint {
class Material;
}
namespace vehicle {
class VehicleController;
}

// The collision sparks of a car: a burst of spark and glow pieces at the contact point that
// grows with the car's speed, changes colour and fades. The pieces are children of two
// holders, made once and reused for every burst.
class ContactSparkle : public VehicleContactSparkle {
 public:
  // One piece of a group.
  struct Contacs {
    engine::Ref<engine::GameObject> item;
    engine::Vector3 StartScale{};
    float AnimationSpeed = 0;
    engine::Vector3 EndScale{};
    std::shared_ptr<paint::Material> Material;
    engine::Color ColorStart{};
    engine::Color ColorEnd{};
    bool Finish = false;
  };

  engine::Ref<engine::GameObject> ParentGlow;
  engine::Ref<engine::GameObject> ParentParticle;
  float GlowSizeMin = 0.1f, GlowSizeMax = 0.5f;
  float ParticleSizeMin = 1, ParticleSizeMax = 2;
  float GlowStartSizeMin = 0.01f, GlowStartSizeMax = 0.05f;
  float ParticleStartSizeMin = 0.05f, ParticleStartSizeMax = 0.1f;
  float GlowAnimationSpeedMin = 2, GlowAnimationSpeedMax = 4;
  float ParticleAnimationSpeedMin = 3, ParticleAnimationSpeedMax = 6;
  std::shared_ptr<const paint::Material> GlowMat;
  std::shared_ptr<const paint::Material> ParticleMat;
  std::vector<engine::Color> StartColors;
  std::vector<engine::Color> EndColors;
  std::vector<Contacs> ParticleList;
  std::vector<Contacs> GlowList;
  engine::Ref<vehicle::VehicleController> vehicleController;
  bool GlowActive = false;
  bool ParticleActive = false;

  void Start() override;
  void OnDisable() override;

  // A contact at that world point: starts a burst when the car is faster than 5 and no burst runs.
  void Activated(engine::Vector3 point) override;
  void ParticleStart();
  void GlowStart();
  engine::Routine GlowAnimation(engine::Vector3 point);
  engine::Routine ParticleAnimation(engine::Vector3 point);

 private:
  struct Group {
    engine::Ref<engine::GameObject>* holder;
    std::vector<Contacs>* list;
    bool* active;
    bool glow;
  };
  Group Glow() { return {&ParentGlow, &GlowList, &GlowActive, true}; }
  Group Particles() { return {&ParentParticle, &ParticleList, &ParticleActive, false}; }
  void Draw(Group group);
  engine::Routine Animate(Group group, engine::Vector3 point);
  float Speed() const;
};
