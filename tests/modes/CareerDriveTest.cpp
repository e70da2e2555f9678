#include <gtest/gtest.h>

#include <string>

#include "content/GamePlayTemplates.h"
#include "driving/UIGamePlay.h"
#include "frame/AppValueSceneLoad.h"
#include "modes/CityBorderTrigger.h"
#include "modes/CityManager.h"
#include "modes/EnvironmentalController.h"
#include "modes/ParkLevelController.h"
#include "platform/analytics/RecordingAnalyticsClient.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/EnumName.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Scrollbar.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/support/CarDriver.h"
#include "tests/support/CityTestHelpers.h"

namespace {

using prefs::PlayerPrefs;

// The career driven for real: the parking city loaded from the menu, the car worked through
// the driving screen's widgets with the joystick scheme.
struct CareerDriveTest : ::testing::Test {
  testing_support::GameFixture game;
  CityManager* city = nullptr;
  UIGamePlay* screen = nullptr;
  vehicle::VehicleController* car = nullptr;

  void SetUp() override {
    ASSERT_TRUE(menu_start::StartAccepted(game));
    PlayerPrefs::SetInt("MobileController", 1);
    PlayerPrefs::SetString(content::kGamePlayTutorialSaveName, content::kGamePlayTutorialSaveName);
  }
  std::vector<ParkLevelController::SaveLevelDatas>& Levels() {
    return ParkLevelController::Instance->parkSystem.gameModeCategory[0].modeRule.saveLevelDatas;
  }
  void EnterCity() {
    ASSERT_TRUE(testing_support::EnterParkingCity(game));
    city = CityManager::Instance.get();
    ASSERT_NE(menu_start::Screen(), nullptr);
    screen = menu_start::Screen()->GetComponent<UIGamePlay>();
    ASSERT_NE(screen, nullptr);
    car = city->currentVehicleData.VehiclePrefab->GetComponent<vehicle::VehicleController>();
    ASSERT_NE(car, nullptr);
    // The driver follows its route blind: crashes into traffic would be the driver's, not the rules'.
    if (auto* traffic = game.world().FindObjectOfType<EnvironmentalController>()) testing_support::SwitchOffTraffic(*traffic);
  }
  // Belt, engine, D.
  void StartDriving() {
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "SafetyBeltButton"));
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "StartEngineButton"));
    ASSERT_TRUE(car->engineRunning);
    screen->GearScrollbar->SetValue(0);
    game.RunFor(0.5);
    ASSERT_TRUE(city->DamageActiveFromStartEngine);
  }
  int JoystickCameras() {
    int n = 0;
    for (const engine::GameObject* root : game.world().Roots()) n += root->name == "JoystickCamera";
    return n;
  }
  bool Earned(int money) {
    for (const auto& call : game.analytics().Of<analytics::ResourceEventCall>()) {
      if (call.currency == "PelkMoney" && call.amount == static_cast<float>(money)) return true;
    }
    return false;
  }
  // Drives into the level's spot and waits for the win's end screen.
  void ParkAndWin(int paid, int nextLevel) {
    const ParkLevelController::SaveLevelDatas level = city->currentSaveLevelData;
    testing_support::CarDriver driver(*screen, *car, [this] { game.RunFrame(); });
    const auto route = driver.RouteInto(level.FinishPosition, level.FinishRotation.y);
    ASSERT_FALSE(route.empty());
    EXPECT_TRUE(driver.Follow(route, 15, 120));
    EXPECT_EQ(city->CarCrashCount, 0);
    ASSERT_TRUE(game.RunUntil([&] { return city->GameWin; }, 3));
    EXPECT_TRUE(Earned(paid));
    EXPECT_EQ(PlayerPrefs::GetInt("LevelIndex"), nextLevel);
    game.RunFor(1);
    ASSERT_NE(menu_start::Screen(), nullptr);
    EXPECT_NE(menu_start::Screen()->name.find("GameEnd"), std::string::npos);
  }
};

TEST_F(CareerDriveTest, TheFirstLevelIsDrivenIntoItsSpotAndWon) {
  EnterCity();
  StartDriving();
  ParkAndWin(1300, 1);
}

TEST_F(CareerDriveTest, AGeneratedLevelIsDrivenIntoItsSpotAndWon) {
  Levels().resize(3);
  ParkLevelController::Instance->LevelIndex = 3;
  ParkLevelController::Instance->SaveParkSystem(false);
  EnterCity();
  ASSERT_EQ(Levels().size(), 4u);
  StartDriving();
  ParkAndWin(2 * (500 + 3 * 65) + 300, 4);
}

