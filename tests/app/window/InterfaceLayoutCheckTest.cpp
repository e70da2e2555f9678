// Every screen and popup the menu can show, laid out at three window sizes and looked over as a
// player would: no button over another, nothing outside the window, every text inside its box
// in whole words and readable against what lies behind it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScreenSource.h"
#include "app/window/InterfaceLayout.h"
#include "content/GamePlayTemplates.h"
#include "frame/UILoading.h"
#include "frame/UIManager.h"
#include "platform/engine/EnumName.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/app/window/LayoutFaults.h"
#include "tests/frame/MenuStartHelpers.h"

namespace {

struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{1280, 720}, {1920, 1080}, {1024, 600}};

// The faults of the shown roots whose name holds `only` (all when empty).
std::vector<std::string> FaultsNow(const std::string& only = "") {
  std::vector<std::string> all;
  for (const Size& s : kSizes) {
    const app::InterfaceLayout layout(app::CurrentScreens(), app::CurrentPopups(), app::CurrentOverlays(), s.width,
                                      s.height);
    for (const std::string& f : layout_faults::Faults(layout, s.width, s.height)) {
      if (f.find(only) == std::string::npos) continue;
      all.push_back(std::to_string(s.width) + "x" + std::to_string(s.height) + " " + f);
    }
  }
  return all;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// The menu's screens and popups, each opened from the main menu.
TEST(InterfaceLayoutCheckTest, EveryMenuScreenAndPopupReadsAtEachWindowSize) {
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  struct Case {
    UIPrefabNames id;
    bool popup;
  };
  const Case cases[] = {
      {UIPrefabNames::MainMenu, false},         {UIPrefabNames::SelectMode, false},
      {UIPrefabNames::SelectCareerMode, false}, {UIPrefabNames::PrivacyPolicy, false},
      {UIPrefabNames::CarShop, false},          {UIPrefabNames::Store, false},
      {UIPrefabNames::UIAchievements, false},   {UIPrefabNames::UIPlayerProfileAvatar, false},
      {UIPrefabNames::UIPhotonShowRoom, false}, {UIPrefabNames::Settings, true},
      {UIPrefabNames::DailyReward, true},       {UIPrefabNames::LuckyWheel, true},
      {UIPrefabNames::Credits, true},           {UIPrefabNames::PopupDailyAdLimit, true},
      {UIPrefabNames::UIPopupAppUpdateInfo, true}, {UIPrefabNames::UIPopupDirectStore, true},
  };
  for (const Case& c : cases) {
    const std::string name(engine::EnumName(c.id));
    SCOPED_TRACE(name);
    UIManager& ui = *UIManager::Instance;
    if (c.popup) {
      ui.UIPopupCreatePrefabs(c.id);
    } else {
      ui.UIPopupDestroyPrefabTransform();
      ui.UICreatePrefabs(c.id);
    }
    game.RunFor(1.5f);
    ASSERT_FALSE(app::ScreensSwitching());
    EXPECT_EQ(Joined(FaultsNow("/" + name + "(Clone)/")), "") << name;
  }
}

// The garage's customization screens, reached as a player does; the parts panel with each
// category's tiles.
TEST(InterfaceLayoutCheckTest, EveryCustomizationScreenReadsAtEachWindowSize) {
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "GarageButton"));
  game.RunFor(3);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "CustomizeButton"));
  game.RunFor(2);
  EXPECT_EQ(Joined(FaultsNow("/UIModificationMain(Clone)/")), "");
  struct Case {
    const char* press;  // on the customization hub
    const char* screen;
    std::vector<const char*> then;  // pressed in turn on that screen, each looked over
  };
  const Case cases[] = {
      {"PartsButton", "UIModificationParts", {"ScrollUpButton", "ScrollUpButton", "ScrollUpButton"}},
      {"TuningButton", "UIModificationTuning", {}},
      {"PaintButton", "UIModificationColorV2", {}},
      {"SkinsButton", "UIModificationSkin", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), c.press));
    game.RunFor(2);
    const std::string only = std::string("/") + c.screen + "(Clone)/";
    EXPECT_EQ(Joined(FaultsNow(only)), "");
    for (const char* press : c.then) {
      ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), press));
      game.RunFor(1);
      EXPECT_EQ(Joined(FaultsNow(only)), "") << press;
    }
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "BackButton"));
    game.RunFor(2);
  }
}

// The first career level's driving screen, its mission panel and the pause screen.
TEST(InterfaceLayoutCheckTest, TheDrivingAndPauseScreensReadAtEachWindowSize) {
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  // Without the walk-through, whose dark would cover the pause button.
  prefs::PlayerPrefs::SetString(content::kGamePlayTutorialSaveName, content::kGamePlayTutorialSaveName);
  for (const char* press : {"CareerButton", "ModeCareer", "PlayButton"}) {
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), press)) << press;
    game.RunFor(2);
  }
  ASSERT_TRUE(game.RunUntil([] { return menu_start::PressIn(menu_start::Screen(), "SafetyBeltButton"); }, 30));
  game.RunFor(1);
  EXPECT_EQ(Joined(FaultsNow("/GamePlay(Clone)/")), "");
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "StartEngineButton"));
  game.RunFor(1);
  EXPECT_EQ(Joined(FaultsNow("/GamePlay(Clone)/")), "");
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "PauseButton"));
  game.RunFor(1);
  EXPECT_EQ(Joined(FaultsNow("/GamePause(Clone)/")), "");
}

TEST(InterfaceLayoutCheckTest, TheLoadingScreenReadsAtEachWindowSize) {
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  ASSERT_TRUE(UILoading::Instance);
  // As it comes up, before its cover darkens, and once it has.
  UILoading::Instance->LoadingActive();
  game.RunFrame();
  ASSERT_NE(app::LoadingProgress(), nullptr);
  EXPECT_EQ(Joined(FaultsNow("UILoadingContainer")), "");
  game.RunFor(0.5f);
  EXPECT_EQ(Joined(FaultsNow("UILoadingContainer")), "");
}

}  // namespace
