#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>

#include "app/Command.h"
#include "app/TerminalFrontEnd.h"
#include "content/CityBuilder.h"
#include "driving/MyRCC_UISteeringWheelController.h"
#include "platform/hud/NavigationElement.h"
#include "platform/input/Input.h"
#include "platform/ui/Blocker.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/MyRCC_UIController.h"
#include "tests/platform/vehicle/VehicleFixture.h"

namespace {

// A joystick as the driving screen has one: the drag's offset from the centre over half the
// width, back to 0 when the finger lifts.
class StickWidget : public engine::Component, public ui::PointerHandler {
 public:
  float value = 0;
  void OnDrag(ui::PointerEventData& e) override {
    const auto& rect = *gameObject().GetComponent<ui::RectTransform>();
    value = std::clamp((e.position.x - rect.ScreenCenter().x) / (rect.width() / 2), -1.0f, 1.0f);
  }
  void OnPointerUp(ui::PointerEventData&) override { value = 0; }
};

// Stands in for the driving screen: pedal and stick to the car, the speed into a text.
class Bridge : public engine::Component {
 public:
  engine::Ref<vehicle::MyRCC_UIController> gas;
  engine::Ref<StickWidget> stick;
  engine::Ref<vehicle::VehicleController> car;
  engine::Ref<ui::Text> speed;
  void Update() override {
    car->gasInput = gas->input;
    car->steerInput = stick->value;
    speed->text = std::to_string(static_cast<int>(car->speed * 10));
  }
};

// The test lot with the player's car on its spawn pose, a marker on a bay, and the touch widgets.
class DrivingCommandsTest : public vehicle_test::VehicleFixture {
 protected:
  std::ostringstream out;
  engine::GameObject* screen = nullptr;
  app::TerminalFrontEnd ui{out, [this] { return std::vector<engine::GameObject*>{screen}; }, [] {
                             return std::vector<engine::GameObject*>{};
                           }};
  vehicle::VehicleController* car = nullptr;
  vehicle::MyRCC_UIController* gas = nullptr;
  StickWidget* stick = nullptr;
  MyRCC_UISteeringWheelController* wheel = nullptr;
  ui::EventTrigger* horn = nullptr;
  int hornDowns = 0;

