/*
 * Drives a UIGamePlay screen in a headless world and checks what it reads from stored preferences,
 * its widgets and the city, and what it writes to the car. Each test gets a fresh car, city and
 * AppValueController from the fixture, then opens a screen with Screen(), which runs one frame
 * before handing it over. Preferences that matter at opening are therefore stored before that
 * call. Some tests then run whole frames, others call Update() alone so that car values set by
 * hand are still there when the screen reads them.
 */
#include <gtest/gtest.h>

#include <string>

#include "driving/UIGamePlay.h"
#include "frame/AppValueController.h"
#include "frame/UIManager.h"
#include "modes/CityManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleControllerSettings.h"
#include "tests/support/HeadlessWorld.h"

namespace driving_test {
namespace {

using vehicle::MobileControllerType;
using vehicle::MyRCC_UIController;
using vehicle::VehicleController;
using vehicle::VehicleControllerSettings;

// A driving screen wired by hand to its widgets, over a car in a parking city stand-in.
class UIGamePlayTest : public ::testing::Test {
 protected:
  // VehicleControllerSettings and Input are reached through static calls, so they are reset here
  // and again in TearDown; otherwise a scheme, sensitivity or tilt set by one test could reach the
  // next.
  void SetUp() override {
    VehicleControllerSettings::Reset();
    input::Input::Reset();
    values = &World().CreateObject("AppValueController").AddComponent<AppValueController>();
    city = &World().CreateObject("CityManager").AddComponent<CityManager>();
    city->SetEnabled(false);  // the stand-in's car, without a set-up that spawns its own
    auto& carObject = World().CreateObject("Car");
    car = &carObject.AddComponent<VehicleController>();
    car->canControl = true;
    // Screen() is never given the car; the city's vehicle data is the link the fixture sets up, so
    // this has to be done before a screen opens.
    city->currentVehicleData.VehiclePrefab = carObject;
  }
  void TearDown() override {
    VehicleControllerSettings::Reset();
    input::Input::Reset();
  }
  engine::World& World() { return h.world(); }

  engine::Ref<MyRCC_UIController> Pedal(const char* name) {
    return World().CreateObject(name).AddComponent<MyRCC_UIController>();
  }
  // Builds the screen; the widgets exist before it starts, as in its template.
  UIGamePlay& Screen(bool withGearPanel = true) {
    auto& object = World().CreateObject("GamePlay");
    // Inactive while it is being wired, so that the screen does not come alive with half of its
    // references still unset.
    object.SetActive(false);
    auto& screen = object.AddComponent<UIGamePlay>();
    screen.GasNormalButton = Pedal("GasNormalButton");
    screen.GasGradualButton = Pedal("GasGradualButton");
    screen.BrakeButton = Pedal("BrakeButton");
    screen.BrakeTiltButton = Pedal("BrakeTiltButton");
    screen.handbrakeButton = Pedal("handbrakeButton");
    screen.RightButton = Pedal("RightButton");
    screen.LeftButton = Pedal("LeftButton");
    screen.SteeringWheel = World().CreateObject("SteeringWheel").AddComponent<MyRCC_UISteeringWheelController>();
    auto& joystickObject = World().CreateObject("Joystick");
    // The joystick's background is a RectTransform on the joystick's own object, not a separate
    // widget.
    auto& background = joystickObject.AddComponent<ui::RectTransform>();
    screen.Joystick = joystickObject.AddComponent<MyRCC_UIJoystick>();
    screen.Joystick->backgroundSprite = background;
    screen.GearScrollbar = World().CreateObject("GearScrollbar").AddComponent<ui::Scrollbar>();
    screen.GearCurrentText = World().CreateObject("GearCurrentText").AddComponent<ui::Text>();
    screen.SpeedKMText = World().CreateObject("SpeedKMText").AddComponent<ui::Text>();
    screen.TargetDistanceMetreText = World().CreateObject("Distance").AddComponent<ui::Text>();
    screen.FPSText = World().CreateObject("FPSText").AddComponent<ui::Text>();
    auto& belt = World().CreateObject("SafetyBeltButton");
    belt.AddComponent<audio::AudioSource>();
    screen.SafetyBeltButton = belt;
    // Without the panel parkGearControl stays unset, which is the "no gear panel" row of the creep
    // brake test.
    if (withGearPanel) {
      auto& panel = World().CreateObject("GearPanel").AddComponent<ParkGearControl>();
      // Panel and screen refer to the same scrollbar, so a SetValue in a test moves one lever for
      // both.
      panel.gearScrollbar = *screen.GearScrollbar;
      screen.parkGearControl = panel;
    }
    object.SetActive(true);
    // One frame passes before the test continues, so car values that a test needs exact are set
    // after Screen() returns.
    h.RunFrame();
    return screen;
  }
  static bool Shown(const engine::Ref<MyRCC_UIController>& pedal) { return pedal->gameObject().activeSelf(); }

