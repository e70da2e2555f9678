/*
 * Adds the parts panel's own marks to its tiles: a glow round the fitted part, a band of words at
 * a tile's foot, and a titled card behind the wheel colours. The draw functions return false when
 * the box is not theirs or has nothing to show, and otherwise append items through a Pen carrying
 * the box's alpha and clip. What is fitted is read afresh from the shown vehicle's record on each
 * call, so nothing is stored here. Bands and glows share helpers, which keeps the tiles alike.
 */
#include "app/window/PartTiles.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/window/MenuPen.h"
#include "app/window/Theme.h"
#include "garage/ModificationShownVehicle.h"
#include "garage/UIModificationPartPrefab.h"
#include "garage/UIModificationParts.h"
#include "platform/ui/Caption.h"
#include "platform/ui/RichText.h"
#include "texts/LanguageManager.h"

namespace app {
namespace {

using engine::Color;
using engine::Rect;
using theme::Role;

// Only the direct parent is asked, so a deeper descendant of a tile gives null.
const UIModificationPartPrefab* PartOf(const engine::GameObject& o) {
  const engine::Transform* parent = o.transform().parent();
  return parent ? parent->gameObject().GetComponent<UIModificationPartPrefab>() : nullptr;
}

// The price must be active and still hold characters once its markup is stripped; a text made of
// tags alone counts as no price.
bool ShowsPrice(const UIModificationPartPrefab& part) {
  const ui::Text* price = part.PricePartText.get();
  return price && price->gameObject().activeInHierarchy() && !ui::StripRichText(price->text).empty();
}

// Takes a pointer to the wanted text member. Without a language manager the result is empty, which
// the band drawers take as a reason to draw nothing.
std::string Word(std::string LanguageManager::*word) {
  const LanguageManager* texts = LanguageManager::Instance.get();
  return texts ? texts->*word : std::string();
}

// The chosen item's glow round its edge, `grow` design pixels out.
void Glow(Pen& pen, const Rect& r, float scale, float grow) {
  const float out = grow * scale, radius = theme::Sizes().smallRadius * 1.2f * scale;
  // The fill is all but clear, so what shows is the border. The radius grows by the same amount as
  // the rectangle, which keeps the ring's corners parallel to the tile's.
  render::Quad2D& ring = pen.Quad({r.x - out, r.y - out, r.width + 2 * out, r.height + 2 * out},
                                  PenFaded(theme::Colour(Role::Glow), 0.001f), radius + out);
  ring.borderWidth = std::max(2.0f, theme::Sizes().glowWidth * scale);
  ring.border = PenFaded(theme::Colour(Role::Glow), pen.alpha);
}

// A dark band `h` high across the tile's foot, where a price stands on the others.
Rect FootBand(Pen& pen, const Rect& r, float h) {
  const float width = r.width * 0.92f;
  // On a 100 by 100 tile a band 20 high is 92 wide and starts at 4, 76: centred, with 4% of the
  // tile left free below it.
  const Rect band{r.x + (r.width - width) / 2, r.y + r.height - h - r.height * 0.04f, width, h};
  pen.Quad(band, theme::Colour(Role::Backing), std::min(h / 2, theme::Sizes().smallRadius * pen.b.canvasScale));
  return band;
}

// Light bold words at the body's size, smaller as far as the least size where they must be.
void BandWords(Pen& pen, const Rect& at, std::string words, float font, bool wrap) {
  render::Text2D t;
  t.rect = at;
  t.text = std::move(words);
  t.fontSize = font;
  t.leastFontSize = kMinTextPixels;
  t.colour = PenFaded(theme::Colour(Role::Text), pen.alpha);
  t.bold = true;
  t.wrap = wrap;
  t.clip = pen.b.clip;
  pen.items.emplace_back(std::move(t));
}

}  // namespace

// Both names are tied to their place: the count must sit directly under the parts list and "Info"
// directly under a part tile. The same names elsewhere stay visible.
bool HiddenOnPartsPanel(const engine::GameObject& o) {
  if (o.name == "TotalPartHaveText") {
    const engine::Transform* parent = o.transform().parent();
    return parent && parent->gameObject().GetComponent<UIModificationParts>();
  }
  const UIModificationPartPrefab* part = o.name == "Info" ? PartOf(o) : nullptr;
  return part && ShowsPrice(*part);
}

bool DrawPartReason(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  const auto* part = b.object->GetComponent<UIModificationPartPrefab>();
  const auto* caption = part ? b.object->GetComponent<ui::Caption>() : nullptr;
  const engine::GameObject* lock = part ? part->Info.get() : nullptr;
  // A tile that shows a price is turned down here, and its padlock is hidden by
  // HiddenOnPartsPanel, so the band never covers a price. The caption's note only has to be
  // present; the words drawn come from the language texts.
  if (!caption || caption->note.empty() || !lock || !lock->activeInHierarchy() || ShowsPrice(*part)) return false;
  const std::string words = Word(&LanguageManager::PreviewOnlyText);
  if (words.empty()) return false;
  // A label on a dark band across the tile's foot, where a price would stand; on two lines
  // where one would not hold it.
  Pen pen{b, b.alpha, items};
  const float font = DrawnPixels(kBodyDesignPixels, b.canvasScale), pad = 6 * b.canvasScale;
  // One line where it holds a little smaller than the body's size.
  const bool twoLines = MeasureText(words, font * 0.85f, 0).x > b.rect.width * 0.92f - 2 * pad;
  const Rect band = FootBand(pen, b.rect, font * (twoLines ? 2.6f : 1.6f));
  BandWords(pen, {band.x + pad, band.y, band.width - 2 * pad, band.height}, words, font, twoLines);
  return true;
}

bool IsFittedPart(const engine::GameObject& tile) {
  if (!tile.GetComponent<UIModificationPartPrefab>()) return false;
  // Without a shown vehicle no tile counts as fitted, the default entries included.
  const GarageManager::CurrentVehicleData* entry = modification_shown_vehicle::Entry();
  if (!entry) return false;
  const Modification& fitted = entry->vehicleData.modification;
  const std::string_view name = tile.name;
  const std::pair<std::string_view, const std::string*> kinds[] = {
      {"Wheel_", &fitted.CurrentWheelName},
      {"Spoiler_", &fitted.CurrentSpoilerName},
      {"Roof_", &fitted.CurrentRoofName},
      {"Neon_", &fitted.CurrentNeonName},
  };
  for (const auto& [prefix, current] : kinds) {
    // The first matching prefix decides the answer. "Wheel_default" is fitted while the wheel name
    // is empty; otherwise the rest of the tile's name must equal the stored name exactly.
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string_view id = name.substr(prefix.size());
    // The default entry stands for none fitted.
    return current->empty() ? id == "default" : id == *current;
  }
  return false;
}

bool DrawFittedPart(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  if (!IsFittedPart(*b.object)) return false;
  Pen pen{b, b.alpha, items};
  Glow(pen, b.rect, b.canvasScale, 3);
  return true;
}

bool DrawStockPart(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  const std::string_view name = b.object->name;
  constexpr std::string_view kStock = "_default";
  // The name must be longer than the ending itself, so "_default" alone is refused. This also
  // guards the substr, whose start would wrap round for a shorter name.
  if (name.size() <= kStock.size() || name.substr(name.size() - kStock.size()) != kStock ||
      !b.object->GetComponent<UIModificationPartPrefab>()) {
    return false;
  }
  const std::string word = Word(&LanguageManager::StockPartText);
  if (word.empty()) return false;
  // On a dark band across the tile's foot, where the others show a price or why they are shown.
  Pen pen{b, b.alpha, items};
  const float font = DrawnPixels(kBodyDesignPixels, b.canvasScale), pad = 6 * b.canvasScale;
  const Rect band = FootBand(pen, b.rect, font * 1.6f);
  const bool fitted = IsFittedPart(*b.object);
  // Both are 0 when another part is fitted, so the word is then centred alone.
  const float tick = fitted ? font * 1.1f : 0, gap = fitted ? font * 0.3f : 0;
  const float room = band.width - 2 * pad - tick - gap;
  // The 4% over the measured width gives the word a little slack; the room left in the band is the
  // limit.
  const float wordWidth = std::min(room, MeasureText(word, font, 0).x * 1.04f);
  // Tick, gap and word are centred as one: in a band of 110 with 22, 6 and 50 they start 16 in.
  const float x = band.x + (band.width - tick - gap - wordWidth) / 2;
  if (fitted) {
    pen.Icon({x, band.y, tick, band.height}, theme::icon::kCheck, tick * 0.9f, theme::Colour(Role::Money));
  }
  BandWords(pen, {x + tick + gap, band.y, wordWidth, band.height}, word, font, false);
  return true;
}

// Draws the card, its title and the ring round the chosen colour, but not the swatches. The group
// must have the expected name and sit directly under the parts list, whose chosen index is needed.
bool DrawWheelColours(const InterfaceBox& group, const InterfaceLayout& layout, std::vector<render::Item2D>& items) {
  if (group.object->name != "WheelColorSelectParent" || group.alpha <= 0.05f) return false;
  const engine::Transform* holder = group.object->transform().parent();
  const auto* panel = holder ? holder->gameObject().GetComponent<UIModificationParts>() : nullptr;
  if (!panel) return false;
  bool any = false;
  Rect around{};
  std::vector<Rect> swatches;
  for (const engine::Transform* t : group.object->transform().Children()) {
    const InterfaceBox* swatch = t->gameObject().activeInHierarchy() ? layout.Find(t->gameObject()) : nullptr;
    if (!swatch) continue;
    const Rect& r = swatch->rect;
    swatches.push_back(r);
    // The first swatch starts the union; starting from the empty rectangle would stretch it to the
    // window's corner.
    if (!any) {
      around = r, any = true;
      continue;
    }
    // The far edges are taken before x and y move, since they are reckoned from the old origin.
    const float x1 = std::max(around.x + around.width, r.x + r.width), y1 = std::max(around.y + around.height, r.y + r.height);
    around.x = std::min(around.x, r.x), around.y = std::min(around.y, r.y);
    around.width = x1 - around.x, around.height = y1 - around.y;
  }
  if (!any) return false;
  const float s = group.canvasScale, pad = 20 * s, title = 52 * s;
  // At scale 1, swatches filling 200 by 100 at 500, 300 give a card of 240 by 192 at 480, 228: 20
  // on every side and 52 more above for the title.
  const Rect card{around.x - pad, around.y - pad - title, around.width + 2 * pad, around.height + 2 * pad + title};
  Pen pen{group, group.alpha, items};
  Color face = theme::Colour(Role::Panel);
  face.a = 1;
  pen.Card(card, face, theme::Colour(Role::CardEdge), 1.5f);
  pen.Text({card.x + pad, card.y + pad * 0.6f, card.width - 2 * pad, title}, Word(&LanguageManager::SelectColorText),
           theme::Sizes().label, theme::Colour(Role::Text), true);
  const int chosen = panel->WheelColorMatIndex;
  // An index below zero or past the gathered swatches leaves the card without a ring.
  if (chosen >= 0 && chosen < static_cast<int>(swatches.size())) {
    Glow(pen, swatches[static_cast<size_t>(chosen)], s, 5);
  }
  return true;
}

}  // namespace app
