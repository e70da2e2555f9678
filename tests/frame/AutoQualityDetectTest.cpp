/*
 * Checks which resolution a single QualityChange asks for, given the quality level, the screen
 * size and the memory. Each case builds its own game, stores the level and the screen size, adds
 * the component, runs a frame and then reads the requests recorded by Device. One change can send
 * more than one request, so the tests choose between the first and the last.
 */
#include <gtest/gtest.h>

#include "frame/AppValueController.h"
#include "frame/AutoQualityDetect.h"
#include "platform/device/Device.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/GameFixture.h"

namespace {

using device::Device;
using device::ResolutionRequest;
using testing_support::GameFixture;

TEST(AutoQualityDetectTest, ResolutionFollowsLevelScreenAndMemory) {
  struct Case {
    int level, width, height, memory;
    ResolutionRequest first;
    bool veryLow;
  };
  // The height is the new width times the screen's proportion, cut to a whole number: 1280 * 720 /
  // 1080 = 853.33 gives 853. The last two rows sit on either side of the memory limit, with 4500
  // MB still very low and 4501 MB not. The 3000 MB row is not very low despite its memory, because
  // its screen is 2400 wide.
  const Case cases[] = {
      {0, 2400, 1080, 8000, {1280, 576, true}, false},
      {2, 2400, 1080, 6000, {1920, 864, true}, false},
      {2, 2400, 1080, 3000, {1280, 576, true}, false},
      {1, 1080, 720, 4000, {1280, 853, true}, true},
      {1, 1920, 1080, 4500, {1280, 720, true}, true},
      {1, 1920, 1080, 4501, {1280, 720, true}, false},
  };
  for (const Case& c : cases) {
    GameFixture game({.screenWidth = c.width, .screenHeight = c.height, .memoryMB = c.memory});
    prefs::PlayerPrefs::SetInt("QualityIndex", c.level);
    auto& holder = game.world().CreateObject("holder").AddComponent<AppValueController>();
    holder.ScreenWidth = c.width;
    holder.ScreenHeight = c.height;
    auto& quality = game.world().CreateObject("quality").AddComponent<AutoQualityDetect>();
    game.RunFrame();
    quality.QualityChange();
    const auto requests = Device::ResolutionRequests();
    ASSERT_FALSE(requests.empty()) << c.width;
    // The first request is compared, since a very low device can send a second one that replaces
    // it.
    EXPECT_EQ(requests.front(), c.first) << c.level << " " << c.width << " " << c.memory;
    EXPECT_EQ(quality.veryLowDeviceActive, c.veryLow) << c.level << " " << c.width << " " << c.memory;
    EXPECT_EQ(Device::QualityLevel(), c.level);
    EXPECT_EQ(Device::TargetFrameRate(), 60);
  }
}

TEST(AutoQualityDetectTest, AVeryNarrowVeryLowDeviceGets960Wide) {
  GameFixture game({.screenWidth = 900, .screenHeight = 600, .memoryMB = 2000});
  auto& quality = game.world().CreateObject("quality").AddComponent<AutoQualityDetect>();
  game.RunFrame();
  quality.QualityChange();
  const auto requests = Device::ResolutionRequests();
  // Both requests come from one change. The last one counts for the screen: 960 * 600 / 900 = 640.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests.back(), (ResolutionRequest{960, 640, true}));
}

}  // namespace
