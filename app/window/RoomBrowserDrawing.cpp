#include "app/window/RoomBrowserDrawing.h"

#include <algorithm>
#include <string>

#include "app/window/MenuPen.h"
#include "app/window/Theme.h"
#include "multiplayer/UIPhotonShowRoom.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "texts/LanguageManager.h"

namespace app {
namespace {

using engine::Rect;
using theme::Role;

const UIPhotonShowRoom* BrowserOf(const engine::GameObject& o) {
  const engine::Transform* parent = o.transform().parent();
  const auto* browser = parent ? parent->gameObject().GetComponent<UIPhotonShowRoom>() : nullptr;
  return browser && browser->isActiveAndEnabled() ? browser : nullptr;
}

}  // namespace

bool DrawRoomListHeads(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  const UIPhotonShowRoom* browser = BrowserOf(*b.object);
  if (!browser || browser->RoomText.get() != b.object->GetComponent<ui::Text>()) return false;
  const LanguageManager* texts = LanguageManager::Instance.get();
  const Rect& r = b.rect;
  Pen pen{b, b.alpha, items};
  pen.Quad(r, theme::Colour(Role::Panel), std::min(r.height / 2, theme::Sizes().smallRadius * b.canvasScale));
  // Over the rows' columns: the room's name, its map and mode at their left edges, the players
  // centred over their count, clear of the mode's head.
  const struct {
    std::string text;
    float from, to;
    render::TextAlign align;
  } heads[] = {
      {ui::StripRichText(browser->RoomText->text), 0.02f, 0.34f, render::TextAlign::Left},
      {texts ? texts->MapText : std::string(), 0.35f, 0.57f, render::TextAlign::Left},
      {texts ? texts->ModeText : std::string(), 0.58f, 0.68f, render::TextAlign::Left},
      {texts ? texts->PlayerCountText : std::string(), 0.69f, 0.93f, render::TextAlign::Center},
  };
  for (const auto& head : heads) {
    if (head.text.empty()) continue;
    pen.Text({r.x + r.width * head.from, r.y, r.width * (head.to - head.from), r.height}, head.text, 20,
             theme::Colour(Role::Muted), true, head.align);
  }
  return true;
}

void DrawEmptyRoomList(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  const UIPhotonShowRoom* browser = BrowserOf(*b.object);
  if (!browser || browser->RoomListContent.get() != b.object) return;
  for (const engine::Transform* row : b.object->transform().Children()) {
    if (row->gameObject().activeInHierarchy()) return;
  }
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts || texts->RoomListEmptyText.empty()) return;
  const float s = b.canvasScale;
  const Rect card{b.rect.x, b.rect.y, b.rect.width, std::min(b.rect.height, 170 * s)};
  Pen pen{b, b.alpha, items};
  render::Quad2D& back = pen.Quad(card, theme::Colour(Role::Card), theme::Sizes().radius * s);
  back.borderWidth = std::max(1.0f, 1.5f * s);
  back.border = PenFaded(theme::Colour(Role::CardEdge), b.alpha);
  pen.Icon({card.x, card.y + card.height * 0.1f, card.width, card.height * 0.42f}, 0xF0C0, 44 * s,
           theme::Colour(Role::Muted));
  pen.Text({card.x, card.y + card.height * 0.52f, card.width, card.height * 0.36f}, texts->RoomListEmptyText, 26,
           theme::Colour(Role::Text), true);
}

}  // namespace app
