#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/GamePlayTemplates.h"
#include "driving/UIGameEnd.h"
#include "frame/UIManager.h"
#include "modes/CityManager.h"
#include "modes/ParkLevelController.h"
#include "platform/engine/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vehicle/VehicleCamera.h"
#include "tests/frame/MenuStartHelpers.h"

namespace {

using vehicle::VehicleCamera;

// A career level won with the car in its spot among the parked cars (beside it on the first,
// one right behind it on the second and third), driven in the view the camera button was
// pressed to: the end screen's view stands over the parked cars, with nothing between it and
// the car; leaving the screen gives the driving view back.
void WinInTheSpot(int levelIndex, int cameraPresses) {
  SCOPED_TRACE("level " + std::to_string(levelIndex) + ", camera pressed " + std::to_string(cameraPresses) + " times");
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  prefs::PlayerPrefs::SetString(content::kGamePlayTutorialSaveName, content::kGamePlayTutorialSaveName);
  ParkLevelController* career = ParkLevelController::Instance.get();
  ASSERT_NE(career, nullptr);
  career->LevelIndex = levelIndex;
  career->SaveParkSystem(false);
  for (const char* press : {"CareerButton", "ModeCareer", "PlayButton"}) {
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), press)) << press;
    game.RunFor(2);
  }
  ASSERT_TRUE(game.RunUntil([] { return menu_start::PressIn(menu_start::Screen(), "SafetyBeltButton"); }, 30));
  game.RunFor(1);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "StartEngineButton"));
  game.RunFor(1);
  for (int i = 0; i < cameraPresses; ++i) ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "CameraButton"));
  game.RunFor(1);

  CityManager& city = *CityManager::Instance;
  ASSERT_FALSE(city.saveLevelDatas.empty());
  const auto& parked = city.saveLevelDatas.back().tempLevelObstacles;
  ASSERT_GE(parked.size(), 2u) << "the spot lies among parked cars";
  ASSERT_EQ(city.levelIndex, levelIndex);
  engine::GameObject* car = city.currentVehicleData.VehiclePrefab.get();
  ASSERT_NE(car, nullptr);
  VehicleCamera* camera = VehicleCamera::ActivePlayerCamera();
  ASSERT_NE(camera, nullptr);
  const float drivingHeight = camera->TPSHeight;
  const vehicle::VehicleCameraMode drivingMode = camera->cameraMode;

  // Parked in its spot, facing the way the spot does.
  car->transform().SetPosition(city.currentSaveLevelData.FinishPosition + engine::Vector3{0, 0.5f, 0});
  car->transform().SetRotation(engine::Quaternion::Euler(0, city.currentSaveLevelData.FinishRotation.y, 0));
  if (auto* body = car->GetComponent<physics::Rigidbody>()) body->SetVelocity({});
  city.GameFinish(true);
  game.RunFor(3);
  ASSERT_NE(menu_start::Screen(), nullptr);
  ASSERT_NE(menu_start::Screen()->GetComponent<UIGameEnd>(), nullptr);

  const engine::Vector3 eye = camera->transform().position();
  const engine::Vector3 roof = car->transform().position() + engine::Vector3{0, 1.2f, 0};
  float parkedTop = 0;
  for (const auto& obstacle : parked) {
    if (const engine::GameObject* other = obstacle.ObstacleGameobject.get()) {
      parkedTop = std::max(parkedTop, other->transform().position().y + 2.0f);
    }
  }
  EXPECT_GT(eye.y, parkedTop) << "the view stands over the parked cars";
  const engine::Vector3 towardsEye = eye - roof;
  physics::RaycastHit hit;
  EXPECT_FALSE(physics::Raycast(game.world(), roof, towardsEye, towardsEye.Magnitude(), &hit, physics::kAllLayers,
                                &car->transform().root()))
      << "something stands between the view and the car, at " << hit.point.x << " " << hit.point.y << " "
      << hit.point.z;

  UIManager::Instance->UICreatePrefabs(UIPrefabNames::GamePlay);
  game.RunFor(1);
  EXPECT_EQ(camera->TPSHeight, drivingHeight);
  EXPECT_EQ(camera->cameraMode, drivingMode);
}

// The near view as the game starts, the low view (pressed twice) and the cockpit (three times).
TEST(EndScreenCameraTest, TheWonLevelsCarIsSeenOverTheParkedCars) {
  for (int presses : {0, 2, 3}) {
    for (int level : {0, 1, 2}) WinInTheSpot(level, presses);
  }
}

}  // namespace
