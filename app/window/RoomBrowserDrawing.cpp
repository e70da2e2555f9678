/*
 * Adds the room browser's column heads, backing panels and empty-list card to the frame's items.
 * The heads and the empty card are drawn from the box of one element directly under the browser,
 * and the panels from the browser's own box and the layout. Nothing is kept between calls: each
 * function reads the browser component afresh and does nothing when it is absent or disabled. The
 * panels and the empty card count rows and measure height the same way, so a change to one must be
 * made in the other.
 */
#include "app/window/RoomBrowserDrawing.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app/window/LobbyCards.h"
#include "app/window/MenuPen.h"
#include "app/window/Theme.h"
#include "multiplayer/UIPhotonShowRoom.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "texts/LanguageManager.h"

namespace app {
namespace {

using engine::Rect;
using theme::Role;

// Looks only at the direct parent, so an element nested deeper under the browser gets null, as
// does one whose browser is disabled.
const UIPhotonShowRoom* BrowserOf(const engine::GameObject& o) {
  const engine::Transform* parent = o.transform().parent();
  const auto* browser = parent ? parent->gameObject().GetComponent<UIPhotonShowRoom>() : nullptr;
  return browser && browser->isActiveAndEnabled() ? browser : nullptr;
}

}  // namespace

// Returns true only for the box whose text component is the browser's RoomText; for other boxes it
// returns false and adds nothing.
bool DrawRoomListHeads(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  const UIPhotonShowRoom* browser = BrowserOf(*b.object);
  if (!browser || browser->RoomText.get() != b.object->GetComponent<ui::Text>()) return false;
  const LanguageManager* texts = LanguageManager::Instance.get();
  const Rect& r = b.rect;
  Pen pen{b, b.alpha, items};
  // On the list's panel: a rule under the heads parts them from the rows.
  const float rule = std::max(1.0f, 1.5f * b.canvasScale);
  pen.Quad({r.x, r.y + r.height - rule, r.width, rule}, theme::Colour(Role::CardEdge), 0);
  // Over the rows' columns: the room's name, its map and mode at their left edges, the players
  // centred over their count, clear of the mode's head.
  const struct {
    // Left and right edges as fractions of the head's width: at 1000 wide, the room's name runs
    // from 21 to 310.
    std::string text;
    float from, to;
    render::TextAlign align;
  } heads[] = {
      {ui::StripRichText(browser->RoomText->text), 0.021f, 0.31f, render::TextAlign::Left},
      {texts ? texts->MapText : std::string(), 0.323f, 0.55f, render::TextAlign::Left},
      {texts ? texts->ModeText : std::string(), 0.5625f, 0.68f, render::TextAlign::Left},
      {texts ? texts->PlayerCountText : std::string(), 0.69f, 0.93f, render::TextAlign::Center},
  };
  for (const auto& head : heads) {
    // Without a language manager the last three heads are empty and skipped, but the rule and the
    // room's name are still drawn.
    if (head.text.empty()) continue;
    pen.Text({r.x + r.width * head.from, r.y, r.width * (head.to - head.from), r.height}, head.text, 20,
             theme::Colour(Role::Muted), true, head.align);
  }
  return true;
}

void DrawRoomBrowserPanels(const InterfaceBox& root, const InterfaceLayout& layout, std::vector<render::Item2D>& items) {
  const auto* browser = root.object->GetComponent<UIPhotonShowRoom>();
  if (!browser || !browser->isActiveAndEnabled() || root.alpha <= 0.05f) return;
  // The filters: their title, the search, the chips and the clearing button, on one panel.
  std::optional<Rect> filters;
  if (const ui::Text* title = browser->FilterRoomNameText.get()) GrowAround(layout, &title->gameObject(), filters);
  if (const ui::InputField* search = browser->RoomSearchInputField.get()) GrowAround(layout, &search->gameObject(), filters);
  for (const engine::GameObject* chips : {browser->FilterMapContent.get(), browser->FilterModeContent.get(),
                                          browser->FilterSettingsContent.get()}) {
    GrowAround(layout, chips, filters);
  }
  // Grows around the label's parent, so the panel takes in the whole button and not just its
  // words.
  if (const ui::Text* clear = browser->ClearAllFilterText.get(); clear && clear->transform().parent()) {
    GrowAround(layout, &clear->transform().parent()->gameObject(), filters);
  }
  PanelAround(root, filters, items);
  // The list: its heads and its rows, or the card that says there are none.
  std::optional<Rect> list;
  if (const ui::Text* heads = browser->RoomText.get()) GrowAround(layout, &heads->gameObject(), list);
  const engine::GameObject* content = browser->RoomListContent.get();
  const InterfaceBox* box = content && content->activeInHierarchy() ? layout.Find(*content) : nullptr;
  bool anyRow = false;
  if (content) {
    for (const engine::Transform* row : content->transform().Children()) {
      // Inactive rows neither stretch the panel nor count as rows.
      if (!row->gameObject().activeInHierarchy()) continue;
      anyRow = true;
      GrowAround(layout, &row->gameObject(), list);
    }
  }
  if (box && !anyRow && list) {
    // As tall as the empty list's card.
    const float bottom = box->rect.y + std::min(box->rect.height, 170 * root.canvasScale);
    list->height = std::max(list->height, bottom - list->y);
  }
  PanelAround(root, list, items);
}

void DrawEmptyRoomList(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  const UIPhotonShowRoom* browser = BrowserOf(*b.object);
  if (!browser || browser->RoomListContent.get() != b.object) return;
  // One active row is enough to leave the card out.
  for (const engine::Transform* row : b.object->transform().Children()) {
    if (row->gameObject().activeInHierarchy()) return;
  }
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts || texts->RoomListEmptyText.empty()) return;
  const float s = b.canvasScale;
  // Same height as the panel allows for in DrawRoomBrowserPanels.
  const Rect card{b.rect.x, b.rect.y, b.rect.width, std::min(b.rect.height, 170 * s)};
  Pen pen{b, b.alpha, items};
  render::Quad2D& back = pen.Quad(card, theme::Colour(Role::Card), theme::Sizes().radius * s);
  back.borderWidth = std::max(1.0f, 1.5f * s);
  // The border is set directly on the quad, so the box's alpha is applied here by hand.
  back.border = PenFaded(theme::Colour(Role::CardEdge), b.alpha);
  pen.Icon({card.x, card.y + card.height * 0.1f, card.width, card.height * 0.42f}, 0xF0C0, 44 * s,
           theme::Colour(Role::Muted));
  // Starts at 0.52 of the height, where the icon's band (0.1 plus 0.42) ends.
  pen.Text({card.x, card.y + card.height * 0.52f, card.width, card.height * 0.36f}, texts->RoomListEmptyText, 26,
           theme::Colour(Role::Text), true);
}

}  // namespace app