  testing_support::HeadlessWorld h;
  // These three point into the world held by h and are filled by SetUp, so they are good only for
  // the length of one test.
  AppValueController* values = nullptr;
  CityManager* city = nullptr;
  VehicleController* car = nullptr;
};

TEST_F(UIGamePlayTest, TheControllerSettingPicksTheWidgetsAndTheScheme) {
  struct Case {
    const char* stored;  // nullptr: no key
    MobileControllerType scheme;
    bool arrows, wheel, joystick, brake, tiltBrake;
  };
  // Row order matters, because one screen serves them all: 4 and -1 come after 3 and expect its
  // Gyro widgets to remain, and the missing key then has to bring back the touch arrows.
  const Case cases[] = {
      {"0", MobileControllerType::TouchScreen, true, false, false, true, false},
      {"1", MobileControllerType::Joystick, false, false, true, true, false},
      {"2", MobileControllerType::SteeringWheel, false, true, false, true, false},
      {"3", MobileControllerType::Gyro, false, false, false, false, true},
      {"4", MobileControllerType::Gyro, false, false, false, false, true},   // unchanged
      {"-1", MobileControllerType::Gyro, false, false, false, false, true},  // unchanged
      {nullptr, MobileControllerType::TouchScreen, true, false, false, true, false},
  };
  UIGamePlay& screen = Screen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "missing");
    if (c.stored) {
      prefs::PlayerPrefs::SetInt("MobileController", std::stoi(c.stored));
    } else {
      prefs::PlayerPrefs::DeleteKey("MobileController");
    }
    screen.CheckMobileUIControllers();
    EXPECT_EQ(VehicleControllerSettings::MobileController(), c.scheme);
    EXPECT_EQ(Shown(screen.RightButton), c.arrows);
    EXPECT_EQ(Shown(screen.LeftButton), c.arrows);
    EXPECT_EQ(screen.SteeringWheel->gameObject().activeSelf(), c.wheel);
    EXPECT_EQ(screen.Joystick->gameObject().activeSelf(), c.joystick);
    EXPECT_EQ(Shown(screen.BrakeButton), c.brake);
    EXPECT_EQ(Shown(screen.BrakeTiltButton), c.tiltBrake);
    EXPECT_TRUE(Shown(screen.handbrakeButton));
  }
  prefs::PlayerPrefs::SetString("MobileController", "tilt");  // another type reads as 0
  screen.CheckMobileUIControllers();
  EXPECT_EQ(VehicleControllerSettings::MobileController(), MobileControllerType::TouchScreen);

  // Exactly one gas pedal is shown each time. "x1y" picks the gradual one although the 1 is
  // surrounded by other text, while "0" picks the normal one.
  for (auto [text, gradual] : {std::pair{"1", true}, std::pair{"0", false}, std::pair{"x1y", true}, std::pair{"", false}}) {
    prefs::PlayerPrefs::SetString("AcceleratorSensitivity", text);
    screen.CheckMobileUIControllers();
    EXPECT_EQ(Shown(screen.GasGradualButton), gradual) << text;
    EXPECT_EQ(Shown(screen.GasNormalButton), !gradual) << text;
  }
}

TEST_F(UIGamePlayTest, TheBridgeWritesThePlainSteeringSumOnlyToACarThatTakesControl) {
  // Scheme 3 is tilt steering, stored before the screen opens. With sensitivity 2, the
  // acceleration of 0.8 set below becomes 0.8 * 2 = 1.6.
  prefs::PlayerPrefs::SetInt("MobileController", 3);
  VehicleControllerSettings::SetTiltSensitivity(2);
  UIGamePlay& screen = Screen();
  input::Input::SetAcceleration({0.8f, 0, 0});
  // The tilt scheme hides the wheel and the arrows, so both are switched on by hand to have three
  // steering sources add up at once.
  screen.SteeringWheel->gameObject().SetActive(true);
  screen.SteeringWheel->steeringWheelAngle = 135;
  // Held still at the centre: the wheel keeps its angle.
  screen.SteeringWheel->steeringWheelPressed = true;
  screen.SteeringWheel->steeringWheelTouchPos = screen.SteeringWheel->steeringWheelCenter;
  screen.RightButton->gameObject().SetActive(true);
  screen.RightButton->OnPointerDown();
  h.RunFrames(30);
  // 1.6 tilt + 0.5 wheel + 1 right arrow, no clamp.
  EXPECT_NEAR(car->steerInput, 3.1f, 1e-4f);
  EXPECT_NEAR(screen.gyroInput, 1.6f, 1e-4f);

  // All inputs stay held, so a write in the next frame would bring steerInput back to about 3.1; a
  // 0 that survives shows that nothing was written.
  car->canControl = false;
  car->steerInput = 0;
  h.RunFrame();
  EXPECT_EQ(car->steerInput, 0);
}

