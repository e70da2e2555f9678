#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/window/MusicTune.h"
#include "platform/audio/AudioCapture.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class World;
}

namespace app {

// What the window plays: the sounds and music the game starts, each made by code from its
// clip's path since there are no sound files, the running car's engine as a tone that follows
// its RPM, and each player's voice as it came, placed where its speaker is. Reading the game
// only, it never changes it.
class WindowSound {
 public:
  static constexpr int kRate = 48000;
  // The voice a clip is given by its path.
  enum class Voice { Silent, Tone, Beep, Horn, Noise, Music };

  // Where the sound is heard from: the camera, looking along its +z with +x at its right.
  struct Listener {
    engine::Vector3 position;
    engine::Quaternion rotation;
  };
  struct Gains {
    float left = 1, right = 1;
  };
  // Full within kNear metres, then fainter with the distance; louder in the ear on its side.
  static Gains Place(const engine::Vector3& at, const Listener& listener);
  static constexpr float kNear = 5;

  explicit WindowSound(engine::World& world);

  // Voices are placed from here on; until the first call they are heard in the middle.
  void SetListener(const Listener& listener) { listener_ = listener; }
  // The sound of the game time since the last call at kRate in -1..1, left and right in turn.
  std::vector<float> Mix();

 private:
  struct Playing {
    Voice voice = Voice::Silent;
    float pitch = 0;  // Hz
    double start = 0;
    float length = 0;
    float volume = 1;  // as last mixed; a source's own clip follows the source's volume
    float level = 0;   // how loud its voice is mixed
    bool loop = false;
    bool oneShot = false;
    std::uint32_t noise = 1;
    std::optional<MusicTune> tune;
    engine::Ref<const audio::AudioSource> origin;
  };

  void TakeStarts();
  bool Stopped(const Playing& p, double now) const;
  float Sample(Playing& p, double at) const;
  void MixEngine(std::vector<float>& out);
  void MixStreams(std::vector<float>& stereo);

  // One speaker's voice still to be heard, and the gains it was last heard at.
  struct Stream {
    engine::Ref<const audio::AudioSource> origin;
    std::deque<float> samples;
    std::optional<Gains> gains;
  };

  engine::World& world_;
  audio::AudioCapture capture_;
  std::vector<Playing> playing_;
  std::vector<Stream> streams_;
  std::optional<Listener> listener_;
  std::int64_t mixedTo_;  // samples of game time mixed so far
  double enginePhase_ = 0;
  float engineHz_ = 0;
};

}  // namespace app
