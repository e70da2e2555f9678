/*
 * Checks how the driving screen steers the vehicle camera: the preset button, the pull back under
 * gas and speed, the photo views with their zoom, and the way out of photo mode. The fixture
 * builds the city manager, car, camera, minimap and screen by hand, and the tests call the
 * screen's handlers directly. State is spread over several objects: the preset index lives in the
 * city manager, the photo flag in the app values and the view in the camera. A single press is
 * therefore checked in more than one place.
 */
#include <gtest/gtest.h>

#include "driving/HudNavigationSystemController.h"
#include "driving/UIGamePlay.h"
#include "frame/AppValueController.h"
#include "modes/CityManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleControllerSettings.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using vehicle::VehicleCameraMode;

// The camera side of a driving screen over a parking city stand-in, with three presets.
struct CameraTest : ::testing::Test {
  testing_support::HeadlessWorld h;
  AppValueController* values = nullptr;
  CityManager* city = nullptr;
  vehicle::VehicleController* car = nullptr;
  vehicle::VehicleCamera* camera = nullptr;
  HudNavigationSystemController* hud = nullptr;
  UIGamePlay* screen = nullptr;

  engine::World& world() { return h.world(); }
  engine::Ref<engine::GameObject> Panel(const char* name) { return world().CreateObject(name); }

  void SetUp() override {
    vehicle::VehicleControllerSettings::Reset();
    values = &world().CreateObject("AppValueController").AddComponent<AppValueController>();
    city = &world().CreateObject("CityManager").AddComponent<CityManager>();
    city->SetEnabled(false);  // the car below, without a set-up that spawns its own
    hud = &world().CreateObject("Hud").AddComponent<HudNavigationSystemController>();
    auto& carObject = world().CreateObject("Car");
    car = &carObject.AddComponent<vehicle::VehicleController>();
    car->canControl = true;
    // The car reaches the city's current vehicle data by hand here, since the disabled manager
    // spawns none.
    city->currentVehicleData.VehiclePrefab = carObject;
    camera = &world().CreateObject("Camera").AddComponent<vehicle::VehicleCamera>();
    screen = &world().CreateObject("GamePlay").AddComponent<UIGamePlay>();
    // Each preset has its own distance, so the distance on the camera tells which preset was
    // applied.
    for (float d : {6.0f, 8.0f, 11.0f}) {
      UIGamePlay::CameraMode p;
      p.TPSDistance = d;
      p.TPSHeight = d / 3;
      screen->cameraMode.push_back(p);
    }
    screen->NormalMode = Panel("NormalMode");
    screen->PhotoMode = Panel("PhotoMode");
    screen->HideMode = Panel("HideMode");
    screen->PhotoSelectBG = Panel("PhotoSelectBG");
    screen->PhotoZoomSlider = world().CreateObject("Zoom").AddComponent<ui::Slider>();
    screen->ZoomFillBG = world().CreateObject("Fill").AddComponent<ui::Image>();
    h.RunFrame();
    // Only the car's readouts below, not its physics.
    car->SetEnabled(false);
    car->SetEnabled(true);
  }
  void TearDown() override { vehicle::VehicleControllerSettings::Reset(); }
};

TEST_F(CameraTest, ThreePresetsThenTheCockpitThenPresetZero) {
  struct Step {
    int index;
    VehicleCameraMode mode;
    float distance;
  } const steps[] = {{1, VehicleCameraMode::Chase, 8}, {2, VehicleCameraMode::Chase, 11},
                     {3, VehicleCameraMode::Cockpit, 11}, {0, VehicleCameraMode::Chase, 6}};
  // The index starts at 0, so the first press gives preset 1. Index 3, one past the last preset,
  // is the cockpit, which leaves the chase distance at 11, and the next press wraps round to 0.
  for (const Step s : steps) {
    screen->SetCamera();
    EXPECT_EQ(city->CameraModeIndex, s.index);
    EXPECT_EQ(camera->cameraMode, s.mode) << "at " << s.index;
    EXPECT_FLOAT_EQ(camera->TPSDistance, s.distance) << "at " << s.index;
  }
}