// The lever runs from D at 0 through P, tested from 0.3 to 0.5, to R at 0.51; gearDirection reads
// 0, 1 and 2 for them.
TEST_F(UIGamePlayTest, TheLeverSendsOneCommandPerPositionAndPhotoModeOnlyHoldsTheCommands) {
  UIGamePlay& screen = Screen();
  h.RunFrames(30);  // the refresh puts the lever at P after 0.25 s
  EXPECT_FLOAT_EQ(screen.GearScrollbar->value(), 0.41f);
  EXPECT_EQ(screen.gearDirection, 1);
  EXPECT_TRUE(car->neutralGear);
  EXPECT_TRUE(car->semiAutomaticGear);

  // Cleared as a marker: going to P set this flag, so it would turn true again if the move from
  // 0.41 to 0.5, inside P, sent the command a second time.
  car->semiAutomaticGear = false;
  screen.GearScrollbar->SetValue(0.5f);  // still P
  EXPECT_FALSE(car->semiAutomaticGear);
  screen.GearScrollbar->SetValue(0.51f);
  EXPECT_EQ(screen.gearDirection, 2);
  EXPECT_FALSE(car->neutralGear);
  // Neutral is released at once, but the gear is checked only after some frames, to give the
  // gearbox time to change.
  h.RunFrames(30);
  EXPECT_EQ(car->currentGear, -1);

  // Back to P, with an ASSERT because the photo mode checks below mean nothing unless the car
  // starts in neutral.
  screen.GearScrollbar->SetValue(0.3f);
  ASSERT_TRUE(car->neutralGear);
  values->GamePlayPhotoModeActive = true;
  // In photo mode the screen still records the new lever position, but the car stays in neutral.
  screen.GearScrollbar->SetValue(0);
  EXPECT_EQ(screen.gearDirection, 0);
  EXPECT_TRUE(car->neutralGear);  // nothing sent
  // The lever returns to P before photo mode ends, because a command goes out only on a change of
  // position; left at D, the next SetValue(0) would be no change.
  screen.GearScrollbar->SetValue(0.4f);
  values->GamePlayPhotoModeActive = false;
  screen.GearScrollbar->SetValue(0);  // P to D after photo mode
  EXPECT_FALSE(car->neutralGear);
  h.RunFrames(30);
  EXPECT_EQ(car->currentGear, 0);
}

