/*
 * Drives a sound manager built from its template and reads the results from the audio capture, the
 * stored switches and the world's object count. The fixture stores both switches as on, registers
 * three short clips and replaces the track list before the first frame, so each test knows the
 * length and volume of whatever plays. Music tests advance game time past a track's end to see the
 * chain move on. The later tests silence sounds through QuickSound and then restore them, checking
 * that the stored switch keeps its text and that a silence belongs to the component that runs it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameContent.h"
#include "frame/SoundManager.h"
#include "platform/audio/AudioCapture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/GameFixture.h"

namespace {

using prefs::PlayerPrefs;
using testing_support::GameFixture;

struct SoundManagerTest : ::testing::Test {
  GameFixture game;
  audio::AudioCapture capture;
  SoundManager* sound = nullptr;

  SoundManagerTest() {
    PlayerPrefs::SetString("MusicIndex", "1");
    PlayerPrefs::SetString("SoundIndex", "1");
    auto& store = game.world().resources();
    // The lengths of 2, 3 and 1 seconds all differ, so the moment of the next start tells which
    // track was playing.
    audio::RegisterClip(store, "Sound/A", 2);
    audio::RegisterClip(store, "Sound/B", 3);
    audio::RegisterClip(store, "Sound/C", 1);
    sound = game.world()
                .Instantiate(store.LoadTemplate(content::paths::SoundManager))
                ->GetComponent<SoundManager>();
    // The main volumes 0.5, 0.7 and 0.9 differ as well, so a test can tell whose volume is in
    // force. The second number of each entry is the low volume that the radio test applies.
    sound->musicLists = {{"A", 0.5f, 0.1f, 0.2f}, {"B", 0.7f, 0.1f, 0.2f}, {"C", 0.9f, 0.1f, 0.2f}};
    game.RunFrame();
  }

  audio::AudioSource& Music() { return *sound->MusicSource; }

  // Picks the plays of the music source out of the capture, in the order they started. The results
  // are clip paths such as "Sound/A", while the track list holds only "A".
  std::vector<std::string> MusicPlays() const {
    std::vector<std::string> out;
    for (const audio::PlayEvent& e : capture.Plays()) {
      if (e.source == "MusicSource") out.push_back(e.clip);
    }
    return out;
  }

  // Counts by clip path, and the count runs from the start of the test. A test that makes several
  // sounds has to compare the count before and after a call.
  int UiPlays() const {
    int n = 0;
    for (const audio::PlayEvent& e : capture.Plays()) n += e.clip.starts_with("Sound/UI/") ? 1 : 0;
    return n;
  }
};

TEST_F(SoundManagerTest, ARandomTrackStartsAtTheCallersVolumeAndEachNextOneFollowsWhenItEnds) {
  ASSERT_EQ(SoundManager::Instance.get(), sound);
  sound->PlayMusic(sound->musicLists[0]);
  // The draw is random, so the test reads the index back and derives every later expectation from
  // it.
  const int first = sound->MusicIndex;
  ASSERT_GE(first, 0);
  ASSERT_LT(first, 3);
  const std::vector<std::string> names = {"Sound/A", "Sound/B", "Sound/C"};
  const std::vector<double> lengths = {2, 3, 1};
  EXPECT_EQ(MusicPlays(), std::vector<std::string>{names[static_cast<size_t>(first)]});
  // The entry the caller passed sets the volume, not the drawn track.
  EXPECT_FLOAT_EQ(Music().volume, 0.5f);
  EXPECT_TRUE(Music().isPlaying());

  std::vector<std::string> expected = MusicPlays();
  int index = first;
  // Four steps over three tracks pass the end of the list whatever the first draw was: from 2 the
  // order is 0, 1, 2, 0.
  for (int step = 0; step < 4; ++step) {
    // The due time is the last captured start plus that clip's length. The checks fall 0.05 s
    // before and 0.05 s after it: if A starts at 10.00, nothing new may have started by 11.95, and
    // B must have started by 12.05.
    const double due = capture.Plays().back().time + lengths[static_cast<size_t>(index)];
    game.RunFor(due - game.Now() - 0.05);
    EXPECT_EQ(MusicPlays().size(), expected.size()) << step;
    game.RunFor(0.1);
    index = (index + 1) % 3;
    expected.push_back(names[static_cast<size_t>(index)]);
    EXPECT_EQ(MusicPlays(), expected) << step;
    EXPECT_EQ(sound->MusicIndex, index);
    // From the second track on each track plays at its own volume.
    EXPECT_FLOAT_EQ(Music().volume, sound->musicLists[static_cast<size_t>(index)].musicVolume);
    EXPECT_TRUE(Music().isPlaying());
  }
}

TEST_F(SoundManagerTest, ALaterPlayMusicReplacesTheScheduleSoOnlyOneChainRuns) {
  // The one-second clip is left out, so the first schedule cannot come due during the one second
  // before the second start.
  sound->musicLists = {{"B", 0.5f, 0.1f, 0.2f}, {"A", 0.5f, 0.1f, 0.2f}};
  sound->PlayMusic(sound->musicLists[0]);
  game.RunFor(1);
  sound->PlayMusic(sound->musicLists[0]);
  // Counted after the second start, so from here on only scheduled starts can raise the number.
  const size_t started = MusicPlays().size();
  const int index = sound->MusicIndex;
  // The first schedule (due 2 or 3 s after the first start) is gone: the next track comes one
  // length after the second start.
  const double length = index == 0 ? 3 : 2;
  // A surviving first schedule would show up in every draw. With A and then A it would fire 1 s
  // into this wait, before the 2 s that are due. With B and then A both schedules would fall due
  // together, and the count would rise by two instead of one.
  game.RunFor(length - 0.05);
  EXPECT_EQ(MusicPlays().size(), started);
  game.RunFor(0.1);
  EXPECT_EQ(MusicPlays().size(), started + 1);
}

TEST_F(SoundManagerTest, WithOneTrackTheNextTrackIsTheSameOne) {
  sound->musicLists = {{"C", 0.4f, 0.1f, 0.2f}};
  sound->PlayMusic(sound->musicLists[0]);
  // The direct call wraps from index 0 back to 0 and starts C again at once. It also has to
  // replace the pending schedule: after 1.05 s a single chain gives three plays in all, while two
  // chains would give four.
  sound->NextPlayMusic();
  EXPECT_EQ(sound->MusicIndex, 0);
  game.RunFor(1.05);
  EXPECT_EQ(MusicPlays(), (std::vector<std::string>{"Sound/C", "Sound/C", "Sound/C"}));
}

TEST_F(SoundManagerTest, WithTheMusicSwitchOffNothingPlaysAndTheChainStopsWhenTheNextTrackIsDue) {
  sound->PlayMusic(sound->musicLists[0]);
  const int index = sound->MusicIndex;
  PlayerPrefs::SetString("MusicIndex", "0");
  // The stored text reaches the music source through this call, which disables the source and
  // thereby stops it.
  sound->CheckSoundSystem();
  EXPECT_FALSE(Music().enabled());
  EXPECT_FALSE(Music().isPlaying());
  // With the switch off, neither call may start a track or move the index, so the index still
  // names the track from before.
  sound->PlayMusic(sound->musicLists[2]);
  sound->NextPlayMusic();
  EXPECT_EQ(sound->MusicIndex, index);
  // Four seconds outlast the longest track, so the schedule made by the first PlayMusic has come
  // due by then. It finds the switch off, starts nothing and leaves no follow-up handle.
  game.RunFor(4);
  EXPECT_EQ(MusicPlays().size(), 1u);
  EXPECT_FALSE(sound->SetNextPlayMusic.valid());

  // The settings' switch brings it back with a fresh random track and a new chain.
  PlayerPrefs::SetString("MusicIndex", "1");
  sound->CheckSoundSystem();
  sound->PlayMusic(sound->musicLists[static_cast<size_t>(sound->MusicIndex)]);
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_TRUE(sound->SetNextPlayMusic.valid());
  // The wait covers the longest track, 3 s. If the one-second track is drawn, more than one
  // follow-up fits in, which is why the check below sets a lower bound.
  game.RunFor(3.1);
  EXPECT_GE(MusicPlays().size(), 4u);  // the source's own restart, the new track, the next one
}

TEST_F(SoundManagerTest, SwitchesAreTestedBySubstring) {
  // Two different questions are asked of the same text. Scheduling music and playing UI sounds
  // need a "1" somewhere in it, while the music source is on unless it holds a "0". So "10"
  // schedules tracks on a disabled source, and "on" leaves the source enabled with nothing
  // scheduled.
  struct Case {
    const char* text;
    bool musicRuns, musicSourceOn, uiPlays;
  };
  const Case cases[] = {
      {"1", true, true, true},    {"0", false, false, false}, {"", false, true, false},
      {"11", true, true, true},   {"10", true, false, true},  {"on", false, true, false},
  };
  for (const Case& c : cases) {
    PlayerPrefs::SetString("MusicIndex", c.text);
    PlayerPrefs::SetString("SoundIndex", c.text);
    // Emptying the handle makes valid() below speak for this case's PlayMusic alone, not for a
    // schedule left by the previous case.
    sound->SetNextPlayMusic = {};
    sound->CheckSoundSystem();
    sound->PlayMusic(sound->musicLists[0]);
    EXPECT_EQ(sound->SetNextPlayMusic.valid(), c.musicRuns) << c.text;
    EXPECT_EQ(Music().enabled(), c.musicSourceOn) << c.text;
    const int before = UiPlays();
    sound->CreateSoundPrefab(SoundID::Click);
    EXPECT_EQ(UiPlays() - before, c.uiPlays ? 1 : 0) << c.text;
    EXPECT_EQ(SoundManager::SoundActive(), c.uiPlays) << c.text;
  }
}

TEST_F(SoundManagerTest, EachSwitchGovernsOnlyItsOwnSounds) {
  PlayerPrefs::SetString("MusicIndex", "0");
  sound->CheckSoundSystem();
  // The music switch is off here while the sound switch still holds the fixture's "1", so the UI
  // sound must be heard.
  sound->CreateSoundPrefab(SoundID::Gear);
  EXPECT_EQ(UiPlays(), 1);

  PlayerPrefs::SetString("MusicIndex", "1");
  sound->CheckSoundSystem();
  sound->PlayMusic(sound->musicLists[0]);
  PlayerPrefs::SetString("SoundIndex", "0");
  sound->CheckSoundSystem();
  EXPECT_TRUE(Music().isPlaying());
  // Longer than any of the three tracks, so the chain must have moved on at least once with the
  // sound switch off.
  game.RunFor(3.1);
  EXPECT_GE(MusicPlays().size(), 2u);
}

TEST_F(SoundManagerTest, OneShotSoundsPlayEveryEntryOfTheIdTogetherAndGoAfterTheirLength) {
  // The two CarBuy entries have another id between them, so the search must go through the whole
  // list and not stop at the first match.
  sound->soundLists = {
      {SoundID::CarBuy, "CarBuy", 0.8f, false},
      {SoundID::Click, "Click", 1.0f, false},
      {SoundID::CarBuy, "CARK_DONDURME", 0.3f, true},
  };
  // Each one-shot sound lives on an object of its own, so the object count shows when it is
  // created and when it is removed.
  const int objects = game.world().ObjectCount();
  sound->CreateSoundPrefab(SoundID::CarBuy);
  ASSERT_EQ(capture.Plays().size(), 2u);
  EXPECT_EQ(capture.Plays()[0].clip, "Sound/UI/CarBuy");
  EXPECT_FLOAT_EQ(capture.Plays()[0].volume, 0.8f);
  EXPECT_EQ(capture.Plays()[1].clip, "Sound/UI/CARK_DONDURME");
  EXPECT_TRUE(capture.Plays()[1].loop);
  EXPECT_EQ(capture.Plays()[0].time, capture.Plays()[1].time);
  EXPECT_EQ(game.world().ObjectCount(), objects + 2);

  // The content's clips last 1.8 s and 4 s; the looping one is cut after its one length.
  game.RunFor(1.9);
  EXPECT_EQ(game.world().ObjectCount(), objects + 1);
  // This brings the time to 4.1 s after the start, just past the 4 s clip. A looping source would
  // never end by itself, so its object has to be removed by time.
  game.RunFor(2.2);
  EXPECT_EQ(game.world().ObjectCount(), objects);

  // Neither an id without an entry nor an emptied list may create an object or a play; both counts
  // stay as they were.
  sound->CreateSoundPrefab(SoundID::DailyClick);
  sound->soundLists.clear();
  sound->CreateSoundPrefab(SoundID::Click);
  EXPECT_EQ(capture.Plays().size(), 2u);
  EXPECT_EQ(game.world().ObjectCount(), objects);
}

TEST_F(SoundManagerTest, WithSoundOffTheResourceCleanUpStillRuns) {
  PlayerPrefs::SetString("SoundIndex", "0");
  game.world().resources().Load("Sound/UI/Gear");  // loaded and held by nothing
  const int released = game.world().resources().ReleasedTotal();
  // The call plays nothing with the switch off, yet it must still release the unheld clip loaded
  // above, which the rising total shows.
  sound->CreateSoundPrefab(SoundID::Click);
  EXPECT_GT(game.world().resources().ReleasedTotal(), released);
  EXPECT_TRUE(capture.Plays().empty());
  EXPECT_TRUE(sound->playedSounds.empty());
}

TEST_F(SoundManagerTest, AMissingClipIsLoggedAndTheOtherEntriesStillPlay) {
  // The missing clip comes first, so the second entry is heard only if the loop carries on after
  // the failure.
  sound->soundLists = {{SoundID::Click, "Gone", 1, false}, {SoundID::Click, "Click", 1, false}};
  sound->CreateSoundPrefab(SoundID::Click);
  EXPECT_TRUE(game.log().Contains("CreateSoundPrefab -> SoundManager -> no clip at Sound/UI/Gone"));
  EXPECT_EQ(capture.Clips(), std::vector<std::string>{"Sound/UI/Click"});

  // With no playable track in the list, the search for a substitute must end, leaving no schedule
  // and a silent source.
  sound->musicLists = {{"Gone", 1, 0.1f, 0.2f}};
  sound->PlayMusic(sound->musicLists[0]);
  EXPECT_TRUE(game.log().Contains("PlayMusic -> SoundManager -> no clip at Sound/Gone"));
  EXPECT_FALSE(sound->SetNextPlayMusic.valid());
  EXPECT_FALSE(Music().isPlaying());
}

TEST_F(SoundManagerTest, AMissingTrackIsSkippedAndThePlaylistGoesOn) {
  sound->musicLists = {{"A", 0.5f, 0.1f, 0.2f}, {"Gone", 0.6f, 0.1f, 0.2f}, {"C", 0.9f, 0.1f, 0.2f}};
  // The chain reaches the missing track when A ends: C starts at that moment.
  sound->MusicIndex = 2;
  sound->NextPlayMusic();
  ASSERT_EQ(MusicPlays(), std::vector<std::string>{"Sound/A"});
  // Just past the end of A, which lasts 2 s, and well before the end of C. Index 1 is passed over
  // in the same moment, and C brings its own volume of 0.9.
  game.RunFor(2.05);
  EXPECT_EQ(MusicPlays(), (std::vector<std::string>{"Sound/A", "Sound/C"}));
  EXPECT_EQ(sound->MusicIndex, 2);
  EXPECT_FLOAT_EQ(Music().volume, 0.9f);
  EXPECT_TRUE(sound->SetNextPlayMusic.valid()) << "the chain goes on";
  EXPECT_TRUE(game.log().Contains("PlayMusic -> SoundManager -> no clip at Sound/Gone"));

  // A start that draws the missing track plays the one after it, at the caller's volume.
  for (int start = 0; start < 12; ++start) {
    // No game time passes inside this loop, so each extra play comes from the PlayMusic call
    // itself and not from the chain.
    const size_t before = MusicPlays().size();
    sound->PlayMusic(sound->musicLists[0]);
    ASSERT_EQ(MusicPlays().size(), before + 1) << start;
    EXPECT_NE(sound->MusicIndex, 1);
    EXPECT_FLOAT_EQ(Music().volume, 0.5f);
  }
  // The chain above has already logged the gap once, so a count of two needs at least one of the
  // twelve draws to land on index 1.
  EXPECT_GE(game.log().Count("PlayMusic -> SoundManager -> no clip at Sound/Gone"), 2) << "a draw hit the gap";
}

TEST_F(SoundManagerTest, TheRadioButtonTogglesTheMusicSourceAndTheVolumeIsSet) {
  sound->PlayMusic(sound->musicLists[0]);
  sound->MusicBackgroundVolumeSetting(sound->musicLists[0].musicLowVolume);
  EXPECT_FLOAT_EQ(Music().volume, 0.1f);
  // Puts a track on the source right before the toggle, so the stop seen below is the button's
  // doing and not a clip that ran out.
  sound->NextPlayMusic();
  sound->CheckRadioButton();
  EXPECT_FALSE(Music().enabled());
  EXPECT_FALSE(Music().isPlaying());
  // The track is changed while the source is off; the second press must turn the source on again
  // with music running.
  sound->NextPlayMusic();
  sound->CheckRadioButton();
  EXPECT_TRUE(Music().enabled());
  EXPECT_TRUE(Music().isPlaying());
}

// A stand-in for the vehicle controller's sound holder on a car.
struct Car {
  std::vector<audio::AudioSource*> sources;
  // Builds a car with a sound holder below it and two sources below that, all set to the same
  // starting state. The world owns these objects and the pointers only refer to them, so cars from
  // an earlier loop pass stay in the world after their Car is gone.
  explicit Car(engine::World& world, bool startOn) {
    auto& car = world.CreateObject("Car");
    auto& holder = world.CreateObject("All Audio Sources", &car.transform());
    for (const char* name : {"Engine", "Skid"}) {
      auto& child = world.CreateObject(name, &holder.transform());
      auto& source = child.AddComponent<audio::AudioSource>();
      source.SetEnabled(startOn);
      sources.push_back(&source);
    }
  }
  // True only if both sources agree with the argument. With one on and one off it is false for
  // either value, so a half-switched car fails both ways.
  bool AllEnabled(bool enabled) const {
    for (const auto* s : sources) {
      if (s->enabled() != enabled) return false;
    }
    return true;
  }
};

TEST_F(SoundManagerTest, QuickSoundSilencesInMemoryAndTheRestoreGivesBackExactlyTheStoredSwitch) {
  // "0" and "11" show that the restore gives back the text as stored and does not simply write
  // "1".
  for (const char* stored : {"1", "0", "11", ""}) {
    PlayerPrefs::SetString("SoundIndex", stored);
    // No frame runs before the checks, so the silence must take hold as soon as the routine is
    // started.
    sound->StartCoroutine(sound->QuickSound(false));
    EXPECT_EQ(PlayerPrefs::GetString("SoundIndex"), stored);
    EXPECT_EQ(sound->tempSoundIndex, stored);
    EXPECT_EQ(SoundManager::SoundSwitch(), "0");
    sound->CreateSoundPrefab(SoundID::Click);
    EXPECT_EQ(UiPlays(), 0) << stored;
    // Gives the silencing routine the frame it needs to finish before the restore is started.
    game.RunFrame();
    sound->StartCoroutine(sound->QuickSound(true));
    EXPECT_EQ(PlayerPrefs::GetString("SoundIndex"), stored);
    EXPECT_EQ(SoundManager::SoundSwitch(), stored);
    EXPECT_FALSE(SoundManager::Muted());
  }
}

TEST_F(SoundManagerTest, QuickSoundLeavesTheMusicPlaying) {
  sound->PlayMusic(sound->musicLists[0]);
  // The silence covers the one-shot sounds; the music source must be neither disabled nor stopped
  // by it.
  sound->StartCoroutine(sound->QuickSound(false));
  EXPECT_TRUE(Music().enabled());
  EXPECT_TRUE(Music().isPlaying());
  sound->StartCoroutine(sound->QuickSound(true));
  EXPECT_TRUE(Music().isPlaying());
}

TEST_F(SoundManagerTest, TheRestoreSwitchesEveryCarsSourcesByThePlayersSwitch) {
  struct Case {
    const char* stored;
    bool startOn, on;
  };
  // Each car starts in the opposite state to the one expected, so a restore that touched nothing
  // would fail.
  for (const Case c : {Case{"1", false, true}, Case{"0", true, false}, Case{"", false, true}}) {
    PlayerPrefs::SetString("SoundIndex", c.stored);
    Car first(game.world(), c.startOn);
    Car second(game.world(), c.startOn);
    sound->StartCoroutine(sound->QuickSound(false));
    // Silencing leaves the car sources as they are; only the restore below sets them.
    EXPECT_TRUE(first.AllEnabled(c.startOn));
    sound->StartCoroutine(sound->QuickSound(true));
    EXPECT_TRUE(first.AllEnabled(c.on)) << c.stored;
    EXPECT_TRUE(second.AllEnabled(c.on)) << c.stored;
  }
}

TEST_F(SoundManagerTest, ASecondSilenceIsOneSilenceAndARestoreWithoutOneChangesNoSwitch) {
  sound->StartCoroutine(sound->QuickSound(false));
  sound->StartCoroutine(sound->QuickSound(false));
  // The second call must remember the stored "1" and not the "0" that the running silence reports.
  // One restore is then enough, since both silences came from the same component.
  EXPECT_EQ(sound->tempSoundIndex, "1");
  sound->StartCoroutine(sound->QuickSound(true));
  EXPECT_FALSE(SoundManager::Muted());
  EXPECT_EQ(PlayerPrefs::GetString("SoundIndex"), "1");

  Car car(game.world(), false);
  // There is no silence to end here, but the restore still brings the car's sources in line with
  // the player's switch.
  sound->StartCoroutine(sound->QuickSound(true));
  EXPECT_EQ(PlayerPrefs::GetString("SoundIndex"), "1");
  EXPECT_TRUE(car.AllEnabled(true));
  sound->CreateSoundPrefab(SoundID::Click);
  EXPECT_EQ(UiPlays(), 1);
}

TEST_F(SoundManagerTest, AnotherSilenceStillHoldsAfterTheRestore) {
  // This mute lasts as long as the variable lives, which is to the end of the test. The restore
  // ends only the silence that QuickSound itself began, so the switch still reads "0".
  const SoundMute startup = SoundManager::Mute();
  sound->StartCoroutine(sound->QuickSound(false));
  sound->StartCoroutine(sound->QuickSound(true));
  EXPECT_EQ(SoundManager::SoundSwitch(), "0");
}

// A scene object that runs its own silence, as the set-ups do.
struct SilenceOwner : engine::Component {};

TEST_F(SoundManagerTest, EachSilenceBelongsToTheComponentThatRunsItAndEndsWithIt) {
  auto owner = [&](const char* name) -> SilenceOwner& {
    return game.world().CreateObject(name).AddComponent<SilenceOwner>();
  };
  // The routine comes from the sound manager but is started on the owner, and that decides whose
  // silence it is.
  auto quick = [&](SilenceOwner& who, bool restore) { who.StartCoroutine(sound->QuickSound(restore)); };

  SilenceOwner& first = owner("FirstSetUp");
  SilenceOwner& second = owner("SecondSetUp");
  quick(first, false);
  quick(second, false);
  quick(second, true);
  EXPECT_TRUE(SoundManager::Muted()) << "one owner's restore ends only its own silence";
  // This owner has no silence left, so repeating its restore must not end the one held by the
  // first owner.
  quick(second, true);
  EXPECT_TRUE(SoundManager::Muted());
  quick(first, true);
  EXPECT_FALSE(SoundManager::Muted());

  // An owner destroyed before its restore takes its silence with it.
  SilenceOwner& doomed = owner("DoomedSetUp");
  SilenceOwner& other = owner("OtherSetUp");
  quick(doomed, false);
  quick(other, false);
  game.world().Destroy(&doomed.gameObject());
  // The frame lets the destruction take effect. Had the doomed owner's silence survived it, the
  // other owner's restore below would not be enough to end the muting.
  game.RunFrame();
  EXPECT_TRUE(SoundManager::Muted()) << "the other owner still holds its silence";
  quick(other, true);
  EXPECT_FALSE(SoundManager::Muted());
  sound->CreateSoundPrefab(SoundID::Click);
  EXPECT_EQ(UiPlays(), 1);
  EXPECT_EQ(PlayerPrefs::GetString("SoundIndex"), "1");
}

TEST_F(SoundManagerTest, QuickSoundEndsOneFrameAfterItStarts) {
  // The silence outlives the routine that began it: after one frame the routine is gone, but
  // sounds stay muted until a restore or the owner's end.
  const engine::RoutineHandle h = sound->StartCoroutine(sound->QuickSound(false));
  EXPECT_TRUE(game.world().routines().IsRunning(h));
  game.RunFrame();
  EXPECT_FALSE(game.world().routines().IsRunning(h));
  EXPECT_TRUE(SoundManager::Muted());
}

}  // namespace
