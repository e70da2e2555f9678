/*
 * Draws the cards behind lists of tiles and the marks on decal tiles, and lays out the decal
 * category tabs in the band above their rows. One function turns a list's box into its card's
 * rectangle, and both the drawing and the tab fitting take it from there, so tabs and card agree.
 * What is shown or chosen is read afresh from the game's managers on each call. Fitting the tabs
 * changes boxes in the layout, so it has to come before those boxes are drawn.
 */
#include "app/window/ListPanel.h"

#include <algorithm>
#include <iterator>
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

// The parent's name is checked too, so a like-named object elsewhere does not count; an object
// without a parent gives false.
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
  // Only the layer's first child is taken as the screen. Null comes back if the manager, the layer
  // or that child is absent, or if the screen is inactive or its component disabled.
  const UIManager* ui = UIManager::Instance.get();
  const engine::GameObject* layer = ui ? ui->UIPrefabCreateTransform.get() : nullptr;
  if (!layer || layer->transform().childCount() == 0) return nullptr;
  const engine::GameObject& screen = layer->transform().GetChild(0)->gameObject();
  const auto* wrap = screen.GetComponent<UIModificationWrap>();
  return screen.activeInHierarchy() && wrap && wrap->enabled() ? wrap : nullptr;
}

// The ring lies outside the tile, and its corner radius grows by the same amount to keep the
// curves parallel. At s = 2 a 100 x 60 tile gets a 112 x 72 ring.
void Ring(Pen& pen, const Rect& r, float s) {
  const float grow = 3 * s, radius = theme::Sizes().smallRadius * 1.2f * s;
  // The fill is all but clear, so the tile's picture shows through and the border alone is seen.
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

// Matches only a button directly under the object that holds the wrap component.
bool HiddenByDecalList(const engine::GameObject& o) {
  const engine::Transform* parent = o.transform().parent();
  return o.name == "BackButton" && parent && parent->gameObject().GetComponent<UIModificationWrap>() && DecalListShown();
}

// At a canvas scale of 0.5 the margin is 10 and the decal band 65, so a decal list at y 300, 400
// high, gets a panel at y 235, 475 high. Another list of that size gets y 290 and height 420.
Rect ListPanel(const InterfaceBox& list) {
  const float s = list.canvasScale, m = kMargin * s, band = IsDecalList(*list.object) ? kTitleBand * s : m;
  const Rect& r = list.rect;
  return {r.x - m, r.y - band, r.width + 2 * m, r.height + band + m};
}

// True means the box is a tile list that is not faded out, even where nothing was drawn here.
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

// Runs at the tabs' turn and finds the list among their siblings, since a card added at the list's
// own turn would cover the tabs.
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
  // FitDecalTabs starts its row from the same 28 unit inset and label size; change them together.
  pen.Text({panel.x + 28 * s, panel.y + 8 * s, panel.width - 56 * s, (kTitleBand - 12) * s},
           texts ? texts->WrapText : std::string(), theme::Sizes().label, theme::Colour(Role::Text), true,
           render::TextAlign::Left);
  return true;
}

void FitDecalTabs(InterfaceLayout& layout) {
  if (!DecalListShown()) return;
  const InterfaceBox *tabs = nullptr, *list = nullptr, *close = nullptr;
  for (const InterfaceBox& b : layout.boxes()) {
    if (b.object->name == "DecalCategoryParent") tabs = &b;
    if (b.object->name == "CloseDecalListButton") close = &b;
    if (IsDecalList(*b.object)) list = &b;
  }
  if (!tabs || !list || !close) return;
  // These pointers lead into the layout's own boxes and are used across the Place calls below, so
  // Place must not add or remove boxes.
  std::vector<const InterfaceBox*> row;
  for (const engine::Transform* t : tabs->object->transform().Children()) {
    // Inactive tabs and those without width take no share of the band.
    const InterfaceBox* tab = t->gameObject().activeInHierarchy() ? layout.Find(t->gameObject()) : nullptr;
    if (tab && tab->rect.width > 0) row.push_back(tab);
  }
  if (row.empty()) return;
  // The tabs share the band between the panel's title and its close button, each wide enough
  // for its word under its icon.
  const float s = list->canvasScale, gap = 8 * s;
  const LanguageManager* texts = LanguageManager::Instance.get();
  const std::string title = texts ? texts->WrapText : std::string();
  const float from = ListPanel(*list).x + 28 * s + MeasureText(title, DrawnPixels(theme::Sizes().label, s), 0).x + gap;
  const float side = theme::Sizes().control * s;
  // The close button counts as a square of the theme's control size in the middle of its box, not
  // as the whole box.
  const float to = close->rect.x + (close->rect.width - side) / 2 - gap;
  const float n = static_cast<float>(row.size()), h = row.front()->rect.height;
  // With 600 pixels between the ends, five tabs and gaps of 8, each share is 113.6. Tabs 80 high
  // take it; tabs 60 high stop at 93.
  const float w = std::clamp((to - from - gap * (n - 1)) / n, h, h * 1.55f);
  // Spare room is halved to centre the row; the floor of 0 keeps a row that is too wide from
  // starting over the title.
  float x = from + std::max(0.0f, (to - from - (n * w + gap * (n - 1))) / 2);
  for (const InterfaceBox* tab : row) {
    // A copy, because Place rewrites the box this is read from.
    const Rect r = tab->rect;
    layout.Place(*tab->object, {x, r.y, w, r.height});
    x += w + gap;
  }
}

