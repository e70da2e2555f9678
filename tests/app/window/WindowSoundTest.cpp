/*
 * Checks the mixer by running a headless world frame by frame and measuring the samples it returns
 * for each frame. Most tests put sources, voices or a car into the world, advance it together with
 * the mixer, and judge the collected samples by audible length, loudness or pitch. The order
 * matters throughout: a frame runs first, then one mix is taken for it, and after something is
 * switched off one mix is thrown away before silence is expected. The placing rule is also tested
 * alone with fixed positions, and the last test drives the mixer from the game's own sound
 * manager.
 */
#include "app/window/WindowSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "frame/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/GameFixture.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using app::WindowSound;

// One channel of the mixer's left-right pairs.
std::vector<float> Channel(const std::vector<float>& stereo, std::size_t which) {
  std::vector<float> out;
  // The samples alternate left, right, so `which` is 0 for left and 1 for right, and a step of two
  // stays on that side.
  for (std::size_t i = which; i < stereo.size(); i += 2) out.push_back(stereo[i]);
  return out;
}

// The world is declared before the mixer because the mixer is built from it; members are destroyed
// in reverse order, so the world also outlives the mixer. The two sample buffers only grow until a
// test clears them, and a test that compares both sides has to keep them in step.
struct WindowSoundTest : ::testing::Test {
  testing_support::HeadlessWorld h;
  WindowSound sound{h.world()};
  std::vector<float> heard;  // the left channel
  std::vector<float> right;

  // Adds a new object with a clip that exists only as a path and a length; no sound file is loaded
  // here. The world owns the source, so the reference is good only while its object lives. Sources
  // from earlier rounds of a loop stay in the world unless the test destroys them.
  audio::AudioSource& Source(const std::string& path, float length, bool loop = false) {
    auto clip = std::make_shared<audio::AudioClip>();
    clip->path = path;
    clip->length = length;
    auto& source = h.world().CreateObject("Speaker").AddComponent<audio::AudioSource>();
    // Nothing is to sound before the test itself calls Play or PlayOneShot.
    source.playOnAwake = false;
    source.loop = loop;
    source.clip = std::move(clip);
    return source;
  }
  // Runs the frames and keeps what each mixed.
  void Listen(double seconds) {
    // One mix per frame keeps the samples in step with game time. The new samples are appended, so
    // successive calls form one continuous recording.
    for (double t = 0; t < seconds; t += testing_support::HeadlessWorld::kStep) {
      h.RunFrame();
      const std::vector<float> mixed = sound.Mix();
      const std::vector<float> l = Channel(mixed, 0), r = Channel(mixed, 1);
      heard.insert(heard.end(), l.begin(), l.end());
      right.insert(right.end(), r.begin(), r.end());
    }
  }
  // Seconds from the first to the last sample that is not silent; 0 when all is silent.
  double Audible() const {
    // These starting values mark silence: if no sample passes the threshold, `first` stays at the
    // end and `last` at 0, so `first > last`. Quiet gaps between two audible samples count towards
    // the length, and the +1 includes both end samples.
    std::size_t first = heard.size(), last = 0;
    for (std::size_t i = 0; i < heard.size(); ++i) {
      if (std::fabs(heard[i]) > 1e-3f) {
        first = std::min(first, i);
        last = i;
      }
    }
    return first > last ? 0 : static_cast<double>(last - first + 1) / WindowSound::kRate;
  }
};

// Root mean square over the half-open range from `from` to `to`. The range must not be empty, or
// the division is 0/0, and `to` must not pass the end of the samples.
double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

