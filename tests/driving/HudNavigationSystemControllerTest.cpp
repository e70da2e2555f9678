/*
 * Checks the minimap controller in a running game: one instance must survive scene loads, and its
 * canvas must show what was last asked for in a city but stay hidden in the menu. The fixture
 * starts the game in the menu and Load moves it between scenes. A wish goes in through
 * SetHUDNavigatioCanvas, and its effect on the canvas is read after a frame. The second test steps
 * the minimap zoom past its bounds.
 */
#include <gtest/gtest.h>

#include "driving/HudNavigationSystemController.h"
#include "frame/AppValueSceneLoad.h"
#include "platform/hud/NavigationSystem.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/support/GameFixture.h"

namespace {

struct HudNavigationTest : ::testing::Test {
  testing_support::GameFixture game;

  void SetUp() override { ASSERT_TRUE(menu_start::StartAccepted(game)); }
  void Load(int scene) {
    AppValueSceneLoad::Held()->LoadScene(scene);
    // A load may take several frames, so this waits for the active scene to change before the
    // extra second lets the new scene run.
    ASSERT_TRUE(game.RunUntil([&] { return game.world().scenes().activeSceneBuildIndex() == scene; }, 10));
    game.RunFor(1);
  }
};

TEST_F(HudNavigationTest, OneLayerLivesAcrossLoadsAndTheCanvasFollowsTheWishOutsideTheMenu) {
  HudNavigationSystemController* hud = HudNavigationSystemController::Instance.get();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(hud->HUDNavigatioCanvas);
  ASSERT_TRUE(hud->navigationSystem);

  // In the menu the wish is forced off from the next frame on.
  hud->SetHUDNavigatioCanvas(true);
  game.RunFrame();
  EXPECT_FALSE(hud->HUDNavigatioCanvasActive);

  Load(AppValueSceneLoad::Held()->SceneCityIndex);
  ASSERT_EQ(HudNavigationSystemController::Instance.get(), hud);
  hud->SetHUDNavigatioCanvas(true);
  game.RunFrame();
  EXPECT_TRUE(hud->HUDNavigatioCanvas->activeSelf());
  hud->SetHUDNavigatioCanvas(false);
  game.RunFrame();
  EXPECT_FALSE(hud->HUDNavigatioCanvas->activeSelf());

  // Left on when the menu comes back (the end screen's garage button): hidden there.
  hud->SetHUDNavigatioCanvas(true);
  game.RunFrame();
  ASSERT_TRUE(hud->HUDNavigatioCanvas->activeSelf());
  Load(0);
  EXPECT_FALSE(hud->HUDNavigatioCanvas->activeSelf());
  EXPECT_EQ(HudNavigationSystemController::Instance.get(), hud);
  EXPECT_EQ(game.world().FindObjectsOfType<HudNavigationSystemController>(true).size(), 1u);
}

TEST_F(HudNavigationTest, ZoomStepsStopAtTheirBoundsAfterOneOvershoot) {
  HudNavigationSystemController& hud = *HudNavigationSystemController::Instance;
  float& scale = hud.navigationSystem->minimapScale;
  struct Case {
    float from;
    bool increase;
    float first, second;
  };
  // A step is 0.1. From 0.35 the first press lands on 0.25, past the lower bound, and the second
  // puts the scale on the bound itself, 0.3. Upwards, 0.95 goes to 1.05 and then to 1.0.
  for (const Case c : {Case{0.35f, false, 0.25f, 0.3f}, Case{0.95f, true, 1.05f, 1.0f}}) {
    scale = c.from;
    hud.SetMinimapScale(c.increase);
    EXPECT_NEAR(scale, c.first, 1e-5);
    hud.SetMinimapScale(c.increase);
    EXPECT_NEAR(scale, c.second, 1e-5);
  }
}

}  // namespace