// True means the tile is a category tab or a decal, even one with no price to show; other tiles
// give false.
bool DrawDecalTile(const InterfaceBox& tile, std::vector<render::Item2D>& items) {
  if (const auto* tab = tile.object->GetComponent<UIModificationWrap_DecalCategoryButtonPrefab>()) {
    const UIModificationWrap* wrap = ShownWrap();
    Pen pen{tile, tile.alpha, items};
    const int category = static_cast<int>(tab->modificationDecalCategory);
    if (wrap && category == wrap->UIDecalCategoryIndex) Ring(pen, tile.rect, tile.canvasScale);
    // The category's word under its icon, which stands in the tab's upper half.
    static constexpr std::string LanguageManager::*kWords[] = {
        &LanguageManager::DecalFlagsText, &LanguageManager::DecalLogosText, &LanguageManager::DecalStickersText,
        &LanguageManager::DecalTattoosText, &LanguageManager::DecalWritingsText};
    const LanguageManager* texts = LanguageManager::Instance.get();
    // The table is indexed by the category's number, so its order must follow the enum's; a number
    // outside it draws no word.
    if (texts && category >= 0 && category < static_cast<int>(std::size(kWords))) {
      const Rect& r = tile.rect;
      const float s = tile.canvasScale;
      render::Text2D t;
      // Inside the tab's edge by a margin, so a long word ("STICKERS") does not fill it; a narrow
      // tab gives up the margin before the word is cut.
      t.text = texts->*kWords[category];
      const float height = r.height * 0.34f;
      t.fontSize = std::min(DrawnPixels(theme::Sizes().label, s), height * 0.8f);
      t.leastFontSize = std::min(t.fontSize, kMinTextPixels);
      const float needed = MeasureText(t.text, t.leastFontSize, 0).x * 1.1f;
      // At s = 1 in a tab 100 wide, a word needing 60 gets the full margin of 8, one needing 90
      // gets 5, and one needing 120 gets 1.
      const float margin = std::clamp((r.width - needed) / 2, 1.0f, std::max(4.0f, 8 * s));
      t.rect = {r.x + margin, r.y + r.height * 0.62f, r.width - 2 * margin, height};
      t.colour = PenFaded(theme::Colour(Role::Text), pen.alpha);
      t.bold = true;
      t.wrap = false;
      t.clip = tile.clip;
      items.emplace_back(std::move(t));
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
  // A gold price wins when it is active and above 0; otherwise the money price counts if active.
  // Neither leaves 0, and no band is drawn.
  const bool gold = decal.GoldColorActive && decal.PriceGold > 0;
  const int price = gold ? decal.PriceGold : decal.MoneyWheelActive ? decal.PriceMoney : 0;
  if (price <= 0) return true;
  // On a dark band across the tile's foot, readable over any picture.
  const float h = std::max(kMinTextPixels * 1.5f, r.height * 0.3f);
  // On a 100 x 100 tile the band is 30 high and spans y 66 to 96.
  const Rect band{r.x + r.width * 0.06f, r.y + r.height - h - r.height * 0.04f, r.width * 0.88f, h};
  Color backing = theme::Colour(Role::Panel);
  backing.a = 0.9f;
  pen.Quad(band, backing, h / 2);
  // Dividing by the scale turns window pixels back into design units, and the 0.01 floor avoids
  // dividing by zero. A band 30 high gives 18.6 at scale 1, and the cap of 20 at scale 0.5.
  pen.Reward(band, price, gold, std::min(20.0f, h * 0.62f / std::max(0.01f, s)));
  return true;
}

}  // namespace app
