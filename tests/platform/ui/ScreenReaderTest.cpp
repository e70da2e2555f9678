/*
 * Checks the functions that read a screen as text and act on it by name, as a player without sight
 * of it would need. A shared fixture builds a menu and a popup; the tests list their texts and
 * buttons, press, type, and then hide or cover parts of the tree. Covering comes from ui::Blocker,
 * which works between roots as well as among the objects inside one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Blocker.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScreenReader.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// Holds two roots, a menu and a popup, that the tests pass in that order. The counters show which
// click listeners really ran, apart from the result a press returns.
struct ScreenReaderTest : ::testing::Test {
  testing_support::HeadlessWorld h;
  engine::GameObject* screen = nullptr;
  engine::GameObject* popup = nullptr;
  int plays = 0;
  int closes = 0;

  engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    return h.world().CreateObject(name, &parent.transform());
  }
  ui::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text) {
    auto& t = Child(parent, name).AddComponent<ui::Text>();
    t.text = text;
    return t;
  }
  // The label sits on a child object, not on the button itself, so finding a button by its label
  // means looking below it.
  ui::Button& MakeButton(engine::GameObject& parent, const std::string& name, const std::string& label) {
    auto& o = Child(parent, name);
    auto& b = o.AddComponent<ui::Button>();
    Label(o, "Text", label);
    return b;
  }

  // Mixes what must be found with what must be passed over: an empty text, a disabled text and an
  // inactive panel holding a text and a button. SHOP is visible but not interactable, so it is
  // listed and yet refuses a press.
  void SetUp() override {
    screen = &h.world().CreateObject("MainMenu(Clone)");
    Label(*screen, "Title", "<color=#FFD800>CAR</color> PARK");
    auto& play = MakeButton(*screen, "PlayButton", "PLAY");
    play.onClick.AddListener([this] { ++plays; });
    auto& shop = MakeButton(*screen, "ShopButton", "SHOP");
    shop.interactable = false;
    Label(*screen, "Empty", "");
    Label(*screen, "Off", "disabled text").SetEnabled(false);
    auto& hiddenPanel = Child(*screen, "HiddenPanel");
    Label(hiddenPanel, "Secret", "not shown");
    MakeButton(hiddenPanel, "SecretButton", "SECRET");
    hiddenPanel.SetActive(false);
    auto& money = Child(*screen, "Money");
    money.AddComponent<ui::Text>().text = "20,000";

    popup = &h.world().CreateObject("Popup(Clone)");
    auto& name = Child(*popup, "RoomNameInput");
    auto& field = name.AddComponent<ui::InputField>();
    field.characterLimit = 4;
    field.textComponent = &Label(name, "Text", "");
    auto& close = MakeButton(*popup, "CloseButton", "CLOSE");
    close.onClick.AddListener([this] { ++closes; });
  }
};

TEST_F(ScreenReaderTest, ListsVisibleTextsAndButtonsInHierarchyOrder) {
  const ui::Roots roots{screen, popup};
  // Texts come back with their tags still in. The input field's text is empty at this point, so
  // the popup adds only CLOSE.
  EXPECT_EQ(ui::VisibleTexts(roots),
            (std::vector<std::string>{"<color=#FFD800>CAR</color> PARK", "PLAY", "SHOP", "20,000", "CLOSE"}));
  const auto buttons = ui::VisibleButtons(roots);
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(buttons[0].name, "PlayButton");
  EXPECT_EQ(buttons[0].label, "PLAY");
  EXPECT_TRUE(buttons[0].interactable);
  EXPECT_EQ(buttons[1].label, "SHOP");
  EXPECT_FALSE(buttons[1].interactable);
  EXPECT_EQ(buttons[2].name, "CloseButton");
}

TEST_F(ScreenReaderTest, PressesByNameOrLabelAndTypesIntoAField) {
  const ui::Roots roots{screen, popup};
  EXPECT_EQ(ui::PressButton(roots, "PlayButton"), ui::ActionResult::Done);
  EXPECT_EQ(ui::PressButton(roots, "PLAY"), ui::ActionResult::Done);
  // Upper and lower case do not matter here: close finds the button labelled CLOSE.
  EXPECT_EQ(ui::PressButton(roots, "close"), ui::ActionResult::Done);
  EXPECT_EQ(ui::PressButton(roots, "SHOP"), ui::ActionResult::NotInteractable);
  // A button in an inactive panel counts as absent, unlike SHOP, which is found but refuses.
  EXPECT_EQ(ui::PressButton(roots, "SecretButton"), ui::ActionResult::NotFound);
  // Once by object name and once by label, both reaching the same button.
  EXPECT_EQ(plays, 2);
  EXPECT_EQ(closes, 1);

  EXPECT_EQ(ui::TypeInto(roots, "RoomNameInput", "Garage"), ui::ActionResult::Done);
  // The limit of 4 cuts Garage to Gara. The field's text component shows the cut text, and it
  // comes first because the field was created before the close button.
  EXPECT_EQ(ui::FindInputField(roots, "RoomNameInput")->text(), "Gara");
  EXPECT_EQ(ui::VisibleTexts(*popup).front(), "Gara");
  EXPECT_EQ(ui::TypeInto(roots, "Missing", "x"), ui::ActionResult::NotFound);
}

TEST_F(ScreenReaderTest, AScreenHiddenByItsOutroShowsNothing) {
  auto& anim = screen->AddComponent<ui::UIAnimation>();
  anim.outroDuration = 0.2f;
  anim.PlayOutro();
  EXPECT_FALSE(ui::VisibleTexts(*screen).empty()) << "still visible while the outro plays";
  h.RunFor(0.2);
  EXPECT_TRUE(ui::VisibleTexts(*screen).empty());
  EXPECT_EQ(ui::PressButton(*screen, "PLAY"), ui::ActionResult::NotFound);
}

}  // namespace

namespace {

TEST(ReachableRootsTest, TheTopmostBlockingRootHidesWhatLiesUnder) {
  testing_support::HeadlessWorld h;
  auto& screen = h.world().CreateObject("Screen");
  auto& layer = h.world().CreateObject("PopupLayer");
  // With eachChild set, each child of the layer blocks as a root of its own.
  layer.AddComponent<ui::Blocker>().eachChild = true;
  auto& first = h.world().CreateObject("First", &layer.transform());
  auto& second = h.world().CreateObject("Second", &layer.transform());
  auto& banner = h.world().CreateObject("Banner");
  const ui::Roots all{&screen, &first, &second, &banner};

  // Second is the topmost blocker, so Screen and First below it drop out, while Banner comes later
  // in the list and stays.
  EXPECT_EQ(ui::ReachableRoots(all), (ui::Roots{&second, &banner}));
  second.SetActive(false);
  // First now blocks and covers only Screen. Second stays in the result although it is inactive:
  // the list leaves out what is covered, not what is hidden.
  EXPECT_EQ(ui::ReachableRoots(all), (ui::Roots{&first, &second, &banner}));
  first.AddComponent<ui::UIAnimation>().PlayOutro();  // an outro of no length hides it at once
  EXPECT_EQ(ui::ReachableRoots(all), all);
  screen.AddComponent<ui::Blocker>();
  EXPECT_EQ(ui::ReachableRoots(all), all);  // a blocker at the bottom covers nothing
}

}  // namespace

namespace {

// A backdrop inside a screen, as a walk-through lifts one control over a darkened screen: what
// is drawn before it cannot be pressed, what comes after it can, and texts still read.
TEST_F(ScreenReaderTest, ABackdropInsideAScreenCoversTheControlsDrawnBeforeIt) {
  auto& panel = Child(*screen, "Panel");
  MakeButton(panel, "UnderButton", "UNDER");
  auto& dark = Child(*screen, "Dark");
  dark.AddComponent<ui::Blocker>();
  MakeButton(*screen, "LiftedButton", "LIFTED");
  const ui::Roots roots{screen};
  EXPECT_EQ(ui::FindButton(roots, "PlayButton"), nullptr);
  EXPECT_EQ(ui::FindButton(roots, "UnderButton"), nullptr);
  EXPECT_NE(ui::FindButton(roots, "LiftedButton"), nullptr);
  EXPECT_EQ(ui::PressButton(roots, "PLAY"), ui::ActionResult::NotFound);
  EXPECT_EQ(plays, 0);
  // Covering can be asked about any object: Panel comes before the backdrop and is covered, but
  // the backdrop does not cover itself.
  EXPECT_TRUE(ui::CoveredInTree(panel));
  EXPECT_FALSE(ui::CoveredInTree(dark));
  const ui::ScreenView view = ui::ReadScreen(roots);
  ASSERT_EQ(view.buttons.size(), 1u);
  EXPECT_EQ(view.buttons[0].name, "LiftedButton");
  EXPECT_EQ(ui::VisibleTexts(roots).front(), "<color=#FFD800>CAR</color> PARK");
  // Hidden, it covers nothing.
  dark.SetActive(false);
  EXPECT_NE(ui::FindButton(roots, "UnderButton"), nullptr);
  EXPECT_FALSE(ui::CoveredInTree(panel));
  // PlayButton, ShopButton, UnderButton and LiftedButton; SecretButton is still inside its
  // inactive panel.
  EXPECT_EQ(ui::ReadScreen(roots).buttons.size(), 4u);
}

}  // namespace
