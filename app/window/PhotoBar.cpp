/*
 * Paints the photo mode's zoom slider, with a magnifier at each end, and one panel behind the
 * group of camera buttons. The shapes are appended from back to front, so shadows, backings and
 * tracks come before what lies on them. The slider is drawn from a single box, while the panel is
 * sized from the union of the visible buttons found in the layout.
 */
#include "app/window/PhotoBar.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "app/window/Theme.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Slider.h"

namespace app {

namespace {

// Which way the zoom slider goes, as its title says it: a magnifier with a plus by the near end
// at its top, with a minus by the far end at its foot, each on a backing over the view.
void DrawZoomEnds(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  const engine::Rect& r = b.rect;
  const float s = b.canvasScale, side = 56 * s, gap = 10 * s;
  const engine::Color ink = theme::Colour(theme::Role::Text);
  for (const bool near : {true, false}) {
    // Both ends stand left of the slider: at scale 1, with the slider at 500, they start at 434,
    // one level with its top and one with its foot.
    const engine::Rect at{r.x - side - gap, near ? r.y : r.y + r.height - side, side, side};
    render::Quad2D backing;
    backing.rect = at;
    backing.colour = theme::Colour(theme::Role::Backing);
    backing.colour.a *= b.alpha;
    // Half the side as radius makes the square a circle.
    backing.radius = side / 2;
    items.push_back(backing);
    render::Text2D icon;
    icon.rect = at;
    icon.text = theme::Glyph(near ? 0xF00E : 0xF010);
    icon.fontSize = side * 0.58f;
    icon.colour = {ink.r, ink.g, ink.b, ink.a * b.alpha};
    icon.wrap = false;
    icon.icon = true;
    items.push_back(icon);
  }
}

// The reference leads into the vector's last element and is good only until the next item is
// added, since growth may move the elements. Finish any change through it before adding more.
render::Quad2D& Shape(std::vector<render::Item2D>& items, const engine::Rect& r, engine::Color c, float alpha, float radius) {
  render::Quad2D q;
  q.rect = r;
  q.colour = {c.r, c.g, c.b, c.a * alpha};
  q.radius = radius;
  items.push_back(q);
  return std::get<render::Quad2D>(items.back());
}

}  // namespace

bool SliderRunsDown(const engine::GameObject& object) { return object.name == "PhotoZoomSlider"; }

bool DrawZoomSlider(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  const auto* slider = SliderRunsDown(*b.object) ? b.object->GetComponent<ui::Slider>() : nullptr;
  if (!slider || !slider->isActiveAndEnabled()) return false;
  // The box is still this slider, so the answer is true though nothing is drawn: false would tell
  // the caller that it is some other box.
  if (b.alpha <= 0.05f || b.rect.height <= 0) return true;
  const engine::Rect& r = b.rect;
  const float s = b.canvasScale, a = b.alpha;
  // A slim track on a backing over the view, lit from its top (zoomed in) down to the knob.
  Shape(items, r, theme::Colour(theme::Role::Backing), a, r.width / 2);
  // The knob's travel is inset by half its size so that it stays within the backing. With a box 50
  // by 400 the knob is 39 and travels from 19.5 to 380.5; a value of 0.25 puts it at 109.75.
  const float knob = r.width * 0.78f, groove = std::max(4.0f, 8 * s);
  const float top = r.y + knob / 2, bottom = r.y + r.height - knob / 2;
  const float cx = r.x + r.width / 2, ky = top + (bottom - top) * std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
  Shape(items, {cx - groove / 2, top, groove, bottom - top}, theme::Colour(theme::Role::Track), a, groove / 2);
  // Laid over the full track, from the top to the knob's middle, so its lower end is hidden under
  // the knob.
  Shape(items, {cx - groove / 2, top, groove, ky - top}, theme::Colour(theme::Role::Primary), a, groove / 2);
  render::Quad2D& k = Shape(items, {cx - knob / 2, ky - knob / 2, knob, knob}, theme::Colour(theme::Role::Text), a, knob / 2);
  // The border is set before DrawZoomEnds adds items, while the reference from Shape still holds.
  k.borderWidth = std::max(2.0f, 4 * s);
  k.border = theme::Colour(theme::Role::Primary);
  k.border.a *= a;
  DrawZoomEnds(b, items);
  return true;
}

void DrawPhotoBar(const InterfaceLayout& layout, std::vector<render::Item2D>& items) {
  // Stays empty until a visible button is found, which tells no buttons apart from a real
  // rectangle at the origin.
  std::optional<engine::Rect> around;
  float scale = 1, alpha = 1;
  for (const InterfaceBox& b : layout.boxes()) {
    const engine::Transform* holder = b.object->transform().parent();
    if (!holder || holder->gameObject().name != "PhotoSelectBG" || b.alpha <= 0.05f || b.rect.width <= 0) continue;
    // Scale and alpha are taken from the last button counted and serve the whole panel.
    scale = b.canvasScale;
    alpha = b.alpha;
    const engine::Rect& r = b.rect;
    // The new union is built completely from the old one before it is assigned, so the far edges
    // are not reckoned from a moved origin.
    around = around ? engine::Rect{std::min(around->x, r.x), std::min(around->y, r.y),
                                   std::max(around->x + around->width, r.x + r.width) - std::min(around->x, r.x),
                                   std::max(around->y + around->height, r.y + r.height) - std::min(around->y, r.y)}
                    : r;
  }
  if (!around) return;
  const float pad = 20 * scale;
  // The margin is 20 design pixels on each side: at scale 1, buttons covering 300 by 60 get a
  // panel of 340 by 100.
  const engine::Rect panel{around->x - pad, around->y - pad, around->width + 2 * pad, around->height + 2 * pad};
  const float radius = theme::Sizes().radius * scale * 1.4f;
  // The shadow has the panel's size and radius, dropped and softened, and goes in first so that
  // the face covers all but its edge.
  render::Quad2D shadow;
  shadow.rect = {panel.x, panel.y + theme::Sizes().shadowDrop * scale, panel.width, panel.height};
  shadow.colour = theme::Colour(theme::Role::Shadow);
  shadow.colour.a *= alpha;
  shadow.radius = radius;
  shadow.softness = theme::Sizes().shadowSoftness * scale;
  items.push_back(shadow);
  render::Quad2D face;
  face.rect = panel;
  face.colour = theme::Colour(theme::Role::Panel);
  face.colour.a *= alpha;
  face.radius = radius;
  face.topLight = 0.3f;
  face.borderWidth = std::max(1.0f, 1.5f * scale);
  face.border = theme::Colour(theme::Role::CardEdge);
  face.border.a *= alpha;
  items.push_back(face);
}

}  // namespace app
