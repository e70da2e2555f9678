#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/MultiplayerContent.h"
#include "driving/HudNavigationSystemController.h"
#include "frame/AppValueFlags.h"
#include "frame/UIManager.h"
#include "multiplayer/PhotonOnJoined.h"
#include "multiplayer/RespawnPointsParent.h"
#include "multiplayer/UIPhotonGamePause.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/ui/ScreenReader.h"
#include "platform/vehicle/VehicleCamera.h"
#include "tests/support/MatchFixture.h"

namespace {

using testing_rooms::ScriptedRoomPeer;

// A started race of the game and Ann, Ann's car beside the game's; the pause screen open.
class UIPhotonGamePauseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m.StartRace({"Ann"}));
    ann = &m.peer(0);
    ASSERT_NE(OwnCar(), nullptr);
    m.For(0.5);
    AppValueFlags::Held()->GAMEPAUSEACTIVE = true;
    UIManager::Instance->UICreatePrefabs(UIPrefabNames::UIPhotonGamePause);
    ASSERT_TRUE(m.Until([&] { return Pause() != nullptr; }, 2.0));
  }

  int Scene() { return m.game.world().scenes().activeSceneBuildIndex(); }
  static engine::GameObject* OwnCar() { return PhotonOnJoined::Instance->currentVehicleData.VehiclePrefab.get(); }
  UIPhotonGamePause* Pause() { return m.game.world().FindObjectOfType<UIPhotonGamePause>(); }
  void Press(const char* button) {
    ui::Button* b = ui::FindButton(Pause()->gameObject(), button);
    ASSERT_NE(b, nullptr) << button;
    b->Press();
    m.Frame();
  }
  static bool MapShown() { return HudNavigationSystemController::Instance->HUDNavigatioCanvasActive; }

  testing_support::MatchFixture m;
  ScriptedRoomPeer* ann = nullptr;
};

TEST_F(UIPhotonGamePauseTest, RepairPutsTheCarOnTheCamerasPointKeepingItsHeading) {
  engine::World& world = m.game.world();
  engine::GameObject* car = OwnCar();
  const engine::Quaternion heading = engine::Quaternion::Euler(0, 73, 0);
  car->transform().SetRotation(heading);
  m.Frame();
  const engine::Quaternion before = car->transform().rotation();
  // A holder of our own: a point by the camera and one by the car, which is not the one.
  for (auto* old : world.FindObjectsOfType<RespawnPointsParent>()) world.Destroy(&old->gameObject());
  vehicle::VehicleCamera* camera = vehicle::VehicleCamera::ActivePlayerCamera();
  ASSERT_NE(camera, nullptr);
  const engine::Vector3 byCamera = camera->transform().position() + engine::Vector3{0, 0, 200};
  engine::GameObject& parent = world.CreateObject("TestRespawns");
  parent.AddComponent<RespawnPointsParent>();
  world.CreateObject("carPoint", &parent.transform()).transform().localPosition =
      car->transform().position() + engine::Vector3{0, 0, -30};
  world.CreateObject("cameraPoint", &parent.transform()).transform().localPosition = byCamera;
  m.Frame();
  // The camera is moved far from the car, so the point by it is the nearer one.
  camera->transform().SetPosition(byCamera + engine::Vector3{0, 0, 5});
  Press("RepairButton");
  EXPECT_NEAR(car->transform().position().x, byCamera.x, 0.5);
  EXPECT_NEAR(car->transform().position().z, byCamera.z, 0.5);
  const engine::Quaternion after = car->transform().rotation();
  EXPECT_NEAR(after.y, before.y, 1e-3);
  EXPECT_NEAR(after.w, before.w, 1e-3);
  EXPECT_NE(Pause(), nullptr);  // the screen stays

  // Without a holder nothing moves.
  world.Destroy(&parent);
  m.Frame();
  const engine::Vector3 at = car->transform().position();
  Press("RepairButton");
  EXPECT_NEAR(car->transform().position().x, at.x, 1e-3);
}

