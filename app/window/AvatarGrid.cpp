/*
 * Places the chosen tile's mark in the avatar grid and draws the grid's panel and the tick. The
 * layout step moves boxes; the two draw functions read boxes and append items, returning false for
 * a box that is not theirs. Mark and disc share one size constant, so the disc drawn about the
 * tick's centre matches the square laid out for the mark.
 */
#include "app/window/AvatarGrid.h"

#include <algorithm>
#include <string>

#include "app/window/MenuPen.h"
#include "app/window/Theme.h"
#include "frame/AppValuePlayerRecord.h"
#include "platform/engine/GameObject.h"

namespace app {
namespace {

using engine::Rect;
using theme::Role;

// The panel's margin round the grid and the band its head takes, in design pixels.
constexpr float kMargin = 20, kHead = 66, kMark = 40;

bool IsGrid(const engine::GameObject& o) {
  const engine::Transform* parent = o.transform().parent();
  return o.name == "AvatarScrollView" && parent && parent->gameObject().name.rfind("UIPlayerProfileAvatar", 0) == 0;
}

// The climb starts at the parent, so the grid object itself is not in the grid.
bool InGrid(const engine::GameObject& o) {
  for (const engine::Transform* t = o.transform().parent(); t; t = t->parent()) {
    if (IsGrid(t->gameObject())) return true;
  }
  return false;
}

}  // namespace

void LayAvatarGrid(std::vector<InterfaceBox>& boxes, std::size_t first) {
  for (std::size_t b = first; b + 1 < boxes.size(); ++b) {
    if (boxes[b].object->name != "SelectedMark" || !InGrid(*boxes[b].object)) continue;
    const engine::Transform* tile = boxes[b].object->transform().parent();
    const InterfaceBox* of = nullptr;
    // Only earlier boxes are searched for the tile, so a parent has to come before its children in
    // the list.
    for (std::size_t t = first; t < b && tile; ++t) {
      if (boxes[t].object == &tile->gameObject()) of = &boxes[t];
    }
    if (!of) continue;
    const float s = boxes[b].canvasScale, side = kMark * s, inset = 6 * s;
    // For a tile at x 100, 200 wide, at scale 1, the mark's left edge is 300 - 40 - 6 = 254.
    const Rect to{of->rect.x + of->rect.width - side - inset, of->rect.y + inset, side, side};
    const Rect from = boxes[b].rect;
    boxes[b].rect = to;
    // Its tick with it, about the mark's middle.
    for (std::size_t c = b + 1; c < boxes.size() && boxes[c].object->transform().parent() == &boxes[b].object->transform(); ++c) {
      // The box moves by the distance between the mark's old and new centres and keeps its size,
      // which is why the old rectangle was saved first.
      Rect& r = boxes[c].rect;
      r.x += to.x + to.width / 2 - (from.x + from.width / 2);
      r.y += to.y + to.height / 2 - (from.y + from.height / 2);
    }
  }
}

bool DrawAvatarPanel(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  if (!IsGrid(*b.object) || b.alpha <= 0.05f) return false;
  Pen pen{b, b.alpha, items};
  const float s = b.canvasScale, m = kMargin * s, head = kHead * s;
  const Rect& r = b.rect;
  // The head replaces the top margin: at scale 1 a 400 by 300 grid gets a 440 by 386 panel.
  const Rect panel{r.x - m, r.y - head, r.width + 2 * m, r.height + head + m};
  engine::Color face = theme::Colour(Role::Panel);
  // Forced opaque whatever alpha the theme's panel colour has.
  face.a = 1;
  pen.Card(panel, face, theme::Colour(Role::CardEdge), 1.5f);
  // The player's own name, after the player's mark.
  const AppValuePlayerRecord* record = AppValuePlayerRecord::Held();
  const std::string name = record ? record->playerData.name : std::string();
  // No record and an empty name end alike: the panel is already drawn and the box still counts as
  // handled.
  if (name.empty()) return true;
  const float icon = 30 * s, x = panel.x + 28 * s, y = panel.y + 6 * s, h = head - 12 * s;
  pen.Icon({x, y, icon, h}, theme::icon::kUser, icon * 0.8f, theme::Colour(Role::Muted));
  pen.Text({x + icon + 12 * s, y, panel.width - 56 * s - icon, h}, name, theme::Sizes().label, theme::Colour(Role::Text), true,
           render::TextAlign::Left);
  return true;
}

bool DrawAvatarTick(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  const engine::Transform* mark = b.object->transform().parent();
  if (b.object->name != "SelectedTick" || !mark || mark->gameObject().name != "SelectedMark" || !InGrid(*b.object)) return false;
  Pen pen{b, b.alpha, items};
  // Only the centre comes from the box; its own width and height do not affect the disc.
  const float side = kMark * b.canvasScale, cx = b.rect.x + b.rect.width / 2, cy = b.rect.y + b.rect.height / 2;
  const Rect disc{cx - side / 2, cy - side / 2, side, side};
  // A dark rim keeps it apart from the glowing edge it sits on.
  pen.Quad({disc.x - 2, disc.y - 2, disc.width + 4, disc.height + 4}, theme::Colour(Role::Panel), side / 2 + 2);
  // Drawn after the larger rim, so two pixels of the rim stay visible around it; a radius of half
  // the side makes it round.
  pen.Quad(disc, theme::Colour(Role::Money), side / 2);
  pen.Icon(disc, theme::icon::kCheck, side * 0.5f, theme::Colour(Role::Text));
  return true;
}

}  // namespace app