TEST_F(UIGamePlayTest, TheCreepBrakeHoldsASlowlyRollingCarWithTheEngineOn) {
  struct Case {
    const char* name;
    float speed, gas, brake;
    bool engine, panel, creeps;
  };
  // Each row after "rolling" alters one condition of it, so a failure names the condition that was
  // missed. Speed 2 creeps and 3.01 does not; a pedal at 0.06 is enough to stop it.
  const Case cases[] = {
      {"rolling", 2, 0, 0, true, true, true},        {"standing", 0, 0, 0, true, true, false},
      {"faster", 3.01f, 0, 0, true, true, false},    {"gas", 2, 0.06f, 0, true, true, false},
      {"brake", 2, 0, 0.06f, true, true, false},     {"engine off", 2, 0, 0, false, true, false},
      {"no gear panel", 2, 0, 0, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new screen per row, since the gear panel is fixed when the screen is built.
    UIGamePlay& screen = Screen(c.panel);
    car->speed = c.speed;
    car->engineRunning = c.engine;
    screen.GasNormalButton->input = c.gas;
    screen.BrakeButton->input = c.brake;
    screen.Update();
    // When the car creeps the screen applies a brake of 0.01; otherwise the pedal's own value
    // passes through, such as 0.06 in the "brake" row.
    EXPECT_FLOAT_EQ(car->brakeInput, c.creeps ? 0.01f : c.brake);
    // Closed so that this row's screen does not go on writing to the shared car while the next one
    // runs its frame.
    screen.gameObject().SetActive(false);
  }
}

TEST_F(UIGamePlayTest, ReadoutsRoundSpeedAndDistanceAndTheFrameRateWaitsHalfASecond) {
  UIGamePlay& screen = Screen();
  // A car without a body reads speed 0 after each physics step: run the screen's frame alone.
  car->speed = 42.5f;
  auto& spot = World().CreateObject("ParkingSpot");
  city->ParkTriggerControllerInScene = spot;
  // The car stands at the origin, so the spot is 0.6 away, and a distance this short is shown as
  // zero. The next one, 12.346, is rounded to two decimals.
  spot.transform().localPosition = {0, 0, 0.6f};
  screen.Update();
  EXPECT_EQ(screen.SpeedKMText->text, "42");
  EXPECT_EQ(screen.TargetDistanceMetreText->text, "0.00 mt");
  spot.transform().localPosition = {0, 0, 12.346f};
  screen.Update();
  EXPECT_EQ(screen.TargetDistanceMetreText->text, "12.35 mt");
  // The text held 12.35 until now, so this also shows that losing the spot rewrites the readout
  // and does not leave the old distance standing.
  city->ParkTriggerControllerInScene = nullptr;  // no spot on this level
  screen.Update();
  EXPECT_EQ(screen.TargetDistanceMetreText->text, "0.00 mt");

  screen.FPSText->text = "";
  int changes = 0;
  std::string last;
  for (int i = 0; i < 60; ++i) {
    // 60 frames of 0.02 s make 1.2 s, room for two half-second refreshes and perhaps one at the
    // start, hence at most 3 changes. The rate is 1 / 0.02 = 50.
    h.RunFrame(0.02);
    if (screen.FPSText->text != last) ++changes, last = screen.FPSText->text;
  }
  EXPECT_LE(changes, 3);  // 1.2 s of frames
  EXPECT_EQ(last, "50 FPS");
}

TEST_F(UIGamePlayTest, TheGearLetterFollowsTheGearboxAndTheLeverPanel) {
  struct Case {
    const char* name;
    bool automatic, neutral;
    int direction, gear;
    bool leverR, leverD;
    const char* shown;  // "x": unchanged
  };
  // Forward gears count from 0, so gear 2 shows as "3". In automatic a moving gear is shown only
  // when the lever panel agrees: reverse with the lever at D leaves the text alone.
  const Case cases[] = {
      {"manual, backing in reverse", false, false, -1, -1, false, false, "R"},
      {"manual, third gear", false, false, 1, 2, false, false, "3"},
      {"automatic, park", true, true, 1, 0, false, true, "P"},
      {"automatic, no direction", true, false, 0, 0, false, true, "P"},
      {"automatic, reverse at R", true, false, -1, -1, true, false, "R"},
      {"automatic, reverse off R", true, false, -1, -1, false, true, "x"},
      {"automatic, second gear at D", true, false, 1, 1, false, true, "2"},
      {"automatic, forward off D", true, false, 1, 1, true, false, "x"},
  };
  UIGamePlay& screen = Screen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VehicleControllerSettings::SetAutomaticGear(c.automatic);
    car->neutralGear = c.neutral;
    car->direction = c.direction;
    car->currentGear = c.gear;
    // The panel's flags are set directly, without moving the lever, so that gearbox and lever can
    // disagree.
    screen.parkGearControl->GearRActive = c.leverR;
    screen.parkGearControl->GearDActive = c.leverD;
    // A placeholder put back for every row, so that "unchanged" can be told from a letter left by
    // the row before.
    screen.GearCurrentText->text = "x";
    screen.Update();
    EXPECT_EQ(screen.GearCurrentText->text, c.shown);
  }
}

TEST_F(UIGamePlayTest, BeltEngineAndTheBeltWarningSound) {
  prefs::PlayerPrefs::SetString("SoundIndex", "1");
  UIGamePlay& screen = Screen();
  auto* sound = screen.SafetyBeltButton->GetComponent<audio::AudioSource>();
  EXPECT_FALSE(sound->enabled());
  screen.SetStartEngineButton();
  EXPECT_FALSE(car->engineRunning);  // the belt first

  screen.SetSafetyBeltButton();
  // Long enough for the belt warning to sound, as the unfastened screen at the end shows with the
  // same 3.5 s.
  h.RunFor(3.5);
  EXPECT_FALSE(sound->enabled());  // fastened meanwhile: the warning stays off
  screen.SetStartEngineButton();
  EXPECT_TRUE(car->engineRunning);
  EXPECT_TRUE(city->DamageActiveFromStartEngine);

  // No pause flag is set here, so closing stops the engine and clears the damage flag; the pause
  // test below shows the opposite.
  screen.gameObject().SetActive(false);  // closed for another screen
  EXPECT_FALSE(car->engineRunning);
  EXPECT_FALSE(city->DamageActiveFromStartEngine);

  UIGamePlay& unfastened = Screen();
  h.RunFor(3.5);
  EXPECT_TRUE(unfastened.SafetyBeltButton->GetComponent<audio::AudioSource>()->enabled());
}