TEST_F(CareerDriveTest, ABumpIntoAParkedCarCountsOneCrashAndASecondWithin2SecondsNone) {
  EnterCity();
  StartDriving();
  const ParkLevelController::Obstacles parked = city->currentSaveLevelData.obstacles.front();
  testing_support::CarDriver driver(*screen, *car, [this] { game.RunFrame(); });
  // Lined up 9 m short of the parked car, then slowly into it.
  const engine::Vector3 before = parked.ObstaclePosition + engine::Vector3{0, 0, -9};
  ASSERT_TRUE(driver.Follow(driver.PathTo(before), 12, 60, 1.5f));
  EXPECT_EQ(city->CarCrashCount, 0);
  driver.Follow({parked.ObstaclePosition}, 8, 4, 0.1f);
  EXPECT_EQ(city->CarCrashCount, 1);
  // Pushing on and bouncing back within the cool-down adds none.
  driver.Ahead(6, 1);
  EXPECT_EQ(city->CarCrashCount, 1);
}

TEST_F(CareerDriveTest, DrivingOverTheKerbsOfAPavementCountsNoCrash) {
  EnterCity();
  StartDriving();
  testing_support::CarDriver driver(*screen, *car, [this] { game.RunFrame(); });
  // From the avenue straight across the pavement that parts it from the central lot: up one
  // kerb, along the pavement and down the other into the lot.
  ASSERT_TRUE(driver.Follow(driver.PathTo({-20, 0, -42}), 12, 60, 1.5f));
  driver.Follow({{-20, 0, -36}, {-20, 0, -8}}, 8, 20, 0.8f);
  EXPECT_GT(driver.Position().z, -14) << "into the lot";
  EXPECT_EQ(city->CarCrashCount, 0);
}

// Into the city's edge and on again: the restart must leave a car that drives, in the career
// and in free drive alike.
TEST_F(CareerDriveTest, DrivingIntoTheCitysEdgeRestartsWithACarThatDrivesOn) {
  for (const int mode : {0, static_cast<int>(ParkLevelController::GameModeList::FREE)}) {
    SCOPED_TRACE(mode);
    ParkLevelController::Instance->GameModeCategoryIndex = mode;
    ParkLevelController::Instance->SaveParkSystem(false);
    EnterCity();
    StartDriving();
    // Lined up 12 m inside the middle of one edge, facing out.
    const engine::Rect bounds = city->CityBounds;
    ASSERT_GT(bounds.width, 0);
    const engine::Vector3 edge{bounds.x + bounds.width / 2, 0, bounds.y};
    auto* body = car->gameObject().GetComponent<physics::Rigidbody>();
    body->isKinematic = true;
    car->transform().SetPosition(edge + engine::Vector3{0, 0.6f, 12});
    car->transform().SetRotation(engine::Quaternion::Euler(0, 180, 0));
    body->isKinematic = false;
    testing_support::CarDriver driver(*screen, *car, [this] { game.RunFrame(); });
    driver.StopWhen([this] { return city->GameSetupActive(); });
    driver.Ahead(25, 10);
    driver.LetGo();
    ASSERT_TRUE(city->GameSetupActive()) << "the edge restarts the level";
    ASSERT_TRUE(game.RunUntil([this] { return !city->GameSetupActive(); }, 30));
    game.RunFor(1);

    // The new driving screen frees the car: belt, engine, D and gas move it.
    ASSERT_NE(menu_start::Screen(), nullptr);
    screen = menu_start::Screen()->GetComponent<UIGamePlay>();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_EQ(JoystickCameras(), 1) << "the closed screen's joystick took its camera along";
    StartDriving();
    testing_support::CarDriver again(*screen, *car, [this] { game.RunFrame(); });
    again.Ahead(20, 4);
    EXPECT_GT(car->speed, 12) << "the car drives on after the restart";
    again.LetGo();
    AppValueSceneLoad::Held()->LoadScene(0);
    ASSERT_TRUE(game.RunUntil([] { return !CityManager::Instance; }, 10));
  }
}

TEST_F(CareerDriveTest, TheCarsSoundsFollowTheSoundSwitchWhenTheDrivingScreenOpens) {
  for (const auto& [stored, on] : {std::pair{"0", false}, std::pair{"1", true}}) {
    SCOPED_TRACE(stored);
    PlayerPrefs::SetString("SoundIndex", stored);
    EnterCity();
    engine::Transform* holder = car->transform().Find("All Audio Sources");
    ASSERT_NE(holder, nullptr);
    int sources = 0;
    for (const engine::Transform* sound : holder->Children()) {
      for (const audio::AudioSource* source : sound->gameObject().GetComponents<audio::AudioSource>()) {
        ++sources;
        EXPECT_EQ(source->enabled(), on) << sound->gameObject().name;
      }
    }
    EXPECT_EQ(sources, 2) << "horn and exhaust";
    AppValueSceneLoad::Held()->LoadScene(0);
    ASSERT_TRUE(game.RunUntil([] { return !CityManager::Instance; }, 10));
  }
}

}  // namespace
