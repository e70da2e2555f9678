/*
 * Reads the visible object trees into a flat view of buttons, fields, dropdowns, sliders and
 * texts, and carries out presses, typing, drags and picks by name. A Reader builds the full view;
 * smaller walks collect the buttons and fields a press can reach. The Find functions take a new
 * reading at each call and prefer an exact match to one that ignores case. The action functions
 * then ask the widget itself and turn its refusal into NotInteractable. Hidden subtrees are
 * skipped throughout, and a blocker covers the siblings drawn before it.
 */
#include "platform/ui/ScreenReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/ui/Caption.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/StateMark.h"

#include "platform/ui/Blocker.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"

namespace ui {
namespace {

// An object can be active and still be hidden by its animation, so the active flag alone does not
// settle what is seen.
bool Hidden(const engine::GameObject& o) {
  for (const auto& c : o.Components()) {
    if (auto* a = dynamic_cast<const UIAnimation*>(c.get()); a && a->isHidden()) return true;
  }
  return false;
}

// Visits visible objects depth first; a hidden object's subtree is skipped.
template <class F>
void WalkVisible(engine::GameObject& o, F& visit) {
  if (!o.activeInHierarchy() || o.IsPendingDestroy() || Hidden(o)) return;
  visit(o);
  const auto children = o.transform().Children();
  for (engine::Transform* child : children) WalkVisible(child->gameObject(), visit);
}

template <class F>
void WalkRoots(const Roots& roots, F&& visit) {
  for (engine::GameObject* root : roots) {
    if (root) WalkVisible(*root, visit);
  }
}

// The first of the children a press can reach: those drawn after the last backdrop among them.
size_t FirstUncovered(const std::vector<engine::Transform*>& children) {
  // Searched from the end because the last backdrop covers all before it. For the children A,
  // backdrop, B the result is 1, so the backdrop's own content and B stay within reach.
  for (size_t i = children.size(); i-- > 0;) {
    if (BlocksSiblings(children[i]->gameObject())) return i;
  }
  return 0;
}

// Visits the visible objects a press can reach, depth first.
template <class F>
void WalkPressable(engine::GameObject& o, F& visit) {
  if (!o.activeInHierarchy() || o.IsPendingDestroy() || Hidden(o)) return;
  visit(o);
  const auto children = o.transform().Children();
  for (size_t i = FirstUncovered(children); i < children.size(); ++i) WalkPressable(children[i]->gameObject(), visit);
}

template <class F>
void WalkPressableRoots(const Roots& roots, F&& visit) {
  for (engine::GameObject* root : roots) {
    if (root) WalkPressable(*root, visit);
  }
}

bool Shown(const Text& t) { return t.isActiveAndEnabled() && !t.text.empty(); }

// A whole number written without separators gets them: "3500" reads "3,500".
std::string Grouped(const std::string& text) {
  size_t digits = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return text;
    ++digits;
  }
  std::string out;
  for (size_t i = 0; i < digits; ++i) {
    // A comma goes in wherever the digits still to come are a multiple of three: in "3500" that is
    // at i = 1, with three left.
    if (i > 0 && (digits - i) % 3 == 0) out += ',';
    out += text[i];
  }
  return out;
}

// The text as a front end shows it: a price with its currency.
std::string Read(const Text& t) {
  const Caption* caption = t.gameObject().GetComponent<Caption>();
  if (!caption || caption->unit.empty() || !IsBareNumber(t.text)) return t.text;
  // Grouped returns anything but plain digits unchanged, so "1,250" or "-5" keeps its form and
  // just gains the unit.
  return Grouped(t.text) + " " + caption->unit;
}

// The name a caption gives a bare number on this object, else on the one above it.
std::string CaptionName(const engine::GameObject& o) {
  // An empty caption name counts as none, so the parent's caption is still asked.
  if (const Caption* c = o.GetComponent<Caption>(); c && !c->name.empty()) return c->name;
  if (const engine::Transform* parent = o.transform().parent()) {
    if (const Caption* c = parent->gameObject().GetComponent<Caption>(); c && !c->name.empty()) return c->name;
  }
  return {};
}

// The first shown text in the button's visible tree becomes the label. The walk has no early stop,
// so the visitor returns at once for the objects that follow once a label is set.
std::string Label(engine::GameObject& buttonObject) {
  std::string label;
  auto visit = [&](engine::GameObject& o) {
    if (!label.empty()) return;
    for (Text* t : o.GetComponents<Text>()) {
      if (Shown(*t)) {
        label = Read(*t);
        // A bare number with a name of its own, as a balance on a button: "Money: 20,000".
        if (IsBareNumber(t->text)) {
          std::string name = CaptionName(o);
          // The caption nearest the number comes first. A number nested deeper in the button falls
          // back to the caption of the button or of the button's parent.
          if (name.empty()) name = CaptionName(buttonObject);
          if (!name.empty()) label = name + ": " + label;
        }
        return;
      }
    }
  };
  WalkVisible(buttonObject, visit);
  return label;
}

// Looks for a hiding animation on this object alone. The walks extend that to its descendants by
// not going below a hidden object.
bool Visible(const engine::GameObject& o) { return o.activeInHierarchy() && !o.IsPendingDestroy() && !Hidden(o); }

}  // namespace

