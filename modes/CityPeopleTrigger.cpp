/*
 * Turns a hit on a pedestrian into a reaction: OnTriggerEnter starts CreateSound and, in career
 * mode, reports GameFinish(false) to the city. CreateSound hides the mesh first but keeps the
 * object active for three seconds so that the clip can play, then switches off the parent, or this
 * object if it has none. OnEnable shows the mesh again, so a hidden figure can be used again.
 */
#include "modes/CityPeopleTrigger.h"

#include <string>

#include "frame/AppValueNames.h"
#include "modes/CityManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

std::string SoundSwitch() {
  const AppValueNames* values = AppValueNames::Held();
  return prefs::PlayerPrefs::GetString(values ? values->SoundIndexText : std::string("SoundIndex"));
}

}  // namespace

void CityPeopleTrigger::Awake() {
  source_ = &gameObject().AddComponent<audio::AudioSource>();
  source_->playOnAwake = false;
  skinnedMeshRenderer = gameObject().GetComponent<paint::MeshRenderer>();
}

void CityPeopleTrigger::OnEnable() {
  if (paint::MeshRenderer* mesh = skinnedMeshRenderer.get()) mesh->SetEnabled(true);
}

void CityPeopleTrigger::OnDisable() {
  if (paint::MeshRenderer* mesh = skinnedMeshRenderer.get()) mesh->SetEnabled(false);
}

void CityPeopleTrigger::OnTriggerEnter(physics::Collider& other) {
  // A substring match, so a tag such as PlayerCar passes as well as Player.
  if (other.gameObject().tag.find("Player") == std::string::npos) return;
  StartCoroutine(CreateSound());
  CityManager* city = CityManager::Instance.get();
  if (city && city->gameModeCategoryIndex == static_cast<int>(ParkLevelController::GameModeList::CAREER)) {
    city->GameFinish(false);
  }
}

engine::Routine CityPeopleTrigger::CreateSound() {
  if (paint::MeshRenderer* mesh = skinnedMeshRenderer.get()) mesh->SetEnabled(false);
  const auto& clips = isMan ? manSounds : womanSounds;
  audio::AudioSource* source = source_.get();
  // No clip to play stays silent.
  if (source && !clips.empty() && SoundSwitch().find('1') != std::string::npos) {
    source->clip = clips[static_cast<size_t>(world().random().Range(0, static_cast<int>(clips.size())))];
    source->volume = 0.7f;
    source->Play();
  }
  co_await engine::WaitForSeconds(3);
  // The source is looked up afresh because it may have been destroyed during the wait.
  if (audio::AudioSource* after = source_.get()) after->clip.reset();
  if (engine::Transform* parent = transform().parent()) {
    parent->gameObject().SetActive(false);
  } else {
    gameObject().SetActive(false);
  }
}
