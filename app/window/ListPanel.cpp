#include "app/window/ListPanel.h"

#include <algorithm>
#include <string>

#include "app/window/MenuPen.h"
#include "app/window/Theme.h"
#include "frame/UIManager.h"
#include "garage/GarageManager.h"
#include "garage/UIModificationWrap.h"
#include "garage/UIModificationWrapEntries.h"
#include "platform/engine/GameObject.h"
#include "texts/LanguageManager.h"

namespace app {
namespace {

using engine::Color;
using engine::Rect;
using theme::Role;

// Round the rows, in design pixels: the panel's margin and its title's band above them (the
// decal list's holds its category tabs and its close button too).
constexpr float kMargin = 20, kTitleBand = 130;

bool IsDecalList(const engine::GameObject& o) {
  const engine::Transform* parent = o.transform().parent();
  return o.name == "ContentDecalList" && parent && parent->gameObject().name == "DecalListParent";
}

// The scrolling lists of tiles drawn on a panel of their own: the decals, the parts' row, the
// shop's cars and the badges.
bool IsTileList(const engine::GameObject& o) {
  return IsDecalList(o) || o.name == "PartsListScrollView" || o.name == "VehicleListsParent" ||
         o.name == "AchievementsScrollView" || o.name == "SkinListsParent";
}

// The wrap panel when it is the screen shown.
const UIModificationWrap* ShownWrap() {
  const UIManager* ui = UIManager::Instance.get();
  const engine::GameObject* layer = ui ? ui->UIPrefabCreateTransform.get() : nullptr;
  if (!layer || layer->transform().childCount() == 0) return nullptr;
  const engine::GameObject& screen = layer->transform().GetChild(0)->gameObject();
  const auto* wrap = screen.GetComponent<UIModificationWrap>();
  return screen.activeInHierarchy() && wrap && wrap->enabled() ? wrap : nullptr;
}

void Ring(Pen& pen, const Rect& r, float s) {
  const float grow = 3 * s, radius = theme::Sizes().smallRadius * 1.2f * s;
  render::Quad2D& ring = pen.Quad({r.x - grow, r.y - grow, r.width + 2 * grow, r.height + 2 * grow},
                                  PenFaded(theme::Colour(Role::Glow), 0.001f), radius + grow);
  ring.borderWidth = std::max(2.0f, theme::Sizes().glowWidth * s);
  ring.border = PenFaded(theme::Colour(Role::Glow), pen.alpha);
}

}  // namespace

bool DecalListShown() {
  const UIModificationWrap* wrap = ShownWrap();
  const engine::GameObject* list = wrap ? wrap->DecalListParent.get() : nullptr;
  return list && list->activeInHierarchy();
}

bool HiddenByDecalList(const engine::GameObject& o) {
  const engine::Transform* parent = o.transform().parent();
  return o.name == "BackButton" && parent && parent->gameObject().GetComponent<UIModificationWrap>() && DecalListShown();
}

Rect ListPanel(const InterfaceBox& list) {
  const float s = list.canvasScale, m = kMargin * s, band = IsDecalList(*list.object) ? kTitleBand * s : m;
  const Rect& r = list.rect;
  return {r.x - m, r.y - band, r.width + 2 * m, r.height + band + m};
}

bool DrawListPanel(const InterfaceBox& list, std::vector<render::Item2D>& items) {
  if (!IsTileList(*list.object) || list.alpha <= 0.05f) return false;
  // The decal list's panel goes under its category tabs, before them (DrawDecalListPanel).
  if (IsDecalList(*list.object)) return true;
  Pen pen{list, list.alpha, items};
  Color face = theme::Colour(Role::Panel);
  face.a = 1;
  pen.Card(ListPanel(list), face, theme::Colour(Role::CardEdge), 1.5f);
  return true;
}

bool DrawDecalListPanel(const InterfaceBox& tabs, const InterfaceLayout& layout, std::vector<render::Item2D>& items) {
  const engine::Transform* holder = tabs.object->transform().parent();
  if (tabs.object->name != "DecalCategoryParent" || !holder) return false;
  const InterfaceBox* found = nullptr;
  for (const engine::Transform* t : holder->Children()) {
    if (IsDecalList(t->gameObject())) found = layout.Find(t->gameObject());
  }
  if (!found || found->alpha <= 0.05f) return false;
  const InterfaceBox& list = *found;
  Pen pen{list, list.alpha, items};
  const Rect panel = ListPanel(list);
  Color face = theme::Colour(Role::Panel);
  face.a = 1;
  pen.Card(panel, face, theme::Colour(Role::CardEdge), 1.5f);
  const LanguageManager* texts = LanguageManager::Instance.get();
  const float s = list.canvasScale;
  pen.Text({panel.x + 28 * s, panel.y + 8 * s, panel.width - 56 * s, (kTitleBand - 12) * s},
           texts ? texts->WrapText : std::string(), theme::Sizes().label, theme::Colour(Role::Text), true,
           render::TextAlign::Left);
  return true;
}

bool DrawDecalTile(const InterfaceBox& tile, std::vector<render::Item2D>& items) {
  if (const auto* tab = tile.object->GetComponent<UIModificationWrap_DecalCategoryButtonPrefab>()) {
    const UIModificationWrap* wrap = ShownWrap();
    Pen pen{tile, tile.alpha, items};
    if (wrap && static_cast<int>(tab->modificationDecalCategory) == wrap->UIDecalCategoryIndex) {
      Ring(pen, tile.rect, tile.canvasScale);
    }
    return true;
  }
  const auto* entry = tile.object->GetComponent<UIModificationWrap_AddDecalButtonPrefab>();
  if (!entry) return false;
  const Decals& decal = entry->decalProperties;
  Pen pen{tile, tile.alpha, items};
  const Rect& r = tile.rect;
  const float s = tile.canvasScale;
  const GarageManager* garage = GarageManager::Instance.get();
  if (garage && garage->WrapDecalChoice == decal.modificationDecalID) Ring(pen, r, s);
  const bool gold = decal.GoldColorActive && decal.PriceGold > 0;
  const int price = gold ? decal.PriceGold : decal.MoneyWheelActive ? decal.PriceMoney : 0;
  if (price <= 0) return true;
  // On a dark band across the tile's foot, readable over any picture.
  const float h = std::max(kMinTextPixels * 1.5f, r.height * 0.3f);
  const Rect band{r.x + r.width * 0.06f, r.y + r.height - h - r.height * 0.04f, r.width * 0.88f, h};
  Color backing = theme::Colour(Role::Panel);
  backing.a = 0.9f;
  pen.Quad(band, backing, h / 2);
  pen.Reward(band, price, gold, std::min(20.0f, h * 0.62f / std::max(0.01f, s)));
  return true;
}

}  // namespace app
