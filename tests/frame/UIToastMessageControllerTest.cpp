/*
 * Runs the toast controller inside a headless world and checks what hangs under its content
 * transform and what is visible on screen. SetUp registers and loads a scene filled by
 * content::AddNotificationManagers and runs one frame, so the static Instance is in place before a
 * test calls ShowToast. The tests then read the live toasts back from the hierarchy and advance
 * frames to watch them expire. Edits to toastProperties go straight into the live controller and
 * must come before the ShowToast call that should see them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/NotificationTemplates.h"
#include "frame/UIToastMessageController.h"
#include "frame/UIToastPrefab.h"
#include "platform/engine/World.h"
#include "platform/ui/UIAnimation.h"
#include "tests/support/HeadlessWorld.h"

namespace {

constexpr double kStep = testing_support::HeadlessWorld::kStep;

struct UIToastMessageControllerTest : ::testing::Test {
  testing_support::HeadlessWorld h;

  void SetUp() override {
    h.world().scenes().Register(10, "Toasts", content::AddNotificationManagers);
    h.world().LoadSceneNow(10);
    h.RunFrame();
  }

  UIToastMessageController& controller() { return *UIToastMessageController::Instance; }

  // A child already marked for destruction can still hang under the content transform, so it is
  // skipped; otherwise a finished toast would be counted as live. The result keeps the child
  // order, which lets the first test index toasts in the order they were shown.
  std::vector<UIToastPrefab*> Toasts() {
    std::vector<UIToastPrefab*> out;
    for (engine::Transform* child : controller().ToastContent->transform().Children()) {
      if (child->gameObject().IsPendingDestroy()) continue;
      if (auto* toast = child->gameObject().GetComponent<UIToastPrefab>()) out.push_back(toast);
    }
    return out;
  }
};

TEST_F(UIToastMessageControllerTest, TwoToastsShownInOneFrameAreBothOnScreenAtOnce) {
  const engine::Color red{1, 0, 0, 1};
  controller().ShowToast(ToastType::Short, "LOGIN FAILED", engine::Color::Black());
  controller().ShowToast(ToastType::Long, "DISCONNECTED", red);
  const auto toasts = Toasts();
  ASSERT_EQ(toasts.size(), 2u);
  EXPECT_EQ(toasts[0]->MessageText->text, "LOGIN FAILED");
  EXPECT_EQ(toasts[0]->BackgroundBG->color, engine::Color::Black());
  EXPECT_FLOAT_EQ(toasts[0]->time, 2);
  EXPECT_EQ(toasts[1]->MessageText->text, "DISCONNECTED");
  EXPECT_EQ(toasts[1]->BackgroundBG->color, red);
  EXPECT_FLOAT_EQ(toasts[1]->time, 5);

  h.RunFrame();
  const auto texts = h.VisibleTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "LOGIN FAILED"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "DISCONNECTED"), texts.end());

  // Each leaves on its own clock: the short one first.
  h.RunFor(3);
  ASSERT_EQ(Toasts().size(), 1u);
  EXPECT_EQ(Toasts().front()->MessageText->text, "DISCONNECTED");
  // About 6 seconds have passed after this, which leaves the 5-second toast roughly one second for
  // its intro and outro.
  h.RunFor(3);
  EXPECT_TRUE(Toasts().empty());
}

TEST_F(UIToastMessageControllerTest, AMediumToastLivesTheSecondEntrysTimeFromTheEndOfItsIntroThenPlaysItsOutro) {
  controller().toastProperties[1].time = 1.25f;
  controller().ShowToast(ToastType::Medium, "BEST SERVER NAME FOR YOU: eu", engine::Color::Black());
  ASSERT_EQ(Toasts().size(), 1u);
  // The Ref turns false once the toast is destroyed, so the last wait can test it; a raw pointer
  // would dangle there.
  engine::Ref<UIToastPrefab> toast = Toasts().front();
  auto* animation = toast->gameObject().GetComponent<ui::UIAnimation>();
  ASSERT_NE(animation, nullptr);
  ASSERT_TRUE(h.RunUntil([&] { return animation->lastEnded() == ui::UIAnimation::Clip::Intro; }, 1));

  // The time counts from the end of the intro. Stopping two steps short of 1.25 seconds must find
  // nothing playing, and the outro then gets three steps to begin, which absorbs rounding to whole
  // frames.
  h.RunFor(1.25 - 2 * kStep);
  EXPECT_FALSE(animation->isPlaying());
  ASSERT_TRUE(h.RunUntil([&] { return animation->playing() == ui::UIAnimation::Clip::Outro; }, 3 * kStep));
  ASSERT_TRUE(toast);
  ASSERT_TRUE(h.RunUntil([&] { return !toast; }, animation->OutroDuration() + 3 * kStep));
}

TEST_F(UIToastMessageControllerTest, WithoutPropertiesOrWithoutTheTypesEntryNoToastShows) {
  auto properties = controller().toastProperties;
  controller().toastProperties.clear();
  controller().ShowToast(ToastType::Short, "nothing", engine::Color::Black());
  EXPECT_TRUE(Toasts().empty());

  // Without its last entry the list still has indices 0 and 1, so Long (type 2) finds nothing and
  // is logged, while Medium (type 1) still shows.
  properties.pop_back();
  controller().toastProperties = properties;
  controller().ShowToast(ToastType::Long, "no duration", engine::Color::Black());
  EXPECT_TRUE(Toasts().empty());
  EXPECT_TRUE(h.log().Contains("no toast properties for type 2"));
  controller().ShowToast(ToastType::Medium, "still fine", engine::Color::Black());
  EXPECT_EQ(Toasts().size(), 1u);
}

TEST_F(UIToastMessageControllerTest, ASceneLoadEndsTheToastsAndTheNextScenesControllerTakesThePlace) {
  // Taken before the reload so that it tracks the old controller: it must turn false while
  // Instance already refers to the new scene's one.
  engine::Ref<UIToastMessageController> old = &controller();
  controller().ShowToast(ToastType::Long, "gone with the scene", engine::Color::Black());
  h.world().LoadSceneNow(10);
  EXPECT_FALSE(old);
  ASSERT_TRUE(UIToastMessageController::Instance);
  EXPECT_TRUE(Toasts().empty());
}

}  // namespace