// A root blocks through a blocker of its own, or through one on its parent that makes each child a
// backdrop. An eachChild blocker on the root itself is passed over here, since it speaks for the
// root's children.
bool BlocksPresses(const engine::GameObject& root) {
  if (!Visible(root)) return false;
  for (const Blocker* b : root.GetComponents<Blocker>()) {
    if (!b->eachChild && b->enabled()) return true;
  }
  if (const engine::Transform* parent = root.transform().parent()) {
    for (const Blocker* b : parent->gameObject().GetComponents<Blocker>()) {
      if (b->eachChild && b->enabled()) return true;
    }
  }
  return false;
}

// Narrower than BlocksPresses: an eachChild blocker on the parent is not asked, so the children of
// such a parent do not cover one another by this test.
bool BlocksSiblings(const engine::GameObject& o) {
  if (!Visible(o)) return false;
  for (const Blocker* b : o.GetComponents<Blocker>()) {
    if (!b->eachChild && b->enabled()) return true;
  }
  return false;
}

// Climbs from the object to the top of its tree. At each level only the siblings after the current
// ancestor matter, being drawn later, so a backdrop beside any ancestor covers the object as well.
bool CoveredInTree(const engine::GameObject& o) {
  for (const engine::Transform* t = &o.transform(); const engine::Transform* parent = t->parent(); t = parent) {
    bool after = false;
    for (const engine::Transform* sibling : parent->Children()) {
      if (sibling == t) {
        after = true;
      } else if (after && BlocksSiblings(sibling->gameObject())) {
        return true;
      }
    }
  }
  return false;
}

// Drops the roots drawn before the last one that blocks and keeps that one. With a blocking dialog
// in {screen, dialog, toast} the result is {dialog, toast}; without a blocker all are returned.
// Null entries never block, but may remain in the result.
Roots ReachableRoots(const Roots& drawOrder) {
  size_t first = 0;
  for (size_t i = drawOrder.size(); i-- > 0;) {
    if (drawOrder[i] && BlocksPresses(*drawOrder[i])) {
      first = i;
      break;
    }
  }
  return Roots(drawOrder.begin() + static_cast<std::ptrdiff_t>(first), drawOrder.end());
}

// Gives the texts as stored, with their rich text tags and without the unit and separators that
// Read adds. Texts under a backdrop are included, as WalkRoots does not heed blockers.
std::vector<std::string> VisibleTexts(const Roots& roots) {
  std::vector<std::string> out;
  WalkRoots(roots, [&](engine::GameObject& o) {
    for (Text* t : o.GetComponents<Text>()) {
      if (Shown(*t)) out.push_back(t->text);
    }
  });
  return out;
}

