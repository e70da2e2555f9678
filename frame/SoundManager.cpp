#include "frame/SoundManager.h"

#include <utility>

#include "frame/AppValueController.h"
#include "frame/PersistentManager.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"

engine::Ref<SoundManager> SoundManager::Instance;

namespace {

int g_muteDepth = 0;

std::string SwitchKey(bool music) {
  if (AppValueController::Instance) {
    return music ? AppValueController::Instance->MusicIndexText : AppValueController::Instance->SoundIndexText;
  }
  return music ? "MusicIndex" : "SoundIndex";
}

}  // namespace

SoundMute::SoundMute() { ++g_muteDepth; }

SoundMute::~SoundMute() {
  if (active_) --g_muteDepth;
}

SoundMute::SoundMute(SoundMute&& other) noexcept : active_(std::exchange(other.active_, false)) {}

SoundMute& SoundMute::operator=(SoundMute&& other) noexcept {
  if (this != &other) {
    if (active_) --g_muteDepth;
    active_ = std::exchange(other.active_, false);
  }
  return *this;
}

void SoundManager::Awake() { ClaimPersistentInstance(Instance, *this); }

void SoundManager::Start() { CheckSoundSystem(); }

SoundMute SoundManager::Mute() { return SoundMute(); }

bool SoundManager::Muted() { return g_muteDepth > 0; }

std::string SoundManager::SoundSwitch() {
  if (Muted()) return "0";
  return prefs::PlayerPrefs::GetString(SwitchKey(false));
}

bool SoundManager::SoundActive() { return SoundSwitch().find('1') != std::string::npos; }

void SoundManager::CheckSoundSystem() {
  MusicSource.enabled = prefs::PlayerPrefs::GetString(SwitchKey(true)).find('0') == std::string::npos;
}

void SoundManager::PlayMusic(MusicList entry) {
  if (prefs::PlayerPrefs::GetString(SwitchKey(true)).find('1') == std::string::npos) return;
  if (musicLists.empty()) return;
  MusicIndex = engine::Random::Range(0, static_cast<int>(musicLists.size()));
  const MusicList& track = musicLists[static_cast<size_t>(MusicIndex)];
  MusicSource.clip = MusicResourceName + "/" + track.audioClipName;
  MusicSource.volume = entry.musicVolume;
  MusicSource.playing = true;
}

void SoundManager::CreateSoundPrefab(SoundID id) {
  engine::Resources::UnloadUnusedAssets();
  if (!SoundActive()) return;
  for (const SoundList& sound : soundLists) {
    if (sound.soundID != id) continue;
    playedSounds.push_back({id, SoundResourceName + "/" + sound.audioClipName, sound.volume});
  }
}