TEST_F(CameraTest, GasAndHighSpeedPullTheChaseCameraBack) {
  struct Case {
    float speed, gas, extra;
  } const cases[] = {{30, 1, 1.5f}, {40, 1, 2}, {60, 1, 2}, {89, 0, 0}, {90, 0, 2}, {30, 0.5f, 0}};
  // At full gas the extra distance fits speed / 20 with a cap of 2: 30 gives 1.5, 40 gives 2 and
  // 60 stays at 2. Without gas it appears only from 90 on, and half gas at 30 adds nothing.
  for (const Case c : cases) {
    car->speed = c.speed;
    car->gasInput = c.gas;
    screen->CameraFollow();
    EXPECT_FLOAT_EQ(screen->extraDistanceForCamera, c.extra) << c.speed << " km/h, gas " << c.gas;
  }
  camera->SetChaseDistance(6);
  car->speed = 30;
  car->gasInput = 1;
  // The camera moves a little on each call, so many calls are needed to settle at 6 + 1.5 = 7.5.
  for (int i = 0; i < 600; ++i) screen->CameraFollow();
  EXPECT_NEAR(camera->chaseDistance(), 7.5f, 0.01f);
}

TEST_F(CameraTest, CinematicAndFixedToggleAgainstChaseAndZoomActsOnlyInChase) {
  screen->SetPhotoCameraCinematicMode();
  EXPECT_EQ(camera->cameraMode, VehicleCameraMode::Cinematic);
  screen->SetPhotoCameraCinematicMode();
  EXPECT_EQ(camera->cameraMode, VehicleCameraMode::Chase);
  screen->SetPhotoCameraCinematicMode();
  // Goes from the cinematic view straight to the fixed one, without passing through chase.
  screen->SetPhotoCameraFixedMode();
  EXPECT_EQ(camera->cameraMode, VehicleCameraMode::Fixed);

  camera->SetChaseDistance(6);
  // The value is set silently and the handler called by hand, so it runs exactly once, in the
  // camera mode chosen here.
  screen->PhotoZoomSlider->SetValueWithoutNotify(20);
  screen->SetPhotoZoomSlider();
  EXPECT_FLOAT_EQ(camera->chaseDistance(), 6) << "not in the fixed view";
  camera->cameraMode = VehicleCameraMode::Chase;
  screen->SetPhotoZoomSlider();
  screen->PhotoZoomSlider->SetValueWithoutNotify(41);
  screen->SetPhotoZoomSlider();
  EXPECT_FLOAT_EQ(camera->chaseDistance(), 41);
  // The fill is empty at 7 and full at 7 + 68 = 75, so 41 is exactly half.
  EXPECT_NEAR(screen->ZoomFillBG->fillAmount(), (41.0f - 7) / 68, 1e-5);
}

TEST_F(CameraTest, BackWithHiddenControlsTakesTwoPressesAndLeavesTheCarInPark) {
  // CheckPhotoMode acts on this flag, so it has to be set first.
  values->GamePlayPhotoModeActive = true;
  screen->CheckPhotoMode();
  EXPECT_FALSE(screen->NormalMode->activeSelf());
  EXPECT_TRUE(screen->PhotoMode->activeSelf());
  EXPECT_FALSE(car->neutralGear);
  screen->SetPhotoHide();
  EXPECT_FALSE(screen->HideMode->activeSelf());
  // Hiding the photo controls takes the minimap away with them, and the first press on back must
  // return both.
  EXPECT_FALSE(hud->HUDNavigatioCanvasActive);

  screen->SetPhotoModeBackButton();
  EXPECT_TRUE(values->GamePlayPhotoModeActive) << "the first press shows the controls";
  EXPECT_TRUE(screen->HideMode->activeSelf());
  EXPECT_TRUE(hud->HUDNavigatioCanvasActive);
  screen->SetPhotoModeBackButton();
  EXPECT_FALSE(values->GamePlayPhotoModeActive);
  EXPECT_TRUE(screen->NormalMode->activeSelf());
  EXPECT_FALSE(screen->PhotoMode->activeSelf());
  EXPECT_TRUE(car->neutralGear);
  // Leaving photo mode also steps the camera preset, here from 0 to 1.
  EXPECT_EQ(city->CameraModeIndex, 1) << "and the next preset";
}

}  // namespace
