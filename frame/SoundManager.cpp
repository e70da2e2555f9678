/*
 * Runs the music playlist and the interface sounds, both under switches stored in the preferences.
 * PlayMusic picks a track, PlayTrack starts it and sets a timer for its length, and the timer
 * calls NextPlayMusic, so the list goes on by itself. Interface sounds are short-lived copies of a
 * template. Silences are counted in one number for the whole program, which the sound switch
 * consults before the stored text; QuickSound ties such a silence to the component that runs it.
 */
#include "frame/SoundManager.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "frame/AppValueNames.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Log.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"

engine::Ref<SoundManager> SoundManager::Instance;

namespace {

// The number of SoundMute guards that are still active. Sound is off while it is above 0, so
// overlapping silences can end in any order.
int g_muteDepth = 0;

std::string SwitchKey(bool music) {
  // The literal names serve as keys while no AppValueNames is held.
  if (AppValueNames::Held()) {
    return music ? AppValueNames::Held()->MusicIndexText : AppValueNames::Held()->SoundIndexText;
  }
  return music ? "MusicIndex" : "SoundIndex";
}

bool Contains(const std::string& text, char c) { return text.find(c) != std::string::npos; }

// The container under which the vehicle controller keeps a car's sounds.
constexpr std::string_view kCarAudioHolder = "All Audio Sources";

}  // namespace

namespace {
// The log says when the game falls silent and when its sound is back, not each nested silence.
void EndMute() {
  // With two guards alive the first to end takes the count from 2 to 1 and logs nothing; the
  // second reaches 0.
  if (--g_muteDepth == 0) engine::Log::Info("sound: back on");
}
}  // namespace

SoundMute::SoundMute() {
  if (g_muteDepth++ == 0) engine::Log::Info("sound: silenced");
}

SoundMute::~SoundMute() {
  // A guard that was moved from no longer counts, so each silence is taken off once.
  if (active_) EndMute();
}

// The count stays as it is: the silence only changes hands.
SoundMute::SoundMute(SoundMute&& other) noexcept : active_(std::exchange(other.active_, false)) {}

SoundMute& SoundMute::operator=(SoundMute&& other) noexcept {
  if (this != &other) {
    // The silence this guard already held ends first; overwriting it without this would leave the
    // count too high for good.
    if (active_) EndMute();
    active_ = std::exchange(other.active_, false);
  }
  return *this;
}

void SoundManager::Awake() { ClaimPersistentInstance(Instance, *this); }

void SoundManager::Start() { CheckSoundSystem(); }

SoundMute SoundManager::Mute() { return SoundMute(); }

bool SoundManager::Muted() {
  // Silences of destroyed components are dropped here, at the moment somebody asks, so the answer
  // does not depend on a restore that will not come.
  if (SoundManager* live = Instance.get()) live->EndSilencesOfGoneOwners();
  return g_muteDepth > 0;
}

std::string SoundManager::SoundSwitch() {
  if (Muted()) return "0";
  return prefs::PlayerPrefs::GetString(SwitchKey(false));
}

bool SoundManager::SoundActive() { return Contains(SoundSwitch(), '1'); }

std::string SoundManager::MusicSwitch() const { return prefs::PlayerPrefs::GetString(SwitchKey(true)); }

void SoundManager::CheckSoundSystem() {
  // This asks for the absence of "0", while PlayMusic asks for a "1": a switch text with neither
  // leaves the source enabled but starts no track.
  if (MusicSource) MusicSource->SetEnabled(!Contains(MusicSwitch(), '0'));
}

// Only the volume of the entry is used; the track is drawn at random from the whole list.
void SoundManager::PlayMusic(MusicList entry) {
  if (!Contains(MusicSwitch(), '1')) return;
  if (musicLists.empty()) return;
  MusicIndex = engine::Random::Range(0, static_cast<int>(musicLists.size()));
  PlayTrack(MusicIndex, entry.musicVolume, false);
}

void SoundManager::NextPlayMusic() {
  if (!Contains(MusicSwitch(), '1')) return;
  engine::Resources::UnloadUnusedAssets();
  if (musicLists.empty()) return;
  const int count = static_cast<int>(musicLists.size());
  // An index set from outside the list starts it over.
  MusicIndex = MusicIndex >= 0 && MusicIndex + 1 < count ? MusicIndex + 1 : 0;
  // With three tracks, index 0 leads to 1, and 2 leads back to 0.
  PlayTrack(MusicIndex, musicLists[static_cast<size_t>(MusicIndex)].musicVolume, true);
}

bool SoundManager::PlayTrack(int index, float volume, bool ownVolume) {
  // One timer at most may be pending. An old one left running would cut the new track short and
  // advance the list a second time.
  if (SetNextPlayMusic.valid()) {
    StopCoroutine(SetNextPlayMusic);
    SetNextPlayMusic = {};
  }
  if (!MusicSource) {
    engine::Log::Warning("PlayMusic -> SoundManager -> no music source");
    return false;
  }
  // A track whose clip is missing is passed over; once round the list at most.
  const int count = static_cast<int>(musicLists.size());
  for (int tried = 0; tried < count; ++tried) {
    // Starting at index 2 of 3, the order tried is 2, 0, 1.
    const int at = (index + tried) % count;
    const std::string path = MusicResourceName + "/" + musicLists[static_cast<size_t>(at)].audioClipName;
    const auto audioClip = std::dynamic_pointer_cast<audio::AudioClip>(engine::Resources::Load(path));
    if (!audioClip) {
      engine::Log::Warning("PlayMusic -> SoundManager -> no clip at " + path);
      continue;
    }
    MusicIndex = at;
    audio::AudioSource& source = *MusicSource;
    source.clip = audioClip;
    // The volume is read at the track really found, which may lie after the one asked for.
    source.volume = ownVolume ? musicLists[static_cast<size_t>(at)].musicVolume : volume;
    source.Play();
    SetNextPlayMusic = StartCoroutine(SetNextMusic(audioClip->length));
    return true;
  }
  // No track can play: the playlist rests until the next PlayMusic.
  MusicSource->Stop();
  return false;
}