TEST_F(UIGamePlayTest, OpeningSwitchesTheCarsSoundsByTheSoundSwitch) {
  auto& holder = World().CreateObject("All Audio Sources", &car->transform());
  auto& engineSound = World().CreateObject("EngineSound", &holder.transform()).AddComponent<audio::AudioSource>();
  for (auto [stored, on] : {std::pair{"0", false}, std::pair{"1", true}}) {
    prefs::PlayerPrefs::SetString("SoundIndex", stored);
    // The source starts in the opposite state, so the check passes only if opening the screen
    // switched it.
    engineSound.SetEnabled(!on);
    UIGamePlay& screen = Screen();
    EXPECT_EQ(engineSound.enabled(), on) << stored;
    screen.gameObject().SetActive(false);
  }
}

TEST_F(UIGamePlayTest, ClosingForThePauseKeepsTheEngineAndReopeningRestartsIt) {
  UIGamePlay& screen = Screen();
  screen.SetSafetyBeltButton();
  screen.SetStartEngineButton();
  // Set before the screen closes, since this flag is what makes closing keep the engine and the
  // damage flag.
  values->GAMEPAUSEACTIVE = true;
  screen.gameObject().SetActive(false);
  EXPECT_TRUE(car->engineRunning);
  EXPECT_TRUE(city->DamageActiveFromStartEngine);

  // The engine is stopped by hand, so if it runs after reopening, the new screen started it.
  car->KillEngine();
  // A second screen object, not the first one shown again, so the fastened belt has to be carried
  // over from outside the screen.
  UIGamePlay& again = Screen();
  EXPECT_TRUE(again.CheckSafeltBeltActive);
  EXPECT_TRUE(car->engineRunning);
  // Reopening uses up the flag; left set, a later ordinary close would be taken for a pause and
  // keep the engine running.
  EXPECT_FALSE(values->GAMEPAUSEACTIVE);
}

TEST_F(UIGamePlayTest, APauseTheScreenManagerDropsLeavesThePauseFlagClear) {
  auto& manager = World().CreateObject("UIManager").AddComponent<UIManager>();
  UIGamePlay& screen = Screen();
  // Set after the screen has opened, so that only the pause request meets a switch under way.
  manager.UIAnimationActive = true;  // a switch is running
  screen.SetPauseButton();
  EXPECT_FALSE(values->GAMEPAUSEACTIVE);
}

TEST_F(UIGamePlayTest, IndicatorsAndHeadlightsFollowTheirTables) {
  UIGamePlay& screen = Screen();
  using vehicle::IndicatorsOn;
  screen.SetIndicators(2);
  EXPECT_EQ(car->indicatorsOn, IndicatorsOn::All);
  screen.SetIndicators(2);
  EXPECT_EQ(car->indicatorsOn, IndicatorsOn::Off);
  // Left is replaced by Right without passing through Off; only choosing the same signal again, as
  // with 2 above, turns it off. The index 7 is outside the table and changes nothing.
  screen.SetIndicators(0);
  screen.SetIndicators(1);
  EXPECT_EQ(car->indicatorsOn, IndicatorsOn::Right);
  screen.SetIndicators(7);
  EXPECT_EQ(car->indicatorsOn, IndicatorsOn::Right);

  // Screen() leaves LightBG out, so it is added here before the first switch. One call turns both
  // beams on and the background blue, the next turns both off and makes it white.
  screen.LightBG = World().CreateObject("LightBG").AddComponent<ui::Image>();
  screen.SetHeadlights();
  EXPECT_TRUE(car->lowBeamHeadlightsOn && car->highBeamHeadlightsOn);
  EXPECT_EQ(screen.LightBG->color, (engine::Color{0, 0, 1, 1}));
  screen.SetHeadlights();
  EXPECT_FALSE(car->lowBeamHeadlightsOn || car->highBeamHeadlightsOn);
  EXPECT_EQ(screen.LightBG->color, engine::Color::White());
}

}  // namespace
}  // namespace driving_test
