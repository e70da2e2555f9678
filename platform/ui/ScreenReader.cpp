#include "platform/ui/ScreenReader.h"

#include <cctype>

#include "platform/ui/Blocker.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"

namespace ui {
namespace {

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

bool Shown(const Text& t) { return t.isActiveAndEnabled() && !t.text.empty(); }

std::string Label(engine::GameObject& buttonObject) {
  std::string label;
  auto visit = [&](engine::GameObject& o) {
    if (!label.empty()) return;
    for (Text* t : o.GetComponents<Text>()) {
      if (Shown(*t)) {
        label = t->text;
        return;
      }
    }
  };
  WalkVisible(buttonObject, visit);
  return label;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

bool Visible(const engine::GameObject& o) { return o.activeInHierarchy() && !o.IsPendingDestroy() && !Hidden(o); }

}  // namespace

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

std::vector<std::string> VisibleTexts(const Roots& roots) {
  std::vector<std::string> out;
  WalkRoots(roots, [&](engine::GameObject& o) {
    for (Text* t : o.GetComponents<Text>()) {
      if (Shown(*t)) out.push_back(t->text);
    }
  });
  return out;
}

std::vector<ButtonView> VisibleButtons(const Roots& roots) {
  std::vector<ButtonView> out;
  WalkRoots(roots, [&](engine::GameObject& o) {
    for (Button* b : o.GetComponents<Button>()) {
      out.push_back({o.name, Label(o), b->IsInteractable(), engine::Ref<Button>(b)});
    }
  });
  return out;
}

std::vector<InputFieldView> VisibleInputFields(const Roots& roots) {
  std::vector<InputFieldView> out;
  WalkRoots(roots, [&](engine::GameObject& o) {
    for (InputField* f : o.GetComponents<InputField>()) {
      out.push_back({o.name, f->text(), f->characterLimit, f->IsInteractable(), engine::Ref<InputField>(f)});
    }
  });
  return out;
}

Button* FindButton(const Roots& roots, std::string_view key) {
  const auto buttons = VisibleButtons(roots);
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
  const auto fields = VisibleInputFields(roots);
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
  return f->TypeText(text) ? ActionResult::Done : ActionResult::NotInteractable;
}

}  // namespace ui
