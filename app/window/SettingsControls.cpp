/*
 * Rearranges the settings card and replaces several of its widgets with drawn ones.
 * FitSettingsCard changes the layout, and the draw functions take their rectangles from it, so it
 * has to run before them. The rest recognise their objects by name, component or identity and
 * require an active UISetttings on the direct parent, which keeps same-named objects elsewhere
 * out. GraphicsSegments is the geometry shared by drawing and by finding the level under a point,
 * so both agree on where a segment lies.
 */
#include "app/window/SettingsControls.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/window/MenuPen.h"
#include "app/window/Theme.h"
#include "frame/UISetttings.h"
#include "platform/ui/StateMark.h"
#include "texts/LanguageManager.h"

namespace app {
namespace {

using engine::Color;
using engine::Rect;
using theme::Role;

// Looks at the direct parent and no higher; an object nested deeper in the settings gets null, as
// does one under inactive settings.
const UISetttings* SettingsAbove(const engine::GameObject& o) {
  const engine::Transform* parent = o.transform().parent();
  const auto* settings = parent ? parent->gameObject().GetComponent<UISetttings>() : nullptr;
  return settings && settings->isActiveAndEnabled() ? settings : nullptr;
}

const ui::StateMark* SwitchOf(const engine::GameObject& o) {
  const auto* state = o.GetComponent<ui::StateMark>();
  return state && state->kind == ui::StateMark::Kind::Switch && SettingsAbove(o) ? state : nullptr;
}

// Compares addresses with the settings' own text fields, so a matching name is not enough. An
// unset field matches nothing.
bool IsSectionLabel(const engine::GameObject& o, const UISetttings& settings) {
  return (settings.ControllerText && &settings.ControllerText->gameObject() == &o) ||
         (settings.GraphicsText && &settings.GraphicsText->gameObject() == &o);
}

// A label that is missing or hidden counts as having no words, so it does not widen the label
// column.
std::string Words(const engine::Ref<ui::Text>& text) {
  const ui::Text* t = text.get();
  return t && t->gameObject().activeInHierarchy() ? t->text : std::string();
}

}  // namespace

// Gathers the root's children into controls, labels and the close button, measures the controls'
// common bounds, then shifts the controls by one shared distance so that their arrangement among
// themselves is kept. The title is the fixed point and does not move.
void FitSettingsCard(InterfaceLayout& layout) {
  const InterfaceBox* root = nullptr;
  for (const InterfaceBox& b : layout.boxes()) {
    // The settings' own root ("Settings(Clone)"), looked for by name before its component.
    if (b.object->name.rfind("Settings", 0) != 0) continue;
    const auto* settings = b.object->GetComponent<UISetttings>();
    // The walk goes on after a match, so with several active settings the last one in the layout
    // is used.
    if (settings && settings->isActiveAndEnabled()) root = &b;
  }
  if (!root) return;
  const auto& settings = *root->object->GetComponent<UISetttings>();
  const InterfaceBox* title = settings.SettingsText ? layout.Find(settings.SettingsText->gameObject()) : nullptr;
  if (!title) return;
  const float s = root->canvasScale;
  // The controls' column, and what stands beside it: the sections' labels at its left, the
  // close button at the title's right, the credits under it.
  std::vector<const engine::GameObject*> controls, labels;
  const engine::GameObject* close = nullptr;
  // A negative width marks bounds that hold nothing yet; if it is still negative after the loop
  // there is no column to align and the layout stays as it was.
  Rect column{0, 0, -1, -1};
  for (const engine::Transform* c : root->object->transform().Children()) {
    const engine::GameObject& o = c->gameObject();
    const InterfaceBox* at = o.activeInHierarchy() ? layout.Find(o) : nullptr;
    // Boxes without width are left out because even an empty one would stretch the column's bounds
    // to its position.
    if (!at || at->rect.width <= 0 || &o == &settings.SettingsText->gameObject() || o.name == "TemplateTopBottom" ||
        o.name == "CreditsButton") {
      continue;
    }
    if (o.name == "CloseButton") {
      close = &o;
      continue;
    }
    if (IsSectionLabel(o, settings)) {
      labels.push_back(&o);
      continue;
    }
    controls.push_back(&o);
    const Rect& r = at->rect;
    if (column.width < 0) {
      column = r;
    } else {
      // The right edge has to be taken before x changes, since the width is relative to x. Bounds
      // at 100 and 200 wide joined with a box at 80 and 250 wide give a right edge of 330, then x
      // 80 and width 250.
      const float right = std::max(column.x + column.width, r.x + r.width);
      column.x = std::min(column.x, r.x);
      column.width = right - column.x;
    }
  }
  if (column.width < 0) return;
  // The same label size that DrawSettingsSectionLabel draws with; if one changes, the other has
  // to, or the words no longer fit the width measured here.
  const float pixels = DrawnPixels(theme::Sizes().label, s), gap = 24 * s;
  float labelWidth = 0;
  for (const auto& text : {settings.ControllerText, settings.GraphicsText}) {
    // The wider of the two labels sets the width, with 6 percent to spare.
    labelWidth = std::max(labelWidth, MeasureText(Words(text), pixels, 0).x * 1.06f);
  }
  // Labels and column together centred under the title: the card is then as wide as they are.
  const float block = labelWidth + (labelWidth > 0 ? gap : 0) + column.width;
  // With labels 150, gap 24 and a column 500 wide the block is 674. Under a title centred at 960
  // it starts at 623, so the column belongs at 797; from 700 it moves by 97.
  const float left = title->rect.x + title->rect.width / 2 - block / 2;
  const float dx = left + block - column.width - column.x;
  for (const engine::GameObject* o : controls) layout.Move(*o, {0, 0}, 1, {dx, 0});
  for (const engine::GameObject* o : labels) {
    const InterfaceBox* at = layout.Find(*o);
    // A box too low for the text grows evenly about its middle: one 20 high with 20 pixel text
    // becomes 28 high and starts 4 further up.
    const float h = std::max(at->rect.height, pixels * 1.4f);
    layout.Place(*o, {left, at->rect.y + (at->rect.height - h) / 2, labelWidth, h});
  }
  if (const InterfaceBox* at = close ? layout.Find(*close) : nullptr) {
    // Lines up the button's right edge with the block's right edge and leaves its height in the
    // card alone.
    layout.Move(*close, {0, 0}, 1, {left + block - (at->rect.x + at->rect.width), 0});
  }
}

// Right alignment in the box placed by FitSettingsCard makes both labels end at the same gap
// before the controls.
bool DrawSettingsSectionLabel(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  if (b.object->name != "ControllerText" && b.object->name != "GraphicsText") return false;
  const UISetttings* settings = SettingsAbove(*b.object);
  if (!settings || !IsSectionLabel(*b.object, *settings)) return false;
  const auto* text = b.object->GetComponent<ui::Text>();
  if (!text || text->text.empty()) return false;
  Pen pen{b, b.alpha, items};
  pen.Text(b.rect, text->text, theme::Sizes().label, theme::Colour(Role::Text), true, render::TextAlign::Right);
  return true;
}

// Matches by identity against the four scheme images the settings hold, skipping those that are
// not set.
bool IsSchemeButton(const engine::GameObject& o) {
  const UISetttings* settings = SettingsAbove(o);
  if (!settings) return false;
  for (const auto& image : {settings->ArrowButton, settings->SlidersButton, settings->WheelButton, settings->TiltButton}) {
    if (image && &image->gameObject() == &o) return true;
  }
  return false;
}

bool DrawSettingsSwitch(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  const ui::StateMark* state = SwitchOf(*b.object);
  if (!state) return false;
  const float s = b.canvasScale;
  // The height follows the row up to a limit: at scale 1 a row 60 high gives a switch 33.6 high,
  // one 100 high stops at 44, and the width is 1.8 times that.
  const float h = std::min(b.rect.height * 0.56f, 44 * s), w = h * 1.8f;
  const Rect track{b.rect.x + b.rect.width - 22 * s - w, b.rect.y + (b.rect.height - h) / 2, w, h};
  Pen pen{b, b.alpha, items};
  const bool on = state->IsOn();
  render::Quad2D& back = pen.Quad(track, theme::Colour(on ? Role::Primary : Role::Track), h / 2);
  back.borderWidth = std::max(1.0f, 1.5f * s);
  back.border = PenFaded(theme::Colour(on ? Role::Primary : Role::CardEdge), b.alpha);
  // The space left over is split evenly, so the knob keeps the same distance from the top, the
  // bottom and the end it rests at. For a height of 44 the knob is 34.32 and the gap 4.84.
  const float knob = h * 0.78f, gap = (h - knob) / 2;
  pen.Quad({on ? track.x + w - knob - gap : track.x + gap, track.y + gap, knob, knob}, theme::Colour(Role::Text), knob / 2);
  return true;
}

// The mark has to be a direct child of the switch's row and the very object that the row's
// StateMark names.
bool IsSettingsSwitchMark(const engine::GameObject& o) {
  const engine::Transform* parent = o.transform().parent();
  const ui::StateMark* state = parent ? SwitchOf(parent->gameObject()) : nullptr;
  return state && state->mark.get() == &o;
}

Rect GraphicsSegments::Segment(int at) const {
  const float w = whole.width / 3;
  return {whole.x + w * static_cast<float>(at), whole.y, w, whole.height};
}

// The edges count as inside. For a control at 100 and 300 wide, x 250 gives level 1, and x 400
// divides to 3, which the clamp brings back to 2.
int GraphicsSegments::LevelAt(float x, float y) const {
  if (y < whole.y || y > whole.y + whole.height || x < whole.x || x > whole.x + whole.width) return -1;
  return std::clamp(static_cast<int>((x - whole.x) / (whole.width / 3)), 0, 2);
}

// The first object named "GraphicsDownButton" decides. There is no control when its settings are
// inactive, the step-up button has no box, or the step-down button is not reachable.
std::optional<GraphicsSegments> GraphicsSegmentsOf(const InterfaceLayout& layout) {
  for (const InterfaceBox& b : layout.boxes()) {
    if (b.object->name != "GraphicsDownButton") continue;
    const UISetttings* settings = SettingsAbove(*b.object);
    const engine::Transform* up = settings ? settings->transform().Find("GraphicsUpButton") : nullptr;
    const InterfaceBox* upBox = up ? layout.Find(up->gameObject()) : nullptr;
    if (!upBox || !b.reachable) return std::nullopt;
    GraphicsSegments g;
    // The control runs from the step-down button's left edge to the step-up button's right edge,
    // which relies on them standing in that order.
    const float left = b.rect.x, right = upBox->rect.x + upBox->rect.width;
    const float top = std::min(b.rect.y, upBox->rect.y);
    g.whole = {left, top, right - left, std::max(b.rect.height, upBox->rect.height)};
    // Clamped so that the level always names one of the three segments.
    g.level = std::clamp(settings->graphicIndex, 0, 2);
    g.down = b.object;
    g.up = &up->gameObject();
    return g;
  }
  return std::nullopt;
}

bool DrawGraphicsSegments(const InterfaceBox& b, const InterfaceLayout& layout, std::vector<render::Item2D>& items) {
  if (b.object->name != "GraphicsDownButton" || !SettingsAbove(*b.object)) return false;
  const std::optional<GraphicsSegments> g = GraphicsSegmentsOf(layout);
  // Still true with nothing drawn: the button belongs to the segmented control even while that
  // cannot be laid out.
  if (!g) return true;
  const float s = b.canvasScale;
  const float radius = std::min(g->whole.height / 2, theme::Sizes().smallRadius * 1.2f * s);
  Pen pen{b, b.alpha, items};
  render::Quad2D& track = pen.Quad(g->whole, theme::Colour(Role::Card), radius);
  track.borderWidth = std::max(1.0f, 1.5f * s);
  track.border = PenFaded(theme::Colour(Role::CardEdge), b.alpha);
  const LanguageManager* texts = LanguageManager::Instance.get();
  // In the order of the level numbers, since the loop below uses the level as the index.
  const std::string words[] = {texts ? texts->SetGraphicsLowText : "", texts ? texts->SetGraphicsMediumText : "",
                               texts ? texts->SetGraphicsHighText : ""};
  for (int level = 0; level < 3; ++level) {
    Rect r = g->Segment(level);
    const bool lit = level == g->level;
    // A dividing line stands at a segment's left edge when neither that segment nor the one before
    // it is lit. With level 0 lit the one line is before level 2, with level 2 lit it is before
    // level 1, and with level 1 lit there is none.
    if (lit) {
      // Chosen as every choice is shown: the primary colour's edge round a raised card.
      const float in = 4 * s;
      // The radius shrinks by the same amount as the inset, so the lit card's corners run parallel
      // to the track's.
      render::Quad2D& q = pen.Quad({r.x + in, r.y + in, r.width - 2 * in, r.height - 2 * in}, theme::Colour(Role::Card), radius - in);
      q.topLight = 0.3f;
      q.borderWidth = std::max(2.0f, theme::Sizes().glowWidth * 0.75f * s);
      q.border = PenFaded(theme::Colour(Role::Glow), b.alpha);
    } else if (level > 0 && level - 1 != g->level) {
      // A thin line between two segments that are not lit.
      pen.Quad({r.x - 0.75f * s, r.y + r.height * 0.25f, 1.5f * s, r.height * 0.5f}, theme::Colour(Role::CardEdge), 0);
    }
    pen.Text({r.x + 6 * s, r.y, r.width - 12 * s, r.height}, words[level], 22,
             theme::Colour(Role::Text), true);
  }
  return true;
}

// Answers by name and active settings alone, without asking whether GraphicsSegmentsOf finds a
// control.
bool PartOfGraphicsSegments(const engine::GameObject& o) {
  if (o.name != "GraphicsDownButton" && o.name != "GraphicsUpButton" && o.name != "SetGraphicsText") return false;
  return SettingsAbove(o) != nullptr;
}

}  // namespace app
