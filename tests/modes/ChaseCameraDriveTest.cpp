#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "content/GamePlayTemplates.h"
#include "driving/UIGamePlay.h"
#include "frame/AppValueFlags.h"
#include "frame/AppValueSceneLoad.h"
#include "frame/VehicleCatalogue.h"
#include "frame/VehicleManager.h"
#include "modes/AIPeopleModeController.h"
#include "modes/CityManager.h"
#include "modes/CityModeManager.h"
#include "modes/EnvironmentalController.h"
#include "modes/ModeStoriesController.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Scrollbar.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/support/CarDriver.h"
#include "tests/support/CityTestHelpers.h"

namespace {

using engine::Vector3;

// The box round a car's solid colliders, in the car's own space.
struct Bounds {
  Vector3 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector3 high{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
               -std::numeric_limits<float>::max()};

  static Bounds Of(engine::GameObject& car) {
    Bounds b;
    for (physics::BoxCollider* box : car.GetComponentsInChildren<physics::BoxCollider>()) {
      if (box->isTrigger) continue;
      for (int corner = 0; corner < 8; ++corner) {
        const Vector3 half = box->size * 0.5f;
        const Vector3 local = box->center + Vector3{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                                    corner & 4 ? half.z : -half.z};
        const Vector3 p = car.transform().InverseTransformPoint(box->transform().TransformPoint(local));
        b.low = {std::min(b.low.x, p.x), std::min(b.low.y, p.y), std::min(b.low.z, p.z)};
        b.high = {std::max(b.high.x, p.x), std::max(b.high.y, p.y), std::max(b.high.z, p.z)};
      }
    }
    return b;
  }

