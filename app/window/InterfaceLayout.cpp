#include "app/window/InterfaceLayout.h"

#include "app/window/ActionRow.h"
#include "app/window/AvatarGrid.h"
#include "app/window/BadgeCard.h"
#include "app/window/BuyConfirmCard.h"
#include "app/window/ChipRow.h"
#include "app/window/DayCards.h"
#include "app/window/ShopLayout.h"
#include "app/window/Theme.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <optional>

#include "platform/engine/Utf8Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/HSVPicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScreenReader.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIAnimation.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;

constexpr float kGap = 12;
constexpr float kPad = 12;
// Sizes measured once and laid out again may differ by rounding: no wrap for that.
constexpr float kSlack = 0.5f;
// The tallest a scroll view without a size of its own grows to show its content.
constexpr float kScrollViewHeight = 400;
constexpr Rect kNoClip{0, 0, -1, -1};
// Used when a root sits under no canvas scaler: the size the screens are designed for.
constexpr Vector2 kDesignResolution{1920, 1080};

template <class T>
T* FindEnabled(const GameObject& o) {
  for (const auto& c : o.Components()) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->isActiveAndEnabled()) return t;
  }
  return nullptr;
}

enum class Placement { ByRect, ByPosition, PassThrough, Flowing };

// What the layout reads of an object, read once per layout: the walk asks the same of an
// object many times over (measuring a box measures all below it, for each box above it), and
// each component lookup is a run of casts.
struct Facts {
  ui::Button* button = nullptr;
  ui::CanvasGroup* canvasGroup = nullptr;
  ui::Dropdown* dropdown = nullptr;
  ui::HSVPicker* picker = nullptr;
  ui::Image* image = nullptr;
  ui::InputField* inputField = nullptr;
  ui::LayoutGroup* layoutGroup = nullptr;
  ui::ScrollRect* scrollRect = nullptr;
  ui::Scrollbar* scrollbar = nullptr;
  ui::Selectable* selectable = nullptr;
  ui::Slider* slider = nullptr;
  ui::Text* text = nullptr;
  ui::Toggle* toggle = nullptr;
  bool pointerHandler = false;
  std::optional<bool> shown, textBelow;
  std::optional<std::vector<GameObject*>> children;
  std::optional<std::string> shownText;
  std::optional<Placement> placement;
  std::optional<Vector2> worldXY, ownScale;
  struct Measured {
    float available;
    bool inButton;
    float minFont;
    Vector2 size;
  };
  std::vector<Measured> measured;
};

// The facts of the layout being made; none outside one, where every question is asked afresh.
class FactsCache {
 public:
  // Sized for as many boxes as the last layout read: the map grows to hundreds each frame.
  FactsCache() : outer_(current_) {
    current_ = this;
    facts_.reserve(lastSize_);
  }
  ~FactsCache() {
    current_ = outer_;
    lastSize_ = facts_.size();
  }
  FactsCache(const FactsCache&) = delete;
  FactsCache& operator=(const FactsCache&) = delete;

  static Facts* Of(const GameObject& o) {
    FactsCache* cache = current_;
    if (!cache) return nullptr;
    // Most questions in a row are about one object.
    if (cache->lastObject_ == &o) return cache->last_;
    auto [it, added] = cache->facts_.try_emplace(&o);
    if (added) Read(o, it->second);
    cache->lastObject_ = &o;
    cache->last_ = &it->second;
    return &it->second;
  }

 private:
  static void Read(const GameObject& o, Facts& f) {
    auto first = [](auto*& slot, engine::Component* c) {
      if (slot) return;
      slot = dynamic_cast<std::remove_reference_t<decltype(slot)>>(c);
    };
    for (const auto& each : o.Components()) {
      engine::Component* c = each.get();
      if (!c->isActiveAndEnabled()) continue;
      // Which of the kinds the layout asks about a component's type is, found once a type.
      auto [kind, added] = kinds_.try_emplace(&typeid(*c), 0u);
      if (added) kind->second = KindsOf(c);
      const unsigned k = kind->second;
      if (k & kSelectable) {
        first(f.selectable, c);
        if (k & kButton) first(f.button, c);
        if (k & kDropdown) first(f.dropdown, c);
        if (k & kInputField) first(f.inputField, c);
        if (k & kScrollbar) first(f.scrollbar, c);
        if (k & kSlider) first(f.slider, c);
        if (k & kToggle) first(f.toggle, c);
      }
      if (k & kCanvasGroup) first(f.canvasGroup, c);
      if (k & kPicker) first(f.picker, c);
      if (k & kImage) first(f.image, c);
      if (k & kLayoutGroup) first(f.layoutGroup, c);
      if (k & kScrollRect) first(f.scrollRect, c);
      if (k & kText) first(f.text, c);
      if (k & kPointerHandler) f.pointerHandler = true;
    }
  }
  enum : unsigned {
    kSelectable = 1u << 0, kButton = 1u << 1, kDropdown = 1u << 2, kInputField = 1u << 3, kScrollbar = 1u << 4,
    kSlider = 1u << 5, kToggle = 1u << 6, kCanvasGroup = 1u << 7, kPicker = 1u << 8, kImage = 1u << 9,
    kLayoutGroup = 1u << 10, kScrollRect = 1u << 11, kText = 1u << 12, kPointerHandler = 1u << 13,
  };
  static unsigned KindsOf(engine::Component* c) {
    unsigned k = 0;
    auto is = [&](bool yes, unsigned bit) { k |= yes ? bit : 0u; };
    is(dynamic_cast<ui::Selectable*>(c) != nullptr, kSelectable);
    is(dynamic_cast<ui::Button*>(c) != nullptr, kButton);
    is(dynamic_cast<ui::Dropdown*>(c) != nullptr, kDropdown);
    is(dynamic_cast<ui::InputField*>(c) != nullptr, kInputField);
    is(dynamic_cast<ui::Scrollbar*>(c) != nullptr, kScrollbar);
    is(dynamic_cast<ui::Slider*>(c) != nullptr, kSlider);
    is(dynamic_cast<ui::Toggle*>(c) != nullptr, kToggle);
    is(dynamic_cast<ui::CanvasGroup*>(c) != nullptr, kCanvasGroup);
    is(dynamic_cast<ui::HSVPicker*>(c) != nullptr, kPicker);
    is(dynamic_cast<ui::Image*>(c) != nullptr, kImage);
    is(dynamic_cast<ui::LayoutGroup*>(c) != nullptr, kLayoutGroup);
    is(dynamic_cast<ui::ScrollRect*>(c) != nullptr, kScrollRect);
    is(dynamic_cast<ui::Text*>(c) != nullptr, kText);
    is(dynamic_cast<ui::PointerHandler*>(c) != nullptr, kPointerHandler);
    return k;
  }

