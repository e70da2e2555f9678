/*
 * Checks the pause menu over the two city scenes: its titles and season lines, and what its
 * restart, leave and photo buttons do. Each test starts the game, enters a city through EnterCity
 * and brings the menu up with Open, which needs the managers that EnterCity put in place. The menu
 * reads the career and language singletons for its texts, and its buttons act on shared flags and
 * the scene loader. The tests therefore look mostly at those shared objects after a press.
 */
#include <gtest/gtest.h>

#include <string>

#include "driving/HudNavigationSystemController.h"
#include "driving/UIGamePause.h"
#include "frame/AppValueFlags.h"
#include "frame/AppValueSceneLoad.h"
#include "frame/UIManager.h"
#include "frame/VehicleDatasetManager.h"
#include "modes/CityManager.h"
#include "modes/CityModeManager.h"
#include "modes/ParkLevelController.h"
#include "platform/engine/World.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/support/UiHelpers.h"
#include "texts/LanguageManager.h"

namespace {

using menu_start::Screen;

struct GamePauseTest : ::testing::Test {
  testing_support::GameFixture game;

  void SetUp() override { ASSERT_TRUE(menu_start::StartAccepted(game)); }

  // Loads a city scene and puts that city's manager in it.
  void EnterCity(int scene) {
    AppValueSceneLoad::Held()->LoadScene(scene);
    // Managers are created only after the new scene is active and has run for a while, so that
    // they belong to it and not to the scene being left.
    ASSERT_TRUE(game.RunUntil([&] { return game.world().scenes().activeSceneBuildIndex() == scene; }, 10));
    game.RunFor(2);
    // Each city carries its own minimap layer.
    game.world().CreateObject("HudNavigationSystem").AddComponent<HudNavigationSystemController>();
    if (scene == AppValueSceneLoad::Held()->SceneCityIndex) {
      // Created only when there is none, so the parking city never gets a second manager from
      // here.
      if (!CityManager::Instance) game.world().CreateObject("CityManager").AddComponent<CityManager>();
    } else {
      game.world().CreateObject("CityModeManager").AddComponent<CityModeManager>();
    }
    game.RunFrame();
    // The parking city's set-up opens the driving screen when it ends.
    if (CityManager* city = CityManager::Instance.get()) {
      ASSERT_TRUE(game.RunUntil([city] { return !city->GameSetupActive(); }, 10));
    }
  }
  UIGamePause* Open() {
    // The pause flag goes up before the screen is asked for, and the second afterwards gives the
    // screen manager time to show it. The result is null when the screen that came up is not the
    // pause menu, so callers assert on it first.
    AppValueFlags::Held()->GAMEPAUSEACTIVE = true;
    UIManager::Instance->UICreatePrefabs(UIPrefabNames::GamePause);
    game.RunFor(1);
    return Screen() ? Screen()->GetComponent<UIGamePause>() : nullptr;
  }
  static bool Visible(const engine::Ref<ui::Text>& text) { return text->gameObject().activeInHierarchy(); }
  void LeaveAndExpectTheMenu(UIGamePause& pause) {
    pause.SetLeaveButton();
    // Both flags must be down right after the press, before the menu scene has loaded. Otherwise
    // the next drive would start paused or as a test drive.
    EXPECT_FALSE(AppValueFlags::Held()->GAMEPAUSEACTIVE);
    EXPECT_FALSE(VehicleDatasetManager::Instance->TestVehicleDriveActive);
    EXPECT_TRUE(game.RunUntil([&] { return game.world().scenes().activeSceneBuildIndex() == 0; }, 10));
  }
};

TEST_F(GamePauseTest, InTheMissionCityTheRestartAndSeasonAreHiddenAndTheTitleIsTheMissionWord) {
  EnterCity(AppValueSceneLoad::Held()->SceneModeCityIndex);
  UIGamePause* pause = Open();
  ASSERT_NE(pause, nullptr);
  const LanguageManager& texts = *LanguageManager::Instance;
  EXPECT_EQ(pause->PageNameText->text, texts.MissionText);
  EXPECT_FALSE(pause->RestartButton->activeInHierarchy());
  EXPECT_FALSE(Visible(pause->SeasonInfoText));
  EXPECT_FALSE(Visible(pause->SeasonComplateText));
  EXPECT_EQ(pause->ContinueText->text, texts.ContinueText);
  EXPECT_EQ(pause->PhotoModeText->text, texts.PhotoModeText);
  // The minimap layer is hidden while the menu is up and back when it goes.
  HudNavigationSystemController* hud = HudNavigationSystemController::Instance.get();
  ASSERT_NE(hud, nullptr);
  EXPECT_FALSE(hud->HUDNavigatioCanvasActive);
  // Hiding the menu's object is enough to bring the minimap back, and no frame is needed in
  // between.
  pause->gameObject().SetActive(false);
  EXPECT_TRUE(hud->HUDNavigatioCanvasActive);
}

TEST_F(GamePauseTest, InTheParkingCityTheModeAndTheCareerSeasonAreShownWhateverTheMode) {
  ParkLevelController& career = *ParkLevelController::Instance;
  EnterCity(AppValueSceneLoad::Held()->SceneCityIndex);
  // The title follows the mode, while the season lines stay on the career in all three. The stored
  // season index counts from zero, so 2 is shown as 3.
  for (auto [mode, name] : {std::pair{1, "DRIFT"}, std::pair{2, "FREE"}, std::pair{0, "CAREER"}}) {
    SCOPED_TRACE(name);
    career.GameModeCategoryIndex = mode;
    career.SeasonIndex = 2;
    career.SeasonPercentiles = 40;
    UIGamePause* pause = Open();
    ASSERT_NE(pause, nullptr);
    // Fills the texts again from the values set above, so the checks don't depend on when the
    // screen was first filled.
    pause->UIUpdate();
    EXPECT_EQ(pause->PageNameText->text, name);
    EXPECT_EQ(pause->SeasonInfoText->text, LanguageManager::Instance->SeasonText + " 3");
    EXPECT_EQ(pause->SeasonComplateText->text, "% 40 " + LanguageManager::Instance->SeasonComplateText);
    EXPECT_TRUE(Visible(pause->SeasonInfoText));
    EXPECT_TRUE(pause->RestartButton->activeInHierarchy());
    // Closes the menu, so that the next round opens it anew with another mode.
    UIManager::Instance->UICreatePrefabs(UIPrefabNames::None);
    game.RunFor(1);
  }
}

TEST_F(GamePauseTest, RestartDuringATestDriveDoesNothingAndLeavingEndsTheTestDrive) {
  EnterCity(AppValueSceneLoad::Held()->SceneCityIndex);
  UIGamePause* pause = Open();
  ASSERT_NE(pause, nullptr);
  CityManager& city = *CityManager::Instance;
  VehicleDatasetManager::Instance->TestVehicleDriveActive = true;
  pause->SetRestartButton();
  // A restart shows as the city's set-up running again. The same button is pressed with the flag
  // up and then down, so the flag alone decides the outcome.
  EXPECT_FALSE(city.GameSetupActive());
  VehicleDatasetManager::Instance->TestVehicleDriveActive = false;
  pause->SetRestartButton();
  EXPECT_TRUE(city.GameSetupActive());

  VehicleDatasetManager::Instance->TestVehicleDriveActive = true;
  LeaveAndExpectTheMenu(*pause);
}

TEST_F(GamePauseTest, LeavingTheMissionCityReturnsToTheMenuAndRestartThereDoesNothing) {
  EnterCity(AppValueSceneLoad::Held()->SceneModeCityIndex);
  UIGamePause* pause = Open();
  ASSERT_NE(pause, nullptr);
  pause->SetRestartButton();  // no parking city: nothing to restart, nothing breaks
  LeaveAndExpectTheMenu(*pause);
}

TEST_F(GamePauseTest, PhotoModeSetsTheFlagLeavesThePauseMenuAndIsCounted) {
  // Registered before the city loads, because the parking city's set-up opens the driving screen
  // when it ends. The photo button leads to that screen too.
  testing_support::RegisterScreen(game.world(), "UI/GamePlay", 0);
  EnterCity(AppValueSceneLoad::Held()->SceneCityIndex);
  UIGamePause* pause = Open();
  ASSERT_NE(pause, nullptr);
  pause->SetPhotoMode();
  EXPECT_TRUE(AppValueFlags::Held()->GamePlayPhotoModeActive);
  // Only the start of the event is fixed here, so whatever follows the colon is left open.
  EXPECT_TRUE(game.Sent("Counter_Button_PhotoMode:"));
  game.RunFor(1);
  ASSERT_NE(Screen(), nullptr);
  EXPECT_TRUE(menu_start::Shows(Screen(), "GamePlay"));
}

}  // namespace
