/*
 * Checks audio sources without real sound: clips are registered with a path and a length, playing
 * is measured against the game clock, and an AudioCapture notes each start with its source, clip,
 * volume and flags. Tests therefore combine two views, what a source says about itself now and
 * what the capture heard so far. Time moves only when a test runs the world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioCapture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/World.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using audio::AudioClip;
using audio::AudioSource;

struct AudioSourceTest : ::testing::Test {
  testing_support::HeadlessWorld h;
  audio::AudioCapture capture;

  AudioSourceTest() {
    audio::RegisterClip(h.world().resources(), "Sound/Engine", 0.5f);
    audio::RegisterClip(h.world().resources(), "Sound/UI/Click", 0.2f);
    h.RunFrame();
  }

  std::shared_ptr<AudioClip> Clip(const char* path) { return h.world().resources().Load<AudioClip>(path); }

  // playOnAwake is off unless asked for, so that a test's source stays silent until the test plays
  // it.
  AudioSource& Source(const char* name, bool playOnAwake = false) {
    auto& source = h.world().CreateObject(name).AddComponent<AudioSource>();
    source.playOnAwake = playOnAwake;
    return source;
  }
};

TEST_F(AudioSourceTest, AClipIsAnAssetWithItsPathAndLength) {
  const auto clip = Clip("Sound/UI/Click");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "Click");
  EXPECT_EQ(clip->path, "Sound/UI/Click");
  EXPECT_FLOAT_EQ(clip->length, 0.2f);
  EXPECT_FALSE(Clip("Sound/UI/Missing"));
}

TEST_F(AudioSourceTest, PlayingFollowsTheClipLengthOnTheGameClockAndLoopsUntilStopped) {
  AudioSource& once = Source("Once");
  once.clip = Clip("Sound/Engine");
  once.volume = 0.4f;
  AudioSource& looping = Source("Looping");
  looping.clip = Clip("Sound/Engine");
  looping.loop = true;
  EXPECT_FALSE(once.isPlaying());

  once.Play();
  looping.Play();
  h.RunFor(0.45);
  EXPECT_TRUE(once.isPlaying());
  // The position can lag by part of a frame step, hence the tolerance.
  EXPECT_NEAR(once.time(), 0.45f, 0.02f);
  // 0.45 s plus 0.1 s is past the clip's 0.5 s, so the single play has ended while the loop goes
  // on.
  h.RunFor(0.1);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_TRUE(looping.isPlaying());
  h.RunFor(2);
  EXPECT_TRUE(looping.isPlaying());
  // After some 2.55 s the loop has wrapped several times, and its position still stays inside the
  // 0.5 s clip.
  EXPECT_LT(looping.time(), 0.5f);
  looping.Stop();
  EXPECT_FALSE(looping.isPlaying());

  ASSERT_EQ(capture.Plays().size(), 2u);
  const audio::PlayEvent& first = capture.Plays()[0];
  EXPECT_EQ(first.source, "Once");
  EXPECT_EQ(first.clip, "Sound/Engine");
  EXPECT_FLOAT_EQ(first.volume, 0.4f);
  EXPECT_FALSE(first.loop);
  EXPECT_FALSE(first.oneShot);
  EXPECT_TRUE(capture.Plays()[1].loop);
}

TEST_F(AudioSourceTest, PlayRestartsTheClipFromItsStart) {
  AudioSource& source = Source("Source");
  source.clip = Clip("Sound/Engine");
  source.Play();
  h.RunFor(0.4);
  source.Play();
  // 0.8 s have passed since the first Play, more than the 0.5 s clip; it still plays because the
  // second call began again at 0.
  h.RunFor(0.4);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(capture.Count("Sound/Engine"), 2);
}

TEST_F(AudioSourceTest, AOneShotPlaysOnTopWithoutReplacingTheClip) {
  AudioSource& source = Source("Source");
  source.clip = Clip("Sound/Engine");
  source.volume = 0.5f;
  // The volume heard is the source's times the call's: 0.5 * 0.5 = 0.25.
  source.PlayOneShot(Clip("Sound/UI/Click"), 0.5f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.clip->path, "Sound/Engine");
  // The source's own clip was never started, so once the 0.2 s click ends nothing is playing.
  h.RunFor(0.25);
  EXPECT_FALSE(source.isPlaying());

  ASSERT_EQ(capture.Plays().size(), 1u);
  EXPECT_TRUE(capture.Plays()[0].oneShot);
  EXPECT_EQ(capture.Plays()[0].clip, "Sound/UI/Click");
  EXPECT_FLOAT_EQ(capture.Plays()[0].volume, 0.25f);

  source.PlayOneShot(nullptr);
  EXPECT_EQ(capture.Plays().size(), 1u);
}

TEST_F(AudioSourceTest, ASwitchedOffSourcePlaysNothingAndSwitchingItOnStartsItsClip) {
  AudioSource& source = Source("Beeper", true);
  source.clip = Clip("Sound/Engine");
  source.loop = true;
  source.SetEnabled(false);
  source.Play();
  source.PlayOneShot(Clip("Sound/UI/Click"));
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(capture.Plays().empty());

  // The Play refused above is not remembered; it is playOnAwake that starts the clip now.
  source.SetEnabled(true);
  EXPECT_TRUE(source.isPlaying());
  h.RunFor(1);
  source.SetEnabled(false);
  EXPECT_FALSE(source.isPlaying());
  source.SetEnabled(true);
  // Two starts, one for each time the source was switched on; the loop's wraps are not counted as
  // plays.
  EXPECT_EQ(capture.Count("Sound/Engine"), 2);

  // The object going inactive stops it as well; without playOnAwake switching on is silent.
  source.gameObject().SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  source.playOnAwake = false;
  source.gameObject().SetActive(true);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(capture.Count("Sound/Engine"), 2);
}

TEST_F(AudioSourceTest, ACaptureSeesOnlyWhatPlaysWhileItLives) {
  AudioSource& source = Source("Source");
  source.clip = Clip("Sound/UI/Click");
  source.Play();
  {
    audio::AudioCapture later;
    source.Play();
    EXPECT_EQ(later.Clips(), std::vector<std::string>{"Sound/UI/Click"});
  }
  // The outer capture heard both plays, the inner one only the play made while it existed.
  EXPECT_EQ(capture.Count("Sound/UI/Click"), 2);
}

}  // namespace