  static inline thread_local FactsCache* current_ = nullptr;
  static inline thread_local std::size_t lastSize_ = 0;
  // A type's kinds never change; keyed by its type's identity, which a type keeps for the run.
  static inline thread_local std::unordered_map<const std::type_info*, unsigned> kinds_;
  FactsCache* outer_;
  std::unordered_map<const GameObject*, Facts> facts_;
  const GameObject* lastObject_ = nullptr;
  Facts* last_ = nullptr;
};

template <class T>
T* Enabled(const GameObject& o) {
  const Facts* f = FactsCache::Of(o);
  if (!f) return FindEnabled<T>(o);
  if constexpr (std::is_same_v<T, ui::Button>) return f->button;
  else if constexpr (std::is_same_v<T, ui::CanvasGroup>) return f->canvasGroup;
  else if constexpr (std::is_same_v<T, ui::Dropdown>) return f->dropdown;
  else if constexpr (std::is_same_v<T, ui::HSVPicker>) return f->picker;
  else if constexpr (std::is_same_v<T, ui::Image>) return f->image;
  else if constexpr (std::is_same_v<T, ui::InputField>) return f->inputField;
  else if constexpr (std::is_same_v<T, ui::LayoutGroup>) return f->layoutGroup;
  else if constexpr (std::is_same_v<T, ui::ScrollRect>) return f->scrollRect;
  else if constexpr (std::is_same_v<T, ui::Scrollbar>) return f->scrollbar;
  else if constexpr (std::is_same_v<T, ui::Selectable>) return f->selectable;
  else if constexpr (std::is_same_v<T, ui::Slider>) return f->slider;
  else if constexpr (std::is_same_v<T, ui::Text>) return f->text;
  else if constexpr (std::is_same_v<T, ui::Toggle>) return f->toggle;
  else return FindEnabled<T>(o);
}

bool ShownAfresh(const GameObject& o) {
  if (!o.activeInHierarchy() || o.IsPendingDestroy()) return false;
  const auto* anim = o.GetComponent<ui::UIAnimation>();
  return !(anim && anim->isHidden());
}

bool Shown(const GameObject& o) {
  Facts* f = FactsCache::Of(o);
  if (!f) return ShownAfresh(o);
  if (!f->shown) f->shown = ShownAfresh(o);
  return *f->shown;
}

std::vector<GameObject*> ShownChildrenAfresh(const GameObject& o) {
  std::vector<GameObject*> out;
  // The window draws a colour picker whole and drives it by the mouse: its step button is the
  // terminal's way to turn it.
  if (Enabled<ui::HSVPicker>(o)) return out;
  for (engine::Transform* t : o.transform().Children()) {
    if (Shown(t->gameObject())) out.push_back(&t->gameObject());
  }
  return out;
}

std::vector<GameObject*> ShownChildren(const GameObject& o) {
  Facts* f = FactsCache::Of(o);
  if (!f) return ShownChildrenAfresh(o);
  if (!f->children) f->children = ShownChildrenAfresh(o);
  return *f->children;
}

Vector2 WorldXY(const GameObject& o) {
  Facts* f = FactsCache::Of(o);
  if (f && f->worldXY) return *f->worldXY;
  const engine::Vector3 p = o.transform().position();
  if (f) f->worldXY = Vector2{p.x, p.y};
  return {p.x, p.y};
}

Vector2 Offset(const GameObject& child, const GameObject& parent) {
  const Vector2 c = WorldXY(child), p = WorldXY(parent);
  return {c.x - p.x, c.y - p.y};
}

// The object's turn in the plane of the screen.
float RollDegrees(const GameObject& o) {
  const engine::Vector3 x = o.transform().rotation() * engine::Vector3{1, 0, 0};
  if (std::fabs(x.x) < 1e-6f && std::fabs(x.y) < 1e-6f) return 0;
  return static_cast<float>(std::atan2(x.y, x.x) * 180.0 / 3.14159265358979323846);
}

Vector2 OwnScale(const GameObject& o) {
  Facts* f = FactsCache::Of(o);
  if (f && f->ownScale) return *f->ownScale;
  const engine::Vector3 s = o.transform().lossyScale();
  const Vector2 own{std::fabs(s.x), std::fabs(s.y)};
  if (f) f->ownScale = own;
  return own;
}

std::string ShownTextAfresh(const GameObject& o) {
  const auto* t = Enabled<ui::Text>(o);
  return t ? ui::StripRichText(t->text) : std::string();
}

bool ShowsText(const GameObject& o) {
  Facts* f = FactsCache::Of(o);
  if (!f) return !ShownTextAfresh(o).empty();
  if (!f->shownText) f->shownText = ShownTextAfresh(o);
  return !f->shownText->empty();
}

Vector2 TextSize(const std::string& text, float fontSize, float available) {
  if (text.empty()) return {};
  float widest = 0;
  float lines = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // About the advance of a sans-serif font's letters, capitals included.
    const float w = static_cast<float>(engine::Utf8CharacterCount(std::string_view(text).substr(start, end - start))) * fontSize * 0.64f +
                    fontSize * 0.6f;
    // A line wider than the room wraps onto more lines.
    lines += available > 0 && w > available + kSlack ? std::ceil(w / available) : 1;
    widest = std::max(widest, w);
    start = end + 1;
  }
  if (available > 0) widest = std::min(widest, available);
  return {widest, lines * fontSize * 1.25f};
}

