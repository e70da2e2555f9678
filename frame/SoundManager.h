#pragma once
#include <memory>
#include <string>
#include <vector>

#include "frame/SoundID.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

// While a SoundMute lives, every sound maker reads the sound switch as off. The player's stored
// "SoundIndex" is never touched, so closing the game during a silence cannot lose the setting.
// A mute held by a routine ends with it, also when the routine's owner is destroyed first.
class SoundMute {
 public:
  SoundMute();
  ~SoundMute();
  SoundMute(SoundMute&& other) noexcept;
  SoundMute& operator=(SoundMute&& other) noexcept;
  SoundMute(const SoundMute&) = delete;
  SoundMute& operator=(const SoundMute&) = delete;

 private:
  bool active_ = true;
};

// The persistent manager of the music playlist and the interface sounds.
class SoundManager : public engine::Component {
 public:
  // One track of the playlist.
  struct MusicList {
    std::string audioClipName;
    float musicVolume = 1;
    float musicLowVolume = 0.3f;        // while a driving screen is shown
    float musicLowVolumeInMenu = 0.3f;  // while the car shop plays a car's engine
  };

  // One interface sound.
  struct SoundList {
    SoundID soundID = SoundID::Click;
    std::string audioClipName;
    float volume = 1;
    bool loopActive = false;
  };

  // One interface sound that was played: its clip's resource path and volume.
  struct PlayedSound {
    SoundID soundID = SoundID::Click;
    std::string clip;
    float volume = 1;
  };

  static engine::Ref<SoundManager> Instance;

  engine::Ref<audio::AudioSource> MusicSource;
  std::vector<MusicList> musicLists;
  int MusicIndex = 0;
  std::string MusicResourceName = "Sound";
  std::string SoundResourceName = "Sound/UI";
  std::vector<SoundList> soundLists;
  engine::Prefab SoundPrefab;
  engine::RoutineHandle SetNextPlayMusic;
  std::string tempSoundIndex;

  // Every interface sound the sound switch let through since the manager woke, in order, also
  // when its clip or the sound template was missing (which is logged).
  std::vector<PlayedSound> playedSounds;

  void Awake() override;
  void Start() override;

  // Starts a silence that lasts as long as the returned guard.
  static SoundMute Mute();
  static bool Muted();
  // The sound switch as every sound maker reads it: "0" while muted, else the stored text.
  static std::string SoundSwitch();
  // The sound switch contains "1".
  static bool SoundActive();

  // Enables the music source exactly when the stored "MusicIndex" does not contain "0".
  void CheckSoundSystem();
  // Starts a random track at the given entry's volume, when the music switch contains "1".
  void PlayMusic(MusicList entry);
  // Plays the track after the current one at its own volume, when the music switch contains "1".
  void NextPlayMusic();
  // Waits that many seconds, then NextPlayMusic.
  engine::Routine SetNextMusic(float seconds);
  // Plays every interface sound of that id, when the sound switch is on.
  void CreateSoundPrefab(SoundID id);
  void MusicBackgroundVolumeSetting(float volume);
  // Switches the music source off when it is on, and on when it is off.
  void CheckRadioButton();
  // false silences the interface and car sounds, true brings them back; the caller starts
  // the routine, which does its work at once and ends a frame later. The silence belongs to
  // the component that runs the routine: only its own restore ends it, and it ends when that
  // component is destroyed.
  engine::Routine QuickSound(bool restore);

 private:
  std::string MusicSwitch() const;
  // Plays the track at index, or the first after it whose clip exists; ownVolume takes that
  // track's own volume instead of the given one.
  bool PlayTrack(int index, float volume, bool ownVolume);
  void SilenceSounds(const std::shared_ptr<engine::Object*>& owner);
  void RestoreSounds(const std::shared_ptr<engine::Object*>& owner);

  // The silences between QuickSound(false) and QuickSound(true), one per component that ran
  // them; each ends with its own restore or with its component.
  struct OwnedSilence {
    std::shared_ptr<engine::Object*> owner;
    SoundMute mute;
  };
  std::vector<OwnedSilence> quickSoundSilences_;
  void EndSilencesOfGoneOwners();
};
