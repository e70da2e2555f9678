#include "app/window/RoomBrowserDrawing.h"

#include <algorithm>
#include <string>

#include "app/window/Theme.h"
#include "multiplayer/UIPhotonShowRoom.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "texts/LanguageManager.h"

namespace app {
namespace {

using engine::Color;
using engine::Rect;
using theme::Role;

Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

const UIPhotonShowRoom* BrowserOf(const engine::GameObject& o) {
  const engine::Transform* parent = o.transform().parent();
  const auto* browser = parent ? parent->gameObject().GetComponent<UIPhotonShowRoom>() : nullptr;
  return browser && browser->isActiveAndEnabled() ? browser : nullptr;
}

render::Text2D Words(const InterfaceBox& b, const Rect& rect, const std::string& text, float designPixels, Color colour,
                     render::TextAlign align) {
  render::Text2D t;
  t.rect = rect;
  t.text = text;
  t.fontSize = std::max(designPixels * b.canvasScale, kMinTextPixels);
  t.leastFontSize = std::min(t.fontSize, kMinTextPixels);
  t.colour = Faded(colour, b.alpha);
  t.bold = true;
  t.wrap = false;
  t.align = align;
  t.clip = b.clip;
  return t;
}

}  // namespace

bool DrawRoomListHeads(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  const UIPhotonShowRoom* browser = BrowserOf(*b.object);
  if (!browser || browser->RoomText.get() != b.object->GetComponent<ui::Text>()) return false;
  const LanguageManager* texts = LanguageManager::Instance.get();
  const Rect& r = b.rect;
  render::Quad2D band;
  band.rect = r;
  band.colour = Faded(theme::Colour(Role::Panel), b.alpha);
  band.radius = std::min(r.height / 2, theme::Sizes().smallRadius * b.canvasScale);
  band.clip = b.clip;
  items.emplace_back(band);
  // Over the rows' columns: the room's name, its map and mode at the left, the players at
  // the right of their column.
  const struct {
    std::string text;
    float from, to;
    render::TextAlign align;
  } heads[] = {
      {ui::StripRichText(browser->RoomText->text), 0.02f, 0.34f, render::TextAlign::Left},
      {texts ? texts->MapText : std::string(), 0.35f, 0.57f, render::TextAlign::Left},
      {texts ? texts->ModeText : std::string(), 0.58f, 0.73f, render::TextAlign::Left},
      {texts ? texts->PlayerCountText : std::string(), 0.6f, 0.83f, render::TextAlign::Right},
  };
  for (const auto& head : heads) {
    if (head.text.empty()) continue;
    items.emplace_back(Words(b, {r.x + r.width * head.from, r.y, r.width * (head.to - head.from), r.height}, head.text, 20,
                             theme::Colour(Role::Muted), head.align));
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
  render::Quad2D back;
  back.rect = card;
  back.colour = Faded(theme::Colour(Role::Card), b.alpha);
  back.radius = theme::Sizes().radius * s;
  back.borderWidth = std::max(1.0f, 1.5f * s);
  back.border = Faded(theme::Colour(Role::CardEdge), b.alpha);
  back.clip = b.clip;
  items.emplace_back(back);
  render::Text2D icon;
  icon.rect = {card.x, card.y + card.height * 0.1f, card.width, card.height * 0.42f};
  icon.text = theme::Glyph(0xF0C0);
  icon.fontSize = 44 * s;
  icon.colour = Faded(theme::Colour(Role::Muted), b.alpha);
  icon.wrap = false;
  icon.icon = true;
  icon.clip = b.clip;
  items.emplace_back(std::move(icon));
  items.emplace_back(Words(b, {card.x, card.y + card.height * 0.52f, card.width, card.height * 0.36f},
                           texts->RoomListEmptyText, 26, theme::Colour(Role::Text), render::TextAlign::Center));
}

}  // namespace app
