/*
 * Checks the interactive widgets: when a press counts, how an input field cuts its text, and how
 * sliders, dropdowns and toggles limit their values and report changes. Each test adds its widgets
 * to one object under a parent, so a widget can also be switched off from above.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "tests/support/HeadlessWorld.h"

namespace {

struct WidgetTest : ::testing::Test {
  // Must stay the first member, since the references below are initialised from its world.
  testing_support::HeadlessWorld h;
  engine::GameObject& parent = h.world().CreateObject("Panel");
  engine::GameObject& obj = h.world().CreateObject("Widget", &parent.transform());
};

TEST_F(WidgetTest, PressClicksOnlyWhenInteractableActiveAndEnabled) {
  auto& button = obj.AddComponent<ui::Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });

  button.interactable = false;
  EXPECT_FALSE(button.Press());
  button.interactable = true;
  // Only the parent is switched off, so Press has to consider the whole chain of objects above the
  // button.
  parent.SetActive(false);
  EXPECT_FALSE(button.Press());
  parent.SetActive(true);
  button.SetEnabled(false);
  EXPECT_FALSE(button.Press());
  button.SetEnabled(true);
  EXPECT_TRUE(button.Press());
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, CharacterLimitCutsTypedAndSetTextByCharacters) {
  struct Case {
    int limit;
    std::string typed;
    std::string kept;
  };
  const std::vector<Case> cases = {
      {5, "abcdefgh", "abcde"},
      {5, "abc", "abc"},
      {0, "no limit at all", "no limit at all"},
      {3, "\xC5\x9E\xC4\x9F\xC3\xBC\xC3\xA7", "\xC5\x9E\xC4\x9F\xC3\xBC"},  // Turkish letters, two bytes each
      {2, "\xD0\x96\xD0\xB8\xD0\xBA", "\xD0\x96\xD0\xB8"},                  // Cyrillic
  };
  auto& field = obj.AddComponent<ui::InputField>();
  for (const auto& c : cases) {
    field.characterLimit = c.limit;
    // The listeners of the previous pass are still attached here and refer to vectors that no
    // longer exist, so clearing the text must not call them.
    field.SetTextWithoutNotify("");
    std::vector<std::string> changed, ended;
    field.onValueChanged.RemoveAllListeners();
    field.onEndEdit.RemoveAllListeners();
    field.onValueChanged.AddListener([&](std::string t) { changed.push_back(t); });
    field.onEndEdit.AddListener([&](std::string t) { ended.push_back(t); });
    EXPECT_TRUE(field.TypeText(c.typed));
    EXPECT_EQ(field.text(), c.kept) << c.typed;
    // One TypeText call gives one change and one end of editing, both carrying the text after the
    // cut.
    EXPECT_EQ(changed, std::vector<std::string>{c.kept});
    EXPECT_EQ(ended, std::vector<std::string>{c.kept});

    // SetText follows the same limit: abc doubled under a limit of 5 becomes abcab.
    field.SetText(c.typed + c.typed);
    EXPECT_EQ(field.text(), ui::InputField::Truncate(c.typed + c.typed, c.limit));
    // Characters are counted, not bytes: three Turkish letters take six bytes but meet a limit of
    // 3. A limit of 0 means none, so 1000 is merely a bound these texts stay below.
    EXPECT_LE(ui::InputField::CharacterCount(field.text()), c.limit > 0 ? c.limit : 1000);
  }
}

TEST_F(WidgetTest, TypingNeedsAnInteractableFieldAndShowsTheText) {
  auto& label = obj.AddComponent<ui::Text>();
  auto& field = obj.AddComponent<ui::InputField>();
  field.textComponent = &label;
  field.characterLimit = 30;
  field.interactable = false;
  EXPECT_FALSE(field.TypeText("room"));
  EXPECT_EQ(field.text(), "");
  field.interactable = true;
  EXPECT_TRUE(field.TypeText("room"));
  EXPECT_EQ(label.text, "room");
}

TEST_F(WidgetTest, ValuesClampAndNotifyOnlyOnChange) {
  auto& slider = obj.AddComponent<ui::Slider>();
  std::vector<float> values;
  slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });
  slider.SetMaxValue(10);
  slider.SetWholeNumbers(true);
  slider.SetValue(3.6f);
  slider.SetValue(4.4f);  // rounds to the same 4
  slider.SetValue(25);
  slider.SetValue(-3);
  // 3.6 rounds to 4, 25 is held at the maximum of 10, and -3 at the minimum of 0.
  EXPECT_EQ(values, (std::vector<float>{4, 10, 0}));
  slider.SetValue(8);
  slider.SetMaxValue(5);  // the range shrinks under the value
  EXPECT_EQ(slider.value(), 5);

  auto& dropdown = obj.AddComponent<ui::Dropdown>();
  auto& caption = obj.AddComponent<ui::Text>();
  dropdown.captionText = &caption;
  std::vector<int> chosen;
  dropdown.onValueChanged.AddListener([&](int v) { chosen.push_back(v); });
  dropdown.AddOptions({"Europe", "Asia", "America"});
  // Index 7 lies past the last option, 2. The two calls together give a single report of 2.
  dropdown.SetValue(7);
  dropdown.SetValue(2);
  EXPECT_EQ(chosen, std::vector<int>{2});
  EXPECT_EQ(caption.text, "America");

  auto& toggle = obj.AddComponent<ui::Toggle>();
  std::vector<bool> states;
  toggle.onValueChanged.AddListener([&](bool on) { states.push_back(on); });
  // The toggle is off to begin with, so this changes nothing and reports nothing; the press then
  // gives the single true.
  toggle.SetIsOn(false);
  EXPECT_TRUE(toggle.Press());
  toggle.interactable = false;
  EXPECT_FALSE(toggle.Press());
  EXPECT_EQ(states, std::vector<bool>{true});
}

}  // namespace
