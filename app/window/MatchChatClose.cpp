/*
 * Puts a round cross on the match's chat card and passes a press on it to the chat button, which
 * toggles the card. ChatScreenOf recognises the card by its screen's reference and DiscOf places
 * the cross for both drawing and pressing. Whether the card is open is read from the layout each
 * time, not remembered.
 */
#include "app/window/MatchChatClose.h"

#include <algorithm>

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

// Gives the screen rather than a yes or no, because the press needs its chat button too. The
// nearest screen above decides alone.
const UIPhotonGamePlay* ChatScreenOf(const engine::GameObject& card) {
  for (const engine::Transform* t = card.transform().parent(); t; t = t->parent()) {
    if (const auto* screen = t->gameObject().GetComponent<UIPhotonGamePlay>()) return screen->ChatBG.get() == &card ? screen : nullptr;
  }
  return nullptr;
}

Rect DiscOf(const InterfaceBox& card) {
  // Sizes follow the canvas scale: at scale 1, with a card at x 100, 400 wide, and a cross of 40,
  // the cross starts at 448.
  const float s = card.canvasScale, side = theme::Sizes().control * 0.8f * s, inset = 12 * s;
  return {card.rect.x + card.rect.width - inset - side, card.rect.y + inset, side, side};
}

}  // namespace

std::optional<engine::Rect> MatchChatCloseDisc(const InterfaceLayout& layout) {
  for (const InterfaceBox& b : layout.boxes()) {
    if (b.reachable && b.alpha > 0.05f && b.object->activeInHierarchy() && ChatScreenOf(*b.object)) return DiscOf(b);
  }
  return std::nullopt;
}

void DrawMatchChatClose(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  if (b.alpha <= 0.05f || !ChatScreenOf(*b.object)) return;
  const Rect disc = DiscOf(b);
  Pen pen{b, b.alpha, items};
  render::Quad2D& face = pen.Quad(disc, theme::Colour(Role::Card), disc.width / 2);
  // The border is set before the icon is appended, since that may move the entry face refers to.
  face.borderWidth = std::max(1.0f, 1.5f * b.canvasScale);
  face.border = PenFaded(theme::Colour(Role::CardEdge), b.alpha);
  constexpr char32_t kCross = 0xF00D;
  pen.Icon(disc, kCross, disc.width * 0.44f, theme::Colour(Role::Text));
}

bool PressMatchChatClose(const InterfaceLayout& layout, float x, float y) {
  const std::optional<Rect> disc = MatchChatCloseDisc(layout);
  // Without a shown card there is no disc, so a press can't open a shut chat. The test is on the
  // disc's square, corners and edges included.
  if (!disc || x < disc->x || x > disc->x + disc->width || y < disc->y || y > disc->y + disc->height) return false;
  for (const InterfaceBox& b : layout.boxes()) {
    const UIPhotonGamePlay* screen = ChatScreenOf(*b.object);
    ui::Image* toggle = screen ? screen->ChatButton.get() : nullptr;
    if (auto* button = toggle ? toggle->gameObject().GetComponent<ui::Button>() : nullptr) {
      button->Press();
      return true;
    }
  }
  return false;
}

}  // namespace app