  void SetUp() override {
    input::Input::Reset();
    const auto city = content::BuildCity(world(), content::kTestLotLayout);
    ASSERT_TRUE(city);
    const engine::Transform& spawn = city->spawnPoint->transform();
    car = &Car("Car", spawn.position(), spawn.rotation());
    car->gameObject().AddComponent<hud::NavigationElement>();  // the car's own marker
    auto& spot = world().CreateObject("ParkingSpot");
    // On the road ahead of the spawn, a few cells on.
    spot.transform().localPosition = spawn.position() + spawn.rotation() * engine::Vector3{0, 0, 40};
    spot.AddComponent<hud::NavigationElement>();
    auto& hidden = world().CreateObject("OtherSpot");
    hidden.AddComponent<hud::NavigationElement>().SetEnabled(false);

    screen = &world().CreateObject("DrivingScreen");
    auto& pedal = world().CreateObject("GasPedal", &screen->transform());
    pedal.AddComponent<ui::RectTransform>();
    pedal.AddComponent<ui::Slider>();
    gas = &pedal.AddComponent<vehicle::MyRCC_UIController>();
    auto& stickObject = world().CreateObject("Steer", &screen->transform());
    stickObject.transform().localPosition = {200, 100, 0};
    stickObject.AddComponent<ui::RectTransform>().sizeDelta = {160, 160};
    stick = &stickObject.AddComponent<StickWidget>();
    auto& wheelObject = world().CreateObject("SteeringWheel", &screen->transform());
    wheelObject.transform().localPosition = {600, 150, 0};
    wheelObject.AddComponent<ui::RectTransform>().sizeDelta = {200, 200};
    wheelObject.AddComponent<ui::Image>();
    wheel = &wheelObject.AddComponent<MyRCC_UISteeringWheelController>();
    // A button that sounds while held.
    auto& hornObject = world().CreateObject("HornButton", &screen->transform());
    hornObject.AddComponent<ui::Button>();
    horn = &hornObject.AddComponent<ui::EventTrigger>();
    horn->onPointerDown.AddListener([this] { ++hornDowns; });
    auto& speed = world().CreateObject("SpeedText", &screen->transform());
    auto& bridge = world().CreateObject("Bridge").AddComponent<Bridge>();
    bridge.gas = gas;
    bridge.stick = stick;
    bridge.car = car;
    bridge.speed = &speed.AddComponent<ui::Text>();
    Steps(5);
  }
  void Run(const std::string& line) {
    const app::Command c = app::ParseCommand(line);
    if (c.kind == app::CommandKind::Invalid) {
      return ui.Message(c.error);  // as the game prints it, with no status
    }
    if (c.kind == app::CommandKind::Hold || c.kind == app::CommandKind::Wait) {
      ui.RunTimed(c, 0.02, [this]() -> std::optional<double> {
        Frames(1);
        return 0.02;
      });
    } else {
      ui.Apply(c);
      Frames(1);
    }
    ui.PrintStatus();
  }
  // Frames as the game runs them: the front end looks after each.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Steps(1);
      ui.AfterFrame();
    }
  }
  static int Count(const std::string& s, const std::string& what) {
    int n = 0;
    for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(DrivingCommandsTest, HoldAndSetDriveTheCarAndTheStatusFollows) {
  Run("hold GasPedal 3");
  const std::string held = out.str();
  EXPECT_EQ(Count(held, "-- car: "), 3) << held;  // each game second, the last after the command
  EXPECT_FALSE(gas->pressing);                    // let go at the end
  EXPECT_GT(car->speed, 5);
  EXPECT_NE(held.find("gear 1"), std::string::npos) << held;
  EXPECT_NE(held.find("rpm, engine on --"), std::string::npos) << held;
  // The spot ahead, neither the car's own marker nor a switched-off one.
  EXPECT_NE(held.find("  ParkingSpot: "), std::string::npos) << held;
  EXPECT_NE(held.find(" m, "), std::string::npos) << held;
  EXPECT_EQ(held.find("OtherSpot"), std::string::npos) << held;
  EXPECT_EQ(held.find("  Car: "), std::string::npos) << held;
  // The speed changes every frame: it is in the status, not on the screen.
  EXPECT_NE(held.find("  SpeedText: "), std::string::npos) << held;
  Frames(1);  // the pedal's slider falls back once let go
  const std::string screenNow = ui.Render();
  Frames(1);
  EXPECT_EQ(ui.Render(), screenNow);

  Run("set GasPedal 0.5");
  Frames(10);
  EXPECT_TRUE(gas->pressing);
  EXPECT_FLOAT_EQ(gas->input, 0.5f);
  Run("set Steer -1");
  Frames(5);
  EXPECT_FLOAT_EQ(stick->value, -1);
  Run("set Steer 0.5");
  Frames(5);
  EXPECT_FLOAT_EQ(stick->value, 0.5f);
  // The wheel is turned along its own drag shape to the value, from wherever it stands: a
  // second `set` puts it there too, not that far on, also while the first one still turns it.
  struct Turn {
    const char* value;
    int frames;
    float input;  // where it stands after those frames
  };
  for (const Turn& t : {Turn{"1", 30, 1}, Turn{"-0.5", 30, -0.5f}, Turn{"0.5", 30, 0.5f}, Turn{"0", 30, 0},
                        Turn{"-1", 3, -0.44f}, Turn{"0.25", 30, 0.25f}, Turn{"0", 60, 0}}) {
    Run(std::string("set SteeringWheel ") + t.value);
    Frames(t.frames);
    EXPECT_NEAR(wheel->input, t.input, 0.011) << "set SteeringWheel " << t.value;
    EXPECT_TRUE(wheel->isSteeringWheelPressed());
  }
  Run("release SteeringWheel");
  EXPECT_FALSE(wheel->isSteeringWheelPressed());

  Run("release Steer");
  Run("release GasPedal");
  EXPECT_EQ(stick->value, 0);
  EXPECT_FALSE(gas->pressing);

  Run("tilt 0.4");
  EXPECT_FLOAT_EQ(input::Input::acceleration().x, 0.4f);

  Run("hold HornButton 1");
  EXPECT_EQ(hornDowns, 1);
  EXPECT_FALSE(horn->isPressed());  // lifted at the end
}

TEST_F(DrivingCommandsTest, BadInputSaysSoInOneLineAndChangesNothing) {
  Run("set Steer 0.25");
  Frames(5);
  const float before = stick->value;
  const char* lines[] = {"set Nowhere 1",   "set Steer 2",  "set Steer nan",  "set Steer",
                         "set GasPedal 1.5", "hold Steer 1", "hold Nowhere 1", "set SpeedText 1",
                         "release GasPedal", "tilt 3",       "hold GasPedal soon"};
  for (const char* line : lines) {
    out.str("");
    Run(line);
    const std::string said = out.str();
    EXPECT_EQ(Count(said.substr(0, said.find("-- car: ")), "\n"), 1) << line << ": " << said;
    EXPECT_FLOAT_EQ(stick->value, before) << line;
    EXPECT_FALSE(gas->pressing) << line;
    EXPECT_FLOAT_EQ(input::Input::acceleration().x, 0) << line;
  }
}

TEST_F(DrivingCommandsTest, WaitHoldAndUntilMeasureGameTimeWhateverTheFrameRate) {
  // The usual frame is 1/60 s; slow drawing makes frames longer.
  for (const double step : {1.0 / 60, 1.0 / 40, 0.1}) {
    SCOPED_TRACE(step);
    for (const char* line : {"wait 3", "hold GasPedal 3"}) {
      out.str("");
      int frames = 0;
      ui.RunTimed(app::ParseCommand(line), 1.0 / 60, [&]() -> std::optional<double> {
        Frames(1);
        ++frames;
        return step;
      });
      EXPECT_EQ(frames, std::lround(3 / step)) << line;
      EXPECT_EQ(Count(out.str(), "-- car: "), 2) << line;  // after seconds 1 and 2
    }
    int frames = 0;
    EXPECT_FALSE(ui.RunUntil(app::ParseCommand("until 2 never shown"), 1.0 / 60, [&]() -> std::optional<double> {
      ++frames;
      return step;
    }));
    EXPECT_EQ(frames, std::lround(2 / step));
  }
  // The game ending stops the command at once.
  int frames = 0;
  ui.RunTimed(app::ParseCommand("wait 3"), 1.0 / 60, [&]() -> std::optional<double> {
    if (++frames == 5) return std::nullopt;
    return 1.0 / 60;
  });
  EXPECT_EQ(frames, 5);
}

TEST_F(DrivingCommandsTest, AControlUnderABackdropDrawnOverItCannotBeHeldOrSet) {
  world().CreateObject("Dark", &screen->transform()).AddComponent<ui::Blocker>();
  for (const char* line : {"hold GasPedal 1", "set Steer 0.5"}) {
    out.str("");
    Run(line);
    const std::string said = out.str();
    EXPECT_EQ(Count(said.substr(0, said.find("-- car: ")), "\n"), 1) << line << ": " << said;
  }
  EXPECT_FALSE(gas->pressing);
  EXPECT_EQ(stick->value, 0);
  EXPECT_EQ(ui.Render().find("<GasPedal>"), std::string::npos) << ui.Render();
}

}  // namespace

