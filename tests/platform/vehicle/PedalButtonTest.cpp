/*
 * Checks how a pedal button turns a press into an input from 0 to 1, on its own, beside a Button,
 * or beside a Slider that sets the value. Pointer calls change the pressed state and frames of 0.1
 * s move the input.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/MyRCC_UIController.h"
#include "platform/vehicle/VehicleControllerSettings.h"
#include "tests/support/HeadlessWorld.h"

namespace vehicle_test {
namespace {

using vehicle::MyRCC_UIController;

class PedalButtonTest : public ::testing::Test {
 protected:
  testing_support::HeadlessWorld h;
  void Frames(int n) {
    for (int i = 0; i < n; ++i) h.RunFrame(0.1);
  }
};

TEST_F(PedalButtonTest, AHeldPedalRisesAtTheSensitivityAndFallsAtTheGravity) {
  auto& pedal = h.world().CreateObject("Gas").AddComponent<MyRCC_UIController>();
  pedal.OnPointerDown();
  Frames(2);  // 3 per second
  EXPECT_NEAR(pedal.input, 0.6f, 1e-4f);
  Frames(3);
  // Five frames at 3 per second would make 1.5, so the input is held at 1.
  EXPECT_EQ(pedal.input, 1.0f);
  pedal.OnPointerUp();
  Frames(1);  // 5 per second
  EXPECT_NEAR(pedal.input, 0.5f, 1e-4f);
  Frames(2);
  EXPECT_EQ(pedal.input, 0.0f);

  pedal.OnPointerDown();
  Frames(1);
  // Switching the object off clears the input and the press at once, with no frame in between.
  pedal.gameObject().SetActive(false);
  EXPECT_EQ(pedal.input, 0.0f);
  EXPECT_FALSE(pedal.pressing);
}

TEST_F(PedalButtonTest, AButtonThatIsOffOrASliderDecidesTheValue) {
  auto& object = h.world().CreateObject("Brake");
  auto& button = object.AddComponent<ui::Button>();
  auto& pedal = object.AddComponent<MyRCC_UIController>();
  pedal.OnPointerDown();
  button.interactable = false;
  Frames(2);
  EXPECT_EQ(pedal.input, 0.0f);
  EXPECT_FALSE(pedal.pressing);

  auto& sliderObject = h.world().CreateObject("Throttle");
  auto& slider = sliderObject.AddComponent<ui::Slider>();
  auto& lever = sliderObject.AddComponent<MyRCC_UIController>();
  slider.SetValue(0.7f);
  lever.OnPointerDown();
  // The slider's value is taken over directly; a plain pedal would have reached only 0.3 after
  // this frame.
  Frames(1);
  EXPECT_FLOAT_EQ(lever.input, 0.7f);
  lever.OnPointerUp();
  Frames(1);
  EXPECT_EQ(lever.input, 0.0f);
  EXPECT_EQ(slider.value(), 0.0f);  // falls back on release
  slider.SetValue(0.4f);
  lever.OnPointerDown();
  slider.interactable = false;
  Frames(1);
  EXPECT_EQ(lever.input, 0.0f);
  EXPECT_EQ(slider.value(), 0.0f);
  EXPECT_FALSE(lever.pressing);
}

}  // namespace
}  // namespace vehicle_test
