#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"

namespace ui {

class Text;

// What a front end shows of an object tree and how it acts on it; the tests use the same
// calls. Visible means active in the hierarchy and not hidden by a finished outro
// (UIAnimation::isHidden); walks are depth first in hierarchy order.
using Roots = std::vector<engine::GameObject*>;

struct ButtonView {
  enum class State { None, On, Off, Selected };

  std::string name;   // the button's object name
  std::string label;  // the first visible, non-empty Text in the button's object or below
  bool interactable = false;
  engine::Ref<Button> button;
  std::string picture;               // the sprite of the button's own image, "" when none
  std::vector<std::string> details;  // its other texts, but not its state mark's nor those of buttons in it
  State state = State::None;         // from its StateMark
};

struct InputFieldView {
  std::string name;
  std::string text;  // as shown: a masked field's masked
  int characterLimit = 0;
  bool interactable = false;
  engine::Ref<InputField> field;
};

struct SliderView {
  std::string name;
  float value = 0;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = false;
  engine::Ref<Slider> slider;
  // Notes on objects inside it, said beside it.
  std::vector<std::string> details;
};

struct DropdownView {
  std::string name;
  std::vector<std::string> options;
  int value = 0;
  bool interactable = false;
  engine::Ref<Dropdown> dropdown;
};

// What a screen shows, in hierarchy order. Texts in a button belong to its view; a text in an
// input field is the field's text.
struct ScreenItem {
  enum class Kind { Text, Button, Field, Slider, Dropdown };
  Kind kind = Kind::Text;
  std::string text;    // Text: the text as written
  std::string beside;  // Text of a bare number: the picture or object it is shown beside
  size_t index = 0;    // Button, Field, Slider, Dropdown: the position in the view's list
  const Text* source = nullptr;  // Text: the component shown
};

struct ScreenView {
  std::vector<ScreenItem> items;
  std::vector<ButtonView> buttons;
  std::vector<InputFieldView> fields;
  std::vector<SliderView> sliders;
  std::vector<DropdownView> dropdowns;
};

ScreenView ReadScreen(const Roots& roots);

// An object name as words: "LuckyWheelButton" reads "Lucky wheel", "CarHave" "Car have".
std::string ReadableName(std::string_view objectName);
// A text that is only a number ("20,000", "-3", "1.5").
bool IsBareNumber(std::string_view text);

enum class ActionResult { Done, NotFound, NotInteractable };

// True when `root` is shown and catches presses meant for what lies under it: it carries a
// Blocker, or its parent carries one for each child.
bool BlocksPresses(const engine::GameObject& root);
// The roots a press can reach, of roots given in drawing order (the last drawn on top): the
// topmost blocking root and every root over it; all of them when none blocks.
Roots ReachableRoots(const Roots& drawOrder);
// True when `o` is shown and carries its own Blocker (not a layer's): inside a tree it covers
// the siblings drawn before it, as a backdrop lifted over a screen's controls does.
bool BlocksSiblings(const engine::GameObject& o);
// True when such a backdrop is drawn after `o`, or after one of its parents, under the same
// parent: presses do not reach it. A screen's buttons, fields, sliders and touch controls under
// the backdrop are not listed, found or pressed.
bool CoveredInTree(const engine::GameObject& o);

// Every visible, enabled Text with a non-empty text, button labels included.
std::vector<std::string> VisibleTexts(const Roots& roots);
std::vector<ButtonView> VisibleButtons(const Roots& roots);

// Equal when ASCII letters are folded to one case; how typed names match shown ones.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// The first visible button whose object name is `key`, else whose label is; when neither,
// the same ignoring ASCII case. nullptr when none.
Button* FindButton(const Roots& roots, std::string_view key);
ActionResult PressButton(const Roots& roots, std::string_view key);

// The first visible input field whose object name is `name` (then ignoring ASCII case).
InputField* FindInputField(const Roots& roots, std::string_view name);
ActionResult TypeInto(const Roots& roots, std::string_view name, std::string_view text);

// The first visible slider whose object name is `name` (then ignoring ASCII case).
Slider* FindSlider(const Roots& roots, std::string_view name);
ActionResult DragSlider(const Roots& roots, std::string_view name, float value);

// The first visible dropdown whose object name is `name` (then ignoring ASCII case).
Dropdown* FindDropdown(const Roots& roots, std::string_view name);
// The option of `dropdown` named `option` (then ignoring ASCII case), else numbered so from 1;
// -1 when none.
int FindOption(const Dropdown& dropdown, std::string_view option);
// NotFound when there is no such dropdown or option.
ActionResult PickOption(const Roots& roots, std::string_view name, std::string_view option);

inline std::vector<std::string> VisibleTexts(engine::GameObject& root) { return VisibleTexts(Roots{&root}); }
inline std::vector<ButtonView> VisibleButtons(engine::GameObject& root) { return VisibleButtons(Roots{&root}); }
inline Button* FindButton(engine::GameObject& root, std::string_view key) { return FindButton(Roots{&root}, key); }
inline ActionResult PressButton(engine::GameObject& root, std::string_view key) {
  return PressButton(Roots{&root}, key);
}
inline InputField* FindInputField(engine::GameObject& root, std::string_view name) {
  return FindInputField(Roots{&root}, name);
}
inline ActionResult TypeInto(engine::GameObject& root, std::string_view name, std::string_view text) {
  return TypeInto(Roots{&root}, name, text);
}

}  // namespace ui
