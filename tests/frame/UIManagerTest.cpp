/*
 * Exercises the manager that swaps screens and popups on two separate layers, using small
 * registered templates with known outro lengths. A switch plays the outro of what is open, waits
 * for it, then clears the layer and creates the new entry, while requests for the same layer are
 * dropped. The popup factories skip that wait and replace the open popup at once. Tests read the
 * results from the layers' children, the log and the recorded analytics events. Further tests
 * cover canvas scaling, the safe-area margin, palette colours and the one-time wheel gift.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/UIManagerTemplate.h"
#include "frame/AppValueController.h"
#include "frame/UIManager.h"
#include "frame/UIPopupConfirm.h"
#include "multiplayer/UIPhotonPopupEnterPassword.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/analytics/RecordingAnalyticsClient.h"
#include "platform/device/Device.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/UIAnimation.h"
#include "services/GameAnalyticsManager.h"
#include "services/UILuckyWheel.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/UiHelpers.h"

namespace {

using testing_support::ChildNames;
using testing_support::RegisterScreen;

struct UIManagerTest : ::testing::Test {
  testing_support::HeadlessWorld h;
  AppValueController* values = nullptr;
  UIManager* manager = nullptr;

  // The stored screen size is set before the manager's first frame, because its start-up computes
  // the margin from it. The number after each path is the length of that screen's outro in
  // seconds; the tests below time their waits by it.
  void SetUp() override {
    values = &h.world().CreateObject("AppValueController").AddComponent<AppValueController>();
    values->ScreenWidth = 1920;
    values->ScreenHeight = 1080;
    h.world().CreateObject("GameAnalyticsManager").AddComponent<GameAnalyticsManager>();
    manager = h.world().Instantiate(UIManagerTemplate())->GetComponent<UIManager>();
    RegisterScreen(h.world(), "UI/MainMenu", 0.4f);
    RegisterScreen(h.world(), "UI/Store", 0.7f);
    RegisterScreen(h.world(), "UI/Settings", 0.3f);
    RegisterScreen(h.world(), "UI/Credits", 0.3f);
    // The root gets the component that callers of the confirm factory look for; the plain screens
    // above do without one.
    RegisterScreen(h.world(), "UI/PopupConfirm", 0.3f, 0,
                   [](engine::GameObject& root) { root.AddComponent<UIPopupConfirm>(); });
    h.RunFrame();
  }

  engine::GameObject* screens() const { return manager->UIPrefabCreateTransform.get(); }
  engine::GameObject* popups() const { return manager->UIPopupPrefabCreateTransform.get(); }
  // The cast to a reference throws std::bad_cast if the installed client is not the recording one,
  // so a wrong setup cannot pass as an empty event list.
  static analytics::RecordingAnalyticsClient& recorder() {
    return dynamic_cast<analytics::RecordingAnalyticsClient&>(analytics::AnalyticsClient::Get());
  }
  static std::vector<std::string> UIStarts() {
    std::vector<std::string> out;
    for (const auto& name : recorder().DesignEventNames()) {
      // rfind with position 0 can match at the very start alone, which makes this a prefix test.
      if (name.rfind("Counter_UI_Start:", 0) == 0) out.push_back(name);
    }
    return out;
  }
  // 1.5 s outlast the longest registered outro, 0.7 s, so the switch is over on return and the
  // next request will not be dropped.
  void Show(UIPrefabNames id) {
    manager->UICreatePrefabs(id);
    h.RunFor(1.5);
  }
};

using Names = std::vector<std::string>;

TEST_F(UIManagerTest, IsAPersistentManagerWhoseLaterCopyRemovesItself) {
  EXPECT_EQ(UIManager::Instance.get(), manager);
  EXPECT_TRUE(manager->gameObject().IsPersistent());
  EXPECT_EQ(manager->UIPrefab.size(), 37u);
  // Each id equals its position in the table, so an entry inserted or moved without renumbering
  // fails here.
  for (size_t i = 0; i < manager->UIPrefab.size(); ++i) {
    EXPECT_EQ(static_cast<size_t>(manager->UIPrefab[i].UIPrefabNames), i);
  }
  engine::GameObject* copy = h.world().Instantiate(UIManagerTemplate());
  // The Ref turns false once the object is destroyed, whereas the raw pointer would be left
  // dangling after the frame.
  engine::Ref<engine::GameObject> copyRef(copy);
  h.RunFrame();
  EXPECT_FALSE(copyRef);
  EXPECT_EQ(UIManager::Instance.get(), manager);
}

// The second request is dropped, not queued: after the wait there is still one screen and one
// event. Store appears once it is asked for again with the flag down.
TEST_F(UIManagerTest, TwoScreenRequestsInOneFrameShowTheFirstOnly) {
  manager->UICreatePrefabs(UIPrefabNames::MainMenu);
  manager->UICreatePrefabs(UIPrefabNames::Store);
  EXPECT_TRUE(manager->UIAnimationActive);
  h.RunFor(1.5);
  EXPECT_EQ(ChildNames(screens()), Names{"MainMenu(Clone)"});
  EXPECT_EQ(UIStarts(), Names{"Counter_UI_Start:MainMenu"});
  EXPECT_FALSE(manager->UIAnimationActive);
  EXPECT_EQ(h.VisibleTexts(), Names{"MainMenu"});

  Show(UIPrefabNames::Store);
  EXPECT_EQ(ChildNames(screens()), Names{"Store(Clone)"});
}

// Each layer has its own busy flag, so Credits is lost to the running popup switch while MainMenu
// goes through.
TEST_F(UIManagerTest, APopupSwitchDropsPopupRequestsButNotScreenRequests) {
  manager->UIPopupCreatePrefabs(UIPrefabNames::Settings);
  manager->UIPopupCreatePrefabs(UIPrefabNames::Credits);
  manager->UICreatePrefabs(UIPrefabNames::MainMenu);
  h.RunFor(1.5);
  EXPECT_EQ(ChildNames(popups()), Names{"Settings(Clone)"});
  EXPECT_EQ(ChildNames(screens()), Names{"MainMenu(Clone)"});
  EXPECT_FALSE(manager->UIPopupAnimationActive);
  EXPECT_EQ(h.VisibleTexts(), (Names{"MainMenu", "Settings"}));
}

TEST_F(UIManagerTest, TheSwitchWaitsForTheLongestOutro) {
  // Two screens on the layer, as after CreateAllUI or a screen a scene left behind.
  auto first = h.world().Instantiate(h.world().resources().LoadTemplate("UI/MainMenu"), &screens()->transform());
  auto second = h.world().Instantiate(h.world().resources().LoadTemplate("UI/Store"), &screens()->transform());
  auto* shortOutro = first->GetComponent<ui::UIAnimation>();
  ASSERT_NE(second, nullptr);
  h.RunFrame();

  manager->UICreatePrefabs(UIPrefabNames::Settings);
  // Stopping at the frame in which the outro begins gives a start time to measure the wait from.
  ASSERT_TRUE(h.RunUntil([&] { return shortOutro->playing() == ui::UIAnimation::Clip::Outro; }, 0.5));
  const double outroStart = engine::Time::timeAsDouble();
  // 0.45 s lie between the two outros of 0.4 s and 0.7 s, so a switch that waited for the first
  // child alone would already have cleared the layer.
  h.RunFor(0.45);
  EXPECT_EQ(ChildNames(screens()).size(), 2u) << "the 0.4 s outro is not the longest";
  ASSERT_TRUE(h.RunUntil([&] { return ChildNames(screens()) == Names{"Settings(Clone)"}; }, 1));
  const double waited = engine::Time::timeAsDouble() - outroStart;
  // The swap may come up to one frame step after the 0.7 s; the 1e-9 absorbs rounding in the
  // summed time.
  EXPECT_GE(waited, 0.7 - 1e-9);
  EXPECT_LT(waited, 0.7 + testing_support::HeadlessWorld::kStep + 1e-9);
}

TEST_F(UIManagerTest, AnIdWithoutATemplateKeepsTheOldScreenAndStillReportsTheOpening) {
  struct Case {
    UIPrefabNames id;
    std::string event;
  };
  // Three ways to have no template: a table entry whose path has nothing registered, the None id,
  // and a number beyond the 37 entries, which is reported as the bare number.
  const std::vector<Case> cases = {
      {UIPrefabNames::GameEnd, "Counter_UI_Start:GameEnd"},
      {UIPrefabNames::None, "Counter_UI_Start:None"},
      {static_cast<UIPrefabNames>(99), "Counter_UI_Start:99"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    Show(UIPrefabNames::MainMenu);
    // Cleared after MainMenu has opened, so that its own event does not count toward the case.
    recorder().Clear();
    auto* animation = screens()->transform().GetChild(0)->gameObject().GetComponent<ui::UIAnimation>();
    Show(c.id);
    EXPECT_EQ(ChildNames(screens()), Names{"MainMenu(Clone)"});
    // The old screen has played its outro even though it stays, because the failure shows up after
    // the wait.
    EXPECT_EQ(animation->lastEnded(), ui::UIAnimation::Clip::Outro);
    EXPECT_FALSE(manager->UIAnimationActive);
    EXPECT_EQ(UIStarts(), Names{c.event});
    // The next request is served.
    Show(UIPrefabNames::Store);
    EXPECT_EQ(ChildNames(screens()), Names{"Store(Clone)"});
  }
  EXPECT_TRUE(h.log().Contains("UIManager -> no template at UI/GameEnd"));
}

TEST_F(UIManagerTest, AFactoryReplacesTheOpenPopupAtOnce) {
  manager->UIPopupCreatePrefabs(UIPrefabNames::Settings);
  h.RunFor(1);
  engine::Ref<engine::GameObject> settings(&popups()->transform().GetChild(0)->gameObject());
  recorder().Clear();

  // No frame runs between this call and the checks: the old popup has already left the layer's
  // children but is still pending destruction, and it is gone one frame later.
  engine::GameObject* confirm = manager->PopupConfirmCreate();
  ASSERT_NE(confirm, nullptr);
  EXPECT_NE(confirm->GetComponent<UIPopupConfirm>(), nullptr);
  EXPECT_EQ(ChildNames(popups()), Names{"PopupConfirm(Clone)"});
  EXPECT_TRUE(settings->IsPendingDestroy());
  EXPECT_EQ(settings->GetComponent<ui::UIAnimation>()->playing(), ui::UIAnimation::Clip::None) << "no outro";
  EXPECT_EQ(UIStarts(), Names{"Counter_UI_Start:PopupConfirm"});
  h.RunFrame();
  EXPECT_FALSE(settings);

  // A popup without the expected component stays shown, but the caller gets nothing.
  RegisterScreen(h.world(), "UI/UIPhotonPopupEnterPassword", 0.3f);
  // This template was registered without a component, so the factory creates the popup and then
  // finds nothing to return.
  EXPECT_EQ(manager->PopupPhotonPassword(), nullptr);
  EXPECT_EQ(ChildNames(popups()), Names{"UIPhotonPopupEnterPassword(Clone)"});
}

TEST_F(UIManagerTest, AFactoryThatCannotMakeItsPopupLeavesTheOpenPopupsAlone) {
  manager->UIPopupCreatePrefabs(UIPrefabNames::Settings);
  h.RunFor(1);
  recorder().Clear();

  EXPECT_EQ(manager->PopupOneAcceptCreate(), nullptr);  // no template registered
  EXPECT_TRUE(h.log().Contains("PopupOneAcceptCreate -> cannot load UI/UIPopupOneAccept"));
  // Shortening the table to 20 entries puts position 25 out of range; the factory has to notice
  // this before it touches the open popup.
  manager->UIPrefab.resize(20);
  EXPECT_EQ(manager->PopupPhotonPassword(), nullptr);  // position 25 is beyond the table
  EXPECT_TRUE(h.log().Contains("PopupPhotonPassword -> the screen table has no entry at position 25"));

  EXPECT_EQ(ChildNames(popups()), Names{"Settings(Clone)"});
  EXPECT_FALSE(popups()->transform().GetChild(0)->gameObject().IsPendingDestroy());
  EXPECT_TRUE(UIStarts().empty());
}

TEST_F(UIManagerTest, APopupSwitchRemovesAFactoryPopupOpenedMeanwhile) {
  manager->UIPopupCreatePrefabs(UIPrefabNames::Settings);
  // The factory popup arrives while the switch to Settings is still waiting. When the switch
  // completes it clears the whole layer, so the newcomer goes too.
  ASSERT_NE(manager->PopupConfirmCreate(), nullptr);
  h.RunFor(1);
  EXPECT_EQ(ChildNames(popups()), Names{"Settings(Clone)"});
}

TEST_F(UIManagerTest, APopupClosingItselfWithItsOutroIsGoneAfterTheOutro) {
  manager->UIPopupCreatePrefabs(UIPrefabNames::Settings);
  h.RunFor(1);
  auto& settings = popups()->transform().GetChild(0)->gameObject();
  engine::Ref<engine::GameObject> ref(&settings);
  // A close button runs the outro as a routine of the popup itself.
  auto& closer = settings.AddComponent<engine::Component>();
  closer.StartCoroutine(manager->UIPopupDestroyPrefabTransformAnimation());
  // Settings has an outro of 0.3 s: at 0.25 s the popup still exists, at 0.35 s it has been
  // removed.
  h.RunFor(0.25);
  EXPECT_TRUE(ref);
  h.RunFor(0.1);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(ChildNames(popups()).empty());
}

TEST_F(UIManagerTest, TheMatchFactorFollowsTheStoredAspect) {
  device::Device::SetScreenSize(1000, 700);  // the current screen, aspect 1.43
  struct Case {
    int width, height;
    float factor;
  };
  // The limit lies between 1000 / 595 = 1.681, which gives 0.45, and 1000 / 596 = 1.678, which
  // gives 0. A stored width or height of 0 falls back to the current screen, whose 1.43 also gives
  // 0.
  const std::vector<Case> cases = {
      {1000, 595, 0.45f}, {1000, 596, 0}, {2340, 1080, 0.45f}, {0, 1080, 0}, {1000, 0, 0},
  };
  for (const auto& c : cases) {
    values->ScreenWidth = c.width;
    values->ScreenHeight = c.height;
    // Starting from 0.9, which is neither result, shows that the factor was written in every case.
    manager->canvasScaler->matchWidthOrHeight = 0.9f;
    manager->CheckTabletMode();
    EXPECT_FLOAT_EQ(manager->canvasScaler->matchWidthOrHeight, c.factor) << c.width << " x " << c.height;
  }
  EXPECT_TRUE(h.log().Contains("SceleScreenWitdhHeight->1.4285715"));

  // A stored width of 0 takes the margin from the current screen, too.
  values->ScreenWidth = 0;
  manager->CheckSafeArea();
  // 3 % of the current width of 1000.
  EXPECT_FLOAT_EQ(manager->MarginWidth, 30);
  EXPECT_TRUE(manager->safeAreaTransform);
}

TEST_F(UIManagerTest, SetCanvasScalerActsOnVeryWideScreensOnly) {
  struct Case {
    int width, height;
    float factor;
  };
  // The limit is an aspect of 2, itself included: 2000 / 1000 takes the new factor, 1999 / 1000
  // keeps the 0.45 set beforehand.
  const std::vector<Case> cases = {{2000, 1000, 0.5f}, {2340, 1080, 0.5f}, {1999, 1000, 0.45f}, {1920, 1080, 0.45f}};
  for (const auto& c : cases) {
    values->ScreenWidth = c.width;
    values->ScreenHeight = c.height;
    manager->canvasScaler->matchWidthOrHeight = 0.45f;
    manager->SetCanvasScaler(0.5f);
    EXPECT_FLOAT_EQ(manager->canvasScaler->matchWidthOrHeight, c.factor) << c.width << " x " << c.height;
  }
}

TEST_F(UIManagerTest, StartComputesTheMarginFromTheStoredWidth) {
  // The frame run in SetUp has already done the work, so the body just looks at the outcome.
  EXPECT_FLOAT_EQ(manager->MarginWidth, 57.6f);  // 3 % of 1920
  EXPECT_TRUE(h.log().Contains("Screen.safeArea.X->57.6"));
}

TEST_F(UIManagerTest, ThePalettePassPaintsWithTheLastEntryOfTheSlot) {
  auto& obj = h.world().CreateObject("Images");
  auto& a = obj.AddComponent<ui::Image>();
  auto& b = obj.AddComponent<ui::Image>();
  const engine::Color first{0.1f, 0.2f, 0.3f, 1}, last{0.9f, 0.8f, 0.7f, 1};
  manager->gUIController.uIColorLists = {
      {"Green", ColorPalette::Green, first}, {"White", ColorPalette::White, engine::Color::White()},
      {"Green again", ColorPalette::Green, last}};
  // Two entries serve Green and the later one wins, with White in between left out. The null image
  // must be skipped without stopping the pass.
  manager->SetColorPalette(ColorPalette::Green, {&a, &b, nullptr});
  EXPECT_EQ(a.color, last);
  EXPECT_EQ(b.color, last);
  manager->SetColorPalette(ColorPalette::Pink, {&a});
  EXPECT_EQ(a.color, last) << "no entry serves the slot";
}

TEST_F(UIManagerTest, TheLuckyWheelGiftIsGivenOnceWhenTheWheelShows) {
  // The routine runs on an object of its own, apart from the manager and the wheel.
  auto& starter = h.world().CreateObject("AppStartActivityManager").AddComponent<engine::Component>();
  values->LuckyWheelGiftOneTimeActive = true;

  // Without the wheel's template nothing spins, nothing is stored and the gift stays due.
  starter.StartCoroutine(manager->CheckLuckyWheelGiftOneTime());
  h.RunFor(1.5);
  EXPECT_FALSE(prefs::PlayerPrefs::HasKey("LuckyWheelGiftOneTime"));
  EXPECT_TRUE(values->LuckyWheelGiftOneTimeActive);

  RegisterScreen(h.world(), "UI/LuckyWheel", 0.3f, 0,
                 [](engine::GameObject& root) { root.AddComponent<UILuckyWheel>(); });
  starter.StartCoroutine(manager->CheckLuckyWheelGiftOneTime());
  h.RunFor(1.5);
  auto* wheel = engine::FindObjectOfType<UILuckyWheel>();
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel->SpinCount, 1);
  EXPECT_EQ(prefs::PlayerPrefs::GetString("LuckyWheelGiftOneTime"), "1");
  EXPECT_FALSE(values->LuckyWheelGiftOneTimeActive);

  // Raising the flag again leaves the stored "1" as the thing that holds back a second spin.
  values->LuckyWheelGiftOneTimeActive = true;
  starter.StartCoroutine(manager->CheckLuckyWheelGiftOneTime());
  h.RunFor(1.5);
  EXPECT_EQ(engine::FindObjectOfType<UILuckyWheel>()->SpinCount, 1) << "once per installation";
}

}  // namespace
