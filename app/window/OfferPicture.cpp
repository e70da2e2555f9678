/*
 * Finds the store's offer cards by name and ancestry, lays their children out in the room right of
 * a square picture tile, and paints that tile. Fitting takes two passes over the cards: the first
 * only measures, collecting each card's lines and the greatest height needed, and the second
 * resizes the cards to that height and places the lines. Drawing is a separate step for one box at
 * a time and changes no layout.
 */
#include "app/window/OfferPicture.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "app/window/Theme.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "services/UIStore.h"

namespace app {
namespace {

using theme::Role;

// A play button for the video, a share mark for the pages to follow.
constexpr char32_t kPlay = 0xF144, kShare = 0xF1E0;

// The name is compared first, so the walk up the parents runs for few boxes. An object of the same
// name outside a UIStore is refused, and so is a card faded to 0.05 or less.
bool IsOfferCard(const InterfaceBox& b) {
  const std::string_view name = b.object->name;
  if (name != "RewardedVideoCard" && name != "InstagramCard" && name != "YoutubeCard" && name != "TwitterCard") return false;
  bool inStore = false;
  for (const engine::Transform* t = b.object->transform().parent(); t && !inStore; t = t->parent()) {
    inStore = t->gameObject().GetComponent<UIStore>();
  }
  return inStore && b.alpha > 0.05f;
}

// The card's picture tile at its left.
engine::Rect TileOf(const engine::Rect& r) {
  // A 600 by 200 card gets a side of min(100, 78) = 78 and a pad of about 14. The tile is centred
  // in the height.
  const float side = std::min(r.height * 0.5f, r.width * 0.13f), pad = std::max(10.0f, side * 0.18f);
  return {r.x + pad, r.y + (r.height - side) / 2, side, side};
}

// The words a button shows.
std::string ButtonWords(const engine::GameObject& o) {
  // Looks at direct children only and takes the first enabled text; the result is empty when there
  // is none.
  for (const engine::Transform* c : o.transform().Children()) {
    if (const auto* t = c->gameObject().GetComponent<ui::Text>(); t && t->isActiveAndEnabled()) return ui::StripRichText(t->text);
  }
  return {};
}

}  // namespace

void FitOfferCards(InterfaceLayout& layout) {
  // Objects and rectangles are copied out before anything is resized, so all measuring uses the
  // cards as they came.
  std::vector<std::pair<const engine::GameObject*, engine::Rect>> cards;
  for (const InterfaceBox& b : layout.boxes()) {
    if (IsOfferCard(b)) cards.emplace_back(b.object, b.rect);
  }
  // Laid again one under another at the room's width, each as tall as its words take there,
  // the whole in the card's middle; the cards one height, grown where their words need it.
  struct Line {
    const engine::GameObject* object;
    // Its y stays 0 until the second pass, when the common card height is known.
    engine::Rect to;
  };
  struct Card {
    const engine::GameObject* object;
    engine::Rect rect;
    std::vector<Line> lines;
    float total = 0;
  };
  std::vector<Card> laid;
  float tallest = 0;
  for (const auto& [card, r] : cards) {
    const engine::Rect tile = TileOf(r);
    const float pad = tile.x - r.x;
    const float left = tile.x + tile.width + pad, right = r.x + r.width - pad;
    // The 600 wide card above keeps 480 of room, 80%. A card left with under 40% is skipped whole:
    // it is neither changed nor counted in the common height.
    if (right - left < r.width * 0.4f) continue;
    std::vector<Line> lines;
    float total = 0;
    const float gap = 6 * layout.Find(*card)->canvasScale;
    for (const engine::Transform* c : card->transform().Children()) {
      const InterfaceBox* b = layout.Find(c->gameObject());
      if (!b || b->rect.width <= 0 || !c->gameObject().activeInHierarchy()) continue;
      engine::Rect to = b->rect;
      if (c->gameObject().GetComponent<ui::Button>()) {
        // A pill of the label size, its icon and its words on one line.
        const float s = b->canvasScale, h = std::max(b->rect.height, 60 * s);
        // At scale 1 a 60 high pill measures its words at 24 pixels. With words 150 wide, an
        // icon's 69 and 30 of end room it becomes 249 wide; 220 is the least, and the room right
        // of the tile the most.
        const float words = MeasureText(ButtonWords(c->gameObject()), h * 0.4f, 0).x;
        const float icon = theme::IconFor(c->gameObject().name).empty() ? 0 : h * 1.15f;
        const float w = std::min(right - left, std::max(220 * s, words + icon + h * 0.5f));
        to = {left + (right - left - w) / 2, 0, w, h};
      } else {
        const float w = std::min(b->rect.width, right - left);
        float h = b->rect.height;
        if (const auto* t = c->gameObject().GetComponent<ui::Text>(); t && t->isActiveAndEnabled()) {
          const float pixels = DrawnPixels(static_cast<float>(t->fontSize), b->scale);
          // Measured with the markup stripped and wrapped at the width it will get, so a narrower
          // column gives a taller line. The box's own height is the least.
          h = std::max(h, MeasureText(ui::StripRichText(t->text), pixels, w).y);
        }
        to = {left + (right - left - w) / 2, 0, w, h};
      }
      total += to.height + (lines.empty() ? 0 : gap);
      lines.push_back({&c->gameObject(), to});
    }
    // Covers every laid card's old height and its lines with a pad above and below, so no card
    // shrinks.
    tallest = std::max({tallest, r.height, total + 2 * pad});
    laid.push_back({card, r, std::move(lines), total});
  }
  for (Card& c : laid) {
    const engine::Rect& r = c.rect;
    layout.Resize(*c.object, {r.x, r.y, r.width, tallest});
    // The lines are centred as one block: with a height of 240 and a total of 180 they start 30
    // below the top.
    float y = r.y + (tallest - c.total) / 2;
    const float gap = 6 * layout.Find(*c.object)->canvasScale;
    for (Line& l : c.lines) {
      l.to.y = y;
      y += l.to.height + gap;
      if (l.object->GetComponent<ui::Button>() || l.object->transform().Children().empty()) {
        layout.Place(*l.object, l.to);
      } else {
        const InterfaceBox* b = layout.Find(*l.object);
        // A row (the rewards) keeps its parts' sizes: moved and stretched across, not scaled.
        layout.Stretch(*l.object, {l.to.x, b->rect.y, l.to.width, b->rect.height});
        // Looked up again because the stretch has changed the box; the shift is the distance from
        // where the row now stands to the middle of its line.
        const InterfaceBox* moved = layout.Find(*l.object);
        layout.Move(*l.object, {0, 0}, 1, {0, l.to.y + (l.to.height - moved->rect.height) / 2 - moved->rect.y});
      }
    }
  }
}

void DrawOfferPicture(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  const bool video = b.object->name == "RewardedVideoCard";
  if (!IsOfferCard(b)) return;
  const engine::Rect& r = b.rect;
  const engine::Rect tile = TileOf(r);
  const float side = tile.width;
  render::Quad2D back;
  back.rect = tile;
  back.colour = theme::Colour(video ? Role::Primary : Role::Secondary);
  // Tile and mark both take the card's alpha and clip, so they fade and are cut off together with
  // it. The mark is added second to lie on the tile.
  back.colour.a *= b.alpha;
  back.radius = side * 0.22f;
  back.topLight = 0.35f;
  back.clip = b.clip;
  items.emplace_back(back);
  render::Text2D mark;
  mark.rect = tile;
  mark.text = theme::Glyph(video ? kPlay : kShare);
  mark.fontSize = side * 0.6f;
  mark.colour = theme::Colour(video ? Role::PrimaryInk : Role::Text);
  mark.colour.a *= b.alpha;
  mark.wrap = false;
  mark.icon = true;
  mark.clip = b.clip;
  items.emplace_back(std::move(mark));
}

}  // namespace app