  bool Holds(const Vector3& p, float margin) const {
    return p.x > low.x - margin && p.x < high.x + margin && p.y > low.y - margin && p.y < high.y + margin &&
           p.z > low.z - margin && p.z < high.z + margin;
  }
};

// What is wrong with the chase view of the car this frame, or "": the camera inside the box
// round the car's body grown by `margin`, or the car out of view.
std::string ViewFault(const vehicle::VehicleCamera& camera, engine::GameObject& car, const Bounds& body, float margin) {
  const Vector3 eye = camera.transform().position();
  const Vector3 local = car.transform().InverseTransformPoint(eye);
  const Vector3 middle = car.transform().TransformPoint((body.low + body.high) * 0.5f);
  const Vector3 look = camera.transform().rotation() * Vector3{0, 0, 1};
  const Vector3 toCar = middle - eye;
  const float distance = toCar.Magnitude();
  const float off = distance > 0 ? std::acos(std::clamp((look.x * toCar.x + look.y * toCar.y + look.z * toCar.z) / distance,
                                                        -1.0f, 1.0f)) * 57.2958f
                                 : 180.0f;
  if (body.Holds(local, margin)) return "camera in the body";
  if (off > camera.fieldOfView / 2) return "car out of view by " + std::to_string(off) + " degrees";
  return "";
}

// Every car a player can sit in: the collection's cars, and the mission city's cargo and taxi
// cars.
std::vector<std::string> PlayerCars() {
  std::vector<std::string> cars;
  for (const VehicleData& record : content::BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData) {
    cars.push_back(record.VehicleResourcesName);
  }
  cars.push_back("_Cargo_Vehicle");
  cars.push_back("_Taxi_Vehicle");
  return cars;
}

// Each car, put in the player's seat at the parking city's start, driven off with each chase
// view chosen on the camera button: the camera stays clear of the car's body (half a metre
// round its colliders covers the drawn body and its roof parts) and looks at it.
TEST(ChaseCameraDriveTest, EveryPlayerCarIsSeenFromOutsideItsBodyInEachChaseView) {
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  prefs::PlayerPrefs::SetString(content::kGamePlayTutorialSaveName, content::kGamePlayTutorialSaveName);
  ASSERT_TRUE(testing_support::EnterParkingCity(game));
  if (auto* traffic = game.world().FindObjectOfType<EnvironmentalController>()) testing_support::SwitchOffTraffic(*traffic);
  CityManager& city = *CityManager::Instance;
  auto* screen = menu_start::Screen()->GetComponent<UIGamePlay>();
  ASSERT_NE(screen, nullptr);
  const engine::Transform& first = city.currentVehicleData.VehiclePrefab->transform();
  const Vector3 start = first.position() + Vector3{0, 0.2f, 0};
  const engine::Quaternion facing = first.rotation();
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "SafetyBeltButton"));

  const std::vector<std::string> cars = PlayerCars();
  ASSERT_EQ(cars.size(), 60u);
  std::vector<std::string> faults;
  int views = 0;
  for (const std::string& name : cars) {
    const engine::Prefab prefab = game.world().resources().LoadTemplate("Vehicles/" + name);
    ASSERT_TRUE(prefab) << name;
    game.world().Destroy(city.currentVehicleData.VehiclePrefab.get());
    engine::GameObject* object = game.world().Instantiate(prefab, start, facing);
    city.currentVehicleData.VehiclePrefab = object;
    auto* car = object->GetComponent<vehicle::VehicleController>();
    ASSERT_NE(car, nullptr) << name;
    car->canControl = true;
    car->StartEngine();
    car->neutralGear = false;
    car->currentGear = 0;
    screen->GearScrollbar->SetValue(0);
    const Bounds body = Bounds::Of(*object);
    ASSERT_LT(body.low.z, body.high.z) << name;
    game.RunFor(0.3);
    // Three chase views and the cockpit, in the button's cycle.
    for (int press = 0; press < 4; ++press) {
      ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "CameraButton"));
      vehicle::VehicleCamera* camera = vehicle::VehicleCamera::ActivePlayerCamera();
      ASSERT_NE(camera, nullptr);
      if (camera->cameraMode != vehicle::VehicleCameraMode::Chase) continue;
      ++views;
      // Off the line and round a bend, the view swinging after the car.
      testing_support::CarDriver driver(*screen, *car, [&] {
        game.RunFrame();
        const std::string fault = ViewFault(*camera, *object, body, 0.5f);
        if (!fault.empty() && (faults.empty() || faults.back().rfind(name, 0) != 0)) {
          faults.push_back(name + " view " + std::to_string(camera->TPSDistance) + " m: " + fault);
        }
      });
      driver.Ahead(30, 0.6);
      driver.Follow({object->transform().TransformPoint({8, 0, 12})}, 25, 0.8, 2);
      driver.Stop();
    }
    // The views were seen on the move.
    const Vector3 moved = object->transform().position() - start;
    if (std::sqrt(moved.x * moved.x + moved.z * moved.z) < 10) faults.push_back(name + " did not drive off");
  }
  EXPECT_EQ(views, 3 * 60);
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

// The mission city's swapped-in cars, the cargo car and the taxi with its passenger aboard,
// with a chaser sent after them from behind: it catches up and rides on the bumper, so the
// chase view's wall ray meets it right behind the car. Out of the lot and along the avenue
// past buildings and traffic, the camera button is pressed every few seconds: in each chase
// view the camera keeps the clearance off the car's body that its drawn body needs, and looks
// at the car.
struct MissionCarView {
  ModeStoriesList story;
  const char* car;
  friend void PrintTo(const MissionCarView& c, std::ostream* os) { *os << c.car; }
};
struct MissionCarChaseViewTest : ::testing::TestWithParam<MissionCarView> {};