TEST_F(UIPhotonGamePauseTest, TheMapHidesWhileShownAndTheLeaveClearsThePauseASecondLater) {
  EXPECT_FALSE(MapShown());
  EXPECT_TRUE(AppValueFlags::Held()->GAMEPAUSEACTIVE);
  Press("LeaveButton");
  m.For(0.8);
  std::string leave = "player ";
  leave.append(std::to_string(m.client().LocalActor())).append(" PlayerLeave=true");
  EXPECT_TRUE(ann->events().Has(leave));
  EXPECT_TRUE(AppValueFlags::Held()->GAMEPAUSEACTIVE);
  m.For(0.3);
  EXPECT_FALSE(AppValueFlags::Held()->GAMEPAUSEACTIVE);
  // The menu's first screen replaces the pause screen once the menu has loaded.
  ASSERT_TRUE(m.Until([&] { return Scene() == 0 && Pause() == nullptr; }, 30.0));
  EXPECT_TRUE(MapShown());
}

TEST_F(UIPhotonGamePauseTest, ClosingTheScreenShowsTheMapAgain) {
  EXPECT_FALSE(MapShown());
  m.game.world().Destroy(&Pause()->gameObject());
  m.Frame();
  EXPECT_TRUE(MapShown());
}

TEST_F(UIPhotonGamePauseTest, ALostConnectionGoesToTheMenu) {
  m.CutGame();
  ASSERT_TRUE(m.Until([&] { return Scene() == 0; }, 15.0));
  EXPECT_TRUE(m.game.log().Contains("OnDisconnected -> UIPhotonGamePause -> "));
}


// A car standing still is moved by the repair, to a point near it or far: back on the road it
// stands still, facing the way it faced.
TEST_F(UIPhotonGamePauseTest, ARepairedCarThatStoodStillStandsStillAfterContinue) {
  engine::GameObject* car = OwnCar();
  auto* body = car->GetComponent<physics::Rigidbody>();
  ASSERT_NE(body, nullptr);
  vehicle::VehicleCamera* camera = vehicle::VehicleCamera::ActivePlayerCamera();
  RespawnPointsParent* respawns = m.game.world().FindObjectOfType<RespawnPointsParent>();
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(respawns, nullptr);
  const auto flatSpeed = [&] {
    const engine::Vector3 v = body->velocity();
    return std::sqrt(v.x * v.x + v.z * v.z) * 3.6f;
  };
  // Out of the pause the car settles and stands.
  Press("ContinueButton");
  m.For(3.0);
  // A point a few metres behind the car, on the road it came along, and the map's farthest.
  const engine::Vector3 start = car->transform().position();
  const auto distance = [&](const engine::Vector3& p) { return engine::Vector3::Distance(p, start); };
  engine::GameObject& near = m.game.world().CreateObject("nearPoint", &respawns->transform());
  near.transform().SetPosition(start - car->transform().rotation() * engine::Vector3{0, 0, 6});
  respawns->childList.emplace_back(&near);
  engine::Vector3 far = start;
  for (const auto& p : respawns->childList) {
    if (p && distance(p->transform().position()) > distance(far)) far = p->transform().position();
  }
  ASSERT_GT(distance(far), 40.0f);
  for (const engine::Vector3& target : {near.transform().position(), far}) {
    SCOPED_TRACE(distance(target));
    ASSERT_LT(flatSpeed(), 1.0f);
    const float yaw = engine::EulerAngles(car->transform().rotation()).y;
    AppValueFlags::Held()->GAMEPAUSEACTIVE = true;
    UIManager::Instance->UICreatePrefabs(UIPrefabNames::UIPhotonGamePause);
    ASSERT_TRUE(m.Until([&] { return Pause() != nullptr; }, 2.0));
    m.For(0.5);
    camera->transform().SetPosition(target);
    Press("RepairButton");
    EXPECT_NEAR(engine::Vector3::Distance(car->transform().position(), target), 0, 0.5);
    m.For(0.5);
    Press("ContinueButton");
    float fastest = 0;
    for (int i = 0; i < static_cast<int>(3.0 / testing_support::HeadlessWorld::kStep); ++i) {
      m.Frame();
      fastest = std::max(fastest, flatSpeed());
    }
    EXPECT_LT(fastest, 2.0f) << "km/h after the repair of a standing car";
    const float turned = std::abs(engine::EulerAngles(car->transform().rotation()).y - yaw);
    EXPECT_LT(std::min(turned, 360 - turned), 1.0f);
  }
}

}  // namespace