namespace {

ButtonView ViewOf(engine::GameObject& o, Button& b) {
  ButtonView v{o.name, Label(o), b.IsInteractable(), engine::Ref<Button>(&b)};
  if (const Image* image = o.GetComponent<Image>()) v.picture = image->SpriteName();
  if (const StateMark* mark = o.GetComponent<StateMark>()) {
    const bool on = mark->IsOn();
    // A switch reports both of its positions. Other kinds of mark report only when on, and
    // otherwise leave the state at its default.
    if (mark->kind == StateMark::Kind::Switch) {
      v.state = on ? ButtonView::State::On : ButtonView::State::Off;
    } else if (on) {
      v.state = ButtonView::State::Selected;
    }
  }
  return v;
}

}  // namespace

// Includes buttons under a backdrop; PressableButtons is the list that leaves them out.
std::vector<ButtonView> VisibleButtons(const Roots& roots) {
  std::vector<ButtonView> out;
  WalkRoots(roots, [&](engine::GameObject& o) {
    for (Button* b : o.GetComponents<Button>()) out.push_back(ViewOf(o, *b));
  });
  return out;
}

namespace {

// Blockers are heeded among the children inside each tree. One root covering another is settled by
// ReachableRoots, which is not called here.
std::vector<ButtonView> PressableButtons(const Roots& roots) {
  std::vector<ButtonView> out;
  WalkPressableRoots(roots, [&](engine::GameObject& o) {
    for (Button* b : o.GetComponents<Button>()) out.push_back(ViewOf(o, *b));
  });
  return out;
}

std::vector<InputFieldView> PressableInputFields(const Roots& roots) {
  std::vector<InputFieldView> out;
  WalkPressableRoots(roots, [&](engine::GameObject& o) {
    for (InputField* f : o.GetComponents<InputField>()) {
      // ShownText rather than text, so a masked field gives out asterisks and not its content.
      out.push_back({o.name, f->ShownText(), f->characterLimit, f->IsInteractable(), engine::Ref<InputField>(f)});
    }
  });
  return out;
}

}  // namespace

namespace {

// The picture a bare number is shown beside: its parent's image, else the image of a sibling
// before it; else the number's own object.
std::string Beside(const engine::GameObject& textObject) {
  // A caption's name wins over any picture nearby.
  if (std::string name = CaptionName(textObject); !name.empty()) return name;
  auto pictureOf = [](const engine::GameObject& o) -> std::string {
    if (const Caption* c = o.GetComponent<Caption>(); c && !c->name.empty()) return c->name;
    const Image* image = o.GetComponent<Image>();
    if (!image) return {};
    const std::string sprite = image->SpriteName();
    // An image without a named sprite still counts, under its object's name.
    return sprite.empty() ? ReadableName(o.name) : sprite;
  };
  const engine::Transform* parent = textObject.transform().parent();
  if (parent) {
    if (std::string p = pictureOf(parent->gameObject()); !p.empty()) return p;
    std::string before;
    // Later finds replace earlier ones, so the nearest picture before the number wins: for coin,
    // gem, number it is the gem. Stopping at the number keeps the pictures after it out.
    for (const engine::Transform* sibling : parent->Children()) {
      if (sibling == &textObject.transform()) break;
      const engine::GameObject& s = sibling->gameObject();
      if (!Visible(s)) continue;
      if (std::string p = pictureOf(s); !p.empty()) before = p;
    }
    if (!before.empty()) return before;
  }
  return ReadableName(textObject.name);
}

// Builds the view in one depth-first walk. The items keep the reading order and point by index
// into the lists of each kind. labelTaken runs parallel to view.buttons, so an entry must be added
// to both together.
struct Reader {
  ScreenView view;
  std::vector<bool> labelTaken;

