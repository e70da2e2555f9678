/*
 * Draws a match's player list as a titled card fitted to its rows: it finds the screen that owns
 * the box, measures the lowest visible row and sizes the card to it.
 */
#include "app/window/MatchPlayerList.h"

#include <algorithm>
#include <optional>

#include "app/window/MenuPen.h"
#include "app/window/Theme.h"
#include "multiplayer/UIPhotonGamePlay.h"
#include "texts/LanguageManager.h"

namespace app {

using engine::Rect;
using theme::Role;

bool DrawMatchPlayerList(const InterfaceBox& b, const InterfaceLayout& layout, std::vector<render::Item2D>& items) {
  const UIPhotonGamePlay* screen = nullptr;
  for (const engine::Transform* t = b.object->transform().parent(); t && !screen; t = t->parent()) {
    screen = t->gameObject().GetComponent<UIPhotonGamePlay>();
  }
  // False leaves any other box to the caller; true claims the panel even when it has no rows.
  if (!screen || screen->PlayerListBG.get() != b.object) return false;
  const engine::GameObject* list = screen->PlayerListContent.get();
  // The rows' bottom; none: the title alone.
  float bottom = b.rect.y;
  if (list && list->activeInHierarchy()) {
    for (const engine::Transform* row : list->transform().Children()) {
      // Hidden rows and rows without a box don't stretch the card.
      const InterfaceBox* r = row->gameObject().activeInHierarchy() ? layout.Find(row->gameObject()) : nullptr;
      if (r && r->rect.height > 0) bottom = std::max(bottom, r->rect.y + r->rect.height);
    }
  }
  const float s = b.canvasScale, band = kMatchPlayerListBand * s, pad = 16 * s;
  // The band is added above the box, and the height never passes the box's own bottom. At scale 1,
  // a box at y 100, 600 high, with rows down to 300 gives a card from 44 to 316.
  const Rect card{b.rect.x, b.rect.y - band, b.rect.width, std::min(b.rect.height, bottom - b.rect.y + pad) + band};
  Pen pen{b, b.alpha, items};
  pen.Card(card, theme::Colour(Role::Panel), theme::Colour(Role::CardEdge), 1.5f);
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (texts && !texts->PlayerListText.empty()) {
    pen.Text({card.x, card.y + 8 * s, card.width, band - 8 * s}, texts->PlayerListText, 28, theme::Colour(Role::Text), true);
  }
  return true;
}

}  // namespace app
