/*
 * Drives AutoQualityDetect through several calls in one game and checks what the earlier ones
 * leave behind. The Quality helper stores a level, builds the two components and runs a frame; the
 * tests then call methods directly or play frames of a fixed length. Results are read from the
 * static Device state, from the component's fields and from the game log. A resolution change
 * reaches the screen only with the next frame, so a second change starts from the size the first
 * one set.
 */
#include <gtest/gtest.h>

#include "frame/AppValueController.h"
#include "frame/AutoQualityDetect.h"
#include "platform/device/Device.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vehicle/VehicleControllerSettings.h"
#include "tests/support/GameFixture.h"

namespace {

using device::Device;
using device::ResolutionRequest;
using testing_support::DeviceSetup;
using testing_support::GameFixture;

// One running game with both components, which the raw pointers refer to inside the game's world.
// They are usable only while `game` lives.
struct Quality {
  GameFixture game;
  AppValueController* values = nullptr;
  AutoQualityDetect* quality = nullptr;

  // The level goes into the preferences before the components exist, and the screen values are
  // filled in before AutoQualityDetect is added, so it finds both in place. A stored width or
  // height of 0 means "same as the screen"; other values imitate a size remembered from an earlier
  // run.
  explicit Quality(DeviceSetup setup, int level = 1, int storedWidth = 0, int storedHeight = 0) : game(setup) {
    prefs::PlayerPrefs::SetInt("QualityIndex", level);
    values = &game.world().CreateObject("values").AddComponent<AppValueController>();
    values->ScreenWidth = storedWidth ? storedWidth : setup.screenWidth;
    values->ScreenHeight = storedHeight ? storedHeight : setup.screenHeight;
    quality = &game.world().CreateObject("quality").AddComponent<AutoQualityDetect>();
    game.RunFrame();
  }

  // Gives back the last resolution asked for by this one change. The count taken beforehand tells
  // a new request from an old one; with no new request the result is an empty ResolutionRequest,
  // which matches none of the expected sizes.
  ResolutionRequest Change() {
    const size_t before = Device::ResolutionRequests().size();
    quality->QualityChange();
    const auto requests = Device::ResolutionRequests();
    game.RunFrame();  // the screen takes the size as the frame ends
    return requests.size() > before ? requests.back() : ResolutionRequest{};
  }