TEST_P(MissionCarChaseViewTest, SeenFromOutsideItsBodyWithAChaserOnItsBumper) {
  const MissionCarView& c = GetParam();
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  ASSERT_TRUE(testing_support::EnterMissionCity(game));
  CityModeManager& manager = *CityModeManager::Instance;

  // In the lot south of the centre crossing facing north, the chaser 25 m behind. No speed is
  // slow enough to be caught, so the chaser stays on the bumper and the mission, which would
  // swap the own car back, outlasts the drive.
  ModeStoriesController::SaveLevelDatas level;
  level.StartPosition = {30, 0.3f, -60};
  auto& mission = level.modeMissions;
  mission.modeMissionList = ModeMissionList::RunForTheSpecifiedTime;
  mission.ReachRunForTheSpecifiedTime = 60;
  mission.RunForTheSpecifiedTimeMinSpeed = 0;
  mission.SpecialVehicleSpawner.push_back({"PoliceCar", {30, 0.3f, -85}, {0, 0, 0}});
  auto& story = ModeStoriesController::Instance->modeStories.modeStoriesCategory[static_cast<size_t>(c.story)];
  story.CurrentModeLevelIndex = 0;
  story.modeRule.saveLevelDatas[0] = level;
  manager.UIModeCheck(c.story);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "AcceptButton"));
  ASSERT_TRUE(game.RunUntil([&] { return manager.GameModeStartActive; }, 5));
  // Held by reference: a mission that ends swaps the car back and destroys this one.
  const engine::Ref<engine::GameObject> object = manager.currentVehicleData.VehiclePrefab;
  ASSERT_TRUE(object);
  ASSERT_EQ(object->name, std::string(c.car) + "(Clone)");
  const engine::Ref<engine::GameObject> chaser = game.world().Find("PoliceCar(Clone)");
  ASSERT_TRUE(chaser);
  auto& car = *object->GetComponent<vehicle::VehicleController>();
  auto* screen = menu_start::Screen()->GetComponent<UIGamePlay>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "SafetyBeltButton"));
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "StartEngineButton"));
  screen->GearScrollbar->SetValue(0.41f);
  screen->GearScrollbar->SetValue(0);
  game.RunFor(0.3);

  const Bounds body = Bounds::Of(*object);
  std::vector<std::string> faults;
  std::vector<int> viewFrames(3, 0);
  int view = 0, frame = 0, onTheBumper = 0;
  auto nextView = [&] {
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "CameraButton"));
    if (vehicle::VehicleCamera::ActivePlayerCamera()->cameraMode != vehicle::VehicleCameraMode::Chase) {
      ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "CameraButton"));
    }
    view = (view + 1) % 3;
  };
  testing_support::CarDriver driver(*screen, car, [&] {
    if (++frame % 240 == 0) nextView();
    game.RunFrame();
    vehicle::VehicleCamera* camera = vehicle::VehicleCamera::ActivePlayerCamera();
    if (!object) {
      if (faults.empty() || faults.back() != "the car was taken away") faults.push_back("the car was taken away");
      return;
    }
    if (!camera || camera->cameraMode != vehicle::VehicleCameraMode::Chase || !object->activeInHierarchy()) return;
    ++viewFrames[static_cast<size_t>(view)];
    if (chaser && Vector3::Distance(chaser->transform().position(), object->transform().position()) < 6) ++onTheBumper;
    // A few centimetres' slack: a pulled-in view stands on the clearance's edge.
    const std::string fault = ViewFault(*camera, *object, body, vehicle::VehicleCamera::kBodyClearance - 0.05f);
    if (!fault.empty() && faults.size() < 5) {
      const Vector3 at = object->transform().InverseTransformPoint(camera->transform().position());
      faults.push_back("frame " + std::to_string(frame) + " view " + std::to_string(camera->TPSDistance) + " m at (" +
                       std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z) + "): " + fault);
    }
  });
  // Slowly up the lot, so the chaser catches up, then out and east along the avenue.
  driver.Ahead(15, 4);
  driver.Follow(driver.RouteInto({70, 0, 0}, 90, 15), 25, 20, 3);
  driver.Follow({{160, 0, 0}}, 30, 12, 3);
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
  for (int v = 0; v < 3; ++v) EXPECT_GT(viewFrames[static_cast<size_t>(v)], 120) << "chase view " << v;
  EXPECT_GT(onTheBumper, 60);
}

INSTANTIATE_TEST_SUITE_P(BigCars, MissionCarChaseViewTest,
                         ::testing::Values(MissionCarView{ModeStoriesList::Cargo, "_Cargo_Vehicle"},
                                           MissionCarView{ModeStoriesList::Taxi, "_Taxi_Vehicle"}),
                         [](const ::testing::TestParamInfo<MissionCarView>& info) {
                           return std::string(info.param.car).substr(1);
                         });

}  // namespace
