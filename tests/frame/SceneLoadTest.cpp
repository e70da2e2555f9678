#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/LoadingScreenTemplate.h"
#include "content/UIManagerTemplate.h"
#include "frame/AppValueController.h"
#include "frame/AppValueSceneLoad.h"
#include "frame/UILoading.h"
#include "frame/UIManager.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/GameFixture.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/UiHelpers.h"

namespace {

using testing_support::ChildNames;
using testing_support::HeadlessWorld;

// Two small scenes, the holder, the screen manager with a menu screen and the loading screen.
struct SceneLoadTest : ::testing::Test {
  HeadlessWorld h;
  AppValueController* values = nullptr;
  UIManager* ui = nullptr;
  UILoading* loading = nullptr;

  void SetUp() override {
    engine::World& w = h.world();
    w.scenes().Register(0, "Menu", [](engine::World& world) { world.CreateObject("MenuObject"); });
    w.scenes().Register(1, "City", [](engine::World& world) { world.CreateObject("CityObject"); });
    w.LoadSceneNow(0);
    values = &w.CreateObject("AppValueController").AddComponent<AppValueController>();
    ui = w.Instantiate(UIManagerTemplate())->GetComponent<UIManager>();
    content::RegisterLoadingScreenTemplates(w.resources());
    loading = w.Instantiate(w.resources().LoadTemplate(content::paths::UILoadingCanvas))->GetComponent<UILoading>();
    testing_support::RegisterScreen(w, "UI/MainMenu", 0.5f);
    testing_support::RegisterScreen(w, "UI/UIPopupDirectStore", 0.2f);
    h.RunFrame();
    // The start-up's opening is over.
    loading->ResetLoading();
    ui->UICreatePrefabs(UIPrefabNames::MainMenu);
    ui->UIPopupCreatePrefabs(UIPrefabNames::UIPopupDirectStore);
    h.RunFor(1);
  }
};

TEST_F(SceneLoadTest, TheScreenLeavesThenTheLoadingBarFollowsTheLoadToOneHalf) {
  ASSERT_FALSE(loading->Shown());
  const double start = h.world().time().time;
  values->LoadScene(1);

  double shownAt = -1;
  std::vector<float> targets;
  std::vector<std::string> popupsWhenShown;
  for (int frame = 0; frame < 300 && h.world().scenes().activeSceneBuildIndex() != 1; ++frame) {
    h.RunFrame();
    if (shownAt < 0 && loading->Shown()) {
      shownAt = h.world().time().time - start;
      popupsWhenShown = ChildNames(ui->UIPopupPrefabCreateTransform.get());
    }
    if (loading->Shown()) targets.push_back(loading->TargetSliderValue);
    EXPECT_LE(loading->LoadingSliderBG->fillAmount(), loading->TargetSliderValue + 1e-6f);
  }
  ASSERT_EQ(h.world().scenes().activeSceneBuildIndex(), 1);

  // The menu screen's outro lasts 0.5 s; the popup is left alone.
  EXPECT_GE(shownAt, 0.5 - 1e-6);
  EXPECT_LT(shownAt, 0.5 + 3 * HeadlessWorld::kStep);
  EXPECT_EQ(popupsWhenShown, std::vector<std::string>{"UIPopupDirectStore(Clone)"});
  ASSERT_GE(targets.size(), 3u);
  EXPECT_TRUE(std::is_sorted(targets.begin(), targets.end()));
  EXPECT_TRUE(std::any_of(targets.begin(), targets.end(), [](float v) { return v > 0 && v < 0.5f; }));
  EXPECT_FLOAT_EQ(targets.back(), 0.5f);
  EXPECT_LE(*std::max_element(targets.begin(), targets.end()), 0.5f);

  // The new scene replaced the old one; the holder, the loading screen and the hidden screen stay.
  EXPECT_NE(h.world().Find("CityObject"), nullptr);
  EXPECT_EQ(h.world().Find("MenuObject"), nullptr);
  EXPECT_EQ(AppValueController::Instance.get(), values);
  EXPECT_EQ(UILoading::Instance.get(), loading);
  EXPECT_EQ(ChildNames(ui->UIPrefabCreateTransform.get()), std::vector<std::string>{"MainMenu(Clone)"});

  // Until the arriving scene moves it on, the bar's target stays at one half and the screen up.
  h.RunFor(2);
  EXPECT_FLOAT_EQ(loading->TargetSliderValue, 0.5f);
  EXPECT_TRUE(loading->Shown());
  EXPECT_EQ(loading->ADSShowIgnoreCounter, 2);
}

TEST_F(SceneLoadTest, ASecondLoadWhileOneRunsIsIgnoredAndTheNextLoadAfterItRuns) {
  int switches = 0;
  h.world().scenes().Register(1, "City", [&switches](engine::World& world) {
    ++switches;
    world.CreateObject("CityObject");
  });
  values->LoadScene(1);
  values->LoadScene(1);  // a double press
  h.RunFor(0.3);
  values->LoadScene(0);  // during the outro
  ASSERT_TRUE(h.RunUntil([&] { return h.world().scenes().activeSceneBuildIndex() == 1; }, 5));
  values->LoadScene(0);  // while the loading screen waits for the arriving scene, the load is over
  h.RunFor(2);
  EXPECT_EQ(switches, 1);
  EXPECT_EQ(loading->ADSShowIgnoreCounter, 3) << "one opening per load that ran";
  EXPECT_EQ(h.world().scenes().activeSceneBuildIndex(), 0);
  EXPECT_NE(h.world().Find("MenuObject"), nullptr);
}

// The whole game: the start-up's opening, a trip to the city and back to the menu, whose start-up
// ends the loading screen again; the third opening asks for an interstitial 1 s after it opens.
TEST(SceneLoadGameTest, BackToTheMenuTheThirdOpeningAsksForAnInterstitialAndTheStartUpEndsTheScreen) {
  testing_support::GameFixture game;
  prefs::PlayerPrefs::SetString("PrivacyConfirm", "Accepted");
  game.LoadMenu();
  ASSERT_TRUE(game.RunUntil([] { return UILoading::Instance && !UILoading::Instance->Shown(); }, 30));
  game.RunFor(1);
  UILoading* loading = UILoading::Instance.get();
  const char* kAsked = "AdmostShowInterstitial -> NOT READY";
  EXPECT_EQ(loading->ADSShowIgnoreCounter, 1);

  AppValueSceneLoad::Held()->LoadScene(AppValueSceneLoad::Held()->SceneCityIndex);
  ASSERT_TRUE(game.RunUntil([&] { return game.world().scenes().activeSceneBuildIndex() == 1; }, 5));
  game.RunFor(2);
  EXPECT_EQ(game.log().Count(kAsked), 0);

  AppValueSceneLoad::Held()->LoadScene(AppValueSceneLoad::Held()->SceneMenuIndex);
  ASSERT_TRUE(game.RunUntil([&] { return loading->ADSShowIgnoreCounter == 3; }, 5));
  const double opened = game.Now();
  ASSERT_TRUE(game.RunUntil([&] { return game.log().Count(kAsked) > 0; }, 3));
  EXPECT_NEAR(game.Now() - opened, 1.0, 2 * HeadlessWorld::kStep);
  EXPECT_EQ(game.log().Count(kAsked), 1);

  // The menu's start-up is the arriving scene's set-up: it carries the bar to full and hides it.
  EXPECT_EQ(UILoading::Instance.get(), loading);
  EXPECT_TRUE(loading->Shown());
  ASSERT_TRUE(game.RunUntil([&] { return !loading->Shown(); }, 30));
  EXPECT_EQ(loading->ADSShowIgnoreCounter, 3);
  EXPECT_FLOAT_EQ(loading->TargetSliderValue, 0);
}

}  // namespace
