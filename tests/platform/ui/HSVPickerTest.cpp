/*
 * Checks the colour conversions of ui::HSVPicker and the moments at which it reports a colour.
 */
#include "platform/ui/HSVPicker.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/HeadlessWorld.h"

namespace {

TEST(HSVPickerTest, ColoursRoundTripThroughHueSaturationAndValue) {
  // White and black have no hue, and black has no saturation either, so they test the cases where
  // a plain formula would divide by zero.
  const engine::Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0.2f, 0.4f, 0.6f, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}};
  for (const engine::Color& c : colours) {
    float h = 0, s = 0, v = 0;
    ui::HSVPicker::RGBToHSV(c, &h, &s, &v);
    const engine::Color back = ui::HSVPicker::HSVToRGB(h, s, v);
    EXPECT_NEAR(back.r, c.r, 1e-5f);
    EXPECT_NEAR(back.g, c.g, 1e-5f);
    EXPECT_NEAR(back.b, c.b, 1e-5f);
  }
}

TEST(HSVPickerTest, ReportsChangesAndItsStartingColourOnceWhenItFirstRuns) {
  testing_support::HeadlessWorld h;
  auto& picker = h.world().CreateObject("Picker").AddComponent<ui::HSVPicker>();
  std::vector<engine::Color> heard;
  picker.onValueChanged.AddListener([&](engine::Color c) { heard.push_back(c); });
  picker.AssignColor({1, 0, 0, 1});
  picker.AssignColor({1, 0, 0, 1});  // no change, no report
  ASSERT_EQ(heard.size(), 1u);
  // The first frame reports the current red again although nothing was assigned since; the second
  // frame adds nothing.
  h.RunFrame();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1], (engine::Color{1, 0, 0, 1}));
  h.RunFrame();
  EXPECT_EQ(heard.size(), 2u);
  // Hue runs from 0 to 1, so a third of the way round is pure green.
  picker.AssignHSV(1.0f / 3.0f, 1, 1);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_NEAR(heard[2].g, 1.0f, 1e-5f);
  EXPECT_NEAR(heard[2].r, 0.0f, 1e-5f);
}

}  // namespace
