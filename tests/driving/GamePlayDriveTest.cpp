#include <gtest/gtest.h>

#include <string>

#include "content/CityBuilder.h"
#include "content/GamePlayTemplates.h"
#include "frame/VehicleCatalogue.h"
#include "driving/UIGamePlay.h"
#include "frame/AppValueSceneLoad.h"
#include "frame/UIManager.h"
#include "modes/CityManager.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/frame/MenuStartHelpers.h"

namespace {

using vehicle::MyRCC_UIController;
using vehicle::VehicleController;

// A player's drive on a real car: the test lot as the parking city, its manager holding the
// first catalogue car, and the driving screen opened from its template.
struct GamePlayDriveTest : ::testing::Test {
  testing_support::GameFixture game;
  UIGamePlay* screen = nullptr;
  VehicleController* car = nullptr;

  void SetUp() override {
    ASSERT_TRUE(menu_start::StartAccepted(game));
    // The walk-through of the first level would cover every control but its step's.
    prefs::PlayerPrefs::SetString(content::kGamePlayTutorialSaveName, content::kGamePlayTutorialSaveName);
    game.world().scenes().Register(1, "City", [](engine::World& world) {
      const auto city = content::BuildCity(world, content::kTestLotLayout);
      if (!city) return;
      const engine::Transform& spawn = city->spawnPoint->transform();
      const std::string name =
          content::BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData.front().VehicleResourcesName;
      engine::GameObject* car =
          world.Instantiate(world.resources().LoadTemplate("Vehicles/" + name), spawn.position(), spawn.rotation());
      car->GetComponent<VehicleController>()->canControl = true;
      auto& manager = world.CreateObject("CityManager").AddComponent<CityManager>();
      manager.SetEnabled(false);  // the car above, without a set-up that spawns its own
      manager.currentVehicleData.VehiclePrefab = car;
    });
    AppValueSceneLoad::Held()->LoadScene(1);
    ASSERT_TRUE(game.RunUntil([] { return CityManager::Instance && UIManager::Instance && !UIManager::Instance->UIAnimationActive; }, 20));
    game.RunFor(1);
    UIManager::Instance->UICreatePrefabs(UIPrefabNames::GamePlay);
    game.RunFor(1);
    engine::GameObject* shown = menu_start::Screen();
    ASSERT_NE(shown, nullptr);
    screen = shown->GetComponent<UIGamePlay>();
    ASSERT_NE(screen, nullptr);
    car = VehicleController::ActivePlayerVehicle();
    ASSERT_NE(car, nullptr);
  }

  void Press(const char* button) { ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), button)); }
  // A finger on a pedal, or lifted; a slider pedal is pushed to its full travel.
  static void Touch(MyRCC_UIController& pedal, bool down) {
    ui::PointerEventData data{{0, 0}};
    ui::SendPointerEvent(pedal.gameObject(), down ? ui::EventTriggerType::PointerDown : ui::EventTriggerType::PointerUp,
                         data);
    if (auto* slider = pedal.gameObject().GetComponent<ui::Slider>(); slider && down) slider->Drag(slider->maxValue());
  }
  MyRCC_UIController& ShownGas() {
    return screen->GasNormalButton->gameObject().activeInHierarchy() ? *screen->GasNormalButton : *screen->GasGradualButton;
  }
  void Hold(MyRCC_UIController& pedal, double seconds) {
    Touch(pedal, true);
    game.RunFor(seconds);
    Touch(pedal, false);
  }
  engine::Vector3 Position() const { return car->transform().position(); }
  // How far the car has gone along its own nose since `from`.
  float Ahead(engine::Vector3 from, const engine::Quaternion& heading) const {
    const engine::Vector3 nose = heading * engine::Vector3{0, 0, 1};
    const engine::Vector3 d = Position() - from;
    return d.x * nose.x + d.z * nose.z;
  }
  // Holds the brake until the car stands (it moves less than 2 cm in a quarter second).
  void Brake() {
    Touch(*screen->BrakeButton, true);
    bool stood = false;
    for (int i = 0; i < 40 && !stood; ++i) {
      const engine::Vector3 before = Position();
      game.RunFor(0.25);
      stood = engine::Vector3::Distance(before, Position()) < 0.02f;
    }
    EXPECT_TRUE(stood);
    EXPECT_LE(ShownSpeed(), 1);
    Touch(*screen->BrakeButton, false);
  }
  int ShownSpeed() const { return std::stoi(screen->SpeedKMText->text); }
};

TEST_F(GamePlayDriveTest, BeltEngineDAndGasMoveTheCarTheBrakeStopsItRBacksItUpAndTheRightArrowTurnsIt) {
  const engine::Vector3 start = Position();
  const engine::Quaternion heading = car->transform().rotation();
  Press("StartEngineButton");
  EXPECT_FALSE(car->engineRunning);  // the belt first
  Press("SafetyBeltButton");
  Press("StartEngineButton");
  EXPECT_TRUE(car->engineRunning);
  EXPECT_EQ(screen->GearCurrentText->text, "P");

  screen->GearScrollbar->SetValue(0);  // D
  game.RunFor(0.5);
  Hold(ShownGas(), 3);
  EXPECT_GT(ShownSpeed(), 5);
  EXPECT_GT(Ahead(start, heading), 3);
  EXPECT_GT(std::stoi(screen->GearCurrentText->text), 0);  // a forward gear

  Brake();

  const engine::Vector3 stopped = Position();
  screen->GearScrollbar->SetValue(1);  // R
  game.RunFor(0.5);
  Hold(ShownGas(), 2);
  EXPECT_EQ(screen->GearCurrentText->text, "R");
  EXPECT_LT(Ahead(stopped, heading), -1);
  Brake();

  screen->GearScrollbar->SetValue(0);
  game.RunFor(0.5);
  const engine::Vector3 before = Position();
  Touch(*screen->RightButton, true);
  Hold(ShownGas(), 2);
  Touch(*screen->RightButton, false);
  const engine::Vector3 turned = car->transform().rotation() * engine::Vector3{0, 0, 1};
  const engine::Vector3 right = heading * engine::Vector3{1, 0, 0};
  EXPECT_GT(turned.x * right.x + turned.z * right.z, 0.1f);  // the nose swung to the right
  EXPECT_GT(engine::Vector3::Distance(before, Position()), 2);
}

}  // namespace