bool HasPointerHandler(const GameObject& o) {
  if (const Facts* f = FactsCache::Of(o)) return f->pointerHandler;
  for (const auto& c : o.Components()) {
    if (dynamic_cast<const ui::PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return true;
  }
  return false;
}

bool HasOwnVisuals(const GameObject& o) {
  return Enabled<ui::Image>(o) || ShowsText(o) || Enabled<ui::Selectable>(o) || Enabled<ui::ScrollRect>(o) ||
         HasPointerHandler(o) || Enabled<ui::HSVPicker>(o);
}

bool HasShownTextBelowAfresh(const GameObject& o);

bool HasShownTextBelow(const GameObject& o) {
  Facts* f = FactsCache::Of(o);
  if (!f) return HasShownTextBelowAfresh(o);
  if (!f->textBelow) f->textBelow = HasShownTextBelowAfresh(o);
  return *f->textBelow;
}

bool HasShownTextBelowAfresh(const GameObject& o) {
  if (ShowsText(o)) return true;
  for (GameObject* c : ShownChildren(o)) {
    if (HasShownTextBelow(*c)) return true;
  }
  return false;
}

bool IsLeafImage(const GameObject& o) {
  return Enabled<ui::Image>(o) && !ShowsText(o) && !Enabled<ui::Selectable>(o) && !Enabled<ui::ScrollRect>(o) &&
         !HasPointerHandler(o) && ShownChildren(o).empty();
}

const ui::LayoutGroup* GroupOf(const GameObject& o) {
  const engine::Transform* parent = o.transform().parent();
  return parent ? Enabled<ui::LayoutGroup>(parent->gameObject()) : nullptr;
}

Placement PlacementOfAfresh(const GameObject& o);

Placement PlacementOf(const GameObject& o) {
  Facts* f = FactsCache::Of(o);
  if (!f) return PlacementOfAfresh(o);
  if (!f->placement) f->placement = PlacementOfAfresh(o);
  return *f->placement;
}

Placement PlacementOfAfresh(const GameObject& o) {
  // A layout group places its children at their own sizes, wherever the game put them.
  if (GroupOf(o)) return Placement::Flowing;
  if (o.GetComponent<ui::RectTransform>()) return Placement::ByRect;
  const engine::Vector3& p = o.transform().localPosition;
  if (p.x != 0 || p.y != 0) return Placement::ByPosition;
  if (HasOwnVisuals(o)) return Placement::Flowing;
  for (GameObject* c : ShownChildren(o)) {
    if (PlacementOf(*c) == Placement::Flowing) return Placement::Flowing;
  }
  return Placement::PassThrough;
}

float PaddingOf(const GameObject& o) { return Enabled<ui::Image>(o) || Enabled<ui::Button>(o) ? kPad : 0; }

struct FlowItem {
  GameObject* object = nullptr;
  Vector2 size{};
};

struct Row {
  size_t first = 0, count = 0;
  float width = 0, height = 0;
};

struct Spacing {
  float gap = kGap;
  bool onePerRow = false;
  bool wrap = true;
  bool fromTop = false;
};

Spacing SpacingOf(const GameObject& o) {
  if (const auto* group = Enabled<ui::LayoutGroup>(o)) return {group->spacing, group->vertical, group->wrap, group->fromTop};
  return {};
}

std::vector<Row> Rows(const std::vector<FlowItem>& items, float available, Spacing spacing = {}) {
  std::vector<Row> rows;
  const float gap = spacing.gap;
  for (size_t i = 0; i < items.size(); ++i) {
    const Vector2 s = items[i].size;
    if (rows.empty() ||
        (rows.back().count > 0 &&
         (spacing.onePerRow || (spacing.wrap && rows.back().width + gap + s.x > available + kSlack)))) {
      rows.push_back({i, 0, 0, 0});
    }
    Row& r = rows.back();
    r.width += (r.count > 0 ? gap : 0) + s.x;
    r.height = std::max(r.height, s.y);
    ++r.count;
  }
  return rows;
}

Vector2 Extent(const std::vector<Row>& rows, float gap = kGap) {
  Vector2 e{};
  for (const Row& r : rows) {
    e.x = std::max(e.x, r.width);
    e.y += r.height;
  }
  if (rows.size() > 1) e.y += gap * static_cast<float>(rows.size() - 1);
  return e;
}

Vector2 Measure(const GameObject& o, float available, bool inButton, float minFont);

// Leading plain pictures fill their parent as its background; the other flowing children
// take places in rows.
struct Flow {
  std::vector<GameObject*> backgrounds;
  std::vector<FlowItem> items;
};

Flow FlowOf(const GameObject& o, float available, bool inButton, float minFont) {
  Flow f;
  const bool button = inButton || Enabled<ui::Button>(o);
  bool leading = !Enabled<ui::LayoutGroup>(o);
  for (GameObject* c : ShownChildren(o)) {
    if (PlacementOf(*c) != Placement::Flowing) continue;
    if (leading && IsLeafImage(*c)) {
      f.backgrounds.push_back(c);
      continue;
    }
    leading = false;
    const Vector2 s = Measure(*c, available, button, minFont);
    if (s.x > 0 && s.y > 0) f.items.push_back({c, s});
  }
  return f;
}

Vector2 Intrinsic(const GameObject& o, float available, bool inButton, float minFont) {
  Vector2 v{};
  auto atLeast = [&v](Vector2 s) { v = {std::max(v.x, s.x), std::max(v.y, s.y)}; };
  if (const auto* t = Enabled<ui::Text>(o)) {
    // The least size is in window pixels: a text scaled down with its object needs the more room.
    const Vector2 own = OwnScale(o);
    const float least = std::min(own.x, own.y) > 0 ? minFont / std::min(own.x, own.y) : minFont;
    atLeast(TextSize(ui::StripRichText(t->text), std::max(static_cast<float>(t->fontSize), least), available));
  }
  if (Enabled<ui::Button>(o)) atLeast(HasShownTextBelow(o) ? Vector2{120, 56} : Vector2{88, 88});
  // Room for the price after the word.
  if (Enabled<ui::Button>(o) && theme::CarriesCarPrice(o)) atLeast({330, 56});
  if (Enabled<ui::Toggle>(o)) atLeast({56, 56});
  if (Enabled<ui::Slider>(o)) atLeast({320, 40});
  if (Enabled<ui::Scrollbar>(o)) atLeast({240, 20});
  if (Enabled<ui::InputField>(o)) atLeast({360, 56});
  if (Enabled<ui::Dropdown>(o)) atLeast({320, 56});
  if (Enabled<ui::ScrollRect>(o)) atLeast({std::min(480.0f, available), 120});
  if (HasPointerHandler(o)) atLeast({120, 120});
  if (Enabled<ui::HSVPicker>(o)) atLeast({400, 200});
  if (IsLeafImage(o)) atLeast(inButton ? Vector2{20, 20} : Vector2{std::min(600.0f, available), 16});
  return v;
}

// Between a text set to one side and its box's edge, in canvas units.
constexpr float kSideMargin = 16;

// -1 when every item of the row is a text set to the left, 1 to the right, else 0.
template <typename Items, typename Row>
int RowSide(const Items& items, const Row& r) {
  int side = 0;
  for (size_t k = r.first; k < r.first + r.count; ++k) {
    const auto* t = Enabled<ui::Text>(*items[k].object);
    const int column = t ? static_cast<int>(t->alignment) % 3 - 1 : 0;
    if (column == 0 || (side != 0 && column != side)) return 0;
    side = column;
  }
  return side;
}

Vector2 RectSize(const ui::RectTransform& rt, Vector2 parent) {
  Vector2 s = rt.sizeDelta;
  if (rt.anchorMin.x != rt.anchorMax.x) s.x += parent.x * (rt.anchorMax.x - rt.anchorMin.x);
  if (rt.anchorMin.y != rt.anchorMax.y) s.y += parent.y * (rt.anchorMax.y - rt.anchorMin.y);
  return {std::max(0.0f, s.x), std::max(0.0f, s.y)};
}

Vector2 MeasureAfresh(const GameObject& o, float available, bool inButton, float minFont);

Vector2 Measure(const GameObject& o, float available, bool inButton, float minFont) {
  Facts* f = FactsCache::Of(o);
  if (!f) return MeasureAfresh(o, available, inButton, minFont);
  for (const Facts::Measured& m : f->measured) {
    if (m.available == available && m.inButton == inButton && m.minFont == minFont) return m.size;
  }
  // The map's entries stay where they are while those below are added.
  const Vector2 size = MeasureAfresh(o, available, inButton, minFont);
  f->measured.push_back({available, inButton, minFont, size});
  return size;
}

Vector2 MeasureAfresh(const GameObject& o, float available, bool inButton, float minFont) {
  if (const auto* rt = o.GetComponent<ui::RectTransform>()) return RectSize(*rt, {available, 0});
  Vector2 v = Intrinsic(o, available, inButton, minFont);
  const float pad = PaddingOf(o);
  const Flow f = FlowOf(o, std::max(0.0f, available - 2 * pad), inButton, minFont);
  if (!f.items.empty()) {
    const Spacing spacing = SpacingOf(o);
    const Vector2 e = Extent(Rows(f.items, std::max(0.0f, available - 2 * pad), spacing), spacing.gap);
    v = {std::max(v.x, e.x + 2 * pad), std::max(v.y, e.y + 2 * pad)};
  }
  if (Enabled<ui::ScrollRect>(o)) v = {std::min(v.x, available), std::min(v.y, kScrollViewHeight)};
  return v;
}

// A box in canvas units, the canvas centre at 0 and y up, with where the object's own origin
// is drawn.
struct Node {
  Rect box;
  Vector2 origin{};
  Vector2 pivot{0.5f, 0.5f};
};

Vector2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

Rect Around(Vector2 centre, Vector2 size) { return {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y}; }

Rect Scaled(const Rect& r, Vector2 pivot, Vector2 scale) {
  const float px = r.x + pivot.x * r.width, py = r.y + pivot.y * r.height;
  const float w = r.width * scale.x, h = r.height * scale.y;
  return {px - pivot.x * w, py - pivot.y * h, w, h};
}

Rect Union(const Rect& a, const Rect& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(const Rect& a, const Rect& b) {
  if (a.width < 0) return b;
  if (b.width < 0) return a;
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Node ByRect(const GameObject& child, const ui::RectTransform& rt, const GameObject& parent, const Node& p) {
  const Vector2 scale = OwnScale(child);
  Vector2 size = RectSize(rt, {p.box.width, p.box.height});
  size = {size.x * scale.x, size.y * scale.y};
  // The anchors' point in the parent's box; at the default anchors its centre.
  const Vector2 ref{p.box.x + p.box.width * (rt.anchorMin.x + (rt.anchorMax.x - rt.anchorMin.x) * rt.pivot.x),
                    p.box.y + p.box.height * (rt.anchorMin.y + (rt.anchorMax.y - rt.anchorMin.y) * rt.pivot.y)};
  const Vector2 centre = Centre(p.box);
  const Vector2 off = Offset(child, parent);
  const Vector2 origin{p.origin.x + off.x + ref.x - centre.x, p.origin.y + off.y + ref.y - centre.y};
  return {{origin.x - rt.pivot.x * size.x, origin.y - rt.pivot.y * size.y, size.x, size.y}, origin, rt.pivot};
}

struct Context {
  Rect clip = kNoClip;
  float alpha = 1;
  bool reachable = true;
  bool inButton = false;
};

class Builder {
 public:
  Builder(std::vector<InterfaceBox>& out, float width, float height, float scale, bool popup = false)
      : out_(out), width_(width), height_(height), scale_(scale), popup_(popup) {}

  void Visit(GameObject& o, Node node, Context ctx) {
    if (const auto* group = Enabled<ui::CanvasGroup>(o)) {
      ctx.alpha *= group->alpha;
      if (!group->interactable) ctx.reachable = false;
    }
    if (const auto* anim = o.GetComponent<ui::UIAnimation>(); anim && anim->isPlaying()) {
      // An intro fades in over its duration, an outro out.
      const float d = anim->Duration(anim->playing());
      const float t = d > 0 ? engine::Mathf::Clamp01(anim->elapsed() / d) : 1;
      ctx.alpha *= anim->playing() == ui::UIAnimation::Clip::Intro ? t : 1 - t;
    }
    Context inner = ctx;
    if (Enabled<ui::Button>(o)) inner.inButton = true;

    const auto children = ShownChildren(o);
    std::vector<Node> nodes(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
      GameObject& c = *children[i];
      switch (PlacementOf(c)) {
        case Placement::ByRect: nodes[i] = ByRect(c, *c.GetComponent<ui::RectTransform>(), o, node); break;
        case Placement::ByPosition: {
          const Vector2 off = Offset(c, o);
          const Vector2 origin{node.origin.x + off.x, node.origin.y + off.y};
          Vector2 size = HasOwnVisuals(c) || PlacementHasFlow(c) ? Measure(c, node.box.width, inner.inButton, MinFont())
                                                                  : Vector2{node.box.width, node.box.height};
          const Vector2 s = OwnScale(c);
          nodes[i] = {Around(origin, {size.x * s.x, size.y * s.y}), origin};
          break;
        }
        case Placement::PassThrough: {
          const Vector2 off = Offset(c, o);
          nodes[i] = {{node.box.x + off.x, node.box.y + off.y, node.box.width, node.box.height},
                      {node.origin.x + off.x, node.origin.y + off.y}};
          break;
        }
        case Placement::Flowing: break;
      }
    }
    if (node.box.width == 0 && node.box.height == 0 && Enabled<ui::Image>(o)) {
      // A picture with no size of its own lies under the children placed on it (a wheel
      // under its slices).
      node.box = Around(node.origin, {});
      bool any = false;
      for (const Node& n : nodes) {
        if (n.box.width <= 0 || n.box.height <= 0) continue;
        node.box = any ? Union(node.box, n.box) : n.box;
        any = true;
      }
      if (any) node.box = {node.box.x - kPad, node.box.y - kPad, node.box.width + 2 * kPad, node.box.height + 2 * kPad};
    }
    if (Enabled<ui::ScrollRect>(o)) inner.clip = Intersect(ctx.clip, node.box);
    LayFlow(o, node, inner, children, nodes);
    Push(o, node, ctx);
    for (size_t i = 0; i < children.size(); ++i) {
      // The bars a popup carries (the settings' balances) would stand bright over the dimmed
      // screen, whose own bars already show under the popup: the window leaves them out.
      if (popup_ && children[i]->name == "TemplateTopBottom") continue;
      Visit(*children[i], nodes[i], inner);
    }
  }

 private:
  // The smallest text the window draws, in canvas units.
  float MinFont() const { return kMinTextPixels / scale_; }

  static bool PlacementHasFlow(const GameObject& o) {
    for (GameObject* c : ShownChildren(o)) {
      if (PlacementOf(*c) == Placement::Flowing) return true;
    }
    return false;
  }

  void LayFlow(const GameObject& o, const Node& node, const Context& inner, const std::vector<GameObject*>& children,
               std::vector<Node>& nodes) {
    const float pad = PaddingOf(o);
    const float available = std::max(0.0f, node.box.width - 2 * pad);
    const Flow flow = FlowOf(o, available, inner.inButton, MinFont());
    auto indexOf = [&children](const GameObject* c) {
      return static_cast<size_t>(std::find(children.begin(), children.end(), c) - children.begin());
    };
    for (GameObject* b : flow.backgrounds) {
      // A button's icon sits inside its frame.
      Rect box = node.box;
      if (Enabled<ui::Button>(o)) box = Scaled(box, {0.5f, 0.5f}, {0.7f, 0.7f});
      nodes[indexOf(b)] = {box, Centre(box)};
    }
    // Flowing children that take no room sit at the centre.
    for (size_t i = 0; i < children.size(); ++i) {
      if (PlacementOf(*children[i]) == Placement::Flowing && nodes[i].box.width == 0 && nodes[i].box.height == 0) {
        nodes[i] = {Around(Centre(node.box), {}), Centre(node.box)};
      }
    }
    if (flow.items.empty()) return;
    const Spacing spacing = SpacingOf(o);
    const std::vector<Row> rows = Rows(flow.items, available, spacing);
    const Vector2 extent = Extent(rows, spacing.gap);
    const float room = node.box.height - 2 * pad;
    const Vector2 centre = Centre(node.box);
    float top = 0;
    float shiftX = 0;
    if (const auto* scroll = Enabled<ui::ScrollRect>(o)) {
      // The content starts at the view's top left and moves by the scroll position.
      top = node.box.y + node.box.height - pad + (1 - scroll->verticalNormalizedPosition()) * std::max(0.0f, extent.y - room);
      shiftX = -scroll->horizontalNormalizedPosition() * std::max(0.0f, extent.x - available);
    } else {
      top = extent.y <= room && !spacing.fromTop ? centre.y + extent.y / 2 : node.box.y + node.box.height - pad;
      // Beside children the game places, the rows go above or below all of them where they
      // fit, so neither covers the other.
      float highest = -1e30f, lowest = 1e30f;
      for (size_t i = 0; i < children.size(); ++i) {
        if (PlacementOf(*children[i]) == Placement::Flowing) continue;
        const Rect& b = nodes[i].box;
        if (b.width <= 0 || b.height <= 0 || b.width >= node.box.width) continue;
        highest = std::max(highest, b.y + b.height);
        lowest = std::min(lowest, b.y);
      }
      const float roof = node.box.y + node.box.height - pad, floor = node.box.y + pad;
      if (highest > lowest) {
        if (roof - highest >= extent.y) {
          top = (roof + highest) / 2 + extent.y / 2;
        } else if (lowest - floor >= extent.y) {
          top = (lowest + floor) / 2 + extent.y / 2;
        }
      }
    }
    for (const Row& r : rows) {
      float x = centre.x - r.width / 2 + shiftX;
      // A row of texts set to one side goes to that side (chat lines from the left).
      const int side = RowSide(flow.items, r);
      const float margin = side != 0 && r.width + 2 * kSideMargin <= node.box.width ? std::max(pad, kSideMargin) : pad;
      if (side > 0) x = node.box.x + node.box.width - margin - r.width + shiftX;
      if (shiftX != 0 || r.width > available || side < 0) x = node.box.x + margin + shiftX;
      for (size_t k = r.first; k < r.first + r.count; ++k) {
        const FlowItem& item = flow.items[k];
        const Vector2 s = OwnScale(*item.object);
        const Vector2 c{x + item.size.x / 2, top - r.height / 2};
        nodes[indexOf(item.object)] = {Around(c, {item.size.x * s.x, item.size.y * s.y}), c};
        x += item.size.x + spacing.gap;
      }
      top -= r.height + spacing.gap;
    }
  }

  void Push(GameObject& o, const Node& node, const Context& ctx) {
    InterfaceBox b;
    b.object = &o;
    b.rect = ToWindow(node.box);
    b.rotationDegrees = RollDegrees(o);
    b.pivot = {node.pivot.x, 1 - node.pivot.y};
    b.clip = ctx.clip.width < 0 ? kNoClip : ToWindow(ctx.clip);
    b.alpha = ctx.alpha;
    const Vector2 s = OwnScale(o);
    b.canvasScale = scale_;
    b.scale = scale_ * std::min(s.x, s.y);
    if (const auto* rt = o.GetComponent<ui::RectTransform>()) {
      b.gameCentre = rt->ScreenCenter();
    } else {
      b.gameCentre = WorldXY(o);
    }
    b.reachable = ctx.reachable;
    b.inButton = ctx.inButton;
    b.textBelow = HasShownTextBelow(o);
    // A text measured for its box keeps its lines; one in a box of the design's wraps in it.
    if (const auto* t = Enabled<ui::Text>(o); t && !o.GetComponent<ui::RectTransform>()) {
      const float font = std::max(static_cast<float>(t->fontSize), MinFont());
      b.wrapText = TextSize(ui::StripRichText(t->text), font, 0).x > node.box.width + kSlack;
    }
    out_.push_back(b);
  }

  Rect ToWindow(const Rect& r) const {
    return {width_ / 2 + r.x * scale_, height_ / 2 - (r.y + r.height) * scale_, r.width * scale_, r.height * scale_};
  }

  std::vector<InterfaceBox>& out_;
  float width_, height_, scale_;
  bool popup_;
};

// The layers bottom to top: screens, popups over them, then what shows over both (ads, banners,
// toasts, the loading cover), each by its canvas's sorting order within its layer.
enum class Layer { Screen, Popup, Overlay };

struct RootEntry {
  GameObject* root = nullptr;
  GameObject* canvas = nullptr;
  int sortingOrder = 0;
  Layer layer = Layer::Screen;
  bool screen() const { return layer == Layer::Screen; }
};

RootEntry EntryOf(GameObject* root) {
  RootEntry e{root, root, 0, Layer::Screen};
  for (engine::Transform* t = &root->transform(); t; t = t->parent()) {
    if (const auto* c = t->gameObject().GetComponent<ui::Canvas>()) {
      e.canvas = &t->gameObject();
      e.sortingOrder = c->sortingOrder;
    }
  }
  return e;
}

float CanvasScale(const GameObject& canvas, float width, float height) {
  Vector2 reference = kDesignResolution;
  float match = 0.5f;
  if (const auto* scaler = canvas.GetComponent<ui::CanvasScaler>()) {
    reference = scaler->referenceResolution;
    match = engine::Mathf::Clamp01(scaler->matchWidthOrHeight);
  }
  if (reference.x <= 0 || reference.y <= 0 || width <= 0 || height <= 0) return 1;
  // Blended in log space, so a window twice as wide and half as tall keeps the scale at 1.
  const float w = std::log2(width / reference.x), h = std::log2(height / reference.y);
  return std::exp2(w + (h - w) * match);
}

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

float RelativeLuminance(const engine::Color& c) {
  return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

engine::Color Over(const engine::Color& top, const engine::Color& under) {
  const float a = engine::Mathf::Clamp01(top.a);
  return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
}

// A picture drawn as one plain colour.
const ui::Image* PlainPicture(const InterfaceBox& b) {
  if (b.screenRoot) return nullptr;
  const auto* image = Enabled<ui::Image>(*b.object);
  if (!image || image->color.a <= 0.01f) return nullptr;
  if (image->sprite && image->sprite->texture) return nullptr;
  return image;
}

bool Contains(const Rect& r, float x, float y) { return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height; }

// The card a screen root at `root` is drawn as: round every shown box below it but one that
// covers the window.
void CardRound(std::vector<InterfaceBox>& boxes, size_t root, float w, float h) {
  std::optional<Rect> around;
  for (size_t i = root + 1; i < boxes.size(); ++i) {
    const Rect& r = boxes[i].rect;
    if (boxes[i].alpha <= 0.05f || r.width <= 0 || r.height <= 0) continue;
    if (r.x <= 1 && r.y <= 1 && r.x + r.width >= w - 1 && r.y + r.height >= h - 1) continue;
    around = around ? Rect{std::min(around->x, r.x), std::min(around->y, r.y),
                           std::max(around->x + around->width, r.x + r.width) - std::min(around->x, r.x),
                           std::max(around->y + around->height, r.y + r.height) - std::min(around->y, r.y)}
                    : r;
  }
  if (!around) return;
  const float pad = 28 * boxes[root].canvasScale;
  Rect card{around->x - pad, around->y - pad, around->width + 2 * pad, around->height + 2 * pad};
  if (!boxes[root].screenRoot) {
    // An overlay shown as a card (a video ad) takes most of the window, centred on it.
    const Vector2 least{0.6f * w, 0.5f * h};
    card.width = std::max(card.width, least.x);
    card.height = std::max(card.height, least.y);
    card.x = (w - card.width) / 2;
    card.y = (h - card.height) / 2;
  }
  boxes[root].card = card;
}

// What lies under each text's middle, back to front; a first picture that lets the world
// through leaves it unknown. A card a screen is drawn as lies under all of it.
void FindBehind(std::vector<InterfaceBox>& boxes) {
  // Each box's plain colour as the window draws it, the tree's colour in the theme's; none for
  // a box that is no plain picture or all but faded out.
  std::vector<std::optional<engine::Color>> plain(boxes.size());
  for (size_t j = 0; j < boxes.size(); ++j) {
    const ui::Image* image = PlainPicture(boxes[j]);
    if (!image || boxes[j].alpha <= 0.05f) continue;
    engine::Color c = theme::Themed(*boxes[j].object, *image, Enabled<ui::Button>(*boxes[j].object) != nullptr);
    c.a *= boxes[j].alpha;
    plain[j] = c;
  }
  for (size_t i = 0; i < boxes.size(); ++i) {
    InterfaceBox& b = boxes[i];
    if (!ShowsText(*b.object)) continue;
    const float x = b.rect.x + b.rect.width / 2, y = b.rect.y + b.rect.height / 2;
    std::optional<engine::Color> behind;
    for (size_t j = 0; j < i; ++j) {
      if (boxes[j].card && Contains(*boxes[j].card, x, y)) {
        const engine::Color panel = theme::Colour(theme::Role::Panel);
        behind = engine::Color{panel.r, panel.g, panel.b, 1};
        continue;
      }
      if (!plain[j] || !Contains(boxes[j].rect, x, y)) continue;
      if (boxes[j].clip.width >= 0 && !Contains(boxes[j].clip, x, y)) continue;
      const engine::Color c = *plain[j];
      if (behind) {
        behind = Over(c, *behind);
      } else if (c.a > 0.9f) {
        behind = engine::Color{c.r, c.g, c.b, 1};
      }
    }
    b.behind = behind;
  }
}

}  // namespace

float ContrastRatio(const engine::Color& a, const engine::Color& b) {
  const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

engine::Color ReadableInk(const engine::Color& ink, const engine::Color& behind) {
  constexpr float kLeast = 4.5f;
  const engine::Color under{behind.r, behind.g, behind.b, 1};
  if (ContrastRatio(Over(ink, under), under) >= kLeast) return ink;
  // Towards whichever end stands out more, only as far as it takes.
  const engine::Color end = ContrastRatio(engine::Color::Black(), under) >= ContrastRatio(engine::Color::White(), under)
                                ? engine::Color::Black()
                                : engine::Color::White();
  for (int step = 1; step <= 10; ++step) {
    const float t = static_cast<float>(step) / 10;
    const engine::Color c{ink.r + (end.r - ink.r) * t, ink.g + (end.g - ink.g) * t, ink.b + (end.b - ink.b) * t, 1};
    if (ContrastRatio(c, under) >= kLeast) return c;
  }
  return {end.r, end.g, end.b, 1};
}

bool HearsPointerEvents(const engine::GameObject& o) { return HasPointerHandler(o); }

engine::Vector2 MeasureText(const std::string& text, float fontSize, float available) {
  return TextSize(text, fontSize, available);
}

bool IsWidget(const engine::GameObject& o) {
  return Enabled<ui::Selectable>(o) || Enabled<ui::ScrollRect>(o) || HasPointerHandler(o) || Enabled<ui::HSVPicker>(o);
}

PickerParts PickerPartsOf(const engine::Rect& box) {
  // The square, a gap, the bar, a gap and the swatch's column (its code written under it, wider
  // than the swatch), as shares of the square's side.
  constexpr float kGap = 0.08f, kBar = 0.13f, kSwatch = 0.36f, kColumn = 0.6f, kAll = 1 + kGap + kBar + kGap + kColumn;
  const float side = std::max(0.0f, std::min(box.height, box.width / kAll));
  // A box wider than that lets the square widen into a field, up to a third as wide again, so the
  // picker fills its card instead of standing in its middle.
  const float spare = std::max(0.0f, box.width - side * kAll - 2 * side * kGap);
  const float field = side + std::min(spare, side * 0.35f);
  const float all = field + side * (kAll - 1);
  const float left = box.x + (box.width - all) / 2, top = box.y + (box.height - side) / 2;
  PickerParts p;
  p.square = {left, top, field, side};
  p.hue = {left + field + side * kGap, top, side * kBar, side};
  p.swatch = {p.hue.x + side * (kBar + kGap), top, side * kSwatch, side * kSwatch};
  return p;
}

InterfaceLayout::InterfaceLayout(const Roots& screens, const Roots& popups, const Roots& overlays, int width,
                                 int height) {
  const FactsCache facts;
  std::vector<RootEntry> entries;
  for (const Roots* list : {&screens, &popups, &overlays}) {
    for (GameObject* r : *list) {
      if (!r || !Shown(*r)) continue;
      entries.push_back(EntryOf(r));
      entries.back().layer = list == &screens ? Layer::Screen : list == &popups ? Layer::Popup : Layer::Overlay;
    }
  }
  // An overlay without a canvas of its own (a video ad) still shows over every screen and popup.
  std::stable_sort(entries.begin(), entries.end(), [](const RootEntry& a, const RootEntry& b) {
    return a.layer != b.layer ? a.layer < b.layer : a.sortingOrder < b.sortingOrder;
  });
  Roots order;
  for (const RootEntry& e : entries) order.push_back(e.root);
  const Roots reachable = ui::ReachableRoots(order);

  const float w = static_cast<float>(std::max(0, width)), h = static_cast<float>(std::max(0, height));
  width_ = w;
  height_ = h;
  for (const RootEntry& e : entries) {
    const float scale = CanvasScale(*e.canvas, w, h);
    const Node canvas{{-w / scale / 2, -h / scale / 2, w / scale, h / scale}, {}};
    Context ctx;
    ctx.reachable = std::find(reachable.begin(), reachable.end(), e.root) != reachable.end();
    // Groups above the root (the layers, the canvas) count for it too.
    for (engine::Transform* t = e.root->transform().parent(); t; t = t->parent()) {
      if (const auto* group = Enabled<ui::CanvasGroup>(t->gameObject())) {
        ctx.alpha *= group->alpha;
        if (!group->interactable) ctx.reachable = false;
      }
    }
    Node node = canvas;
    if (e.root != e.canvas) {
      // Down from the canvas to the root: each holder with a rect transform narrows the box (the
      // strips banners and toasts come in on); a screen fills what is left.
      std::vector<GameObject*> chain{e.root};
      for (engine::Transform* t = e.root->transform().parent(); t && &t->gameObject() != e.canvas; t = t->parent()) {
        chain.push_back(&t->gameObject());
      }
      const GameObject* parent = e.canvas;
      for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        GameObject& o = **it;
        if (const auto* rt = o.GetComponent<ui::RectTransform>()) {
          node = ByRect(o, *rt, *parent, node);
        } else {
          const Vector2 off = Offset(o, *parent);
          node = {{node.box.x + off.x, node.box.y + off.y, node.box.width, node.box.height},
                  {node.origin.x + off.x, node.origin.y + off.y}};
        }
        parent = &o;
      }
    }
    const size_t first = boxes_.size();
    Builder(boxes_, w, h, scale, e.layer == Layer::Popup).Visit(*e.root, node, ctx);
    LayChipRows(boxes_, first);
    LayActionRows(boxes_, first);
    if (e.layer == Layer::Popup) LayBuyConfirm(boxes_, first, w, h);
    if (e.layer == Layer::Popup) LayDayCards(boxes_, first);
    if (e.screen()) LayShopRows(boxes_, first, h);
    if (e.screen()) LayAvatarGrid(boxes_, first);
    if (e.screen()) LayBadges(boxes_, first);
    if (first < boxes_.size()) boxes_[first].screenRoot = e.screen();
    bool dims = false;
    if (e.layer != Layer::Popup && first < boxes_.size() && theme::ShownAsCard(e.root->name, dims)) {
      CardRound(boxes_, first, w, h);
    }
  }
  for (InterfaceBox& b : boxes_) {
    if (theme::IsRibbon(*b.object)) b.card = b.rect;
  }
  FindBehind(boxes_);
}

const InterfaceBox* InterfaceLayout::WidgetAt(float x, float y) const {
  // The edges count, within half a pixel.
  auto inside = [x, y](const Rect& r) {
    constexpr float e = 0.5f;
    return x >= r.x - e && x <= r.x + r.width + e && y >= r.y - e && y <= r.y + r.height + e;
  };
  for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it) {
    if (!inside(it->rect) || (it->clip.width >= 0 && !inside(it->clip))) continue;
    // A backdrop drawn over a screen's controls catches the press.
    if (it->reachable && ui::BlocksSiblings(*it->object)) return nullptr;
    if (!it->reachable || !IsWidget(*it->object)) continue;
    return &*it;
  }
  return nullptr;
}

engine::Vector2 InterfaceLayout::GamePoint(const InterfaceBox& box, float x, float y) {
  const float s = box.canvasScale > 0 ? box.canvasScale : 1;
  const float cx = box.rect.x + box.rect.width / 2, cy = box.rect.y + box.rect.height / 2;
  return {box.gameCentre.x + (x - cx) / s, box.gameCentre.y - (y - cy) / s};
}

void InterfaceLayout::Move(const engine::GameObject& root, engine::Vector2 about, float k, engine::Vector2 by) {
  auto under = [&root](const GameObject& o) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent()) {
      if (&t->gameObject() == &root) return true;
    }
    return false;
  };
  const float w = width_, h = height_;
  auto moved = [&](Rect r) {
    return Rect{about.x + (r.x - about.x) * k + by.x, about.y + (r.y - about.y) * k + by.y, r.width * k, r.height * k};
  };
  for (InterfaceBox& b : boxes_) {
    if (!under(*b.object)) continue;
    const Rect& r = b.rect;
    if (r.x <= 1 && r.y <= 1 && r.width >= w - 2 && r.height >= h - 2) continue;
    b.rect = moved(b.rect);
    if (b.clip.width >= 0) b.clip = moved(b.clip);
    if (b.card) b.card = moved(*b.card);
    b.canvasScale *= k;
    b.scale *= k;
  }
}

