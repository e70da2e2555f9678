/*
 * Two static tables feed both halves of the audio setup. RegisterSoundTemplates turns their rows
 * into clips with a path and a length, and BuildSoundManager copies the same rows into the
 * manager's playlist and sound list. Since both sides take names from the same row or enum value,
 * a new row adds the clip and its list entry together.
 */
#include "content/SoundTemplates.h"

#include <string>
#include <vector>

#include "content/GameContent.h"
#include "frame/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/World.h"

namespace content {
namespace {

// The entry goes unchanged into the manager's playlist, while the length is used just for
// registering the clip.
struct Track {
  SoundManager::MusicList entry;
  float length;
};

// The playlist: clip names under "Sound", volumes, and lengths in seconds.
const std::vector<Track>& Tracks() {
  static const std::vector<Track> list = {
      {{"MenuTheme", 0.6f, 0.2f, 0.25f}, 148.0f},
      {{"CityDrive", 0.6f, 0.2f, 0.25f}, 171.5f},
      {{"NightRun", 0.55f, 0.2f, 0.25f}, 132.0f},
  };
  return list;
}

struct Sound {
  SoundID id;
  float volume;
  float length;
};

// One clip per id under "Sound/UI", named after the id.
const std::vector<Sound>& Sounds() {
  static const std::vector<Sound> list = {
      {SoundID::Click, 1.0f, 0.15f},
      {SoundID::Gear, 0.8f, 0.35f},
      {SoundID::ParkComplate, 1.0f, 1.6f},
      {SoundID::CarBuy, 1.0f, 1.8f},
      {SoundID::DailyClick, 1.0f, 0.3f},
      {SoundID::ACHIVEMENT_BUTONLARI, 0.9f, 0.25f},
      {SoundID::ACHIVEMENT_UNLOCKED, 1.0f, 1.4f},
      {SoundID::AMARTUSOR, 0.9f, 0.9f},
      {SoundID::ARABA_BOYAMA, 0.9f, 1.1f},
      {SoundID::ARAC_MAGAZA_BUTONLARI, 0.9f, 0.2f},
      {SoundID::GERI_GELME_BUTONU, 0.9f, 0.2f},
      {SoundID::GUNLUK_ODULLER_CARK, 1.0f, 1.5f},
      {SoundID::MODFIYE_DEGISTIRME_BUTONU, 0.9f, 0.25f},
      {SoundID::OYUN_MODU_BUTONLARI, 0.9f, 0.3f},
      {SoundID::SATIN_ALINAMADI, 1.0f, 0.6f},
      {SoundID::SATIN_ALMA_BUTONLARI, 0.9f, 0.3f},
      {SoundID::SKIN_DECAL_SATIN_ALMA_VE_SECME, 0.9f, 0.7f},
      {SoundID::CARK_DONDURME, 1.0f, 4.0f},
      {SoundID::MODIFIYE_PARCALARI_SATIN_ALMA_VE_ARACA_EKLEME, 0.9f, 1.0f},
  };
  return list;
}

const engine::Prefab& SoundObject() {
  // The prefab is a function static, so it is made on the first call and shared afterwards. With
  // playOnAwake off, an instance stays silent until something starts it.
  static const engine::Prefab prefab = engine::MakePrefab("SoundPrefab", [](engine::GameObject& root) {
    root.AddComponent<audio::AudioSource>().playOnAwake = false;
  });
  return prefab;
}

void BuildSoundManager(engine::GameObject& root) {
  auto& sound = root.AddComponent<SoundManager>();
  auto& music = root.world().CreateObject("MusicSource", &root.transform());
  sound.MusicSource = &music.AddComponent<audio::AudioSource>();
  for (const Track& track : Tracks()) sound.musicLists.push_back(track.entry);
  // The name stored here must equal the last part of the clip path built in
  // RegisterSoundTemplates, so both come from EnumName.
  for (const Sound& s : Sounds()) sound.soundLists.push_back({s.id, std::string(engine::EnumName(s.id)), s.volume, false});
  sound.SoundPrefab = SoundObject();
}

}  // namespace

void RegisterSoundTemplates(engine::ResourceStore& store) {
  // A default-constructed manager supplies the folder names, so clip paths follow its own
  // defaults. Giving the built manager other folder names would leave the clips registered under
  // the old ones.
  const SoundManager defaults;
  for (const Track& track : Tracks()) {
    audio::RegisterClip(store, defaults.MusicResourceName + "/" + track.entry.audioClipName, track.length);
  }
  for (const Sound& s : Sounds()) {
    audio::RegisterClip(store, defaults.SoundResourceName + "/" + std::string(engine::EnumName(s.id)), s.length);
  }
  store.RegisterTemplate(std::string(paths::SoundManager), BuildSoundManager);
}

}  // namespace content
