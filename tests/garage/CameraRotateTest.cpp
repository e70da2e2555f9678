/*
 * Drives the garage camera's orbit in a headless world with scripted mouse, touch and wheel input,
 * and checks yaw, pitch, distance and position after whole frames. A test builds an OrbitRig, sets
 * the input or the orbit's fields, runs frames and reads the orbit back. Input and screen size are
 * static and shared by every rig, so a rig resets the input both when it is built and when it
 * goes. A touch drag takes two frames: one that sees the press and one that sees the move.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "frame/AppValueController.h"
#include "garage/CameraRotate.h"
#include "garage/GarageManager.h"
#include "garage/UICameraIgnoreArea.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using input::Input;
using testing_support::HeadlessWorld;

// A garage with its orbit around a target at the origin, on a 1920 x 1080 screen, with the
// distance limits held where they start (a default pose applied).
struct OrbitRig {
  HeadlessWorld h;
  GarageManager* garage = nullptr;
  CameraRotate* orbit = nullptr;
  engine::GameObject* target = nullptr;

  explicit OrbitRig(bool mobile = false) {
    Input::Reset();
    // The platform is set after the reset and before the orbit exists, so no frame runs in the
    // other input mode.
    Input::SetMobilePlatform(mobile);
    device::Device::SetScreenSize(1920, 1080);
    auto& object = h.world().CreateObject("GarageManager");
    garage = &object.AddComponent<GarageManager>();
    target = &h.world().CreateObject("CameraTarget");
    auto& pivot = h.world().CreateObject("CameraPivot");
    pivot.transform().SetPosition({0, 0, -5});
    orbit = &pivot.AddComponent<CameraRotate>();
    orbit->targetObject = target;
    garage->CameraPivot = &pivot;
    garage->cameraPositions = {{"Menu", CameraPositionsID::CameraMenu, false, {}, {}},
                               {"CarShop", CameraPositionsID::CameraCarShop, false, {}, {}}};
    h.RunFrame();
    // The first frame eased the limits toward the targets not yet set: start over from there.
    orbit->SetDefaultPosition();
    // Written straight into the current limits, not eased toward, so that a test starts with the
    // full range; the preset test below relies on 0.6 and 20.
    orbit->minDistance = orbit->targetObjectStartMinDistance;
    orbit->maxDistance = orbit->targetObjectStartMaxDistance;
  }
  ~OrbitRig() { Input::Reset(); }

  engine::Transform& camera() { return orbit->transform(); }
};

TEST(CameraRotateTest, PitchStaysWithinItsLimitsWhateverTheDrag) {
  // Both signs push well past the limit. At 4 degrees per axis unit, 400 asks for 1600 degrees a
  // frame; the touch drag of 800 pixels, at 120 degrees per screen height, asks for about 89, just
  // over 80.
  for (const float pull : {400.0f, -400.0f}) {
    SCOPED_TRACE(pull);
    OrbitRig mouse;
    Input::SetMouseButton(0, true);
    Input::SetAxis("Mouse Y", pull);
    for (int i = 0; i < 20; ++i) {
      mouse.h.RunFrame();
      EXPECT_GE(mouse.orbit->yDeg, -80.0f);
      EXPECT_LE(mouse.orbit->yDeg, 80.0f);
    }
    EXPECT_FLOAT_EQ(std::abs(mouse.orbit->yDeg), 80.0f);

    // Building the second rig resets the input, so the mouse button still held for the first one
    // does not reach it.
    OrbitRig touch(true);
    Input::TouchBegin({960, 540});
    touch.h.RunFrame();
    Input::TouchMove({960, 540 + pull * 2}, 1.0f / 60);
    touch.h.RunFrame();
    EXPECT_FLOAT_EQ(std::abs(touch.orbit->yDeg), 80.0f);
  }
}

TEST(CameraRotateTest, TouchYawWrapsBelowZeroAndAbove360ButKeeps360) {
  struct Case {
    float startYaw;
    float dragX;  // pixels; 240 degrees per screen width
    float expected;
  };
  // 1920 / 240 makes 8 pixels a degree. 10 - 10 = 0 turns into 360, 10 - 20 = -10 into 350 and 350
  // + 20 = 370 into 10, while 340 + 20 = 360 stays as it is.
  const std::vector<Case> cases = {
      {10, -80, 360}, {10, -160, 350}, {350, 160, 10}, {340, 160, 360}, {100, 80, 110},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startYaw + c.dragX / 8);
    OrbitRig rig(true);
    rig.orbit->xDeg = c.startYaw;
    Input::TouchBegin({960, 540});
    rig.h.RunFrame();
    // The press frame stores the yaw that the drag is then measured from.
    EXPECT_FLOAT_EQ(rig.orbit->xAngTemp, c.startYaw);
    Input::TouchMove({960 + c.dragX, 540}, 1.0f / 60);
    rig.h.RunFrame();
    EXPECT_FLOAT_EQ(rig.orbit->xDeg, c.expected);
    EXPECT_EQ(rig.orbit->idleTimer, 0.0f);
  }
}

TEST(CameraRotateTest, ATouchReportWithoutElapsedTimeKeepsThePitchANumber) {
  OrbitRig rig(true);
  Input::TouchBegin({960, 540});
  rig.h.RunFrame();
  // Dividing the movement by a time of zero would give infinity or NaN. The pitch has to come from
  // the pixels alone: 60 * -120 / 1080 is about -6.67 degrees.
  Input::TouchMove({1000, 600}, 0);
  rig.h.RunFrame();
  EXPECT_TRUE(std::isfinite(rig.orbit->yDeg));
  EXPECT_FLOAT_EQ(rig.orbit->yDeg, 60 * -120.0f / 1080);
}

TEST(CameraRotateTest, InverseDragTurnsAndPitchesTheOtherWay) {
  for (const bool inverse : {false, true}) {
    SCOPED_TRACE(inverse);
    OrbitRig rig;
    rig.orbit->inverseActive = inverse;
    rig.orbit->xDeg = 100;
    rig.orbit->yDeg = 0;
    Input::SetMouseButton(0, true);
    Input::SetAxis("Mouse X", 1);  // right
    Input::SetAxis("Mouse Y", 1);  // up
    rig.h.RunFrame();
    // One axis unit is worth 200 * 0.02 = 4 degrees, so the plain drag ends at yaw 104 and pitch
    // -4, the inverse one at 96 and 4.
    const float s = inverse ? -1.0f : 1.0f;
    EXPECT_FLOAT_EQ(rig.orbit->xDeg, 100 + s * 200 * 0.02f);
    EXPECT_FLOAT_EQ(rig.orbit->yDeg, -s * 200 * 0.02f);
  }
}

TEST(CameraRotateTest, APressBelowTheScreenLimitLeavesTheCameraAsItIsThatFrame) {
  for (const bool mobile : {false, true}) {
    SCOPED_TRACE(mobile);
    OrbitRig rig(mobile);
    auto& values = rig.h.world().CreateObject("AppValueController").AddComponent<AppValueController>();
    rig.h.RunFrames(30);
    values.ScreenHeightLimit = true;
    values.ScreenHeightLimitDivideValue = 7;  // 1080 / 7: presses below y 154 are the palette's
    // The pose is compared exactly below, so even a small easing step in the blocked frame would
    // fail the test.
    const float yaw = rig.orbit->xDeg;
    const engine::Vector3 at = rig.camera().position();
    const engine::Quaternion facing = rig.camera().rotation();
    Input::SetAxis("Mouse ScrollWheel", 1);
    if (mobile) {
      Input::TouchBegin({960, 100});
      rig.h.RunFrame();
      Input::TouchMove({1400, 120}, 1.0f / 60);
    } else {
      Input::SetMouseButton(0, true);
      Input::SetMousePosition({960, 100});
      Input::SetAxis("Mouse X", 5);
    }
    rig.h.RunFrame();
    EXPECT_EQ(rig.orbit->xDeg, yaw);
    EXPECT_EQ(rig.camera().position(), at);
    EXPECT_EQ(rig.camera().rotation(), facing);

    // Above the strip the same press turns the camera.
    if (mobile) {
      Input::TouchBegin({960, 300});
      rig.h.RunFrame();
      Input::TouchMove({1400, 320}, 1.0f / 60);
    } else {
      // The button is still held and the axis still set, so the position alone makes the
      // difference.
      Input::SetMousePosition({960, 300});
    }
    rig.h.RunFrame();
    EXPECT_NE(rig.orbit->xDeg, yaw);
  }
}

TEST(CameraRotateTest, PresetsHoldTheDistanceAt14AndTheOtherFormsMoveTheTargets) {
  OrbitRig rig;
  rig.garage->SetSceneCameraSetting(CameraPositionsID::CameraMenu);
  const engine::Vector3 pos = rig.orbit->targetPos;
  rig.garage->SetSceneCameraSetting(CameraPositionsID::CameraCarShop);  // twice in one frame
  // A second preset before any frame has run must leave the aim where the first one put it.
  EXPECT_EQ(rig.orbit->targetPos, pos);
  EXPECT_EQ(rig.orbit->targetMinDistance, 14.0f);
  EXPECT_EQ(rig.orbit->targetMaxDistance, 14.0f);

  float lower = rig.orbit->minDistance, upper = rig.orbit->maxDistance;
  ASSERT_FLOAT_EQ(lower, 0.6f);
  ASSERT_FLOAT_EQ(upper, 20.0f);
  // The limits close in on 14 from both sides, one rising from 0.6 and the other falling from 20.
  // Comparing with the frame before shows that neither steps back on the way. Once they meet, they
  // pin the camera at that distance.
  for (int i = 0; i < 300; ++i) {
    rig.h.RunFrame();
    EXPECT_GE(rig.orbit->minDistance, lower);
    EXPECT_LE(rig.orbit->maxDistance, upper);
    lower = rig.orbit->minDistance;
    upper = rig.orbit->maxDistance;
  }
  EXPECT_NEAR(lower, 14.0f, 1e-3f);
  EXPECT_NEAR(upper, 14.0f, 1e-3f);
  EXPECT_NEAR(engine::Vector3::Distance(rig.camera().position(), rig.target->transform().position()), 14.0f, 1e-2f);

  // The transform form switches the orbit back on and eases to the part.
  auto& wheel = rig.h.world().CreateObject("Wheel");
  wheel.transform().SetPosition({1, 0.3f, 1.5f});
  rig.orbit->SetEnabled(false);
  rig.garage->SetSceneCameraSetting(wheel.transform(), 5);
  EXPECT_TRUE(rig.orbit->enabled());
  EXPECT_EQ(rig.orbit->targetPos, wheel.transform().position());
  EXPECT_EQ(rig.orbit->targetMinDistance, 5.0f);
  rig.h.RunFor(5);
  EXPECT_NEAR(engine::Vector3::Distance(rig.target->transform().position(), wheel.transform().position()), 0, 1e-3f);

  // The default form gives back the limits of the start.
  rig.garage->SetSceneCameraSetting(true);
  EXPECT_EQ(rig.orbit->targetMinDistance, 0.6f);
  EXPECT_EQ(rig.orbit->targetMaxDistance, 20.0f);
  EXPECT_EQ(rig.orbit->targetPos, (engine::Vector3{}));
}

TEST(CameraRotateTest, IdleAutoTurnStartsOnThe251stFrameWithoutAPress) {
  for (const bool automatic : {true, false}) {
    SCOPED_TRACE(automatic);
    OrbitRig rig;
    rig.orbit->AutomaticRotateActive = automatic;
    // The rig has already run a frame, so the count is put back to zero to make the 251st frame
    // exact.
    rig.orbit->idleTimer = 0;
    const float yaw = rig.orbit->xDeg;
    rig.h.RunFrames(250);
    EXPECT_EQ(rig.orbit->xDeg, yaw);
    rig.h.RunFrame();
    EXPECT_EQ(rig.orbit->xDeg != yaw, automatic);
    rig.h.RunFrames(100);
    EXPECT_EQ(rig.orbit->idleSmooth > 0, automatic);

    // A drag that passes its guards starts the count again.
    Input::SetMouseButton(0, true);
    rig.h.RunFrame();
    EXPECT_EQ(rig.orbit->idleTimer, 0.0f);
    EXPECT_EQ(rig.orbit->idleSmooth, 0.0f);
  }
}

TEST(CameraRotateTest, PressingInsideAnIgnoreAreaDoesNotTurnAndReleasingClearsTheFlag) {
  OrbitRig rig;
  auto& area = rig.h.world().CreateObject("IgnoreArea").AddComponent<UICameraIgnoreArea>();
  // The area covers x 0 to 500 and y 0 to 300, so (100, 100) is inside and (900, 700) outside. The
  // mouse axis stays at 5 from the first press on, which leaves the place of the press to decide.
  area.rectTransform = engine::Rect{0, 0, 500, 300};
  rig.h.RunFrame();
  const float yaw = rig.orbit->xDeg;
  Input::SetMouseButton(0, true);
  Input::SetMousePosition({100, 100});
  Input::SetAxis("Mouse X", 5);
  rig.h.RunFrame();
  EXPECT_TRUE(rig.orbit->CameraDisableRotate);
  EXPECT_EQ(rig.orbit->xDeg, yaw);

  Input::SetMouseButton(0, false);
  rig.h.RunFrame();
  EXPECT_FALSE(rig.orbit->CameraDisableRotate);

  Input::SetMouseButton(0, true);
  Input::SetMousePosition({900, 700});
  rig.h.RunFrame();
  EXPECT_FALSE(rig.orbit->CameraDisableRotate);
  EXPECT_NE(rig.orbit->xDeg, yaw);
}

TEST(CameraRotateTest, APositionThatIsNotANumberIsNeverApplied) {
  OrbitRig rig;
  rig.h.RunFrames(5);
  const engine::Vector3 at = rig.camera().position();
  // A NaN in the offset carries through the arithmetic into the position. NaN is unequal even to
  // itself, so the equality below also proves that the kept position holds numbers.
  rig.orbit->targetOffset = {std::numeric_limits<float>::quiet_NaN(), 0, 0};
  rig.h.RunFrame();
  EXPECT_EQ(rig.camera().position(), at);
}

}  // namespace
