/*
 * Gives the match's chat and player list cards a round cross and turns a press on it into a press
 * of the card's own toggle button. ToggleOf ties a box to that button and DiscOf places the cross;
 * listing, drawing and pressing all use both, so the cross is pressed where it is drawn. No open
 * or shut state is kept here.
 */
#include "app/window/MatchCardClose.h"

#include <algorithm>

#include "app/window/MatchPlayerList.h"
#include "app/window/MenuPen.h"
#include "app/window/Theme.h"
#include "multiplayer/UIPhotonGamePlay.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace app {
namespace {

using engine::Rect;
using theme::Role;

// The button that opens and shuts the card in the box; null: the box is no match card.
ui::Image* ToggleOf(const engine::GameObject& card) {
  // The names spare other boxes the climb through their parents; the screen's own references then
  // decide.
  if (card.name != "ChatBG" && card.name != "PlayerListBG") return nullptr;
  // The nearest screen above settles it: a card it doesn't own gets null, and the climb stops.
  for (const engine::Transform* t = card.transform().parent(); t; t = t->parent()) {
    if (const auto* screen = t->gameObject().GetComponent<UIPhotonGamePlay>()) {
      if (screen->ChatBG.get() == &card) return screen->ChatButton.get();
      if (screen->PlayerListBG.get() == &card) return screen->PlayerListButton.get();
      return nullptr;
    }
  }
  return nullptr;
}

Rect DiscOf(const InterfaceBox& card) {
  const float s = card.canvasScale, side = theme::Sizes().control * 0.7f * s, inset = 10 * s;
  // The player list's card rises above its box by its title's band.
  const bool list = card.object->name == "PlayerListBG";
  // With the band of 56, a list box at y 200 and scale 1 has its card's top at 144 and its cross
  // at 154.
  const float top = card.rect.y - (list ? kMatchPlayerListBand * s : 0);
  return {card.rect.x + card.rect.width - inset - side, top + inset, side, side};
}

// The button toggles, so a press must count only for a card on show; on a hidden one it would open
// it.
bool Shown(const InterfaceBox& b) { return b.reachable && b.alpha > 0.05f && b.object->activeInHierarchy(); }

}  // namespace

std::vector<engine::Rect> MatchCardCloseDiscs(const InterfaceLayout& layout) {
  std::vector<engine::Rect> discs;
  for (const InterfaceBox& b : layout.boxes()) {
    if (Shown(b) && ToggleOf(*b.object)) discs.push_back(DiscOf(b));
  }
  return discs;
}

void DrawMatchCardClose(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  if (b.alpha <= 0.05f || !ToggleOf(*b.object)) return;
  const Rect disc = DiscOf(b);
  Pen pen{b, b.alpha, items};
  render::Quad2D& face = pen.Quad(disc, theme::Colour(Role::Card), disc.width / 2);
  face.borderWidth = std::max(1.0f, 1.5f * b.canvasScale);
  face.border = PenFaded(theme::Colour(Role::CardEdge), b.alpha);
  constexpr char32_t kCross = 0xF00D;
  pen.Icon(disc, kCross, disc.width * 0.44f, theme::Colour(Role::Text));
}

bool PressMatchCardClose(const InterfaceLayout& layout, float x, float y) {
  // Goes from the last box back, so where two crosses overlap the later box gets the press.
  for (auto it = layout.boxes().rbegin(); it != layout.boxes().rend(); ++it) {
    ui::Image* toggle = Shown(*it) ? ToggleOf(*it->object) : nullptr;
    if (!toggle) continue;
    const Rect disc = DiscOf(*it);
    if (x < disc.x || x > disc.x + disc.width || y < disc.y || y > disc.y + disc.height) continue;
    if (auto* button = toggle->gameObject().GetComponent<ui::Button>()) {
      button->Press();
      return true;
    }
  }
  return false;
}

}  // namespace app
