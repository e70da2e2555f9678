#include "app/window/PhotoBar.h"

#include <algorithm>
#include <optional>

#include "app/window/Theme.h"
#include "platform/engine/GameObject.h"

namespace app {

namespace {

// Which way the zoom slider goes: a magnifier with a plus by the near end at its foot, with a
// minus by the far end at its top, each on a backing over the view.
void DrawZoomEnds(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  const engine::Rect& r = b.rect;
  const float s = b.canvasScale, side = 52 * s, gap = 10 * s;
  const engine::Color ink = theme::Colour(theme::Role::Text);
  for (const bool near : {true, false}) {
    const engine::Rect at{r.x - side - gap, near ? r.y + r.height - side : r.y, side, side};
    render::Quad2D backing;
    backing.rect = at;
    backing.colour = theme::Colour(theme::Role::Backing);
    backing.colour.a *= b.alpha;
    backing.radius = side / 2;
    items.push_back(backing);
    render::Text2D icon;
    icon.rect = at;
    icon.text = theme::Glyph(near ? 0xF00E : 0xF010);
    icon.fontSize = side * 0.5f;
    icon.colour = {ink.r, ink.g, ink.b, ink.a * b.alpha};
    icon.wrap = false;
    icon.icon = true;
    items.push_back(icon);
  }
}

}  // namespace

void DrawPhotoBar(const InterfaceLayout& layout, std::vector<render::Item2D>& items) {
  std::optional<engine::Rect> around;
  float scale = 1, alpha = 1;
  for (const InterfaceBox& b : layout.boxes()) {
    if (b.object->name == "PhotoZoomSlider" && b.alpha > 0.05f && b.rect.height > 0) DrawZoomEnds(b, items);
    const engine::Transform* holder = b.object->transform().parent();
    if (!holder || holder->gameObject().name != "PhotoSelectBG" || b.alpha <= 0.05f || b.rect.width <= 0) continue;
    scale = b.canvasScale;
    alpha = b.alpha;
    const engine::Rect& r = b.rect;
    around = around ? engine::Rect{std::min(around->x, r.x), std::min(around->y, r.y),
                                   std::max(around->x + around->width, r.x + r.width) - std::min(around->x, r.x),
                                   std::max(around->y + around->height, r.y + r.height) - std::min(around->y, r.y)}
                    : r;
  }
  if (!around) return;
  const float pad = 20 * scale;
  const engine::Rect panel{around->x - pad, around->y - pad, around->width + 2 * pad, around->height + 2 * pad};
  const float radius = theme::Sizes().radius * scale * 1.4f;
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
