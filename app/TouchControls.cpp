/*
 * Plays fingers on screen controls that are looked up by name. Hold and Set both go through Press,
 * which checks the control and the value, then puts a Finger in fingers_ under that name and sends
 * PointerDown. Drags are queued as points on the finger, and AfterFrame has to run after each
 * frame to send the next one. A finger stays in the map, pressed, until Release or ReleaseAll
 * lifts it or a new Press has to replace it.
 */
#include "app/TouchControls.h"

#include <cmath>

#include "app/TerminalText.h"
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Caption.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenReader.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/MyRCC_UIController.h"

namespace app {
namespace {

// A shown control of that name that a finger can reach: none under a backdrop drawn over it.
engine::GameObject* FindShown(engine::Transform& t, const std::string& name) {
  // Depth first, parent before children: the first match wins, and an inactive object hides its
  // whole subtree.
  engine::GameObject& o = t.gameObject();
  if (!o.activeInHierarchy()) return nullptr;
  if (o.name == name) return &o;
  const auto children = t.Children();
  size_t first = 0;
  // Counts down to find the last blocking child; the search then starts at that child itself. With
  // blockers at 1 and 3 of five children, only 3 and 4 are searched.
  for (size_t i = children.size(); i-- > 0;) {
    if (ui::BlocksSiblings(children[i]->gameObject())) {
      first = i;
      break;
    }
  }
  for (size_t i = first; i < children.size(); ++i) {
    if (engine::GameObject* found = FindShown(*children[i], name)) return found;
  }
  return nullptr;
}

// Roots are tried in the order given, so with the same name in two of them the earlier root wins.
engine::GameObject* FindControl(const TouchControls::Roots& roots, const std::string& name) {
  for (engine::GameObject* root : roots) {
    if (engine::GameObject* found = FindShown(root->transform(), name)) return found;
  }
  return nullptr;
}

// Disabled components are passed over, so a widget whose drag shape is switched off is dragged
// straight sideways by Press instead.
const ui::DragTarget* DragTargetOf(const engine::GameObject& o) {
  for (const auto& c : o.Components()) {
    if (const auto* t = dynamic_cast<const ui::DragTarget*>(c.get()); t && c->isActiveAndEnabled()) return t;
  }
  return nullptr;
}

bool HasPointerHandler(const engine::GameObject& o) {
  for (const auto& c : o.Components()) {
    if (dynamic_cast<const ui::PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return true;
  }
  return false;
}

engine::Vector2 Centre(engine::GameObject& o) {
  if (const auto* rect = o.GetComponent<ui::RectTransform>()) return rect->ScreenCenter();
  const engine::Vector3 p = o.transform().position();
  return {p.x, p.y};
}

// Half the sideways travel of a full drag; an object without a rectangle still gets 50 units, so a
// drag on it moves.
float HalfWidth(engine::GameObject& o) {
  const auto* rect = o.GetComponent<ui::RectTransform>();
  return rect ? rect->width() / 2 : 50.0f;
}

void Send(engine::GameObject& o, ui::EventTriggerType type, engine::Vector2 point) {
  ui::PointerEventData data{point};
  ui::SendPointerEvent(o, type, data);
}

// The notes shown on objects inside `o`, in hierarchy order.
std::vector<std::string> NotesIn(engine::GameObject& o) {
  std::vector<std::string> out;
  o.Walk(false, [&](engine::GameObject& inside) {
    if (const auto* c = inside.GetComponent<ui::Caption>(); c && !c->note.empty() && inside.activeInHierarchy()) {
      out.push_back(c->note);
    }
    return true;
  });
  return out;
}

std::string Quoted(const std::string& name) { return Joined({"\"", EscapeControls(name), "\""}); }

std::string OutOfRange(const std::string& name, const char* range) {
  return Joined({"(", Quoted(name), " takes a value from ", range, ")"});
}

}  // namespace

// The 1 is not used as a position: Press takes the slider's maximum for a slider pedal, and a
// plain pedal has no travel.
std::string TouchControls::Hold(const Roots& roots, const std::string& name) { return Press(roots, name, 1, true); }

std::string TouchControls::Set(const Roots& roots, const std::string& name, double value) {
  return Press(roots, name, value, false);
}

// Works in three stages: sort the control into a Kind, refuse what does not fit, then place or
// move the finger. The refusals must stay ahead of try_emplace, or a refused command would leave
// an entry in fingers_ that was never pressed.
std::string TouchControls::Press(const Roots& roots, const std::string& name, double value, bool fullTravel) {
  engine::GameObject* o = FindControl(roots, name);
  if (!o) return Joined({"(no control ", Quoted(name), ")"});
  auto* slider = o->GetComponent<ui::Slider>();
  auto* scrollbar = o->GetComponent<ui::Scrollbar>();
  // A button that acts while a finger stays on it (the horn) is held like a pedal.
  const bool heldButton = o->GetComponent<ui::Button>() && o->GetComponent<ui::EventTrigger>();
  // A held button counts as a pedal for Hold only; Set on the same button goes on to the tests
  // below.
  const bool pedal = o->GetComponent<vehicle::MyRCC_UIController>() != nullptr || (fullTravel && heldButton);
  Kind kind = Kind::Drag;
  if (pedal) {
    kind = slider ? Kind::SliderPedal : Kind::Pedal;
  } else if (scrollbar) {
    kind = Kind::Lever;
  } else if (!HasPointerHandler(*o)) {
    return Joined({"(", Quoted(name), " is not a control)"});
  }
  if (fullTravel && !pedal) return Joined({"(", Quoted(name), " is not a pedal)"});

  // Checked before anything is touched, so a bad value changes nothing.
  float target = static_cast<float>(value);
  switch (kind) {
    case Kind::Pedal:
      if (!fullTravel) return Joined({"(", Quoted(name), " is a pedal without travel: hold it)"});
      break;
    case Kind::SliderPedal:
      if (fullTravel) target = slider->maxValue();
      if (target < slider->minValue() || target > slider->maxValue()) return OutOfRange(name, "its slider's range");
      break;
    case Kind::Lever:
      if (value < 0 || value > 1) return OutOfRange(name, "0 to 1");
      break;
    case Kind::Drag:
      if (value < -1 || value > 1) return OutOfRange(name, "-1 to 1");
      break;
  }

  // A widget with its own drag shape is pressed anew along its path each time.
  const ui::DragTarget* shaped = kind == Kind::Drag ? DragTargetOf(*o) : nullptr;
  std::vector<engine::Vector2> path;
  if (shaped) {
    // Asked for before the finger is touched, so a refusal leaves an earlier drag as it was.
    path = shaped->DragPath(target);
    if (path.empty()) return Joined({"(", Quoted(name), " cannot be dragged there)"});
  }
  auto [it, fresh] = fingers_.try_emplace(name);
  Finger& f = it->second;
  // The same name may now find another object, so the old finger must be lifted there before its
  // entry is overwritten, or that object would get no PointerUp. Otherwise the finger stays down
  // and only moves.
  if (!fresh && (f.object.get() != o || shaped)) {
    Lift(f);
    fresh = true;
  }
  if (fresh) {
    f = Finger{o, kind, shaped ? path.front() : Centre(*o), {}};
    Send(*o, ui::EventTriggerType::PointerDown, f.point);
  }
  if (shaped) {
    // The first point went out with PointerDown, so the queue starts at the second; a path of one
    // point is just a press.
    f.path.assign(path.begin() + 1, path.end());
    // Sends the first move at once. It steps the whole map, so other fingers in mid-drag also move
    // on by one point.
    AfterFrame();
    return {};
  }
  switch (kind) {
    case Kind::Pedal: break;
    case Kind::SliderPedal: slider->Drag(target); break;
    case Kind::Lever: scrollbar->SetValue(target); break;
    case Kind::Drag: {
      // Straight sideways from the centre: 1 at the right edge. The finger moves there over
      // a few frames, as a thumb would.
      const engine::Vector2 c = Centre(*o);
      // With the centre at x 200, a width of 100 and a target of 0.5, the end is 225; a finger
      // starting at the centre passes 206.25, 212.5 and 218.75 on its way.
      const engine::Vector2 end{c.x + target * HalfWidth(*o), c.y};
      constexpr int kSteps = 4;
      // Points left from an earlier Set are dropped, and the new ones start where the finger is
      // now, so it turns round without a jump.
      f.path.clear();
      const engine::Vector2 from = f.point;
      for (int i = 1; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        f.path.push_back({from.x + (end.x - from.x) * t, from.y + (end.y - from.y) * t});
      }
      AfterFrame();
      break;
    }
  }
  return {};
}

// Each finger sends at most one point a call. When its path runs out it stays pressed at the last
// point.
void TouchControls::AfterFrame() {
  for (auto& [name, f] : fingers_) {
    engine::GameObject* o = f.object.get();
    if (!o || f.path.empty()) continue;
    f.point = f.path.front();
    f.path.pop_front();
    Send(*o, ui::EventTriggerType::Drag, f.point);
  }
}

// EndDrag goes before PointerUp, at the last point sent; points still queued are not played. The
// caller removes the entry from fingers_.
void TouchControls::Lift(Finger& f) {
  engine::GameObject* o = f.object.get();
  if (!o) return;
  if (f.kind == Kind::Drag) Send(*o, ui::EventTriggerType::EndDrag, f.point);
  Send(*o, ui::EventTriggerType::PointerUp, f.point);
}

// Goes by the held name alone, without a search of the screen, so a control that has since been
// hidden or covered can still be let go.
std::string TouchControls::Release(const std::string& name) {
  const auto it = fingers_.find(name);
  if (it == fingers_.end()) return Joined({"(", Quoted(name), " is not held)"});
  Lift(it->second);
  fingers_.erase(it);
  return {};
}

void TouchControls::ReleaseAll() {
  for (auto& [name, f] : fingers_) Lift(f);
  fingers_.clear();
}

// Collects the lines in one walk, while `driving` notes whether a pedal, a drag control or a lever
// with a note was among them. A plain lever does not set it, so a screen with only such levers
// lists nothing.
std::vector<std::string> TouchControls::Listed(engine::GameObject& root) {
  std::vector<std::string> out;
  bool driving = false;
  root.Walk(false, [&](engine::GameObject& o) {
    if (o.GetComponent<ui::Button>() || o.GetComponent<ui::Slider>()) return true;
    if (ui::CoveredInTree(o)) return true;
    const std::string name = Joined({"<", EscapeControls(o.name), ">"});
    if (auto* pedal = o.GetComponent<vehicle::MyRCC_UIController>(); pedal && pedal->isActiveAndEnabled()) {
      // Worked with `hold`; marked held only while a finger is on it.
      out.push_back(Joined({name, pedal->pressing ? " [held]" : " (hold)"}));
      driving = true;
    } else if (auto* lever = o.GetComponent<ui::Scrollbar>(); lever && lever->isActiveAndEnabled()) {
      // Rounded to hundredths, then stripped of zeros: 0.456 becomes "0.460000" and "0.46", while
      // 1 becomes "1.000000", "1." and "1".
      std::string value = std::to_string(std::lround(lever->value() * 100) / 100.0);
      while (value.back() == '0') value.pop_back();
      if (value.back() == '.') value.pop_back();
      std::string line = Joined({name, " ", value, " (0 to 1)"});
      // A note inside the lever (the tutorial's arrow) is said beside it; a lever that carries
      // one is the control to use, listed even when the rest is covered.
      for (const std::string& note : NotesIn(o)) {
        line.append(" | ").append(note);
        driving = true;
      }
      out.push_back(std::move(line));
    } else if (DragTargetOf(o) || HasPointerHandler(o)) {
      out.push_back(Joined({name, " (-1 to 1)"}));
      driving = true;
    }
    return true;
  });
  if (!driving) out.clear();
  return out;
}

// A pedal with a slider can be set and one with a button can be pressed, so both answer false, as
// does a name that is not found.
bool TouchControls::IsHeldPedal(const Roots& roots, const std::string& name) {
  engine::GameObject* o = FindControl(roots, name);
  return o && o->GetComponent<vehicle::MyRCC_UIController>() && !o->GetComponent<ui::Slider>() &&
         !o->GetComponent<ui::Button>();
}

}  // namespace app
