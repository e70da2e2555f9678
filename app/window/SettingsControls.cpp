#include "app/window/SettingsControls.h"

#include <algorithm>
#include <string>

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

const UISetttings* SettingsAbove(const engine::GameObject& o) {
  const engine::Transform* parent = o.transform().parent();
  const auto* settings = parent ? parent->gameObject().GetComponent<UISetttings>() : nullptr;
  return settings && settings->isActiveAndEnabled() ? settings : nullptr;
}

const ui::StateMark* SwitchOf(const engine::GameObject& o) {
  const auto* state = o.GetComponent<ui::StateMark>();
  return state && state->kind == ui::StateMark::Kind::Switch && SettingsAbove(o) ? state : nullptr;
}

}  // namespace

bool DrawSettingsSwitch(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  const ui::StateMark* state = SwitchOf(*b.object);
  if (!state) return false;
  const float s = b.canvasScale;
  const float h = std::min(b.rect.height * 0.56f, 44 * s), w = h * 1.8f;
  const Rect track{b.rect.x + b.rect.width - 22 * s - w, b.rect.y + (b.rect.height - h) / 2, w, h};
  Pen pen{b, b.alpha, items};
  const bool on = state->IsOn();
  render::Quad2D& back = pen.Quad(track, theme::Colour(on ? Role::Primary : Role::Track), h / 2);
  back.borderWidth = std::max(1.0f, 1.5f * s);
  back.border = PenFaded(theme::Colour(on ? Role::Primary : Role::CardEdge), b.alpha);
  const float knob = h * 0.78f, gap = (h - knob) / 2;
  pen.Quad({on ? track.x + w - knob - gap : track.x + gap, track.y + gap, knob, knob}, theme::Colour(Role::Text), knob / 2);
  return true;
}

bool IsSettingsSwitchMark(const engine::GameObject& o) {
  const engine::Transform* parent = o.transform().parent();
  const ui::StateMark* state = parent ? SwitchOf(parent->gameObject()) : nullptr;
  return state && state->mark.get() == &o;
}

Rect GraphicsSegments::Segment(int at) const {
  const float w = whole.width / 3;
  return {whole.x + w * static_cast<float>(at), whole.y, w, whole.height};
}

int GraphicsSegments::LevelAt(float x, float y) const {
  if (y < whole.y || y > whole.y + whole.height || x < whole.x || x > whole.x + whole.width) return -1;
  return std::clamp(static_cast<int>((x - whole.x) / (whole.width / 3)), 0, 2);
}

std::optional<GraphicsSegments> GraphicsSegmentsOf(const InterfaceLayout& layout) {
  for (const InterfaceBox& b : layout.boxes()) {
    if (b.object->name != "GraphicsDownButton") continue;
    const UISetttings* settings = SettingsAbove(*b.object);
    const engine::Transform* up = settings ? settings->transform().Find("GraphicsUpButton") : nullptr;
    const InterfaceBox* upBox = up ? layout.Find(up->gameObject()) : nullptr;
    if (!upBox || !b.reachable) return std::nullopt;
    GraphicsSegments g;
    const float left = b.rect.x, right = upBox->rect.x + upBox->rect.width;
    const float top = std::min(b.rect.y, upBox->rect.y);
    g.whole = {left, top, right - left, std::max(b.rect.height, upBox->rect.height)};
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
  if (!g) return true;
  const float s = b.canvasScale;
  const float radius = std::min(g->whole.height / 2, theme::Sizes().smallRadius * 1.2f * s);
  Pen pen{b, b.alpha, items};
  render::Quad2D& track = pen.Quad(g->whole, theme::Colour(Role::Card), radius);
  track.borderWidth = std::max(1.0f, 1.5f * s);
  track.border = PenFaded(theme::Colour(Role::CardEdge), b.alpha);
  const LanguageManager* texts = LanguageManager::Instance.get();
  const std::string words[] = {texts ? texts->SetGraphicsLowText : "", texts ? texts->SetGraphicsMediumText : "",
                               texts ? texts->SetGraphicsHighText : ""};
  for (int level = 0; level < 3; ++level) {
    Rect r = g->Segment(level);
    const bool lit = level == g->level;
    if (lit) {
      // Chosen as every choice is shown: the primary colour's edge round a raised card.
      const float in = 4 * s;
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

bool PartOfGraphicsSegments(const engine::GameObject& o) {
  if (o.name != "GraphicsDownButton" && o.name != "GraphicsUpButton" && o.name != "SetGraphicsText") return false;
  return SettingsAbove(o) != nullptr;
}

}  // namespace app
