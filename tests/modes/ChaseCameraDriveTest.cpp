#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "content/GamePlayTemplates.h"
#include "driving/UIGamePlay.h"
#include "frame/VehicleCatalogue.h"
#include "frame/VehicleManager.h"
#include "modes/CityManager.h"
#include "modes/EnvironmentalController.h"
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
        const Vector3 eye = camera->transform().position();
        const Vector3 local = object->transform().InverseTransformPoint(eye);
        const Vector3 middle = object->transform().TransformPoint((body.low + body.high) * 0.5f);
        const Vector3 look = camera->transform().rotation() * Vector3{0, 0, 1};
        const Vector3 toCar = middle - eye;
        const float distance = toCar.Magnitude();
        const float off = distance > 0 ? std::acos(std::clamp((look.x * toCar.x + look.y * toCar.y + look.z * toCar.z) / distance,
                                                              -1.0f, 1.0f)) * 57.2958f
                                       : 180.0f;
        std::string fault;
        if (body.Holds(local, 0.5f)) fault = "camera in the body";
        else if (off > camera->fieldOfView / 2) fault = "car out of view by " + std::to_string(off) + " degrees";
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

}  // namespace
