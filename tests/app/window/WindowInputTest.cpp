/*
 * Tests WindowInput on a few hand-made widgets, without the game: a test places boxes on a canvas,
 * asks the layout where they are drawn, and sends mouse, wheel, text or key events to those
 * points. The widgets answer while the event is handled, so no frame has to run before a check.
 * Clicks, drags, typing and scrolling go to the widget concerned, and mouse events that meet no
 * widget go on to the static Input, which is reset around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/window/InterfaceDrawList.h"
#include "app/window/WindowInput.h"
#include "platform/input/Input.h"
#include "platform/ui/Blocker.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using engine::GameObject;
using render::WindowEvent;

// For MouseWheel, y carries the turn of the wheel and not a place.
WindowEvent Mouse(WindowEvent::Kind kind, float x, float y) {
  WindowEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  return e;
}

WindowEvent Key(WindowEvent::Kind kind, std::string key) {
  WindowEvent e;
  e.kind = kind;
  e.key = std::move(key);
  return e;
}

// Hand-made widgets on a 1920 x 1080 canvas shown in a window half that size.
struct WindowInputTest : ::testing::Test {
  // One window pixel is two canvas units, so a box of 600 x 300 is drawn 300 x 150.
  static constexpr int kWidth = 960, kHeight = 540;
  // The world comes first because the references below point to objects it creates; list and input
  // follow, since each uses what stands before it.
  testing_support::HeadlessWorld h;
  GameObject& canvas = h.world().CreateObject("Canvas");
  GameObject& screen = h.world().CreateObject("Screen", &canvas.transform());
  GameObject& popup = h.world().CreateObject("Popup", &canvas.transform());
  app::InterfaceDrawList list{[this] { return std::vector<GameObject*>{&screen}; },
                              [this] { return popup.activeSelf() ? std::vector<GameObject*>{&popup} : std::vector<GameObject*>{}; },
                              {}};
  app::WindowInput input{list, kWidth, kHeight};

  WindowInputTest() {
    input::Input::Reset();
    canvas.AddComponent<ui::Canvas>();
    canvas.AddComponent<ui::CanvasScaler>();
    popup.SetActive(false);
  }
  ~WindowInputTest() override { input::Input::Reset(); }

  // The position is relative to the parent and the size is in canvas units. Boxes made later under
  // the same parent or inside it lie on top.
  GameObject& Box(GameObject& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size) {
    GameObject& o = h.world().CreateObject(name, &parent.transform());
    o.transform().localPosition = {at.x, at.y, 0};
    o.AddComponent<ui::RectTransform>().sizeDelta = size;
    return o;
  }
  // A point of the object's drawn box, as fractions from its top left.
  engine::Vector2 At(const GameObject& o, float fx = 0.5f, float fy = 0.5f) const {
    // Laid out at each call, so the object must be reachable and in its final place by then.
    const app::InterfaceLayout layout = list.Layout(kWidth, kHeight);
    const app::InterfaceBox* b = layout.Find(o);
    EXPECT_NE(b, nullptr) << o.name;
    if (!b) return {};
    return {b->rect.x + b->rect.width * fx, b->rect.y + b->rect.height * fy};
  }
  void Click(engine::Vector2 p) {
    input.Handle(Mouse(WindowEvent::Kind::MouseDown, p.x, p.y));
    input.Handle(Mouse(WindowEvent::Kind::MouseUp, p.x, p.y));
  }
};

TEST_F(WindowInputTest, AClickPressesTheTopmostReachableButtonWhereItEnds) {
  int under = 0, over = 0, blocked = 0;
  GameObject& wide = Box(screen, "Wide", {0, 0}, {600, 300});
  wide.AddComponent<ui::Button>().onClick.AddListener([&] { ++under; });
  GameObject& small = Box(wide, "Small", {0, 0}, {100, 100});
  small.AddComponent<ui::Button>().onClick.AddListener([&] { ++over; });
  // A label over the button takes no press from it.
  Box(small, "Label", {0, 0}, {100, 100}).AddComponent<ui::Text>().text = "GO";

  Click(At(small));
  // Small is drawn 50 x 50 in the middle of Wide's 300 x 150, from 125 to 175 across and 50 to 100
  // down. This point is at 30, 15, so it meets Wide alone.
  Click(At(wide, 0.1f, 0.1f));
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 1);

  // Pressed on one button and let go off it: no click.
  const engine::Vector2 from = At(small), to = At(wide, 0.9f, 0.9f);
  // The release point is still on Wide, yet Wide gets no click either: press and release must fall
  // on the same button.
  input.Handle(Mouse(WindowEvent::Kind::MouseDown, from.x, from.y));
  input.Handle(Mouse(WindowEvent::Kind::MouseMove, to.x, to.y));
  input.Handle(Mouse(WindowEvent::Kind::MouseUp, to.x, to.y));
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 1);

  // A blocking popup takes the press from the screen under it.
  popup.SetActive(true);
  popup.AddComponent<ui::Blocker>();
  GameObject& close = Box(popup, "Close", {700, 400}, {100, 100});
  close.AddComponent<ui::Button>().onClick.AddListener([&] { ++blocked; });
  Click(At(small));
  EXPECT_EQ(over, 1);
  Click(At(close));
  EXPECT_EQ(blocked, 1);
}

TEST_F(WindowInputTest, SlidersLeversAndTogglesFollowTheMouse) {
  GameObject& across = Box(screen, "Across", {0, 300}, {400, 40});
  auto& slider = across.AddComponent<ui::Slider>();
  slider.SetMaxValue(10);
  GameObject& upright = Box(screen, "Upright", {600, 0}, {60, 360});
  auto& lever = upright.AddComponent<ui::Scrollbar>();
  lever.SetSize(0.2f);
  GameObject& tick = Box(screen, "Tick", {-600, 0}, {60, 60});
  auto& toggle = tick.AddComponent<ui::Toggle>();

  const engine::Vector2 a = At(across, 0.25f), b = At(across, 0.75f);
  input.Handle(Mouse(WindowEvent::Kind::MouseDown, a.x, a.y));
  // The press alone moves the slider, before any release: a quarter along a range of 0 to 10 is
  // 2.5.
  EXPECT_FLOAT_EQ(slider.value(), 2.5f);
  input.Handle(Mouse(WindowEvent::Kind::MouseMove, b.x, b.y));
  input.Handle(Mouse(WindowEvent::Kind::MouseUp, b.x, b.y));
  EXPECT_FLOAT_EQ(slider.value(), 7.5f);

  // A vertical lever runs from the top: its handle's centre goes where the mouse is.
  const engine::Vector2 top = At(upright, 0.5f, 0.1f), bottom = At(upright, 0.5f, 0.9f);
  input.Handle(Mouse(WindowEvent::Kind::MouseDown, bottom.x, bottom.y));
  EXPECT_FLOAT_EQ(lever.value(), 1);
  input.Handle(Mouse(WindowEvent::Kind::MouseMove, top.x, top.y));
  EXPECT_FLOAT_EQ(lever.value(), 0);
  input.Handle(Mouse(WindowEvent::Kind::MouseUp, top.x, top.y));

  Click(At(tick));
  EXPECT_TRUE(toggle.isOn());
  slider.interactable = false;
  // An enabled slider would go to 1 here.
  Click(At(across, 0.1f));
  EXPECT_FLOAT_EQ(slider.value(), 7.5f);  // a disabled slider stays
}

TEST_F(WindowInputTest, TypedTextGoesIntoTheClickedFieldWhenTheTypingEnds) {
  GameObject& name = Box(screen, "NameField", {0, 0}, {400, 60});
  auto& field = name.AddComponent<ui::InputField>();
  field.characterLimit = 6;
  std::vector<std::string> ended;
  field.onEndEdit.AddListener([&](std::string text) { ended.push_back(std::move(text)); });
  // Keys typed into a field drive nothing.
  GameObject& pedal = Box(screen, "BrakeButton", {600, 0}, {100, 100});
  auto& brake = pedal.AddComponent<ui::EventTrigger>();

  Click(At(name));
  // The first two pieces make "Driver", which fills the limit of six, so the last character is
  // dropped as it is typed. Were it cut only at the end, the Backspace below would remove it and
  // leave "Driver", not "Drive".
  for (const char* typed : {"Dri", "ver", "Ü"}) {
    WindowEvent e = Key(WindowEvent::Kind::TextInput, typed);
    input.Handle(e);
  }
  input.Handle(Key(WindowEvent::Kind::KeyDown, "Backspace"));
  // S works the brake when no field is being typed in.
  input.Handle(Key(WindowEvent::Kind::KeyDown, "S"));
  EXPECT_FALSE(brake.isPressed());
  EXPECT_TRUE(ended.empty());
  // What is typed so far shows in the field before it is the field's text.
  EXPECT_EQ(field.text(), "");
  // The unfinished text is looked for in the draw list, because the field itself still holds its
  // old text.
  std::vector<render::Item2D> items;
  list.Build(kWidth, kHeight, items);
  bool shown = false;
  for (const auto& item : items) {
    if (const auto* t = std::get_if<render::Text2D>(&item)) shown = shown || t->text == "Drive";
  }
  EXPECT_TRUE(shown);
  input.Handle(Key(WindowEvent::Kind::KeyDown, "Return"));
  EXPECT_EQ(field.text(), "Drive");  // cut to the limit, the last character taken back
  EXPECT_EQ(ended, std::vector<std::string>{"Drive"});

  // Escape drops what was typed; a click elsewhere keeps it.
  Click(At(name));
  input.Handle(Key(WindowEvent::Kind::TextInput, "!"));
  input.Handle(Key(WindowEvent::Kind::KeyDown, "Escape"));
  EXPECT_EQ(field.text(), "Drive");
  Click(At(name));
  // "Drive" and "r" make six characters, just within the limit, and the click on the pedal commits
  // them as Return does.
  input.Handle(Key(WindowEvent::Kind::TextInput, "r"));
  Click(At(pedal));
  EXPECT_EQ(field.text(), "Driver");
}

TEST_F(WindowInputTest, TheWheelAndADragScrollTheViewUnderTheMouse) {
  GameObject& view = Box(screen, "List", {0, 0}, {400, 200});
  auto& scroll = view.AddComponent<ui::ScrollRect>();
  scroll.horizontal = false;
  GameObject& entry = Box(view, "Entry", {0, 0}, {300, 60});
  int pressed = 0;
  entry.AddComponent<ui::Button>().onClick.AddListener([&] { ++pressed; });
  scroll.SetVerticalNormalizedPosition(0.5f);

  const engine::Vector2 over = At(entry);
  // The wheel event carries no place, so this move tells the input which view the pointer is over.
  input.Handle(Mouse(WindowEvent::Kind::MouseMove, over.x, over.y));
  WindowEvent turn = Mouse(WindowEvent::Kind::MouseWheel, 0, 2);
  input.Handle(turn);
  // Two turns add 0.2 to 0.5, or 0.1 a turn, and 1 is the top of the list.
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.7f, 1e-5f);  // up the list
  EXPECT_EQ(pressed, 0);

  // Dragged by its free part: up by half the view's height shows what lies further down.
  const engine::Vector2 from = At(view, 0.5f, 0.95f);
  input.Handle(Mouse(WindowEvent::Kind::MouseDown, from.x, from.y));
  input.Handle(Mouse(WindowEvent::Kind::MouseMove, from.x, from.y - 50));
  input.Handle(Mouse(WindowEvent::Kind::MouseUp, from.x, from.y - 50));
  // 50 px is half of the view's 100, so the position drops by 0.5 from 0.7.
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.2f, 1e-5f);
}

TEST_F(WindowInputTest, TheMouseOffTheWidgetsIsTheGamesMouse) {
  // Gives the pointer a known place first, so the next move is measured from 100, 100.
  input.Handle(Mouse(WindowEvent::Kind::MouseMove, 100, 100));
  input.Handle(Mouse(WindowEvent::Kind::MouseDown, 100, 100));
  EXPECT_TRUE(input::Input::GetMouseButton(0));
  input.Handle(Mouse(WindowEvent::Kind::MouseMove, 150, 80));
  // The move is 50 px right and 20 px up: a tenth of each makes 5 and 2, with up counted as
  // positive although window y falls.
  EXPECT_FLOAT_EQ(input::Input::GetAxis("Mouse X"), 5);
  EXPECT_FLOAT_EQ(input::Input::GetAxis("Mouse Y"), 2);
  // The device's screen (1920 x 1080 in tests) from its bottom left.
  EXPECT_FLOAT_EQ(input::Input::mousePosition().x, 300);
  // Twice the window's 150 is 300 across; upward it is (540 - 80) * 2 = 920.
  EXPECT_FLOAT_EQ(input::Input::mousePosition().y, 920);
  // Movement belongs to one frame, so the axes return to zero while the button stays down until
  // its MouseUp.
  input.AfterFrame();
  EXPECT_FLOAT_EQ(input::Input::GetAxis("Mouse X"), 0);
  input.Handle(Mouse(WindowEvent::Kind::MouseUp, 150, 80));
  EXPECT_FALSE(input::Input::GetMouseButton(0));
}

}  // namespace