  // `owner` is the view index + 1 of the nearest button around, 0 for none; `slider` the same
  // for the nearest slider, and `lever` is set inside a scrollbar, whose notes its own listing
  // says.
  // `covered`: a backdrop drawn over it within its tree; its texts still read, but a button,
  // field or slider there is not listed, nor anything in it.
  void Visit(engine::GameObject& o, size_t owner, bool quiet, bool covered = false, size_t slider = 0, bool lever = false) {
    if (!Visible(o)) return;
    if (covered && (o.GetComponent<Button>() || o.GetComponent<InputField>() || o.GetComponent<Slider>())) return;
    std::vector<engine::GameObject*> marks;
    for (Button* b : o.GetComponents<Button>()) {
      view.buttons.push_back(ViewOf(o, *b));
      labelTaken.push_back(false);
      view.items.push_back({ScreenItem::Kind::Button, {}, {}, view.buttons.size() - 1});
      // Changes this call's copy only: a nested button owns its own subtree, and the outer button
      // has its remaining children back afterwards.
      owner = view.buttons.size();
      if (const StateMark* m = o.GetComponent<StateMark>()) {
        // The state is already told by the button's view, so the mark's object is remembered and
        // its texts are kept quiet below.
        if (engine::GameObject* shown = m->mark.get()) marks.push_back(shown);
      }
    }
    for (InputField* f : o.GetComponents<InputField>()) {
      view.fields.push_back({o.name, f->ShownText(), f->characterLimit, f->IsInteractable(), engine::Ref<InputField>(f)});
      view.items.push_back({ScreenItem::Kind::Field, {}, {}, view.fields.size() - 1});
      // The content is already in the field's view; without this the texts that display it would
      // be listed a second time.
      quiet = true;
    }
    for (Dropdown* d : o.GetComponents<Dropdown>()) {
      DropdownView dv{o.name, {}, d->value(), d->IsInteractable(), engine::Ref<Dropdown>(d)};
      for (const auto& option : d->options) dv.options.push_back(option.text);
      view.dropdowns.push_back(std::move(dv));
      view.items.push_back({ScreenItem::Kind::Dropdown, {}, {}, view.dropdowns.size() - 1});
      // Its caption is the chosen option, shown with the dropdown.
      quiet = true;
    }
    for (Slider* sl : o.GetComponents<Slider>()) {
      view.sliders.push_back({o.name, sl->value(), sl->minValue(), sl->maxValue(), sl->wholeNumbers(),
                              sl->IsInteractable(), engine::Ref<Slider>(sl)});
      view.items.push_back({ScreenItem::Kind::Slider, {}, {}, view.sliders.size() - 1});
      slider = view.sliders.size();
    }
    if (o.GetComponent<Scrollbar>()) lever = true;
    if (!quiet) {
      for (Text* t : o.GetComponents<Text>()) {
        if (!Shown(*t)) continue;
        const std::string text = Read(*t);
        if (owner > 0) {
          // The owner is passed as an index because nested buttons grow the vector, which can move
          // its elements and would leave a pointer dangling.
          ButtonView& b = view.buttons[owner - 1];
          // The label is the button's first text; the rest is shown beside it.
          if (!labelTaken[owner - 1] && (b.label == text || b.label.ends_with(": " + text))) {
            // The suffix test covers a label that was given a name: the text "20,000" matches
            // "Money: 20,000". This happens once per button, so a second text with the same words
            // becomes a detail.
            labelTaken[owner - 1] = true;
          } else {
            b.details.push_back(text);
          }
          continue;
        }
        ScreenItem item{ScreenItem::Kind::Text, text, {}, 0, t};
        // A price says its currency itself.
        if (IsBareNumber(t->text) && text == t->text) item.beside = Beside(o);
        view.items.push_back(std::move(item));
      }
      // A note goes to the button around it, else to the slider around it. It becomes an item of
      // its own only outside both and outside a scrollbar.
      if (const Caption* c = o.GetComponent<Caption>(); c && !c->note.empty()) {
        if (owner > 0) {
          view.buttons[owner - 1].details.push_back(c->note);
        } else if (slider > 0) {
          view.sliders[slider - 1].details.push_back(c->note);
        } else if (!lever) {
          view.items.push_back({ScreenItem::Kind::Text, c->note, {}, 0, nullptr});
        }
      }
    }
    const auto children = o.transform().Children();
    const size_t first = FirstUncovered(children);
    // Children before the last backdrop are visited too, unlike in WalkPressable, because their
    // texts are still read. They are passed on as covered, and the flag holds for everything below
    // them.
    for (size_t i = 0; i < children.size(); ++i) {
      engine::GameObject& c = children[i]->gameObject();
      const bool isMark = std::find(marks.begin(), marks.end(), &c) != marks.end();
      Visit(c, owner, quiet || isMark, covered || i < first, slider, lever);
    }
  }
};

}  // namespace