// Upward zero crossings per second: the pitch of a tone.
double Pitch(const std::vector<float>& s) {
  // Each full wave crosses upwards once, so 50 crossings in half a second of samples give 100 per
  // second. Silence has no negative sample and gives 0.
  int crossings = 0;
  for (std::size_t i = 1; i < s.size(); ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
  return crossings * static_cast<double>(WindowSound::kRate) / static_cast<double>(s.size());
}

// With no source in the world the mixer must still deliver a full second of samples, all silent.
// The 2% margin leaves room for whole frames not adding up to exactly one second.
TEST_F(WindowSoundTest, MixesOneSamplePerGameTimeStep) {
  Listen(1);
  EXPECT_NEAR(static_cast<double>(heard.size()), WindowSound::kRate, WindowSound::kRate * 0.02);
  EXPECT_EQ(Audible(), 0);
}

TEST_F(WindowSoundTest, EachKindOfClipSoundsForAboutItsLength) {
  struct Case {
    const char* path;
    float length;
    bool audible;
  };
  // The engine loop must stay silent even when played as a clip; the engine's tone is tested
  // further down from a VehicleController, without a source being set up.
  const Case cases[] = {
      {"Sound/UI/Click", 0.15f, true},       {"Sound/UI/CarBuy", 1.8f, true},
      {"Sound/Car/CarHorn", 0.8f, true},     {"Sound/People/ManHit1", 1.2f, true},
      {"Sound/Car/ExhaustPop0", 0.3f, true}, {"Sound/Car/ParkingSensorBeep", 0.4f, true},
      {"Sound/SafetyBeltWarning", 1, true},  {"Sound/MenuTheme", 3, true},
      {"Sound/Car/EngineLoop", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    heard.clear();
    audio::AudioSource& source = Source(c.path, c.length);
    source.Play();
    // The extra half second would reveal a clip that runs on too long. For the 0.15 s click, the
    // audible part must be over 0.06 s and at most 0.16 s.
    Listen(c.length + 0.5);
    if (!c.audible) {
      EXPECT_EQ(Audible(), 0);
      continue;
    }
    // The noise and the interface tones fade out, so their last audible sample comes early;
    // the music fades in and out.
    EXPECT_GT(Audible(), c.length * 0.4);
    EXPECT_LE(Audible(), c.length + 0.01);
  }
}

TEST_F(WindowSoundTest, OneShotsPlayOnTopAtTheirVolume) {
  audio::AudioSource& source = Source("Sound/Car/CarHorn", 0.5f);
  auto beep = std::make_shared<audio::AudioClip>();
  beep->path = "Sound/Car/ParkingSensorBeep";
  beep->length = 0.3f;
  source.volume = 0.5f;
  // The source's own horn clip is never started, so the peaks measured here come from the beep
  // alone.
  source.PlayOneShot(beep);
  Listen(0.2);
  float loudHalf = 0;
  for (float s : heard) loudHalf = std::max(loudHalf, std::fabs(s));
  heard.clear();
  source.volume = 1;
  source.PlayOneShot(beep);
  Listen(0.2);
  float loud = 0;
  for (float s : heard) loud = std::max(loud, std::fabs(s));
  // Without this check two silent recordings would pass the next one, since 0 is twice 0.
  EXPECT_GT(loudHalf, 0.01f);
  EXPECT_NEAR(loud, 2 * loudHalf, 0.02f);
}

TEST_F(WindowSoundTest, ASourceSwitchedOffOrStoppedGoesQuiet) {
  // The three ways are switching the object off, stopping the source, and destroying the object of
  // a looping source. The horn lasts 2 s and is cut after 0.3 s, so it would still be sounding
  // during the half second listened to afterwards if the cut had no effect.
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    heard.clear();
    audio::AudioSource& source = Source("Sound/Car/CarHorn", 2, way == 2);
    source.Play();
    Listen(0.3);
    EXPECT_GT(Audible(), 0.2);
    if (way == 0) source.gameObject().SetActive(false);
    if (way == 1) source.Stop();
    // `source` refers to a component of this object, so it must not be used after this.
    if (way == 2) h.world().Destroy(&source.gameObject());
    h.RunFrame();
    sound.Mix();  // the frame it stopped in
    heard.clear();
    Listen(0.5);
    EXPECT_EQ(Audible(), 0);
  }
}

TEST_F(WindowSoundTest, TheEngineToneRisesWithTheRpm) {
  auto& car = h.world().CreateObject("Car").AddComponent<vehicle::VehicleController>();
  car.engineRunning = true;
  std::vector<double> pitches;
  for (float rpm : {900.0f, 3000.0f, 6500.0f}) {
    std::vector<float> tone;
    for (int i = 0; i < 30; ++i) {
      h.RunFrame();
      // Set after the frame and before the mix, so that the mixer reads this value whatever the
      // frame did to the engine speed.
      car.engineRPM = rpm;
      const std::vector<float> mixed = Channel(sound.Mix(), 0);
      if (i >= 5) tone.insert(tone.end(), mixed.begin(), mixed.end());  // past the glide
    }
    pitches.push_back(Pitch(tone));
  }
  EXPECT_GT(pitches[0], 20);
  EXPECT_GT(pitches[1], pitches[0] * 1.5);
  EXPECT_GT(pitches[2], pitches[1] * 1.5);
  car.engineRunning = false;
  heard.clear();
  h.RunFrame();
  sound.Mix();
  Listen(0.2);
  EXPECT_EQ(Audible(), 0);
}

TEST_F(WindowSoundTest, VoiceFramesComeOutAsGiven) {
  auto& voice = h.world().CreateObject("Voice").AddComponent<audio::AudioSource>();
  std::vector<std::int16_t> frame(960);
  // A ramp from -10000 in steps of 97 that wraps below 10000: sample 0 is -10000, sample 100 is
  // -300, and sample 207 has wrapped to -9921. Neighbours differ, so a lost, repeated or shifted
  // sample shows up. The subtraction wraps in unsigned arithmetic, and the cast brings back the
  // negative value.
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::int16_t>((i * 97) % 20000 - 10000);
  h.RunFrame();
  sound.Mix();
  voice.PlayStreamFrame(frame);
  Listen(0.1);
  ASSERT_GE(heard.size(), frame.size());
  // Without a listener a voice is heard in the middle.
  for (std::size_t i = 0; i < frame.size(); ++i) ASSERT_FLOAT_EQ(heard[i], frame[i] / 32768.0f) << i;
  EXPECT_EQ(right, heard);
  for (std::size_t i = frame.size(); i < heard.size(); ++i) ASSERT_EQ(heard[i], 0) << i;
}

TEST(WindowSoundPlaceTest, AVoiceIsFainterFarAwayAndLouderOnItsSide) {
  const WindowSound::Listener ahead{{0, 1, 0}, engine::Quaternion::Identity()};
  // Turned to look along +x: its right is -z.
  const WindowSound::Listener turned{{0, 1, 0}, engine::Quaternion::Euler(0, 90, 0)};
  struct Case {
    const char* what;
    WindowSound::Listener listener;
    engine::Vector3 at;
    float left, right;
  };
  for (const Case& c : {
           // The expected gains fit 5 divided by the distance, capped at 1: at 20 that is 0.25, at
           // 10 it is 0.5. A voice fully to one side reaches the other ear at a fifth of that, so
           // 10 to the right gives 0.5 right and 0.1 left.
           Case{"at the listener", ahead, {0, 1, 0}, 1, 1},
           Case{"close ahead", ahead, {0, 1, 4}, 1, 1},
           Case{"ahead, 4x as far", ahead, {0, 1, 20}, 0.25f, 0.25f},
           Case{"overhead", ahead, {0, 11, 0}, 0.5f, 0.5f},
           Case{"close left", ahead, {-3, 1, 0}, 1, 0.2f},
           Case{"far right", ahead, {10, 1, 0}, 0.1f, 0.5f},
           Case{"right of the turned listener", turned, {0, 1, -5}, 0.2f, 1},
           Case{"ahead of the turned listener", turned, {10, 1, 0}, 0.5f, 0.5f},
       }) {
    const WindowSound::Gains g = WindowSound::Place(c.at, c.listener);
    EXPECT_NEAR(g.left, c.left, 1e-4f) << c.what;
    EXPECT_NEAR(g.right, c.right, 1e-4f) << c.what;
  }
}

// The mixer places each speaker where its object stands, and follows it as it moves.
TEST_F(WindowSoundTest, EachVoiceIsHeardFromWhereItsSpeakerIs) {
  auto& near = h.world().CreateObject("NearLeft").AddComponent<audio::AudioSource>();
  auto& far = h.world().CreateObject("FarRight").AddComponent<audio::AudioSource>();
  near.transform().SetPosition({-4, 0, 2});
  far.transform().SetPosition({30, 0, 10});
  sound.SetListener({{0, 0, 0}, engine::Quaternion::Identity()});
  // A constant signal makes the loudness a direct reading of the gain: at full gain it is 10000 /
  // 32768, about 0.305.
  const std::vector<std::int16_t> frame(960, 10000);
  h.RunFrame();
  sound.Mix();
  near.PlayStreamFrame(frame);
  Listen(0.05);
  ASSERT_GE(heard.size(), frame.size());
  // The speaker is about 4.5 away, near enough for full gain on its own side.
  EXPECT_NEAR(Rms(heard, 0, frame.size()), 10000 / 32768.0, 1e-3);
  EXPECT_LT(Rms(right, 0, frame.size()), 0.5 * Rms(heard, 0, frame.size()));

  heard.clear();
  right.clear();
  far.PlayStreamFrame(frame);
  Listen(0.05);
  ASSERT_GE(heard.size(), frame.size());
  EXPECT_GT(Rms(right, 0, frame.size()), 2 * Rms(heard, 0, frame.size()));
  // At a distance of about 31.6 the gain is near 0.16, below the quarter allowed here.
  EXPECT_LT(Rms(right, 0, frame.size()), 0.25 * 10000 / 32768.0);

  // The near speaker walks to the right: its next frame comes from there.
  near.transform().SetPosition({4, 0, 2});
  Listen(0.05);
  heard.clear();
  right.clear();
  near.PlayStreamFrame(frame);
  Listen(0.05);
  ASSERT_GE(heard.size(), frame.size());
  // The position mirrors the first one, so the sides swap. The first 100 samples are left out of
  // the comparison.
  EXPECT_GT(Rms(right, 100, frame.size()), 2 * Rms(heard, 100, frame.size()));
}

TEST_F(WindowSoundTest, MusicIsAQuietTuneThatFollowsItsSourcesVolume) {
  audio::AudioSource& music = Source("Sound/MenuTheme", 60);
  music.Play();
  Listen(4);
  const std::vector<float> full = heard;
  const std::size_t second = WindowSound::kRate;
  ASSERT_GE(full.size(), 4 * second);
  // A tune: it moves, its loudness changes from beat to beat, and it stays under the sounds.
  float peak = 0;
  for (float s : full) peak = std::max(peak, std::fabs(s));
  EXPECT_GT(peak, 0.05f);
  EXPECT_LT(peak, 0.25f);
  EXPECT_GT(Pitch(full), 50);
  std::vector<double> beats;
  // Cuts seconds one to four into slices of an eighth of a second; the first second is skipped so
  // that the fade-in does not pass for a change of beat.
  for (std::size_t at = second; at + second / 8 <= 4 * second; at += second / 8) {
    beats.push_back(Rms(full, at, at + second / 8));
  }
  const auto [quiet, loud] = std::minmax_element(beats.begin(), beats.end());
  EXPECT_GT(*loud, 2 * *quiet);

  // Played again, the same tune; the source turned down halfway turns it down.
  heard.clear();
  // The 60 s clip is still playing here, so matching the first recording shows that Play starts it
  // again from the beginning.
  music.Play();
  Listen(2);
  music.volume = 0.5f;
  Listen(2);
  ASSERT_GE(heard.size(), 4 * second);
  for (std::size_t i = 0; i < 2 * second; i += 997) ASSERT_NEAR(heard[i], full[i], 1e-5f) << i;
  // Skips a tenth of a second after the volume change. Both recordings are measured over the same
  // stretch, because the tune's own loudness varies.
  const std::size_t after = 2 * second + second / 10;
  EXPECT_NEAR(Rms(heard, after, 4 * second) / Rms(full, after, 4 * second), 0.5, 0.01);
}

TEST_F(WindowSoundTest, EachTrackHasItsOwnTuneAndALoopingOneGoesOn) {
  std::vector<std::vector<float>> tunes;
  for (const char* path : {"Sound/MenuTheme", "Sound/CityDrive", "Sound/NightRun"}) {
    heard.clear();
    audio::AudioSource& music = Source(path, 3, true);
    music.Play();
    Listen(8);
    music.Stop();
    h.RunFrame();
    sound.Mix();
    // Round and round past its length, each turn the same.
    const std::size_t turn = 3 * WindowSound::kRate;
    ASSERT_GE(heard.size(), 8 * WindowSound::kRate);
    EXPECT_GT(Rms(heard, turn + turn / 3, 2 * turn - turn / 3), 0.01) << path;
    // Compares the middle third of the first turn, seconds 1 to 2, with the same part of the
    // second, seconds 4 to 5, away from the fades at the ends.
    for (std::size_t i = turn / 3; i < 2 * turn / 3; i += 991) ASSERT_NEAR(heard[i + turn], heard[i], 1e-4f) << path;
    tunes.push_back(heard);
  }
  for (std::size_t a = 0; a < tunes.size(); ++a) {
    for (std::size_t b = a + 1; b < tunes.size(); ++b) {
      double apart = 0, size = 0;
      for (std::size_t i = 0; i < 3 * WindowSound::kRate; ++i) {
        apart += std::fabs(tunes[a][i] - tunes[b][i]);
        size += std::fabs(tunes[a][i]);
      }
      // Identical tunes would give a sum of 0; the difference has to exceed half of the first
      // tune's own size.
      EXPECT_GT(apart, size / 2) << a << " " << b;
    }
  }
}

// The game's own playlist on its own music source: the music switch and a stop silence it.
TEST(WindowSoundGameTest, TheMusicSwitchOffOrAStopSilencesTheTrack) {
  for (const bool bySwitch : {true, false}) {
    SCOPED_TRACE(bySwitch);
    testing_support::GameFixture game;
    prefs::PlayerPrefs::SetString("MusicIndex", "1");
    auto* manager = game.world()
                        .Instantiate(game.world().resources().LoadTemplate(content::paths::SoundManager))
                        ->GetComponent<SoundManager>();
    game.RunFrame();
    WindowSound sound{game.world()};
    manager->PlayMusic(manager->musicLists[0]);
    std::vector<float> heard;
    for (int i = 0; i < 120; ++i) {
      game.RunFrame();
      const std::vector<float> mixed = sound.Mix();
      heard.insert(heard.end(), mixed.begin(), mixed.end());
    }
    // Only the second half is measured, to leave out the start of the track. Both channels are in
    // the buffer here.
    EXPECT_GT(Rms(heard, heard.size() / 2, heard.size()), 0.01);
    if (bySwitch) {
      prefs::PlayerPrefs::SetString("MusicIndex", "0");
      manager->CheckSoundSystem();
    } else {
      manager->MusicSource->Stop();
    }
    game.RunFrame();
    sound.Mix();
    heard.clear();
    for (int i = 0; i < 60; ++i) {
      game.RunFrame();
      const std::vector<float> mixed = sound.Mix();
      heard.insert(heard.end(), mixed.begin(), mixed.end());
    }
    ASSERT_FALSE(heard.empty());
    // The mean of squares is 0 only if every sample is exactly 0, so not even a faint remainder
    // passes. The check above keeps an empty buffer from ending in 0/0.
    EXPECT_EQ(Rms(heard, 0, heard.size()), 0);
  }
}

}  // namespace