engine::Routine SoundManager::SetNextMusic(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  // This routine is the running one and ends here; the next track starts a fresh one.
  SetNextPlayMusic = {};
  // With the handle cleared, PlayTrack does not try to stop the routine that is calling it.
  NextPlayMusic();
}

void SoundManager::CreateSoundPrefab(SoundID id) {
  engine::Resources::UnloadUnusedAssets();
  if (!SoundActive()) return;
  // The search does not end at the first match: several entries with the same id sound together,
  // and one that fails does not hold back the rest.
  for (const SoundList& sound : soundLists) {
    if (sound.soundID != id) continue;
    const std::string path = SoundResourceName + "/" + sound.audioClipName;
    playedSounds.push_back({id, path, sound.volume});
    const auto clip = std::dynamic_pointer_cast<audio::AudioClip>(engine::Resources::Load(path));
    if (!clip) {
      engine::Log::Warning("CreateSoundPrefab -> SoundManager -> no clip at " + path);
      continue;
    }
    engine::GameObject* object = world().Instantiate(SoundPrefab);
    if (!object) {
      engine::Log::Warning("CreateSoundPrefab -> SoundManager -> no sound template");
      continue;
    }
    audio::AudioSource* source = object->GetComponent<audio::AudioSource>();
    if (!source) {
      engine::Log::Warning("CreateSoundPrefab -> SoundManager -> the sound template has no audio source");
      // Without this the useless copy would stay in the scene, as the timed destroy below is not
      // reached.
      world().Destroy(object);
      continue;
    }
    source->clip = clip;
    source->volume = sound.volume;
    source->loop = sound.loopActive;
    source->Play();
    // A looping sound is cut after one length as well.
    world().Destroy(object, clip->length);
  }
}

void SoundManager::MusicBackgroundVolumeSetting(float volume) {
  if (MusicSource) MusicSource->volume = volume;
}

// The stored switch is not written, so the next CheckSoundSystem sets the source by that switch
// again.
void SoundManager::CheckRadioButton() {
  if (MusicSource) MusicSource->SetEnabled(!MusicSource->enabled());
}

engine::Routine SoundManager::QuickSound(bool restore) {
  engine::RunningOwner who;
  // The owner is known only once the routine runs, so it is fetched before the silence is recorded
  // or ended.
  co_await who;
  if (restore) {
    RestoreSounds(who.owner);
  } else {
    SilenceSounds(who.owner);
  }
  co_await engine::NextFrame{};
}

void SoundManager::EndSilencesOfGoneOwners() {
  // An owner is gone when its shared pointer is empty or the object pointer inside it is null.
  // Erasing the entry destroys its SoundMute, which lowers the count.
  std::erase_if(quickSoundSilences_, [](const OwnedSilence& s) { return !s.owner || !*s.owner; });
}

void SoundManager::SilenceSounds(const std::shared_ptr<engine::Object*>& owner) {
  // The silence lives in memory: the stored switch stays the player's, even when the game is
  // closed before the restore. A second silence of the same owner changes nothing.
  tempSoundIndex = prefs::PlayerPrefs::GetString(SwitchKey(false));
  EndSilencesOfGoneOwners();
  const bool held = std::any_of(quickSoundSilences_.begin(), quickSoundSilences_.end(),
                                [&](const OwnedSilence& s) { return s.owner == owner; });
  // Without a living owner no silence is recorded, since the next sweep would drop it at once.
  if (!held && owner && *owner) quickSoundSilences_.push_back({owner, SoundMute()});
  // This reads the music switch alone, so a silence of the sounds does not stop the music.
  CheckSoundSystem();
}

void SoundManager::RestoreSounds(const std::shared_ptr<engine::Object*>& owner) {
  std::erase_if(quickSoundSilences_, [&](const OwnedSilence& s) { return s.owner == owner; });
  EndSilencesOfGoneOwners();
  CheckSoundSystem();
  // Read after this owner's silence is gone: if another component still holds one, the switch
  // reads "0" and the car sources are disabled.
  const bool on = !Contains(SoundSwitch(), '0');
  std::vector<engine::GameObject*> holders;
  for (engine::GameObject* root : world().Roots()) {
    root->Walk(false, [&](engine::GameObject& object) {
      if (object.name == kCarAudioHolder) holders.push_back(&object);
      return true;
    });
  }
  for (engine::GameObject* holder : holders) {
    // Only direct children of the holder are visited, not deeper levels.
    for (engine::Transform* child : holder->transform().Children()) {
      for (audio::AudioSource* source : child->gameObject().GetComponents<audio::AudioSource>()) {
        source->SetEnabled(on);
      }
    }
  }
}
