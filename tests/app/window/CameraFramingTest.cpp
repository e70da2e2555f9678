// What the window's view shows of the player's car: its share of the frame and what stands
// between the camera and the car, read from the view the window draws through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/SceneDescription.h"
#include "app/SceneSource.h"
#include "app/window/WindowFrontEnd.h"
#include "driving/UIGamePlay.h"
#include "modes/CityManager.h"
#include "modes/CityModeManager.h"
#include "modes/ModeStoriesController.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Scrollbar.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/support/CarDriver.h"
#include "tests/support/CityTestHelpers.h"

namespace {

using engine::Vector3;

constexpr float kAspect = static_cast<float>(app::WindowFrontEnd::kWidth) / app::WindowFrontEnd::kHeight;

// The corners of the car's solid colliders, in the world.
std::vector<Vector3> Corners(engine::GameObject& car) {
  std::vector<Vector3> out;
  for (physics::BoxCollider* box : car.GetComponentsInChildren<physics::BoxCollider>()) {
    if (box->isTrigger) continue;
    const Vector3 half = box->size * 0.5f;
    for (int corner = 0; corner < 8; ++corner) {
      const Vector3 local = box->center + Vector3{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                                  corner & 4 ? half.z : -half.z};
      out.push_back(box->transform().TransformPoint(local));
    }
  }
  return out;
}

// Where the car lies in the frame: 0..1 from the top, its top and bottom, and the share of the
// frame's height between them.
struct InFrame {
  float top = 1, bottom = 0;
  bool behind = false;  // a corner lies behind the camera
  float Height() const { return bottom - top; }
};

InFrame Frame(const render::View& view, const std::vector<Vector3>& points) {
  InFrame f;
  const engine::Quaternion back = engine::Inverse(view.rotation);
  const float t = std::tan(view.fieldOfView * 0.5f * 3.14159265f / 180);
  for (const Vector3& p : points) {
    const Vector3 local = back * (p - view.position);
    if (local.z <= 0.1f) {
      f.behind = true;
      continue;
    }
    const float y = 0.5f - local.y / (local.z * t) / 2;
    f.top = std::min(f.top, y);
    f.bottom = std::max(f.bottom, y);
  }
  return f;
}

render::View ViewNow(engine::World& world) {
  app::SceneDescription scene;
  app::SceneSource(world).Fill(scene);
  return scene.view;
}

// The chase view after the first seconds of a career level, standing and on the move: the car
// takes about a fifth of the frame's height in its lower half, and the road far ahead shows
// above it.
TEST(CameraFramingTest, TheChaseViewShowsTheCarAtAFifthOfTheFrameAndTheRoadAhead) {
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  prefs::PlayerPrefs::SetString(content::kGamePlayTutorialSaveName, content::kGamePlayTutorialSaveName);
  ASSERT_TRUE(testing_support::EnterParkingCity(game));
  engine::GameObject& car = *CityManager::Instance->currentVehicleData.VehiclePrefab;
  auto* screen = menu_start::Screen()->GetComponent<UIGamePlay>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "SafetyBeltButton"));
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "StartEngineButton"));
  game.RunFor(2);

  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    const render::View view = ViewNow(game.world());
    const InFrame f = Frame(view, Corners(car));
    ASSERT_FALSE(f.behind);
    EXPECT_GT(f.Height(), 0.14f);
    EXPECT_LT(f.Height(), 0.27f);
    EXPECT_GT(f.top, 0.4f) << "the car in the lower part";
    EXPECT_LT(f.bottom, 0.95f);
    // A point on the road 30 m ahead shows above the car, inside the frame.
    const Vector3 ahead = car.transform().TransformPoint({0, 0, 30});
    const InFrame road = Frame(view, {ahead});
    EXPECT_FALSE(road.behind);
    EXPECT_GT(road.top, 0.05f);
    EXPECT_LT(road.bottom, f.top);
  };
  check("standing");
  auto& controller = *car.GetComponent<vehicle::VehicleController>();
  controller.neutralGear = false;
  screen->GearScrollbar->SetValue(0);
  testing_support::CarDriver driver(*screen, controller, [&] { game.RunFrame(); });
  driver.Ahead(30, 2);
  check("at speed");
}

// The Cargo story's truck and the taxi in the chase view as their first missions start, where
// the story puts them: each takes about the share of the frame the player's own car does, not
// half of it seen from over a wall.
TEST(CameraFramingTest, TheMissionCarsTakeTheShareOfTheChaseViewACarDoes) {
  for (const ModeStoriesList story : {ModeStoriesList::Cargo, ModeStoriesList::Taxi}) {
    SCOPED_TRACE(story == ModeStoriesList::Cargo ? "cargo truck" : "taxi");
    testing_support::GameFixture game;
    ASSERT_TRUE(menu_start::StartAccepted(game));
    ASSERT_TRUE(testing_support::EnterMissionCity(game));
    CityModeManager& manager = *CityModeManager::Instance;
    ASSERT_EQ(ModeStoriesController::Instance->modeStories.modeStoriesCategory[static_cast<size_t>(story)]
                  .CurrentModeLevelIndex,
              0);
    manager.UIModeCheck(story);
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "AcceptButton"));
    ASSERT_TRUE(game.RunUntil([&] { return manager.GameModeStartActive; }, 5));
    game.RunFor(2);
    engine::GameObject& car = *manager.currentVehicleData.VehiclePrefab;
    const InFrame f = Frame(ViewNow(game.world()), Corners(car));
    ASSERT_FALSE(f.behind);
    EXPECT_GT(f.Height(), 0.14f);
    EXPECT_LT(f.Height(), 0.3f);
    EXPECT_LT(f.bottom, 0.95f);
  }
}

}  // namespace
