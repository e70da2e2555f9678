/*
 * Each frame Update first puts out last frame's flames and then, if the engine speed, gas and time
 * window allow, lights them again with fresh random textures and sizes, which gives the flicker.
 * _hasFlashed links the two halves: EnableEffects does nothing while it is set, so DisableEffects
 * has to run first. Awake must gather the renderers before either has anything to act on.
 */
#include "driving/ExhaustFlashController.h"

#include "frame/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/World.h"
#include "platform/paint/Material.h"
#include "platform/paint/MeshRenderer.h"
#include "platform/paint/Texture.h"
#include "platform/vehicle/VehicleController.h"

namespace {
constexpr float kMinRpm = 5000;
constexpr float kMaxRpm = 5500;
constexpr float kGasLifted = 0.25f;
constexpr float kFlameWindow = 1;
constexpr float kPopVolume = 0.65f;
}  // namespace

void ExhaustFlashController::Awake() {
  vehicleController = gameObject().GetComponentInParent<vehicle::VehicleController>();
  audioSource = gameObject().GetComponent<audio::AudioSource>();
  ExhaustFlashSettings();
}

void ExhaustFlashController::ExhaustFlashSettings() {
  meshRenderers.clear();
  for (paint::MeshRenderer* r : gameObject().GetComponentsInChildren<paint::MeshRenderer>(true)) meshRenderers.emplace_back(r);
  DisableEffects();
}

void ExhaustFlashController::Update() {
  vehicle::VehicleController* car = vehicleController.get();
  if (!ActiveExhaustFlash || !car) return;
  if (_hasFlashed) DisableEffects();
  // Only gas at or above the threshold refills the time window. Once flameTime has passed 1, the
  // flames stay out until the driver presses the gas and lifts again.
  if (car->gasInput >= kGasLifted) flameTime = 0;
  if (car->engineRPM >= kMinRpm && car->engineRPM <= kMaxRpm && car->gasInput <= kGasLifted &&
      flameTime <= kFlameWindow) {
    flameTime += static_cast<float>(world().time().deltaTime);
    EnableEffects();
  }
}

void ExhaustFlashController::EnableEffects() {
  if (_hasFlashed) return;
  engine::RandomSource& random = world().random();
  for (const auto& ref : meshRenderers) {
    paint::MeshRenderer* piece = ref.get();
    if (!piece) continue;
    if (!flashTextures.empty()) {
      if (std::shared_ptr<paint::Material> mat = piece->GetSharedMaterial(0)) {
        mat->SetTexture("_MainTex", flashTextures[random.Range(0, static_cast<int>(flashTextures.size()))]);
      }
    }
    const float s = random.Range(MinFlashScale, MaxFlashScale);
    // The piece takes the random size across y and z and its parent takes it along x. With s = 0.7
    // the scales are {1, 0.7, 0.7} and {0.7, 1, 1}. Pieces under one parent share the x scale of
    // the last one handled.
    piece->transform().localScale = {1, s, s};
    if (engine::Transform* parent = piece->transform().parent()) parent->localScale = {s, 1, 1};
    piece->SetEnabled(true);
  }
  Sound();
  _hasFlashed = true;
}

void ExhaustFlashController::DisableEffects() {
  for (const auto& ref : meshRenderers) {
    if (paint::MeshRenderer* piece = ref.get()) piece->SetEnabled(false);
  }
  _hasFlashed = false;
}

void ExhaustFlashController::Sound() {
  audio::AudioSource* source = audioSource.get();
  if (!source || ExhaustSounds.empty() || !SoundManager::SoundActive()) return;
  source->clip = ExhaustSounds[world().random().Range(0, static_cast<int>(ExhaustSounds.size()))];
  source->volume = kPopVolume;
  source->Play();
}
