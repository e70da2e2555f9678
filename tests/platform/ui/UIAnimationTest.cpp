/*
 * Checks when ui::UIAnimation starts, ends and reports its intro and outro. The fixture builds an
 * animated object from a prefab and records each end together with its frame, and the tests then
 * move the clock by whole frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "platform/ui/UIAnimation.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using Clip = ui::UIAnimation::Clip;

struct UIAnimationTest : ::testing::Test {
  testing_support::HeadlessWorld h;
  std::vector<std::string> ends;
  std::vector<std::uint64_t> endFrames;

  // The durations are set in the prefab, so they are in place before an intro can start on
  // enabling. The listeners are attached only after Instantiate and would miss anything reported
  // during it.
  ui::UIAnimation& Make(float intro, float outro, bool introOnEnable = true) {
    auto prefab = engine::MakePrefab("Toast", [intro, outro, introOnEnable](engine::GameObject& root) {
      auto& a = root.AddComponent<ui::UIAnimation>();
      a.introDuration = intro;
      a.outroDuration = outro;
      a.playIntroOnEnable = introOnEnable;
    });
    auto* obj = h.world().Instantiate(prefab);
    auto* a = obj->GetComponent<ui::UIAnimation>();
    a->onIntroEnd.AddListener([this] { Mark("intro"); });
    a->onOutroEnd.AddListener([this] { Mark("outro"); });
    return *a;
  }
  void Mark(const std::string& what) {
    ends.push_back(what);
    endFrames.push_back(engine::Time::frameCount());
  }
};

TEST_F(UIAnimationTest, ReportsDurationsAndEndsOnTheFrameThatReachesThem) {
  auto& a = Make(0.5f, 0.7f, false);
  EXPECT_FLOAT_EQ(a.IntroDuration(), 0.5f);
  EXPECT_FLOAT_EQ(a.OutroDuration(), 0.7f);
  h.RunFrame();
  const auto start = engine::Time::frameCount();
  a.PlayOutro();
  // At 60 frames a second, 0.7 s takes 42 frames, so the outro must still be running after 41.
  h.RunFrames(41);  // 0.683 s
  EXPECT_TRUE(a.isPlaying());
  EXPECT_TRUE(ends.empty());
  h.RunFrame();  // 0.7 s
  EXPECT_EQ(ends, std::vector<std::string>{"outro"});
  EXPECT_EQ(endFrames[0], start + 42);
  EXPECT_FALSE(a.isPlaying());
  EXPECT_TRUE(a.isHidden());
  h.RunFor(1);
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(UIAnimationTest, IntroPlaysWhenShownAndAReplacedAnimationNeverReports) {
  auto& a = Make(0.3f, 0.4f);
  EXPECT_EQ(a.playing(), Clip::Intro);
  h.RunFor(0.1);
  a.PlayOutro();  // the intro is cut short
  // The intro would have ended 0.3 s after its start, well within these 0.5 s, so its absence
  // shows that it was dropped.
  h.RunFor(0.4);
  EXPECT_EQ(ends, std::vector<std::string>{"outro"});
  a.PlayIntro();
  EXPECT_FALSE(a.isHidden());
  h.RunFor(0.3);
  EXPECT_EQ(ends, (std::vector<std::string>{"outro", "intro"}));
}

TEST_F(UIAnimationTest, RunsOnTheGameClockAndStopsWhenHidden) {
  auto& a = Make(0, 1.0f, false);
  a.PlayIntro();
  EXPECT_EQ(ends, std::vector<std::string>{"intro"}) << "an intro of no duration ends at once";
  a.PlayOutro();
  engine::Time::SetTimeScale(0);
  h.RunFor(2);
  EXPECT_EQ(ends.size(), 1u);
  // The scale is static, so it is put back; with the clock moving again, only the inactive object
  // can explain the missing end.
  engine::Time::SetTimeScale(1);
  a.gameObject().SetActive(false);
  h.RunFor(2);
  EXPECT_EQ(ends.size(), 1u);
  EXPECT_FALSE(a.isPlaying());
}

}  // namespace