ScreenView ReadScreen(const Roots& roots) {
  Reader r;
  for (engine::GameObject* root : roots) {
    if (root) r.Visit(*root, 0, false);
  }
  // The move is spelled out because returning a member of a local object would otherwise copy it.
  return std::move(r.view);
}

// Makes an object name fit to read: "UIStoreButton(Clone)" loses its two endings and becomes "UI
// store".
std::string ReadableName(std::string_view name) {
  if (name.size() > 7 && name.substr(name.size() - 7) == "(Clone)") name.remove_suffix(7);
  // Only one ending goes, and never the whole name: "ButtonText" becomes "Button", and "Button"
  // stays as it is.
  for (std::string_view suffix : {"Button", "Text"}) {
    if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix) {
      name.remove_suffix(suffix.size());
      break;
    }
  }
  std::string out;
  auto upper = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; };
  auto lower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '_' || c == ' ') {
      // Runs of separators shrink to one space, and leading ones vanish.
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    // A word starts at a capital after a small letter, or at the last capital of a run
    // followed by a small letter ("UIStore": "UI", "Store").
    const bool starts = i > 0 && upper(c) &&
                        (lower(name[i - 1]) || (upper(name[i - 1]) && i + 1 < name.size() && lower(name[i + 1])));
    if (starts && !out.empty() && out.back() != ' ') out += ' ';
    // Words after the first are written small, but runs of capitals stay as they are.
    const bool nextUpper = i + 1 < name.size() && upper(name[i + 1]);
    const bool nextLower = i + 1 < name.size() && lower(name[i + 1]);
    // A capital belongs to a run when another follows, or when one precedes it and no small letter
    // follows. So "PlayVIP" becomes "Play VIP", while the S of "UIStore" starts a word and is made
    // small.
    const bool acronym = upper(c) && (nextUpper || (i > 0 && upper(name[i - 1]) && !nextLower));
    out += (starts && !acronym) ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Tags are stripped first, so a coloured number still counts. "-1,250" passes; "5%" fails on its
// sign, and "-" or an empty text fails for want of a digit.
bool IsBareNumber(std::string_view text) {
  const std::string plain = StripRichText(text);
  bool digit = false;
  for (size_t i = 0; i < plain.size(); ++i) {
    const char c = plain[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digit = true;
    } else if (!((c == '-' || c == '+') && i == 0) && c != ',' && c != '.' && c != ' ') {
      return false;
    }
  }
  return digit;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes must be compared first, as std::equal reads as many characters of b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Tries exact names, then exact labels, then either without regard to case, each over the whole
// list. A button named "Play" therefore wins over an earlier one merely labelled "Play". Among
// equals the first in walk order is taken.
Button* FindButton(const Roots& roots, std::string_view key) {
  const auto buttons = PressableButtons(roots);
  for (const auto& b : buttons) {
    if (b.name == key) return b.button.get();
  }
  for (const auto& b : buttons) {
    if (b.label == key) return b.button.get();
  }
  for (const auto& b : buttons) {
    if (SameIgnoringCase(b.name, key) || SameIgnoringCase(b.label, key)) return b.button.get();
  }
  return nullptr;
}

ActionResult PressButton(const Roots& roots, std::string_view key) {
  Button* b = FindButton(roots, key);
  if (!b) return ActionResult::NotFound;
  return b->Press() ? ActionResult::Done : ActionResult::NotInteractable;
}

InputField* FindInputField(const Roots& roots, std::string_view name) {
  const auto fields = PressableInputFields(roots);
  for (const auto& f : fields) {
    if (f.name == name) return f.field.get();
  }
  for (const auto& f : fields) {
    if (SameIgnoringCase(f.name, name)) return f.field.get();
  }
  return nullptr;
}

ActionResult TypeInto(const Roots& roots, std::string_view name, std::string_view text) {
  InputField* f = FindInputField(roots, name);
  if (!f) return ActionResult::NotFound;
  // Done also covers text that was cut to the field's limit or that equals what was there before.
  return f->TypeText(text) ? ActionResult::Done : ActionResult::NotInteractable;
}

Slider* FindSlider(const Roots& roots, std::string_view name) {
  // The full reading leaves out sliders under a backdrop in their tree, so those are not found.
  const auto sliders = ReadScreen(roots).sliders;
  for (const auto& s : sliders) {
    if (s.name == name) return s.slider.get();
  }
  for (const auto& s : sliders) {
    if (SameIgnoringCase(s.name, name)) return s.slider.get();
  }
  return nullptr;
}

ActionResult DragSlider(const Roots& roots, std::string_view name, float value) {
  Slider* s = FindSlider(roots, name);
  if (!s) return ActionResult::NotFound;
  return s->Drag(value) ? ActionResult::Done : ActionResult::NotInteractable;
}

Dropdown* FindDropdown(const Roots& roots, std::string_view name) {
  const auto dropdowns = ReadScreen(roots).dropdowns;
  for (const auto& d : dropdowns) {
    if (d.name == name) return d.dropdown.get();
  }
  for (const auto& d : dropdowns) {
    if (SameIgnoringCase(d.name, name)) return d.dropdown.get();
  }
  return nullptr;
}

// Tries exact texts, then texts without regard to case, then a position counted from 1. With the
// options "2", "4" and "6", the input "2" picks index 0 by its text, while "3" matches no text and
// picks index 2. The result is -1 when nothing fits.
int FindOption(const Dropdown& dropdown, std::string_view option) {
  const auto& options = dropdown.options;
  for (size_t i = 0; i < options.size(); ++i) {
    if (options[i].text == option) return static_cast<int>(i);
  }
  for (size_t i = 0; i < options.size(); ++i) {
    if (SameIgnoringCase(options[i].text, option)) return static_cast<int>(i);
  }
  int number = 0;
  const auto [p, ec] = std::from_chars(option.data(), option.data() + option.size(), number);
  // The number must use up the whole input, so "2nd" is refused, as are 0 and positions past the
  // last option.
  if (ec == std::errc() && p == option.data() + option.size() && number >= 1 && number <= static_cast<int>(options.size())) {
    return number - 1;
  }
  return -1;
}

ActionResult PickOption(const Roots& roots, std::string_view name, std::string_view option) {
  Dropdown* d = FindDropdown(roots, name);
  if (!d) return ActionResult::NotFound;
  const int index = FindOption(*d, option);
  // An unknown option is reported just as an unknown dropdown is, and the dropdown keeps its
  // value.
  if (index < 0) return ActionResult::NotFound;
  return d->Choose(index) ? ActionResult::Done : ActionResult::NotInteractable;
}

}  // namespace ui