void InterfaceLayout::Place(const engine::GameObject& root, const engine::Rect& to) {
  InterfaceBox* top = nullptr;
  for (InterfaceBox& b : boxes_) top = b.object == &root ? &b : top;
  if (!top || top->rect.height <= 0) return;
  const Rect from = top->rect;
  Stretch(root, {to.x, from.y, to.width, from.height});
  const float k = to.height / from.height;
  const std::size_t first = static_cast<std::size_t>(top - boxes_.data());
  for (std::size_t i = first; i < boxes_.size(); ++i) {
    InterfaceBox& b = boxes_[i];
    bool under = false;
    for (const engine::Transform* t = &b.object->transform(); t && !under; t = t->parent()) under = &t->gameObject() == &root;
    if (!under) break;
    b.rect = {b.rect.x, to.y + (b.rect.y - from.y) * k, b.rect.width, b.rect.height * k};
    if (b.card) b.card = Rect{b.card->x, to.y + (b.card->y - from.y) * k, b.card->width, b.card->height * k};
  }
}

void InterfaceLayout::Resize(const engine::GameObject& object, const engine::Rect& to) {
  for (InterfaceBox& b : boxes_) {
    if (b.object == &object) b.rect = to;
  }
}

void InterfaceLayout::Stretch(const engine::GameObject& root, const engine::Rect& to) {
  // A root's boxes follow it, all below it before the next of its holder's (laid out depth
  // first): only those are walked.
  std::size_t first = 0;
  while (first < boxes_.size() && boxes_[first].object != &root) ++first;
  if (first == boxes_.size() || boxes_[first].rect.width <= 0) return;
  InterfaceBox* top = &boxes_[first];
  const Rect from = top->rect;
  const float k = to.width / from.width;
  auto under = [&root](const GameObject& o) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent()) {
      if (&t->gameObject() == &root) return true;
    }
    return false;
  };
  auto across = [&](Rect r) {
    if (r.width < from.width * 0.4f) {
      const float middle = to.x + (r.x + r.width / 2 - from.x) * k;
      return Rect{middle - r.width / 2, r.y, r.width, r.height};
    }
    return Rect{to.x + (r.x - from.x) * k, r.y, r.width * k, r.height};
  };
  for (std::size_t i = first; i < boxes_.size() && under(*boxes_[i].object); ++i) {
    InterfaceBox& b = boxes_[i];
    b.rect = across(b.rect);
    if (b.card) b.card = across(*b.card);
  }
}

const InterfaceBox* InterfaceLayout::Find(const engine::GameObject& object) const {
  for (const InterfaceBox& b : boxes_) {
    if (b.object == &object) return &b;
  }
  return nullptr;
}

}  // namespace app