  // Frames of a fixed length, so the frame rate is 1 / step.
  void RunAt(double fps, double seconds) {
    // Adding 0.5 rounds to the nearest whole frame, so a product just under a whole number does
    // not lose one: 10 seconds at 20 fps are 200 frames of 0.05 s.
    const int frames = static_cast<int>(seconds * fps + 0.5);
    for (int i = 0; i < frames; ++i) game.harness().RunFrame(1.0 / fps);
  }
};

TEST(AutoQualityDetectStepsTest, ALaterChangeSeesTheWidthTheEarlierOneSet) {
  Quality q({.screenWidth = 2400, .screenHeight = 1080, .memoryMB = 6000}, 2);
  // The height follows the width in proportion: 1920 * 1080 / 2400 = 864, and for the second
  // change 1280 * 1080 / 2400 = 576. The level and the memory stay the same; what differs between
  // the two calls is the screen width.
  EXPECT_EQ(q.Change(), (ResolutionRequest{1920, 864, true}));
  EXPECT_EQ(Device::ScreenWidth(), 1920);
  EXPECT_EQ(q.Change(), (ResolutionRequest{1280, 576, true}));
  EXPECT_FALSE(q.quality->veryLowDeviceActive);
}

TEST(AutoQualityDetectStepsTest, TheVeryLowFlagOnlyEverTurnsOn) {
  // 4000 MB: the first change keeps 2400 wide above the limit, the second sees 1920.
  Quality q({.screenWidth = 2400, .screenHeight = 1080, .memoryMB = 4000}, 2);
  q.Change();
  EXPECT_FALSE(q.quality->veryLowDeviceActive);
  EXPECT_EQ(q.Change(), (ResolutionRequest{1280, 576, true}));
  EXPECT_TRUE(q.quality->veryLowDeviceActive);
  // Memory and screen now both describe a strong device, so a flag worked out afresh would be off.
  // It has to stay on.
  Device::SetSystemMemorySizeMB(8000);
  Device::SetScreenSize(2400, 1080);
  q.Change();
  EXPECT_TRUE(q.quality->veryLowDeviceActive);
}

TEST(AutoQualityDetectStepsTest, TheHeightKeepsTheStoredScreensProportion) {
  // The first run stored 2400 x 1080; the screen now reports another size.
  Quality q({.screenWidth = 1920, .screenHeight = 1200, .memoryMB = 8000}, 1, 2400, 1080);
  // 576 comes from the stored 2400 x 1080. The reported 1920 x 1200 would have given 1280 * 1200 /
  // 1920 = 800.
  EXPECT_EQ(q.Change(), (ResolutionRequest{1280, 576, true}));
  EXPECT_EQ(Device::TargetFrameRate(), 60);
}

TEST(AutoQualityDetectStepsTest, TheBiasFollowsEverySceneLoad) {
  Quality q({});
  // Scene 5 brings a bias of 0.3 and scene 0 one of 0.1. The quality change in between must leave
  // the scene's bias alone.
  q.game.world().LoadSceneNow(5);
  EXPECT_FLOAT_EQ(Device::LodBias(), 0.3f);
  q.quality->QualityChange();
  EXPECT_FLOAT_EQ(Device::LodBias(), 0.3f);
  q.game.world().LoadSceneNow(0);
  EXPECT_FLOAT_EQ(Device::LodBias(), 0.1f);
  // Unlike LoadSceneNow, this load is checked after a frame has run. The same component must still
  // be the Instance after all three loads.
  engine::SceneManager::LoadScene(2);
  q.game.RunFrame();
  EXPECT_FLOAT_EQ(Device::LodBias(), 0.3f);
  EXPECT_EQ(AutoQualityDetect::Instance.get(), q.quality);
}

TEST(AutoQualityDetectStepsTest, ACopyThatGoesStopsListening) {
  Quality q({});
  auto& copy = q.game.world().CreateObject("copy").AddComponent<AutoQualityDetect>();
  (void)copy;
  q.game.RunFrame();  // the copy removes itself
  EXPECT_EQ(AutoQualityDetect::Instance.get(), q.quality);
  // A scene load after the copy has gone must still reach the first component and must not run
  // into the removed one.
  q.game.world().LoadSceneNow(5);
  EXPECT_FLOAT_EQ(Device::LodBias(), 0.3f);
}

TEST(AutoQualityDetectStepsTest, TheAverageIsTheCumulativeMeanOfTheFrameRate) {
  Quality q({});
  // The helper has already run a frame, so the average is put back to zero before known values go
  // in.
  q.quality->numberOfDataPoints = 0;
  q.quality->currentAverageFps = 0;
  EXPECT_FLOAT_EQ(q.quality->UpdateCumulativeAverageFPS(30), 30);
  EXPECT_FLOAT_EQ(q.quality->UpdateCumulativeAverageFPS(60), 45);
  EXPECT_EQ(q.quality->numberOfDataPoints, 2);
  // One second at 20 fps adds 20 readings to the 2 given by hand. The mean becomes (30 + 60 + 400)
  // / 22, about 22.27, which shows that each frame feeds the same running average.
  q.RunAt(20, 1);
  EXPECT_EQ(q.quality->numberOfDataPoints, 22);
  EXPECT_NEAR(q.quality->currentAverageFps, (30 + 60 + 20 * 20) / 22.0, 0.01);
}

TEST(AutoQualityDetectStepsTest, TheAdaptationStepsByTheFrameRateThenReappliesTheStoredLevel) {
  Quality q({}, 1);
  // The adaptation messages are looked for in the log below, and they appear only in a debug
  // build.
  Device::SetDebugBuild(true);
  AutoQualityDetect& a = *q.quality;
  a.StartAdaptQuality();

  q.RunAt(20, 10);  // too slow: one level down
  EXPECT_EQ(a.stability, -1);
  EXPECT_EQ(a.flickering, 1);
  EXPECT_TRUE(a.lastMovementWasDown);
  EXPECT_TRUE(q.game.log().Contains("Reducing Quality Level, now Low"));
  // The period ends with QualityChange: the stored level is back, the average restarts.
  EXPECT_EQ(Device::QualityLevel(), 1);
  // 200 frames have been played, so a count below 3 can only come from a restart at the end of the
  // period.
  EXPECT_LT(a.numberOfDataPoints, 3);

  q.RunAt(60, 10);  // fast, but above level 0 there is no step up; the turn is a flicker
  EXPECT_EQ(a.stability, -2);
  EXPECT_EQ(a.flickering, 2);
  EXPECT_FALSE(a.lastMovementWasDown);

  // The third period turns downwards again. That second change of direction brings flickering to
  // 3, where the adaptation reports that it stays at its level.
  q.RunAt(20, 10);
  EXPECT_EQ(a.flickering, 3);
  EXPECT_TRUE(q.game.log().Contains("Flickering detected, staying at Low to stabilise."));
  EXPECT_EQ(Device::QualityLevel(), 1);
}

TEST(AutoQualityDetectStepsTest, StablePeriodsRaiseTheScoreAndTheMessagesOnlyShowInADebugBuild) {
  Quality q({}, 1);
  Device::SetDebugBuild(false);
  AutoQualityDetect& a = *q.quality;
  a.StartAdaptQuality();
  // 40 seconds hold four periods of ten seconds, and each one at 40 fps adds 1 to the stability.
  // No step is taken, so flickering stays at 0.
  q.RunAt(40, 40);
  EXPECT_EQ(a.stability, 4);
  EXPECT_EQ(a.flickering, 0);
  EXPECT_FALSE(q.game.log().Contains("Framerate is stable now"));
  q.RunAt(20, 10);
  EXPECT_FALSE(q.game.log().Contains("Reducing Quality Level"));

  Device::SetDebugBuild(true);
  q.RunAt(40, 40);
  EXPECT_TRUE(q.game.log().Contains("Framerate is stable now, removing automatic adaptation."));
}

TEST(AutoQualityDetectStepsTest, LowMemoryMarksTheDeviceAndReleasesAssetsNowAndThreeSecondsLater) {
  Quality q({});
  auto& resources = q.game.world().resources();
  // Something has to be loaded for a release to count. The second Load below does the same for the
  // delayed release.
  resources.Load("Sound/UI/Click");
  const int released = resources.ReleasedTotal();
  q.quality->OnLowMemory();
  EXPECT_TRUE(q.values->LowMemoryWarning);
  EXPECT_TRUE(q.quality->veryLowDeviceActive);
  EXPECT_EQ(resources.ReleasedTotal(), released + 1);
  resources.Load("Sound/UI/Gear");
  // 2.9 s is just before the delayed release and the further 0.2 s passes the three second mark,
  // so the test fails for a release that comes early as well as for one that comes late.
  q.game.RunFor(2.9);
  EXPECT_EQ(resources.ReleasedTotal(), released + 1);
  q.game.RunFor(0.2);
  EXPECT_EQ(resources.ReleasedTotal(), released + 2);
}

TEST(AutoQualityDetectStepsTest, ParticleEffectsOnlyAtTheHighLevel) {
  Quality q({});
  for (int level : {0, 1, 2}) {
    Device::SetQualityLevel(level);
    q.quality->SetRCCSettings();
    EXPECT_EQ(vehicle::VehicleControllerSettings::ParticleEffectsEnabled(), level == 2) << level;
  }
}

}  // namespace