namespace {

// Every control of the driving screen is listed, those worked by holding marked held only while
// a finger is on them; a press on a held pedal says how to work it and moves nothing.
TEST_F(DrivingCommandsTest, TheScreenListsEveryControlAndAPressOnAHeldPedalSaysHold) {
  auto& brakeObject = world().CreateObject("BrakeButton", &screen->transform());
  auto& brake = brakeObject.AddComponent<vehicle::MyRCC_UIController>();
  auto& right = world().CreateObject("RightButton", &screen->transform());
  right.AddComponent<vehicle::MyRCC_UIController>();
  Frames(1);
  const std::string shown = ui.Render();
  for (const char* line : {"  <GasPedal> 0 (0 to 1)\n", "  <Steer> (-1 to 1)\n", "  <SteeringWheel> (-1 to 1)\n",
                           "  <BrakeButton> (hold)\n", "  <RightButton> (hold)\n"}) {
    EXPECT_NE(shown.find(line), std::string::npos) << line << shown;
  }
  brake.OnPointerDown();
  EXPECT_NE(ui.Render().find("  <BrakeButton> [held]\n"), std::string::npos);
  brake.OnPointerUp();
  right.SetActive(false);
  EXPECT_EQ(ui.Render().find("RightButton"), std::string::npos);

  Run("press BrakeButton");
  EXPECT_NE(out.str().find("(\"BrakeButton\" is held, not pressed: hold BrakeButton <seconds>)"), std::string::npos)
      << out.str();
  EXPECT_FALSE(brake.pressing);
}

}  // namespace
