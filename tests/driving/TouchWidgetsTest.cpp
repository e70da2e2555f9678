/*
 * Checks the on-screen driving controls in a headless world: the joystick, the steering wheel and
 * the gear panel. Pointer events are sent straight to a widget's object, and the tests read the
 * input it produces and how its picture moves. The joystick answers at once, while the wheel's
 * angle and input are read after a frame. The gear panel is driven through its scrollbars, whose
 * change events are wired to it as a listener. Vehicle settings are shared by the whole process,
 * so they are reset around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "driving/MyRCC_UIJoystick.h"
#include "driving/MyRCC_UISteeringWheelController.h"
#include "driving/ParkGearControl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/PointerEvents.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleControllerSettings.h"
#include "tests/support/HeadlessWorld.h"

namespace driving_test {
namespace {

using ui::EventTriggerType;

void Send(engine::GameObject& object, EventTriggerType type, float x, float y) {
  ui::PointerEventData data;
  data.position = {x, y};
  ui::SendPointerEvent(object, type, data);
}

class TouchWidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override { vehicle::VehicleControllerSettings::Reset(); }
  // The gear tests change the shared gear setting, and without this reset it would leak into tests
  // that run later.
  void TearDown() override { vehicle::VehicleControllerSettings::Reset(); }
  testing_support::HeadlessWorld h;
};

struct JoystickParts {
  MyRCC_UIJoystick* joystick;
  ui::RectTransform* knob;
};

// The background is 100 wide and centred on (200, 100), so the stick's radius is 50. The knob is
// its child, so its anchored position is the offset from that centre. Both rectangles have to be
// assigned before the first frame.
JoystickParts MakeJoystick(engine::World& world) {
  auto& background = world.CreateObject("Joystick");
  background.transform().localPosition = {200, 100, 0};
  auto& rect = background.AddComponent<ui::RectTransform>();
  rect.sizeDelta = {100, 100};
  auto& knobObject = world.CreateObject("Knob");
  knobObject.transform().SetParent(&background.transform());
  auto& knob = knobObject.AddComponent<ui::RectTransform>();
  auto& joystick = background.AddComponent<MyRCC_UIJoystick>();
  joystick.backgroundSprite = rect;
  joystick.handleSprite = knob;
  return {&joystick, &knob};
}

TEST_F(TouchWidgetsTest, JoystickDragsToTheRimAndMovesTheKnobOnlySideways) {
  auto [joystick, knob] = MakeJoystick(h.world());
  // The joystick takes its centre during this frame, and drags are measured from it.
  h.RunFrame();
  ASSERT_EQ(joystick->joystickPosition, (engine::Vector2{200, 100}));
  auto& object = joystick->gameObject();

  Send(object, EventTriggerType::Drag, 300, 100);  // twice the radius to the right
  EXPECT_FLOAT_EQ(joystick->inputHorizontal(), 1);
  EXPECT_FLOAT_EQ(knob->anchoredPosition().x, 50);
  EXPECT_FLOAT_EQ(knob->anchoredPosition().y, 0);

  Send(object, EventTriggerType::Drag, 200, 125);  // half the radius up
  EXPECT_FLOAT_EQ(joystick->inputHorizontal(), 0);
  // 25 pixels up out of a radius of 50 gives 0.5. The knob's y stays 0 even though the vertical
  // input is reported.
  EXPECT_FLOAT_EQ(joystick->inputVertical(), 0.5f);
  EXPECT_FLOAT_EQ(knob->anchoredPosition().y, 0);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A position that isn't a number must leave the last value standing. If it were taken, the input
  // would stay NaN and spread into whatever reads it.
  Send(object, EventTriggerType::Drag, nan, 100);
  EXPECT_FLOAT_EQ(joystick->inputVertical(), 0.5f);

  Send(object, EventTriggerType::PointerUp, 300, 100);
  EXPECT_EQ(joystick->inputVector, (engine::Vector2{}));
}

TEST_F(TouchWidgetsTest, AHiddenJoystickDropsItsValueAndKnob) {
  auto [joystick, knob] = MakeJoystick(h.world());
  h.RunFrame();
  Send(joystick->gameObject(), EventTriggerType::Drag, 150, 100);
  ASSERT_FLOAT_EQ(joystick->inputHorizontal(), -1);
  // No frame runs between hiding and reading, so the value and the knob must be back at rest as
  // soon as the object is inactive.
  joystick->gameObject().SetActive(false);
  EXPECT_EQ(joystick->inputHorizontal(), 0);
  EXPECT_EQ(knob->anchoredPosition(), (engine::Vector2{}));
}

class SteeringWheelTest : public TouchWidgetsTest {
 protected:
  void SetUp() override {
    TouchWidgetsTest::SetUp();
    auto& object = h.world().CreateObject("SteeringWheel");
    object.transform().localPosition = {100, 100, 0};
    object.AddComponent<ui::RectTransform>();
    object.AddComponent<ui::Image>();
    wheel = &object.AddComponent<MyRCC_UISteeringWheelController>();
  }
  engine::GameObject& object() { return wheel->gameObject(); }
  // Touches the top of the wheel, then drags round it clockwise to the given angle.
  void TurnTo(float degrees) {
    // The press at the top gives the drag a known starting angle. Angles run clockwise from there,
    // so x takes the sine and y the cosine: 90 degrees is the point (200, 100). At 100 pixels from
    // the centre the touch is well outside the dead zone.
    Send(object(), EventTriggerType::PointerDown, 100, 200);
    const float rad = degrees * 3.14159265f / 180;
    Send(object(), EventTriggerType::Drag, 100 + 100 * std::sin(rad), 100 + 100 * std::cos(rad));
    h.RunFrame();
  }
  MyRCC_UISteeringWheelController* wheel = nullptr;
};

TEST_F(SteeringWheelTest, TurnsByTheTouchAngleWithADeadZoneAndTwoDecimals) {
  ASSERT_EQ(wheel->steeringWheelCenter, (engine::Vector2{100, 100}));
  TurnTo(135);
  EXPECT_NEAR(wheel->steeringWheelAngle, 135, 1e-3f);
  // Input is the angle over the maximum of 270: 135 / 270 = 0.5.
  EXPECT_FLOAT_EQ(wheel->input, 0.5f);

  // Within 5 pixels of the centre the wheel holds still.
  Send(object(), EventTriggerType::Drag, 103, 98);
  h.RunFrame();
  EXPECT_NEAR(wheel->steeringWheelAngle, 135, 1e-3f);

  Send(object(), EventTriggerType::EndDrag, 0, 0);
  wheel->steeringWheelAngle = 100.7f;
  // With no return speed the released wheel keeps the angle set above, so the frame computes the
  // input from exactly 100.7 / 270.
  wheel->steeringWheelResetPosSpeed = 0;
  h.RunFrame();
  EXPECT_FLOAT_EQ(wheel->input, 0.37f);  // 37.296... rounded to hundredths
}

TEST_F(SteeringWheelTest, StopsAtTheMaximumAndReturnsAFixedStepPerFrame) {
  // Round the right side and up the left: the angle keeps growing, then stops at 270.
  Send(object(), EventTriggerType::PointerDown, 100, 200);
  const float rad = 3.14159265f / 180;
  for (float side : {1.f, -1.f}) {
    for (float angle : {60.f, 120.f, 170.f}) {
      // On the left side the offsets become 130, 70 and 20 degrees, which are 230, 290 and 340
      // clockwise from the top. Each drag thus moves at most 60 degrees, so the direction of
      // turning stays clear. The last two lie beyond 270, where the angle must hold instead of
      // wrapping.
      const float a = side > 0 ? angle : 180 - angle + 10;
      Send(object(), EventTriggerType::Drag, 100 + side * 100 * std::sin(a * rad), 100 + 100 * std::cos(a * rad));
      h.RunFrame();
    }
  }
  EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 270);
  EXPECT_FLOAT_EQ(wheel->input, 1);

  wheel->steeringWheelAngle = 30;
  Send(object(), EventTriggerType::EndDrag, 0, 0);
  h.RunFrame();
  // The released wheel goes back 20 degrees in a frame. From 10 the next step stops at 0 and
  // doesn't swing past to -10.
  EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 10);
  const engine::Quaternion shownAtTen = wheel->transform().localRotation;
  // A clockwise turn is a negative rotation about z.
  EXPECT_EQ(shownAtTen, engine::Quaternion::Euler(0, 0, -10));
  h.RunFrame();
  EXPECT_EQ(wheel->steeringWheelAngle, 0);
  EXPECT_EQ(wheel->transform().localRotation, shownAtTen);  // the image catches up a frame later
  h.RunFrame();
  EXPECT_EQ(wheel->transform().localRotation, engine::Quaternion::Euler(0, 0, 0));
}

TEST_F(SteeringWheelTest, ATapLiftedReleasesTheWheelAndHidingDropsTheInput) {
  TurnTo(90);
  Send(object(), EventTriggerType::PointerUp, 200, 100);
  EXPECT_FALSE(wheel->isSteeringWheelPressed());
  // At 20 degrees a frame, 90 goes through 70, 50, 30 and 10 and reaches 0 in the fifth frame, so
  // fewer frames would not be enough.
  h.RunFrames(5);
  EXPECT_EQ(wheel->steeringWheelAngle, 0);

  TurnTo(60);
  object().SetActive(false);
  EXPECT_FALSE(wheel->isSteeringWheelPressed());
  EXPECT_EQ(wheel->input, 0);

  object().SetActive(true);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A press without a usable position must not grab the wheel, because no starting angle can be
  // taken from it.
  Send(object(), EventTriggerType::PointerDown, nan, nan);
  EXPECT_FALSE(wheel->isSteeringWheelPressed());
}

class GearPanelTest : public TouchWidgetsTest {
 protected:
  void SetUp() override {
    TouchWidgetsTest::SetUp();
    auto& carObject = h.world().CreateObject("Car");
    car = &carObject.AddComponent<vehicle::VehicleController>();
    car->canControl = true;
    auto& panel = h.world().CreateObject("GearPanel");
    gears = &panel.AddComponent<ParkGearControl>();
    lever = &h.world().CreateObject("GearScrollbar").AddComponent<ui::Scrollbar>();
    manual = &h.world().CreateObject("ManuelScrollbar").AddComponent<ui::Scrollbar>();
    gears->gearScrollbar = *lever;
    gears->ManuelScrollbar = *manual;
    gears->ManuelGearButton = h.world().CreateObject("Manual").AddComponent<ui::Button>();
    gears->AutomaticGearButton = h.world().CreateObject("Automatic").AddComponent<ui::Button>();
    // These listeners make SetValue on a scrollbar act like a player's drag. Without them the
    // panel would not hear of the new value.
    lever->onValueChanged.AddListener([this](float) { gears->ChangeGear(); });
    manual->onValueChanged.AddListener([this](float) { gears->ChangeManualGear(); });
    h.RunFrame();
  }
  vehicle::VehicleController* car = nullptr;
  ParkGearControl* gears = nullptr;
  ui::Scrollbar* lever = nullptr;
  ui::Scrollbar* manual = nullptr;
};

TEST_F(GearPanelTest, TheLeverPositionSetsTheFlags) {
  EXPECT_TRUE(gears->AutomaticGearActive);
  EXPECT_FALSE(manual->gameObject().activeSelf());
  struct Case {
    float value;
    bool d, p, r;
  };
  // The middle belongs to P and the boundary is included: 0.5 is still P and 0.51 is already R.
  // The bottom of the lever, 0, is D.
  for (const Case& c : {Case{0.41f, false, true, false}, Case{0.51f, false, false, true}, Case{0.5f, false, true, false},
                        Case{0.0f, true, false, false}}) {
    lever->SetValue(c.value);
    EXPECT_EQ(gears->GearDActive, c.d) << c.value;
    EXPECT_EQ(gears->GearPActive, c.p) << c.value;
    EXPECT_EQ(gears->GearRActive, c.r) << c.value;
    EXPECT_FALSE(gears->GearNActive);
  }
}

TEST_F(GearPanelTest, TheManualLeverSendsOneGearPerPullAndSpringsBack) {
  lever->SetValue(0.41f);
  ASSERT_TRUE(gears->GearPActive);
  gears->SetManualGear();
  EXPECT_FLOAT_EQ(lever->value(), 0);  // P moves the automatic lever to D
  EXPECT_TRUE(gears->GearDActive);
  EXPECT_FALSE(vehicle::VehicleControllerSettings::AutomaticGear());
  EXPECT_TRUE(manual->gameObject().activeSelf());

  car->currentGear = 0;
  car->totalGears = 6;
  // The middle is the manual lever's resting place, so moving it there is no pull.
  manual->SetValue(0.5f);
  EXPECT_FALSE(gears->ManuelGearAnimationActive);
  manual->SetValue(0.1f);
  EXPECT_TRUE(gears->ManuelGearAnimationActive);
  manual->SetValue(0.05f);  // ignored while springing back
  // Enough frames for the lever to spring back to the middle and clear the flag that blocks
  // further pulls.
  h.RunFrames(60);
  EXPECT_FLOAT_EQ(manual->value(), 0.5f);
  EXPECT_FALSE(gears->ManuelGearAnimationActive);
  h.RunFrames(30);
  // One gear up from 0, although the lever was moved twice below the middle.
  EXPECT_EQ(car->currentGear, 1);

  gears->SetAutomaticGear();
  EXPECT_TRUE(vehicle::VehicleControllerSettings::AutomaticGear());
  EXPECT_FALSE(manual->gameObject().activeSelf());
}

}  // namespace
}  // namespace driving_test
