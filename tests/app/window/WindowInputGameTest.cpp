/*
 * Plays the game through its window: a test starts the menu, looks up where a widget is drawn in
 * the current layout, and hands WindowInput the mouse or key events a window would send there. The
 * outcome is read from the game's own state, such as the open screen, a saved preference, the
 * driving inputs or the car's paint. A widget's screen must be open before its place is asked for,
 * and game frames must run after the events, since screens and driving inputs change over time.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/ScreenSource.h"
#include "app/TouchControls.h"
#include "app/window/InterfaceDrawList.h"
#include "app/window/SettingsControls.h"
#include "app/window/WindowInput.h"
#include "content/GamePlayTemplates.h"
#include "driving/UIGamePlay.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleManager.h"
#include "garage/GarageManager.h"
#include "modes/CityManager.h"
#include "modes/EnvironmentalController.h"
#include "platform/input/Input.h"
#include "platform/paint/MeshRenderer.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/ScreenReader.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/support/CityTestHelpers.h"

namespace {

using engine::GameObject;
using render::WindowEvent;

// The layouts and WindowInput both take this size, so a point read from a layout can be sent back
// as a mouse position unchanged.
constexpr int kWidth = 1280, kHeight = 720;

WindowEvent Event(WindowEvent::Kind kind, float x = 0, float y = 0, std::string key = {}) {
  WindowEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.key = std::move(key);
  return e;
}

// The game with the window's interface over it.
struct WindowGame {
  testing_support::GameFixture game;
  // The list gets the three functions, not their results, so it can ask for the current roots
  // again after a screen or popup has changed. It stands before input, which is built on it, and
  // after the game whose objects it reads.
  app::InterfaceDrawList list{app::CurrentScreens, app::CurrentPopups, app::CurrentOverlays};
  app::WindowInput input{list, kWidth, kHeight};

  // Input's state is static and outlives a test, so it is reset on both sides: a button left down
  // by one test must not reach the next.
  WindowGame() { input::Input::Reset(); }
  ~WindowGame() { input::Input::Reset(); }

  // The game reads the input first and AfterFrame closes the frame afterwards. The other way
  // round, mouse movement handled before the frame would be cleared before the game saw it.
  void RunFrame() {
    game.RunFrame();
    input.AfterFrame();
  }
  void RunFor(double seconds) {
    // Fifty frames to the second, with the half added so that the cast rounds instead of cutting:
    // 0.5 s gives 25.5, so 25 frames, and 2 s gives 100.
    for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5); ++i) RunFrame();
  }
  // Where the named widget is drawn now, in window pixels.
  engine::Vector2 CentreOf(const std::string& name) const {
    const auto roots = list.ReachableRoots();
    const ui::Button* button = ui::FindButton(roots, name);
    EXPECT_NE(button, nullptr) << name;
    // EXPECT does not stop the test, so a missing button is reported by name and the origin is
    // returned instead of following a null pointer.
    if (!button) return {};
    // Laid out afresh at each call, so the point is right for what is open now. It goes stale once
    // a click changes the screen.
    const app::InterfaceLayout layout = list.Layout(kWidth, kHeight);
    const app::InterfaceBox* b = layout.Find(button->gameObject());
    EXPECT_NE(b, nullptr) << name;
    return b ? engine::Vector2{b->rect.x + b->rect.width / 2, b->rect.y + b->rect.height / 2} : engine::Vector2{};
  }
  // Press and release come with no frame between them, then the game runs on so that a screen or
  // popup can open. This runs the game's own RunFor, so input.AfterFrame is not called here.
  void Click(engine::Vector2 p) {
    input.Handle(Event(WindowEvent::Kind::MouseDown, p.x, p.y));
    input.Handle(Event(WindowEvent::Kind::MouseUp, p.x, p.y));
    game.RunFor(1);
  }
};

// With no screen open the null check avoids reading a name through a null pointer, so a comparison
// fails normally instead of crashing; PopupName does the same.
std::string ScreenName() { return menu_start::Screen() ? menu_start::Screen()->name : ""; }
std::string PopupName() { return menu_start::Popup() ? menu_start::Popup()->name : ""; }

struct MenuClick {
  std::vector<std::string> buttons;  // clicked in turn, each where it was drawn before the first
  std::string screen, popup;
};

struct WindowMenuTest : ::testing::TestWithParam<MenuClick> {};

TEST_P(WindowMenuTest, AClickWhereAButtonIsDrawnPressesItAsTheTerminalWould) {
  WindowGame w;
  ASSERT_TRUE(menu_start::StartAccepted(w.game));
  ASSERT_EQ(ScreenName(), "MainMenu(Clone)");
  std::vector<engine::Vector2> points;
  // All points are taken before the first click. In the last case the settings popup lies over the
  // career button by the second click, and the test needs the place where that button was.
  for (const std::string& name : GetParam().buttons) points.push_back(w.CentreOf(name));
  for (engine::Vector2 p : points) w.Click(p);
  EXPECT_EQ(ScreenName(), GetParam().screen);
  EXPECT_EQ(PopupName(), GetParam().popup);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, WindowMenuTest,
    ::testing::Values(MenuClick{{"CareerButton"}, "SelectMode(Clone)", ""},
                      MenuClick{{"GarageButton"}, "CarShop(Clone)", ""},
                      MenuClick{{"SettingsButton"}, "MainMenu(Clone)", "Settings(Clone)"},
                      // The settings popup covers the menu: the career button under it stays.
                      MenuClick{{"SettingsButton", "CareerButton"}, "MainMenu(Clone)", "Settings(Clone)"}));

// The graphics level is one control of three segments: a click on a segment sets that level,
// however far it lies from the level shown; a click between the step buttons too.
TEST(WindowSettingsTest, AClickOnAGraphicsSegmentChoosesThatLevel) {
  WindowGame w;
  ASSERT_TRUE(menu_start::StartAccepted(w.game));
  w.Click(w.CentreOf("SettingsButton"));
  ASSERT_EQ(PopupName(), "Settings(Clone)");
  // Read after the popup has opened, as the segments are found in the drawn layout. One reading
  // serves all the clicks below.
  const auto segments = app::GraphicsSegmentsOf(w.list.Layout(kWidth, kHeight));
  ASSERT_TRUE(segments);
  auto middle = [&](int level) {
    const engine::Rect r = segments->Segment(level);
    return engine::Vector2{r.x + r.width / 2, r.y + r.height / 2};
  };
  // From 2 to 0 skips the middle level, which stepping by one would not reach in a click; the
  // repeated 1 checks that clicking the level already shown leaves it alone.
  for (int level : {2, 0, 1, 1, 0}) {
    w.Click(middle(level));
    EXPECT_EQ(prefs::PlayerPrefs::GetInt("QualityIndex"), level) << "chose " << level;
  }
}

// Hears what a control hears: the events and their points, frame by frame.
class Recorder : public engine::Component, public ui::PointerHandler {
 public:
  struct Heard {
    int frame;
    ui::EventTriggerType type;
    engine::Vector2 at;
  };
  std::vector<Heard> heard;
  // Set by the test's loops, not by the component: it stamps each event with the pass in which it
  // was heard.
  int frame = 0;
  void OnPointerDown(ui::PointerEventData& d) override { heard.push_back({frame, ui::EventTriggerType::PointerDown, d.position}); }
  void OnPointerUp(ui::PointerEventData& d) override { heard.push_back({frame, ui::EventTriggerType::PointerUp, d.position}); }
  void OnDrag(ui::PointerEventData& d) override { heard.push_back({frame, ui::EventTriggerType::Drag, d.position}); }
  void OnEndDrag(ui::PointerEventData& d) override { heard.push_back({frame, ui::EventTriggerType::EndDrag, d.position}); }
};

struct Touch {
  // Written to the MobileController preference. The cases below use 0 for the buttons, 1 for the
  // joystick and 2 for the steering wheel.
  int scheme;           // the settings' controller choice
  std::string control;
  bool hold;            // `hold`, else `set` to the value
  // Read for `set` alone; a held control ignores it.
  float value;
  // GoogleTest prints a parameter through this operator, so a failing case is named by its control
  // and not by raw bytes.
  friend std::ostream& operator<<(std::ostream& out, const Touch& t) { return out << t.control; }
};

// The parking city as the first career level, the car standing.
struct WindowDrivingFixture {
  WindowGame w;
  UIGamePlay* screen = nullptr;
  vehicle::VehicleController* car = nullptr;

  // The ASSERTs leave this function alone, not the test that called it, so a caller must check
  // HasFatalFailure before using screen or car. Both preferences are written before the city is
  // entered, so they already stand when the driving screen comes up.
  void Enter(int scheme) {
    ASSERT_TRUE(menu_start::StartAccepted(w.game));
    prefs::PlayerPrefs::SetInt("MobileController", scheme);
    prefs::PlayerPrefs::SetString(content::kGamePlayTutorialSaveName, content::kGamePlayTutorialSaveName);
    ASSERT_TRUE(testing_support::EnterParkingCity(w.game));
    if (auto* traffic = w.game.world().FindObjectOfType<EnvironmentalController>()) {
      testing_support::SwitchOffTraffic(*traffic);
    }
    ASSERT_NE(menu_start::Screen(), nullptr);
    screen = menu_start::Screen()->GetComponent<UIGamePlay>();
    ASSERT_NE(screen, nullptr);
    car = CityManager::Instance->currentVehicleData.VehiclePrefab->GetComponent<vehicle::VehicleController>();
    ASSERT_NE(car, nullptr);
  }
  // The control's value as the driving screen reads it.
  float Value(const std::string& control) const {
    if (control == "SteeringWheel") return screen->steeringWheelInput;
    if (control == "Joystick") return screen->joystickInput;
    if (control == "BrakeButton") return screen->brakeInput;
    if (control == "RightButton") return screen->rightInput;
    // A name not listed here gives -99, which the drag test's check for a return to zero rejects.
    return -99;
  }
};

// The shared part is a plain struct without a GoogleTest base, so it can be joined both to a
// parameterised test and to an ordinary one.
struct WindowDrivingTest : WindowDrivingFixture, ::testing::TestWithParam<Touch> {};
struct WindowKeysTest : WindowDrivingFixture, ::testing::Test {};

// Records what TouchControls sends to a control, then replays the same points as mouse events and
// expects the same events and the same input value. Both halves must run the same number of
// frames, because the value depends on how long the control has been worked.
TEST_P(WindowDrivingTest, AMouseDragOnATouchControlSendsWhatTheCommandsSend) {
  const Touch& t = GetParam();
  Enter(t.scheme);
  if (::testing::Test::HasFatalFailure()) return;
  GameObject* control = nullptr;
  for (GameObject* root : w.list.ReachableRoots()) {
    root->Walk(false, [&](GameObject& o) {
      if (o.name == t.control) control = &o;
      return control == nullptr;
    });
  }
  ASSERT_NE(control, nullptr);
  // Sits on the control's own object, so it hears the pointer events sent there in both halves.
  auto& recorder = control->AddComponent<Recorder>();
  constexpr int kFrames = 40;

  // The terminal's finger.
  app::TouchControls fingers;
  const auto roots = w.list.ReachableRoots();
  ASSERT_EQ(t.hold ? fingers.Hold(roots, t.control) : fingers.Set(roots, t.control, t.value), "");
  // Frame is 0 while the finger goes down and n after the nth game frame, when AfterFrame moves
  // the finger. The loop leaves it at 41, so what Release sends is stamped past the last replayed
  // frame.
  for (recorder.frame = 1; recorder.frame <= kFrames; ++recorder.frame) {
    w.game.RunFrame();
    fingers.AfterFrame();
  }
  // Read before the release, after which the input falls back to zero.
  const float commanded = Value(t.control);
  fingers.Release(t.control);
  const std::vector<Recorder::Heard> sent = recorder.heard;
  ASSERT_FALSE(sent.empty());
  // Lets the input settle at zero, so that the mouse half starts from rest and cannot pass on what
  // the finger left behind.
  w.RunFor(2);
  ASSERT_NEAR(Value(t.control), 0, 1e-6f);

  // The mouse along the same points, each in the frame the finger passed it.
  recorder.heard.clear();
  const app::InterfaceLayout layout = w.list.Layout(kWidth, kHeight);
  const app::InterfaceBox* box = layout.Find(*control);
  ASSERT_NE(box, nullptr);
  // Turns a game point into window pixels by its offset from the box's centre. Game y grows upward
  // and window y downward, hence the minus: at a canvasScale of 0.5, a point 20 right of and 10
  // above the centre lands 10 px right and 5 px higher.
  auto window = [box](engine::Vector2 p) {
    return engine::Vector2{box->rect.x + box->rect.width / 2 + (p.x - box->gameCentre.x) * box->canvasScale,
                           box->rect.y + box->rect.height / 2 - (p.y - box->gameCentre.y) * box->canvasScale};
  };
  size_t next = 0;
  // An event stamped 3 came after three game frames, so it is sent here before the fourth runs.
  // Pass 40 sends its events and runs no frame, which makes 40 frames in all, as in the first
  // half. Events stamped 41 are left for the MouseUp below.
  for (recorder.frame = 0; recorder.frame <= kFrames; ++recorder.frame) {
    for (; next < sent.size() && sent[next].frame == recorder.frame; ++next) {
      const engine::Vector2 p = window(sent[next].at);
      const auto kind = sent[next].type == ui::EventTriggerType::PointerDown ? WindowEvent::Kind::MouseDown
                                                                             : WindowEvent::Kind::MouseMove;
      w.input.Handle(Event(kind, p.x, p.y));
    }
    if (recorder.frame < kFrames) w.RunFrame();
  }
  EXPECT_NEAR(Value(t.control), commanded, 1e-3f);
  // Without this, two controls that both did nothing would agree at zero and pass.
  EXPECT_NE(commanded, 0);
  const engine::Vector2 last = window(sent.back().at);
  w.input.Handle(Event(WindowEvent::Kind::MouseUp, last.x, last.y));

  // Counted after the MouseUp, since sent also holds the events of the finger's release.
  ASSERT_EQ(recorder.heard.size(), sent.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(recorder.heard[i].type, sent[i].type) << i;
    EXPECT_NEAR(recorder.heard[i].at.x, sent[i].at.x, 0.01f) << i;
    EXPECT_NEAR(recorder.heard[i].at.y, sent[i].at.y, 0.01f) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Controls, WindowDrivingTest,
                         ::testing::Values(Touch{0, "BrakeButton", true, 1}, Touch{0, "RightButton", true, 1},
                                           Touch{1, "Joystick", false, -0.5f},
                                           Touch{2, "SteeringWheel", false, 0.6f}));

TEST_F(WindowKeysTest, HeldKeysDriveTheCar) {
  Enter(0);
  if (::testing::Test::HasFatalFailure()) return;
  // The belt and the engine by the mouse, the lever to D.
  w.Click(w.CentreOf("SafetyBeltButton"));
  w.Click(w.CentreOf("StartEngineButton"));
  ASSERT_TRUE(car->engineRunning);
  screen->GearScrollbar->SetValue(0);
  w.RunFor(0.5);
  // The car must still be standing with the engine on and the lever in D, so that the speed below
  // comes from the key.
  ASSERT_LT(car->speed, 1);

  // One KeyDown holds the key until its KeyUp; no repeats are sent during the 100 frames between.
  w.input.Handle(Event(WindowEvent::Kind::KeyDown, 0, 0, "Up"));
  w.RunFor(2);
  const float fast = car->speed;
  EXPECT_GT(fast, 10);
  w.input.Handle(Event(WindowEvent::Kind::KeyUp, 0, 0, "Up"));
  w.input.Handle(Event(WindowEvent::Kind::KeyDown, 0, 0, "Right"));
  w.RunFor(0.5);
  EXPECT_GT(screen->rightInput, 0);
  w.input.Handle(Event(WindowEvent::Kind::KeyUp, 0, 0, "Right"));
  w.input.Handle(Event(WindowEvent::Kind::KeyDown, 0, 0, "S"));
  w.RunFor(2);
  // S is still down here, so both the lost speed and the brake input itself can be checked.
  EXPECT_LT(car->speed, fast / 2);
  EXPECT_GT(screen->brakeInput, 0);
}

// Paint in the garage with the mouse: a drag down the main colour's hue bar, then into its
// square's corner of full saturation and value, paints the car that colour and offers BUY; a
// drag on the reflection colour's square sets that colour alone. The pickers' step buttons,
// the terminal's way to turn them, are not drawn.
TEST(WindowPaintTest, DragsOnThePickersPaintTheCarAndOfferBuy) {
  WindowGame w;
  ASSERT_TRUE(menu_start::StartAccepted(w.game));
  for (const char* button : {"GarageButton", "CustomizeButton", "PaintButton"}) {
    w.Click(w.CentreOf(button));
    w.game.RunFor(1);
  }
  ASSERT_EQ(ScreenName(), "UIModificationColorV2(Clone)");
  const app::InterfaceLayout layout = w.list.Layout(kWidth, kHeight);
  // A lambda that returns a value cannot use ASSERT, so a missing picker is recorded as a failure
  // and empty parts are returned.
  auto pickerBox = [&](const std::string& name) -> app::PickerParts {
    for (const app::InterfaceBox& b : layout.boxes()) {
      if (b.object->name == name) return app::PickerPartsOf(b.rect);
    }
    ADD_FAILURE() << name << " not drawn";
    return {};
  };
  for (const app::InterfaceBox& b : layout.boxes()) EXPECT_EQ(b.object->name.find("NextHueButton"), std::string::npos);
  // Five moves at fifths of the way, with a frame after each, so the picker follows a path and
  // does not jump. The last has t = 1 and lands on the end point.
  auto drag = [&](engine::Vector2 from, engine::Vector2 to) {
    w.input.Handle(Event(WindowEvent::Kind::MouseDown, from.x, from.y));
    w.RunFrame();
    for (int step = 1; step <= 5; ++step) {
      const float t = static_cast<float>(step) / 5;
      w.input.Handle(Event(WindowEvent::Kind::MouseMove, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
      w.RunFrame();
    }
    w.input.Handle(Event(WindowEvent::Kind::MouseUp, to.x, to.y));
    w.RunFrame();
  };
  // Alpha is not compared. The margin of 0.06 is about 15 steps of 255, room for a pointer that
  // lands on whole or near pixels.
  auto near = [](const engine::Color& a, const engine::Color& b) {
    return std::abs(a.r - b.r) < 0.06f && std::abs(a.g - b.g) < 0.06f && std::abs(a.b - b.b) < 0.06f;
  };
  // A reference, so it shows the colours as they are after each drag; outerBefore is a copy and
  // keeps the colour from before.
  const ColorShaderProperties& working =
      VehicleDatasetManager::Instance->defaultModifications.colorSystem.currentColorShaderProperties;
  const engine::Color outerBefore = working.ShaderOuterColor;

  const app::PickerParts main = pickerBox("MainColorPicker");
  const float barX = main.hue.x + main.hue.width / 2;
  // A third of the way down the hue circle is 120 of 360 degrees, which is green. The press starts
  // 2 px inside the bar so that it surely hits it.
  drag({barX, main.hue.y + 2}, {barX, main.hue.y + main.hue.height / 3});  // red down to green
  drag({main.square.x + main.square.width / 2, main.square.y + main.square.height / 2},
       {main.square.x + main.square.width + 20, main.square.y - 20});  // past the corner: held at its edge
  const engine::Color green{0, 1, 0, 1};
  EXPECT_TRUE(near(working.ShaderMainColor, green)) << working.ShaderMainColor.r << " " << working.ShaderMainColor.g
                                                     << " " << working.ShaderMainColor.b;
  const GarageManager& garage = *GarageManager::Instance;
  VehicleManager& car = *garage.VehicleDataList.at(static_cast<size_t>(garage.VehicleIndex)).vehicleManager;
  // Checks the material on the car as well as the stored colour. The pointer is kept for the
  // second drag, which must reach the same material.
  const auto body = car.CarPaintMeshsExt->GetSharedMaterial(car.CarPaintMeshsExtIndex);
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(near(body->GetColor("_Color"), green));
  EXPECT_TRUE(near(working.ShaderOuterColor, outerBefore)) << "the other picker untouched";
  EXPECT_TRUE(menu_start::Screen()->transform().Find("BuyButton")->gameObject().activeSelf());

  const app::PickerParts outer = pickerBox("OuterColorPicker");
  drag({outer.square.x + 4, outer.square.y + 4}, {outer.square.x + 2, outer.square.y + outer.square.height - 1});
  // At the foot of the square the value is near zero, and in HSV the largest of red, green and
  // blue equals the value. So the colour is nearly black whatever its hue.
  EXPECT_LT(std::max({working.ShaderOuterColor.r, working.ShaderOuterColor.g, working.ShaderOuterColor.b}), 0.06f);
  EXPECT_TRUE(near(body->GetColor("_OuterColor"), working.ShaderOuterColor));
  EXPECT_TRUE(near(working.ShaderMainColor, green));
}

// The photo mode's zoom runs as its title reads: a press by its top zooms in (the camera at its
// nearest), one by its foot zooms out, where its magnifiers are drawn.
TEST(WindowPhotoTest, TheZoomSlidersTopZoomsInAndItsFootZoomsOut) {
  WindowGame w;
  ASSERT_TRUE(menu_start::StartAccepted(w.game));
  prefs::PlayerPrefs::SetString(content::kGamePlayTutorialSaveName, content::kGamePlayTutorialSaveName);
  ASSERT_TRUE(testing_support::EnterParkingCity(w.game));
  w.game.RunFor(1);
  w.Click(w.CentreOf("PauseButton"));
  w.Click(w.CentreOf("PhotoModeButton"));
  w.game.RunFor(3.5);
  const app::InterfaceLayout layout = w.list.Layout(kWidth, kHeight);
  const app::InterfaceBox* zoom = nullptr;
  for (const app::InterfaceBox& b : layout.boxes()) {
    // The name alone is not enough: the slider must also be active in the hierarchy to be the one
    // on show.
    if (b.object->name == "PhotoZoomSlider" && b.object->activeInHierarchy()) zoom = &b;
  }
  ASSERT_NE(zoom, nullptr);
  const auto* slider = zoom->object->GetComponent<ui::Slider>();
  ASSERT_NE(slider, nullptr);
  const engine::Rect r = zoom->rect;
  // Each end is pressed 2 px inside the box, so the value falls just short of the limit; the 5 %
  // margin allows for that.
  for (const auto& [y, wanted] : {std::pair{r.y + 2, slider->minValue()}, std::pair{r.y + r.height - 2, slider->maxValue()}}) {
    w.Click({r.x + r.width / 2, y});
    EXPECT_NEAR(slider->value(), wanted, (slider->maxValue() - slider->minValue()) * 0.05f);
  }
}

}  // namespace
