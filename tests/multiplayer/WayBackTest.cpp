// The ways out of a match back to the main menu take the menu's own start-up and no more: the
// leave's 1.5 s, the start-up's 8 s wait for the collection, 0.2 s per garage model and the
// loading screen's 3 s, with a little room for frames, network trips and screen outros.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "frame/UIManager.h"
#include "frame/UIPhotonMainMenu.h"
#include "frame/VehicleDatasetManager.h"
#include "multiplayer/UIPhotonGamePause.h"
#include "multiplayer/UIPhotonGamePlay.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/ScreenReader.h"
#include "tests/support/MatchFixture.h"

namespace {

class WayBackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs::PlayerPrefs::SetString("PrivacyConfirm", "Accepted");
    ASSERT_TRUE(m.StartRace({"Ann"}));
    ASSERT_TRUE(m.Until([] { return On<UIPhotonGamePlay>(); }, 5));
    m.For(3.0);
  }

  static std::vector<engine::GameObject*> Screens() {
    std::vector<engine::GameObject*> roots;
    UIManager* ui = UIManager::Instance.get();
    engine::GameObject* parent = ui ? ui->UIPrefabCreateTransform.get() : nullptr;
    if (!parent) return roots;
    for (engine::Transform* child : parent->transform().Children()) {
      if (child->gameObject().activeInHierarchy() && !child->gameObject().IsPendingDestroy()) roots.push_back(&child->gameObject());
    }
    return roots;
  }
  template <class Screen>
  static bool On() {
    for (engine::GameObject* root : Screens()) {
      if (auto* s = root->GetComponent<Screen>(); s && s->isActiveAndEnabled()) return true;
    }
    return false;
  }
  bool Press(std::string_view name) {
    const bool done = ui::PressButton(Screens(), name) == ui::ActionResult::Done;
    m.Frame();
    return done;
  }
  // Game seconds until the main menu is up.
  double UntilMainMenu() {
    const double from = engine::Time::timeAsDouble();
    EXPECT_TRUE(m.Until([] { return On<UIPhotonMainMenu>(); }, 90));
    return engine::Time::timeAsDouble() - from;
  }
  static double StartUpWaits() {
    const double cars = static_cast<double>(VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData.size());
    return 8 + 0.2 * cars + 3;
  }
  static double Slack() {
    const double cars = static_cast<double>(VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData.size());
    return cars * 2 * testing_support::HeadlessWorld::kStep + 1.5;
  }

  testing_support::MatchFixture m;
};

TEST_F(WayBackTest, TheLeaveFromThePauseScreenTakesTheLeavesWaitAndTheMenusStartUp) {
  ASSERT_TRUE(Press("PauseButton"));
  ASSERT_TRUE(m.Until([] { return On<UIPhotonGamePause>(); }, 3));
  ASSERT_TRUE(Press("LeaveButton"));
  const double took = UntilMainMenu();
  EXPECT_GE(took, 1.5 + StartUpWaits());
  EXPECT_LE(took, 1.5 + StartUpWaits() + Slack());
  EXPECT_FALSE(m.client().InRoom());
}

TEST_F(WayBackTest, ALostConnectionGoesBackAtOnceToTheMenusStartUp) {
  m.CutGame();
  const double took = UntilMainMenu();
  EXPECT_GE(took, StartUpWaits());
  EXPECT_LE(took, StartUpWaits() + Slack());
}

}  // namespace
