#include "app/window/InterfaceDrawList.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/window/Theme.h"
#include "app/window/AvatarGrid.h"
#include "app/window/ChipRow.h"
#include "app/window/ControlDrawing.h"
#include "app/window/DayCards.h"
#include "app/window/ListPanel.h"
#include "app/window/PartTiles.h"
#include "app/window/BadgeCard.h"
#include "app/window/MenuReadouts.h"
#include "app/window/MenuRowFit.h"
#include "app/window/DiscWordBeside.h"
#include "app/window/ChatFieldHint.h"
#include "app/window/DiscWordRoom.h"
#include "app/window/DrivingColumnFit.h"
#include "app/window/MatchButtonRow.h"
#include "app/window/MessagePopupFit.h"
#include "app/window/ToastKind.h"
#include "app/window/SeasonRow.h"
#include "app/window/SeasonUnlockCard.h"
#include "app/window/SettingsControls.h"
#include "app/window/LobbyCards.h"
#include "app/window/MatchCardClose.h"
#include "app/window/MatchPlayerList.h"
#include "app/window/MissionCard.h"
#include "app/window/PhotoBar.h"
#include "app/window/EndCardDrawing.h"
#include "app/window/ModeCardDrawing.h"
#include "app/window/OfferPicture.h"
#include "app/window/RoomBrowserDrawing.h"
#include "app/window/StatusLine.h"
#include "app/window/WheelSlice.h"
#include "driving/HudNavigationSystemController.h"
#include "frame/UIManager.h"
#include "frame/VehicleCatalogue.h"
#include "frame/NumberText.h"
#include "frame/VehicleDatasetManager.h"
#include "garage/CarShopShared.h"
#include "garage/GarageManager.h"
#include "garage/UICarShopV2.h"
#include "garage/UICarShopVehiclePrefab.h"
#include "garage/UIModificationColorV2.h"
#include "garage/UIModificationPartPrefab.h"
#include "garage/UIModificationParts.h"
#include "garage/UIModificationSkinPrefab.h"
#include "garage/UIModificationTuning.h"
#include "garage/UIModificationWrap.h"
#include "modes/UISelectCareerMode.h"
#include "multiplayer/UIPlayerListPrefab.h"
#include "platform/hud/NavigationSystem.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Utf8Text.h"
#include "platform/paint/Texture.h"
#include "platform/rooms/RoomService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Caption.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/HSVPicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScreenReader.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/StateMark.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "services/UIDailyReward.h"
#include "texts/LanguageManager.h"

namespace app {
namespace {

using engine::Color;
using engine::Rect;

template <class T>
T* Enabled(const engine::GameObject& o) {
  for (const auto& c : o.Components()) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->isActiveAndEnabled()) return t;
  }
  return nullptr;
}

Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }
// A card's face: nothing under it shows through.
Color Opaque(Color c) { return {c.r, c.g, c.b, 1}; }
Color Times(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color Lighter(Color c, float k) { return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a}; }

float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// A label of the menu bar's items or the category chips: small words packed in a row, in the
// regular weight at every size so that the row keeps its gaps.
bool SmallLabel(const engine::GameObject& o) {
  for (const engine::Transform* t = &o.transform(); t; t = t->parent()) {
    const engine::GameObject& at = t->gameObject();
    if (at.name == "CategoryScrollView") return true;
    if (Enabled<ui::Button>(at)) return theme::ShapeOf(at, true) == theme::Shape::BarItem;
  }
  return false;
}

// The window pixels a text is drawn at: a button's label at the size its button's layout gave
// it (one size along its row), any other text never below the body size where it has room.
float TextPixels(float fontSize, const InterfaceBox& b) {
  const bool label = (b.inButton || Enabled<ui::Button>(*b.object)) && !IsModeCardText(*b.object);
  return label ? std::max(fontSize * b.scale, kMinTextPixels) : DrawnPixels(fontSize, b.scale);
}

Rect Inset(const Rect& r, float by) {
  const float d = std::min({by, r.width / 2, r.height / 2});
  return {r.x + d, r.y + d, r.width - 2 * d, r.height - 2 * d};
}

// Generated pictures: a control's parts where the design has no image of its own.
using theme::Role;
const Color kTrack = theme::Colour(Role::Track);
const Color kFill = theme::Colour(Role::Primary);
const Color kHandle = theme::Colour(Role::Text);
const Color kField = theme::Colour(Role::Field);
const Color kPlainButton = theme::Colour(Role::Card);
constexpr Color kPlaceholder{0.5f, 0.5f, 0.55f, 1};

class Painter {
 public:
  explicit Painter(std::vector<render::Item2D>& items) : items_(items) {}

  render::Quad2D& Quad(const InterfaceBox& b, const Rect& rect, Color colour) {
    render::Quad2D q;
    q.rect = rect;
    q.colour = Faded(colour, b.alpha);
    q.rotationDegrees = b.rotationDegrees;
    q.pivot = b.pivot;
    q.clip = b.clip;
    items_.emplace_back(std::move(q));
    return std::get<render::Quad2D>(items_.back());
  }

  // A rounded box of the theme: `radius` in window pixels.
  render::Quad2D& Shape(const InterfaceBox& b, const Rect& rect, Color colour, float radius, float topLight = 0) {
    render::Quad2D& q = Quad(b, rect, colour);
    q.radius = radius;
    q.topLight = topLight;
    return q;
  }

  // A soft shadow falling under a floating box.
  void Shadow(const InterfaceBox& b, const Rect& rect, float radius) {
    const theme::Metrics& m = theme::Sizes();
    const float soft = m.shadowSoftness * b.canvasScale, drop = m.shadowDrop * b.canvasScale;
    render::Quad2D& q = Quad(b, {rect.x - soft / 2, rect.y - soft / 2 + drop, rect.width + soft, rect.height + soft},
                             theme::Colour(Role::Shadow));
    q.radius = radius + soft / 2;
    q.softness = soft;
  }

  // A ring inside the box's edge: the selected state.
  void Ring(const InterfaceBox& b, const Rect& rect, Color colour, float radius, float width) {
    render::Quad2D& q = Quad(b, rect, {colour.r, colour.g, colour.b, 0.001f});
    q.radius = radius;
    q.borderWidth = width;
    q.border = Faded(colour, b.alpha);
  }

  void Icon(const InterfaceBox& b, const Rect& rect, std::string_view glyph, float pixels, Color colour) {
    if (glyph.empty() || colour.a * b.alpha <= 0 || pixels < 4) return;
    render::Text2D t;
    t.rect = rect;
    t.text = std::string(glyph);
    t.fontSize = pixels;
    t.colour = Faded(colour, b.alpha);
    t.wrap = false;
    t.clip = b.clip;
    t.icon = true;
    items_.emplace_back(std::move(t));
  }

  // `runs`, when given, are the text's parts in their own styles; a run without a colour
  // takes `colour`. `backed`: over the 3D view, on a dark backing of its own.
  void Text(const InterfaceBox& b, const Rect& rect, const std::string& text, float fontSize, Color colour,
            bool bold = false, bool wrap = true, std::vector<render::TextRun> runs = {}, bool backed = false,
            render::TextAlign align = render::TextAlign::Center,
            render::TextVerticalAlign down = render::TextVerticalAlign::Middle) {
    if (text.empty() || colour.a * b.alpha <= 0) return;
    render::Text2D t;
    t.align = align;
    t.verticalAlign = down;
    t.tabularFigures = true;
    t.rect = rect;
    t.text = text;
    t.fontSize = TextPixels(fontSize, b);
    if (const float given = std::max(fontSize * b.scale, kMinTextPixels); t.fontSize > given) {
      // Grown only as far as its box has the room.
      const engine::Vector2 size = MeasureText(text, t.fontSize, wrap ? rect.width : 0);
      float k = 1;
      if (size.x > rect.width && size.x > 0) k = std::min(k, rect.width / size.x);
      if (size.y > rect.height && size.y > 0) k = std::min(k, rect.height / size.y);
      t.fontSize = std::max(given, t.fontSize * k);
    }
    t.colour = Faded(colour, b.alpha);
    t.bold = bold;
    t.wrap = wrap;
    t.clip = b.clip;
    t.rotationDegrees = b.rotationDegrees;
    t.runs = std::move(runs);
    // Too long for its box, a text shrinks, then ends with an ellipsis.
    t.leastFontSize = std::min(t.fontSize, kMinTextPixels);
    bool light = Luminance(colour) > 0.6f;
    for (const render::TextRun& run : t.runs) light = light || (run.colour && Luminance(*run.colour) > 0.6f);
    if (backed) {
      // As wide as the text's longest line, as tall as its lines, within its box.
      const float pad = theme::Sizes().backingPad * b.canvasScale;
      const engine::Vector2 size = MeasureText(text, t.fontSize, wrap ? rect.width : 0);
      const float w = std::min(rect.width + pad, size.x + 2 * pad), h = std::min(rect.height + pad, size.y + pad);
      // Where the text sits in its box, its backing with it.
      const float x = align == render::TextAlign::Left    ? rect.x - pad
                      : align == render::TextAlign::Right ? rect.x + rect.width + pad - w
                                                          : rect.x + (rect.width - w) / 2;
      const float y = down == render::TextVerticalAlign::Top      ? rect.y - pad / 2
                      : down == render::TextVerticalAlign::Bottom ? rect.y + rect.height + pad / 2 - h
                                                                  : rect.y + (rect.height - h) / 2;
      Rect back{x, y, w, h};
      // Never cut by the window's top or left edge (the rate readout in the corner).
      const float margin = 4 * b.canvasScale, dx = std::max(0.0f, margin - back.x), dy = std::max(0.0f, margin - back.y);
      back.x += dx;
      back.y += dy;
      t.rect.x += dx;
      t.rect.y += dy;
      render::Quad2D q;
      q.rect = back;
      q.colour = Faded(theme::Colour(Role::Backing), b.alpha);
      q.radius = std::min(h / 2, theme::Sizes().smallRadius * b.canvasScale);
      q.rotationDegrees = b.rotationDegrees;
      q.clip = b.clip;
      items_.emplace_back(std::move(q));
    } else if (light) {
      // A light text keeps a dark shadow, readable over light pictures and the 3D world.
      render::Text2D shadow = t;
      const float by = std::max(1.0f, t.fontSize / 14);
      shadow.rect.x += by;
      shadow.rect.y += by;
      shadow.colour = {0, 0, 0, t.colour.a * 0.6f};
      for (render::TextRun& run : shadow.runs) run.colour.reset();
      items_.emplace_back(std::move(shadow));
    }
    items_.emplace_back(std::move(t));
  }

 private:
  std::vector<render::Item2D>& items_;
};

std::shared_ptr<const paint::Texture> PixelsOf(const ui::Image& image) {
  if (!image.sprite) return nullptr;
  auto texture = std::dynamic_pointer_cast<const paint::Texture>(image.sprite->texture);
  return texture && texture->HasPixels() ? texture : nullptr;
}

// Round shapes: a disc filling its box, or a round slice whose tip is the box's pivot and whose
// arc touches the box's opposite side (a wheel's slice), turned with the box. Strips build
// the half discs.
constexpr int kStrips = 24;

void DrawDisc(Painter& p, const InterfaceBox& b, Color colour) {
  const Rect& r = b.rect;
  const float side = std::min(r.width, r.height);
  p.Shape(b, {r.x + (r.width - side) / 2, r.y + (r.height - side) / 2, side, side}, colour, side / 2).rotationDegrees = 0;
}

void DrawWedge(Painter& p, const InterfaceBox& b, Color colour) {
  // The tip at the bottom (the box above it) or at the top; the far edge an arc.
  render::Quad2D& q = p.Quad(b, b.rect, colour);
  q.picture = SlicePicture(b.rect.width, b.rect.height, b.pivot.y >= 0.5f);
}

void DiscAt(Painter& p, const InterfaceBox& b, float cx, float cy, float radius, Color colour) {
  InterfaceBox box = b;
  box.rect = {cx - radius, cy - radius, 2 * radius, 2 * radius};
  box.rotationDegrees = 0;
  DrawDisc(p, box, colour);
}

// A part's picture where the list names one without pixels: drawn from its kind, in the
// upper part of its tile.
void DrawPartPicture(Painter& p, const InterfaceBox& b, const std::string& name, Color tint) {
  const Rect& r = b.rect;
  const Rect area{r.x + r.width * 0.2f, r.y + r.height * 0.12f, r.width * 0.6f, r.height * 0.5f};
  const float cx = area.x + area.width / 2, cy = area.y + area.height / 2, side = std::min(area.width, area.height);
  // Light on the dark tile: the part, with its metal a step darker.
  const Color dark{0.86f, 0.89f, 0.94f, 1}, metal{0.45f, 0.5f, 0.58f, 1};
  if (name.find("Wheel") != std::string::npos) {
    DiscAt(p, b, cx, cy, side / 2, dark);
    DiscAt(p, b, cx, cy, side * 0.32f, metal);
    for (int i = 0; i < 3; ++i) {
      render::Quad2D& spoke = p.Quad(b, {cx - side * 0.3f, cy - side * 0.03f, side * 0.6f, side * 0.06f}, dark);
      spoke.rotationDegrees = 60.0f * static_cast<float>(i);
      spoke.pivot = {0.5f, 0.5f};
    }
    DiscAt(p, b, cx, cy, side * 0.09f, dark);
  } else if (name.find("Spoiler") != std::string::npos) {
    p.Quad(b, {area.x, cy - side * 0.2f, area.width, side * 0.14f}, dark).rotationDegrees = 0;
    for (float at : {0.25f, 0.75f}) {
      p.Quad(b, {area.x + area.width * at - side * 0.04f, cy - side * 0.06f, side * 0.08f, side * 0.3f}, dark)
          .rotationDegrees = 0;
    }
  } else if (name.find("Roof") != std::string::npos) {
    p.Quad(b, {area.x + area.width * 0.22f, cy - side * 0.25f, area.width * 0.56f, side * 0.22f}, dark).rotationDegrees = 0;
    p.Quad(b, {area.x, cy - side * 0.03f, area.width, side * 0.24f}, dark).rotationDegrees = 0;
  } else if (name.find("Neon") != std::string::npos) {
    // The neon's own colour glows under a car's outline.
    p.Quad(b, {area.x, cy + side * 0.12f, area.width, side * 0.12f}, Lighter(tint, 0.2f)).rotationDegrees = 0;
    p.Quad(b, {area.x + area.width * 0.05f, cy - side * 0.22f, area.width * 0.9f, side * 0.3f}, dark).rotationDegrees = 0;
  }
}

// The upper half of a disc standing on (cx, base).
void HalfDiscAt(Painter& p, const InterfaceBox& b, float cx, float base, float radius, Color colour) {
  constexpr int kHalfStrips = kStrips / 2;
  const float h = radius / kHalfStrips;
  for (int i = 0; i < kHalfStrips; ++i) {
    const float mid = h * (static_cast<float>(i) + 0.5f), half = std::sqrt(std::max(0.0f, radius * radius - mid * mid));
    p.Quad(b, {cx - half, base - h * static_cast<float>(i + 1) - 0.5f, 2 * half, h + 1}, colour).rotationDegrees = 0;
  }
}

// The avatars have no pictures of their own: each is drawn as a head and shoulders on a disc
// of its own colour, told apart by the number in its name ("Avatar_07").
bool IsAvatar(const std::string& name) { return name.rfind("Avatar_", 0) == 0; }

void DrawAvatar(Painter& p, const InterfaceBox& b, const std::string& name, float alpha) {
  static constexpr Color kBacks[] = {
      {0.20f, 0.45f, 0.85f, 1}, {0.85f, 0.35f, 0.25f, 1}, {0.20f, 0.62f, 0.35f, 1}, {0.62f, 0.32f, 0.75f, 1},
      {0.90f, 0.60f, 0.15f, 1}, {0.15f, 0.60f, 0.65f, 1}, {0.80f, 0.25f, 0.50f, 1}, {0.45f, 0.50f, 0.58f, 1},
  };
  const int number = std::atoi(name.c_str() + 7);
  const Color back = Faded(kBacks[static_cast<size_t>(std::max(0, number - 1)) % std::size(kBacks)], alpha);
  const Color figure = Faded(Color{0.96f, 0.95f, 0.92f, 1}, alpha);
  const Rect& r = b.rect;
  const float side = std::min(r.width, r.height) * 0.86f, cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  DiscAt(p, b, cx, cy, side / 2, back);
  const float bottom = cy + side * 0.36f;
  HalfDiscAt(p, b, cx, bottom, side * 0.3f, figure);
  DiscAt(p, b, cx, cy - side * 0.1f, side * 0.17f, figure);
}

// A padlock from the icon face.
void DrawLock(Painter& p, const InterfaceBox& b, Color ink) {
  const float side = std::min(b.rect.width, b.rect.height);
  p.Icon(b, b.rect, theme::Glyph(theme::icon::kLock), side * 0.85f, ink);
}

// The room screens' marks: a browser row's padlock and its open dot or FULL, a player's ready
// tick. False when the object is none of them.
bool DrawRoomMark(Painter& p, const InterfaceBox& b) {
  const std::string_view name = std::string_view(b.object->name).substr(0, b.object->name.find('('));
  const float side = std::min(b.rect.width, b.rect.height);
  if (name == "LockBG") {
    DrawLock(p, b, theme::Colour(Role::Gold));
    return true;
  }
  if (name == "PlayerReadyIcon") {
    p.Icon(b, b.rect, theme::Glyph(theme::icon::kCheck), side * 0.8f, theme::Colour(Role::Money));
    return true;
  }
  if (name == "PlayerSpeakingMark") {
    // Who talks now: a green microphone on a dark disc, shown while the voice plays.
    constexpr char32_t kMicrophone = 0xF130;
    InterfaceBox disc = b;
    disc.rect = {b.rect.x + (b.rect.width - side) / 2, b.rect.y + (b.rect.height - side) / 2, side, side};
    DrawDisc(p, disc, theme::Colour(Role::Backing));
    p.Icon(b, disc.rect, theme::Glyph(kMicrophone), side * 0.6f, theme::Colour(Role::Money));
    return true;
  }
  if (name != "RoomAvailableIcon") return false;
  const auto* caption = b.object->GetComponent<ui::Caption>();
  if (caption && !caption->note.empty()) {
    p.Shape(b, b.rect, theme::Colour(Role::Locked), b.rect.height / 2);
    p.Text(b, b.rect, caption->note, 18, theme::Colour(Role::Text), true, false);
  } else {
    InterfaceBox dot = b;
    dot.rect = {b.rect.x + (b.rect.width - side * 0.5f) / 2, b.rect.y + side * 0.25f, side * 0.5f, side * 0.5f};
    DrawDisc(p, dot, theme::Colour(Role::Money));
  }
  return true;
}

// A field's placeholder once something is typed in the field: hidden, as fields do.
bool TypedOver(const engine::GameObject& o) {
  const engine::Transform* parent = o.transform().parent();
  const auto* field = parent ? Enabled<ui::InputField>(parent->gameObject()) : nullptr;
  return field && o.name == "Placeholder" && field->textComponent.get() != Enabled<ui::Text>(o) && !field->text().empty();
}

// A chat view without a picture of its own reads as a panel round its lines.
void DrawChatPanel(Painter& p, const InterfaceBox& b) {
  if (std::string_view(b.object->name) != "ChatScrollView" || Enabled<ui::Image>(*b.object)) return;
  p.Shape(b, b.rect, theme::Colour(Role::Panel), theme::Sizes().radius * b.canvasScale, 0.12f);
  // No line yet: a faint speech mark says what the empty view is for.
  const engine::Transform* lines = b.object->transform().Find("CurrentChannelText");
  const auto* text = lines ? Enabled<ui::Text>(lines->gameObject()) : nullptr;
  if (text && ui::StripRichText(text->text).empty()) {
    const float side = std::min(b.rect.height * 0.3f, 96 * b.canvasScale);
    p.Icon(b, {b.rect.x, b.rect.y + (b.rect.height - side) / 2, b.rect.width, side}, theme::Glyph(0xF086), side * 0.8f,
           Faded(theme::Colour(Role::Muted), 0.5f));
  }
}

// A crown in the box: a band with three points on it, a bead on each; the icon face has none.
void DrawCrown(Painter& p, const InterfaceBox& b, const Rect& at) {
  InterfaceBox flat = b;
  flat.rotationDegrees = 0;
  flat.pivot = {0.5f, 0.5f};
  const Color gold = theme::Colour(Role::Gold), rim = Times(gold, 0.7f);
  const float w = at.width, bead = w * 0.18f;
  // A point is a square turned on its corner (its tip at `tip`), its lower half hidden in the band.
  const struct {
    float x, size, tip;
  } points[] = {{0.2f, 0.34f, 0.2f}, {0.5f, 0.42f, 0.06f}, {0.8f, 0.34f, 0.2f}};
  for (const auto& point : points) {
    const float s = w * point.size, centre = at.y + w * point.tip + s * 0.7071f;
    p.Quad(flat, {at.x + w * point.x - s / 2, centre - s / 2, s, s}, gold).rotationDegrees = 45;
  }
  p.Shape(flat, {at.x + w * 0.06f, at.y + w * 0.52f, w * 0.88f, w * 0.34f}, gold, w * 0.05f);
  p.Shape(flat, {at.x + w * 0.06f, at.y + w * 0.78f, w * 0.88f, w * 0.08f}, rim, w * 0.03f);
  for (const auto& point : points) {
    p.Shape(flat, {at.x + w * point.x - bead / 2, at.y + w * point.tip - bead / 2, bead, bead}, gold, bead / 2);
  }
}

// The room owner's row in a player list: a gold crown before the name.
void DrawOwnerMark(Painter& p, const InterfaceBox& b) {
  const auto* row = b.object->GetComponent<UIPlayerListPrefab>();
  const rooms::RoomClient* client = row ? rooms::InstalledClient() : nullptr;
  if (!client || !client->InRoom() || row->ActorNumber != client->Room().master) return;
  const float side = std::min(b.rect.height * 0.5f, 40 * b.canvasScale);
  DrawCrown(p, b, {b.rect.x + 14 * b.canvasScale, b.rect.y + (b.rect.height - side) / 2, side, side});
}

// Every text shown in or under the object is a price: nothing on it says what it sells.
bool ShowsOnlyPrices(const engine::GameObject& o, bool& any) {
  if (const auto* text = Enabled<ui::Text>(o); text && !ui::StripRichText(text->text).empty()) {
    const auto* caption = o.GetComponent<ui::Caption>();
    if (!caption || caption->unit.empty()) return false;
    any = true;
  }
  for (const engine::Transform* t : o.transform().Children()) {
    const engine::GameObject& c = t->gameObject();
    if (c.activeInHierarchy() && !ShowsOnlyPrices(c, any)) return false;
  }
  return true;
}

// The car of a shop's card, when the object is one.
const ::VehicleData* ShopCardCar(const engine::GameObject& o) {
  const VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  if (!dataset || !o.GetComponent<UICarShopVehiclePrefab>()) return nullptr;
  // The card's name read as a car once, not each record's car named to compare it (each name
  // copies out the whole list of names).
  const std::optional<VehicleID> id = engine::EnumFromName<VehicleID>(o.name);
  for (const ::VehicleData& record : dataset->currentVehicleDataset.VehicleData) {
    if (id ? record.vehicleID == *id : engine::EnumName(record.vehicleID) == o.name) return &record;
  }
  return nullptr;
}

// Owned: a tick; given for an ad: a padlock and the ad's word.
void DrawShopCardState(Painter& p, const InterfaceBox& b, const ::VehicleData& car, const Rect& at) {
  const float pixels = std::max(kMinTextPixels, at.height * 0.6f);
  const Rect mark{at.x + (at.width - at.height) / 2, at.y, at.height, at.height};
  if (car.isBuy) return p.Icon(b, mark, theme::Glyph(theme::icon::kCheck), pixels, theme::Colour(Role::Money));
  const LanguageManager* texts = LanguageManager::Instance.get();
  const std::string word = texts ? texts->WatchAdText : std::string();
  if (word.empty()) return p.Icon(b, mark, theme::Glyph(theme::icon::kLock), pixels, theme::Colour(Role::Locked));
  p.Icon(b, {at.x, at.y, at.height, at.height}, theme::Glyph(theme::icon::kLock), pixels, theme::Colour(Role::Locked));
  p.Text(b, {at.x + at.height, at.y, at.width - at.height, at.height}, word, 16, theme::Colour(Role::Muted), true, false);
}

// A car's card of the shop's list showing a price alone is named in its upper part by the car's
// name, as the terminal names it. Other tiles (a skin, a part) have no name of their own to show:
// their picture and price say what they are.
// `left` is what a picture at the card's left takes of it.
void NamePricedCard(Painter& p, const InterfaceBox& b, Color under, float left = 0, const std::string* named = nullptr) {
  bool any = false;
  const ::VehicleData* car = ShopCardCar(*b.object);
  if (!car || !ShowsOnlyPrices(*b.object, any)) return;
  // A shop's car without a price is owned or given for an ad: named all the same, its state
  // where the price would be.
  if (any) car = nullptr;
  const Rect& r = b.rect;
  const Color ink = Luminance(under) > 0.5f ? Color{0.08f, 0.1f, 0.15f, 1} : engine::Color::White();
  // At the body's size, drawn smaller as far as the least size to hold one line; only a name
  // far too long for one line even then takes two.
  const std::string name = named ? *named : ui::ReadableName(b.object->name);
  const float room = r.width - left - 7;
  const bool twoLines = MeasureText(name, kMinTextPixels, 0).x > room * 1.25f;
  p.Text(b, {r.x + left + 3, r.y + 3, room, r.height * (twoLines ? 0.52f : 0.45f)}, name, kBodyDesignPixels, ink, true, twoLines);
  if (car) DrawShopCardState(p, b, *car, {r.x + left + 6, r.y + r.height * 0.5f, r.width - left - 12, r.height * 0.4f});
}

// Scrolled wholly out of its list's box: nothing of it shows, so no picture is made for it.
bool ClippedAway(const InterfaceBox& b) {
  const Rect& c = b.clip;
  const Rect& r = b.rect;
  return c.width >= 0 && (r.x >= c.x + c.width || r.x + r.width <= c.x || r.y >= c.y + c.height || r.y + r.height <= c.y);
}

// Where a tile shows its picture: a card wider than tall at its left, below the middle where
// its texts come first (a day's card), any other tile in its upper part; fitted to the
// picture's shape.
Rect PictureSlot(const Rect& r, float aspect, bool belowTexts = false) {
  const bool wide = r.width > 1.6f * r.height, tall = belowTexts && !wide;
  const float pad = std::max(2.0f, std::min(r.width, r.height) * 0.08f);
  const Rect room = wide   ? Rect{r.x + pad, r.y + pad, std::min(r.width * 0.42f, (r.height - 2 * pad) * aspect), r.height - 2 * pad}
                    : tall ? DayCarSlot(r)
                           : Rect{r.x + r.width * 0.1f, r.y + r.height * 0.1f, r.width * 0.8f, r.height * 0.52f};
  const float w = std::min(room.width, room.height * aspect), h = w / std::max(aspect, 0.01f);
  return {room.x + (wide ? 0 : (room.width - w) / 2), room.y + (room.height - h) / 2, w, h};
}

// A card's picture across its top inside a small margin, in its upper half.
Rect CardHeadSlot(const Rect& r, float aspect) {
  const float pad = std::max(2.0f, std::min(r.width, r.height) * 0.04f);
  const float w = std::min(r.width - 2 * pad, (r.height * 0.5f - pad) * aspect), h = w / std::max(aspect, 0.01f);
  return {r.x + (r.width - w) / 2, r.y + pad, w, h};
}

// The picture the book gives an image: over its tile's picture place, or as the image itself.
void DrawShownPicture(Painter& p, const InterfaceBox& b, const ShownPicture& shown, const ui::Image& image,
                      bool fillsWindow = false, const Rect* slot = nullptr) {
  Rect rect = b.rect;
  if (slot) {
    rect = *slot;
  } else if (fillsWindow && shown.aspect > 0 && !shown.onTile && !shown.heading) {
    // A picture behind a whole screen covers the window at any shape, its overflow cut off.
    const float w = std::max(rect.width, rect.height * shown.aspect), h = w / shown.aspect;
    rect = {rect.x + (rect.width - w) / 2, rect.y + (rect.height - h) / 2, w, h};
  } else if (shown.onTile) {
    rect = shown.headsCard ? CardHeadSlot(b.rect, shown.aspect) : PictureSlot(b.rect, shown.aspect, shown.belowTexts);
  } else if (shown.heading) {
    const float h = b.rect.height * 0.22f, w = std::min(h * shown.aspect, b.rect.width * 0.5f);
    rect = {b.rect.x + (b.rect.width - w) / 2, b.rect.y + b.rect.height * 0.08f, w, w / shown.aspect};
  } else if (shown.aspect > 0) {
    // Kept in shape, centred in its box.
    const float w = std::min(rect.width, rect.height * shown.aspect), h = w / shown.aspect;
    rect = {rect.x + (rect.width - w) / 2, rect.y + (rect.height - h) / 2, w, h};
  }
  render::Quad2D& q = p.Quad(b, rect, {1, 1, 1, image.color.a});
  if (shown.onTile || shown.heading) {
    q.rotationDegrees = 0;
    q.radius = std::min(rect.height / 4, theme::Sizes().smallRadius * b.canvasScale);
  }
  q.picture = shown.drawing;
  q.texture = shown.texture;
  q.renderTarget = shown.render;
}

// A round button's disc: centred in its box, or at its top where the box is taller than wide,
// leaving the room under it for the button's word.
// `least`: the disc's least side in window pixels, within the box's longer side (a back or close
// button the design drew flat and wide).
// `wordRoom`: the height a tall button keeps under its disc for its word.
Rect RoundFace(const Rect& r, float least = 0, float wordRoom = 0) {
  if (r.height > r.width * 1.05f) {
    const float side = std::min({r.width, r.height * 0.7f, wordRoom > 0 ? r.height - wordRoom : r.height});
    return {r.x + (r.width - side) / 2, r.y, side, side};
  }
  const float side = std::max(std::min(r.width, r.height), std::min({least, r.width, 2 * r.height}));
  return {r.x + (r.width - side) / 2, r.y + (r.height - side) / 2, side, side};
}

// A driving disc's word under it at the labels' size, and the room kept for it there: its line,
// its backing and a gap above and below, so it touches neither its disc nor the next.
struct DiscWord {
  float pixels = 0;
  float room = 0;
  float above = 0;  // from the disc to the word's line
};
DiscWord DiscWordOf(const engine::GameObject& o, const Rect& r, float canvasScale) {
  const engine::Transform* holder = o.transform().parent();
  if (!holder || r.height <= r.width * 1.05f || theme::WordEntry(o.name).empty() ||
      !theme::DrivingDisc(std::string_view(o.name).substr(0, o.name.find('(')), holder->gameObject().name)) {
    return {};
  }
  const DiscWordRoom room(canvasScale);
  return {room.pixels, room.Total(), room.above};
}

// A back or close button's disc is of one size everywhere, in window pixels.
float ControlSide(const engine::GameObject& o, float canvasScale) {
  const theme::Control c = theme::ControlOf(o.name);
  return c == theme::Control::Back || c == theme::Control::Close ? theme::Sizes().control * canvasScale : 0;
}

// The shop's discount on the car on show.
int ShopDiscount() {
  const UIManager* manager = UIManager::Instance.get();
  const engine::GameObject* layer = manager ? manager->UIPrefabCreateTransform.get() : nullptr;
  if (layer && layer->transform().childCount() > 0) {
    if (const auto* shop = layer->transform().GetChild(0)->gameObject().GetComponent<UICarShopV2>()) {
      return shop->VehicleMoneyDiscountPercent;
    }
  }
  return 0;
}

// A coin of the currency, its face inside a darker rim.
void DrawCoin(Painter& p, const InterfaceBox& b, const Rect& at, Role currency) {
  InterfaceBox disc = b;
  disc.rotationDegrees = 0;
  disc.rect = at;
  DrawDisc(p, disc, Times(theme::Colour(currency), 0.6f));
  disc.rect = Inset(at, at.width * 0.16f);
  DrawDisc(p, disc, theme::Colour(currency));
}

// A BUY pill's word, then its price and the currency's coin, in one line on the pill.
void DrawPricedWords(Painter& p, const InterfaceBox& b, const Rect& label, float pixels, const std::string& words,
                     const std::string& price, Role currency, Color ink) {
  float wordsWidth = MeasureText(words, pixels, 0).x, priceWidth = MeasureText(price, pixels, 0).x;
  float gap = pixels * 0.5f, coin = pixels * 0.9f;
  float total = wordsWidth + (price.empty() ? 0 : gap + priceWidth + coin * 1.3f);
  if (total > label.width && total > 0) {
    const float fit = std::max(kMinTextPixels / pixels, label.width / total);
    pixels *= fit, wordsWidth *= fit, priceWidth *= fit, gap *= fit, coin *= fit, total *= fit;
  }
  const float x = label.x + (label.width - total) / 2, scale = std::max(0.01f, b.scale);
  p.Text(b, {x, label.y, wordsWidth, label.height}, words, pixels / scale, ink, true, false);
  if (price.empty()) return;
  p.Text(b, {x + wordsWidth + gap, label.y, priceWidth, label.height}, price, pixels / scale, ink, true, false);
  DrawCoin(p, b, {x + total - coin, label.y + (label.height - coin) / 2, coin, coin}, currency);
}

// The shop's BUY: the car on show's price.
void DrawCarPriceWords(Painter& p, const InterfaceBox& b, const Rect& label, float pixels, const std::string& words,
                       Color ink) {
  const ::VehicleData* car = CarShopShared::BrowsedRecord();
  const std::string price = car ? NumberText::N0(CarShopShared::Price(*car, ShopDiscount())) : std::string();
  DrawPricedWords(p, b, label, pixels, words, price, car && car->BuyWithGold ? Role::Gold : Role::Money, ink);
}

// The shown text of the object's child of that name, or null.
const ui::Text* ChildWords(const engine::GameObject& holder, std::string_view name) {
  for (const engine::Transform* t : holder.transform().Children()) {
    const engine::GameObject& c = t->gameObject();
    if (c.name != name || !c.activeInHierarchy()) continue;
    const auto* text = Enabled<ui::Text>(c);
    return text && !ui::StripRichText(text->text).empty() ? text : nullptr;
  }
  return nullptr;
}

// Under the car a buy asks about: its name, then its price with the currency's coin.
void DrawBuyLine(Painter& p, const InterfaceBox& b, const Rect& line) {
  const ::VehicleData* car = CarShopShared::BrowsedRecord();
  if (!car) return;
  const std::string name = ui::ReadableName(std::string(engine::EnumName(car->vehicleID)));
  const std::string price = NumberText::N0(CarShopShared::Price(*car, ShopDiscount()));
  // The line keeps inside the card with room at both ends: a long name takes a smaller size.
  const float room = line.width * 0.8f;
  float pixels = std::max(kMinTextPixels, line.height * 0.42f);
  float nameWidth = MeasureText(name, pixels, 0).x, priceWidth = MeasureText(price, pixels, 0).x;
  float gap = pixels * 0.8f, coin = pixels;
  float total = nameWidth + gap + priceWidth + gap / 2 + coin;
  if (total > room) {
    const float fit = std::max(kMinTextPixels / pixels, room / total);
    pixels *= fit, nameWidth *= fit, priceWidth *= fit, gap *= fit, coin *= fit, total *= fit;
  }
  const float x = line.x + (line.width - total) / 2;
  const float scale = std::max(0.01f, b.scale);
  p.Text(b, {x, line.y, nameWidth, line.height}, name, pixels / scale, theme::Colour(Role::Text), true, false);
  const Role currency = car->BuyWithGold ? Role::Gold : Role::Money;
  p.Text(b, {x + nameWidth + gap, line.y, priceWidth, line.height}, price, pixels / scale, theme::Colour(currency), true,
         false);
  InterfaceBox disc = b;
  disc.rotationDegrees = 0;
  disc.rect = {x + total - coin, line.y + (line.height - coin) / 2, coin, coin};
  DrawDisc(p, disc, Times(theme::Colour(currency), 0.6f));
  disc.rect = Inset(disc.rect, coin * 0.16f);
  DrawDisc(p, disc, theme::Colour(currency));
}

// The card a popup without a panel of its own is drawn as, round what it shows (`around`): its
// content's size, 40 % of the window wide at the least, centred across the window and clear of
// its edges where its content is.
Rect PopupCard(const Rect& around, float canvasScale, int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float pad = 28 * canvasScale, margin = 24 * canvasScale;
  Rect card = Inset(around, -pad);
  // Centred across the window, as wide as what it shows either side of the middle.
  const float half = std::max({0.2f * w, w / 2 - card.x, card.x + card.width - w / 2});
  card.x = w / 2 - half;
  card.width = 2 * half;
  // Off the window's edges, where that leaves what it shows on it.
  if (card.y < margin && around.y >= margin + pad / 2) {
    card.height -= margin - card.y;
    card.y = margin;
  }
  // Grown up past the top: down again as far as its content lets it.
  if (card.y < margin) card.y = std::max(card.y, std::min(margin, around.y - pad));
  const float bottom = card.y + card.height;
  if (bottom > h - margin && around.y + around.height <= h - margin - pad / 2) card.height -= bottom - (h - margin);
  if (card.x < margin && around.x >= margin + pad / 2) {
    card.width -= 2 * (margin - card.x);
    card.x = margin;
  }
  return card;
}

// The box covers the whole window: a popup's backdrop.
bool CoversWindow(const Rect& r, int width, int height) {
  return r.x <= 1 && r.y <= 1 && r.x + r.width >= static_cast<float>(width) - 1 &&
         r.y + r.height >= static_cast<float>(height) - 1;
}

// A paint panel's section head ("MAIN COLOR" over its picker): a press opens the section, but
// it reads as the section's title on the panel, not as a button.
bool IsSectionHead(const engine::GameObject& o) {
  const engine::Transform* parent = o.transform().parent();
  auto endsWith = [](std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
  };
  return parent && endsWith(o.name, "HeaderButton") && endsWith(parent->gameObject().name, "Section");
}

bool Below(const engine::GameObject& o, const engine::GameObject& above) {
  const engine::Transform* parent = o.transform().parent();
  return parent && parent->IsChildOf(above.transform());
}

// What a popup shows on the window: the card it stands on (its own panel, or one drawn round
// its content) and the heading picture over its title.
struct PopupFrame {
  Rect card;
  bool drawsCard = false;  // no panel of its own: the window draws the card
  std::optional<Rect> headingAt, headingLine;
};

std::optional<PopupFrame> PopupFrameOf(const InterfaceLayout& layout, const InterfaceBox& b, const ShownPicture* shown,
                                       int width, int height) {
  const engine::GameObject& o = *b.object;
  std::optional<Rect> around;
  float panel = 0;
  const InterfaceBox* header = nullptr;
  for (const InterfaceBox& d : layout.boxes()) {
    if (!Below(*d.object, o)) continue;
    if (d.object->name == "HeaderText") header = &d;
    if (d.alpha <= 0.05f || CoversWindow(d.rect, width, height)) continue;
    if (d.rect.width <= 0 || d.rect.height <= 0) continue;
    // The menu bar a popup carries (the settings') stays the bar along the window's edges.
    bool inBar = false;
    for (const engine::Transform* t = d.object->transform().parent(); t && !inBar; t = t->parent()) {
      inBar = t->gameObject().name == "TemplateTopBottom";
    }
    if (inBar || d.object->name == "TemplateTopBottom") continue;
    // A text the popup was given nothing for shows nothing: it takes no room on the card.
    if (const auto* t = Enabled<ui::Text>(*d.object);
        t && ui::StripRichText(t->text).empty() && !Enabled<ui::Image>(*d.object) && !Enabled<ui::Button>(*d.object)) {
      continue;
    }
    const Rect& r = d.rect;
    around = around ? Rect{std::min(around->x, r.x), std::min(around->y, r.y),
                           std::max(around->x + around->width, r.x + r.width) - std::min(around->x, r.x),
                           std::max(around->y + around->height, r.y + r.height) - std::min(around->y, r.y)}
                    : r;
    if (const auto* image = Enabled<ui::Image>(*d.object); image && image->color.a > 0.5f && !Enabled<ui::Button>(*d.object)) {
      panel = std::max(panel, r.width * r.height);
    }
  }
  if (!around) return std::nullopt;
  PopupFrame frame;
  // A heading picture (the car a buy asks about) stands above the title, on the card.
  if (shown && shown->heading && header) {
    const float h = 0.2f * static_cast<float>(height), w = h * shown->aspect, line = 0.055f * static_cast<float>(height);
    const float cx = around->x + around->width / 2;
    frame.headingAt = Rect{cx - w / 2, header->rect.y - line - h - 6 * b.canvasScale, w, h};
    frame.headingLine = Rect{around->x, frame.headingAt->y + h, around->width, line};
    const float top = frame.headingAt->y;
    around = Rect{std::min(around->x, frame.headingAt->x), top, std::max(around->width, w), around->y + around->height - top};
  }
  frame.drawsCard = frame.headingAt || panel < 0.7f * around->width * around->height;
  frame.card = frame.drawsCard ? PopupCard(*around, b.canvasScale, width, height) : *around;
  return frame;
}

// A toast's pill: as wide as its words and their mark, at the body size, about its box's middle.
Rect ToastFace(const InterfaceBox& b) {
  std::string words;
  for (const engine::Transform* c : b.object->transform().Children()) {
    if (const auto* t = Enabled<ui::Text>(c->gameObject()); t && c->gameObject().activeInHierarchy()) {
      words = ui::StripRichText(t->text);
      break;
    }
  }
  const float pixels = DrawnPixels(static_cast<float>(kBodyDesignPixels), b.scale), pad = 32 * b.canvasScale;
  const float w = std::min(b.rect.width, MeasureText(words, pixels, 0).x * 1.05f + pixels * 1.6f + 2 * pad);
  const float h = std::min(b.rect.height, 72 * b.canvasScale);
  return {b.rect.x + (b.rect.width - w) / 2, b.rect.y + (b.rect.height - h) / 2, w, h};
}

// `tileOnly`: the tile under a picture of its own, drawn over it afterwards. `inPopup`: the
// image belongs to a popup, whose backdrop dims what lies behind it.
void DrawImage(Painter& p, const InterfaceBox& b, const ui::Image& image, const ui::Button* button, bool pressed,
               int width, int height, bool tileOnly = false, bool inPopup = false) {
  auto texture = PixelsOf(image);
  const std::string spriteName = image.sprite ? image.sprite->name : std::string();
  const bool drawnKind = spriteName == "Disc" || spriteName == "Wedge" || IsAvatar(spriteName);
  Color colour = texture || drawnKind ? image.color : theme::Themed(*b.object, image, button != nullptr);
  if (const Color* face = texture ? nullptr : WheelFace(*b.object)) colour = {face->r, face->g, face->b, image.color.a};
  if (button && !button->IsInteractable()) {
    colour = {colour.r * 0.5f + 0.12f, colour.g * 0.5f + 0.12f, colour.b * 0.5f + 0.15f, colour.a * 0.7f};
  } else if (pressed) {
    colour = Times(colour, 0.75f);
  }
  if (colour.a * b.alpha <= 0) return;
  if (!button && !texture && DrawRoomMark(p, b)) return;
  const theme::Metrics& m = theme::Sizes();
  const float scale = b.canvasScale;
  if (!texture && !tileOnly && IsAvatar(spriteName)) {
    if (button) p.Ring(b, b.rect, theme::Colour(Role::CardEdge), std::min(b.rect.width, b.rect.height) / 2, 2);
    return DrawAvatar(p, b, spriteName, colour.a);
  }
  if (!texture && image.sprite && !button) {
    if (spriteName == "Disc") return DrawDisc(p, b, colour);
    if (spriteName == "MoneyCoin" || spriteName == "GoldCoin") {
      // A coin: a darker rim, so it shows on a counter of its own colour.
      const Color face = theme::Colour(spriteName == "MoneyCoin" ? Role::Money : Role::Gold);
      DrawDisc(p, b, Faded(Times(face, 0.6f), colour.a));
      InterfaceBox inner = b;
      inner.rect = Inset(b.rect, std::min(b.rect.width, b.rect.height) * 0.16f);
      return DrawDisc(p, inner, Faded(face, colour.a));
    }
    if (spriteName == "Wedge") return DrawWedge(p, b, colour);
  }
  const Rect& r = b.rect;
  // A bar filled part way shows its empty part as a track, both with round ends; a fill that
  // would not stand out from the track takes the primary colour.
  // A slider's own fill takes the one colour every slider's fill has, whatever the game tints it.
  const engine::Transform* holder = b.object->transform().parent();
  const bool sliderFill = !texture && !button && holder && Enabled<ui::Slider>(holder->gameObject());
  if (sliderFill && IsVertical(r)) {
    // A standing slider fills from its foot up to its knob, by the slider's own value.
    const float radius = std::min(r.width / 2, m.smallRadius * scale);
    const float share = std::clamp(Enabled<ui::Slider>(holder->gameObject())->normalizedValue(), 0.0f, 1.0f);
    // Its track solid enough to read over the view behind it.
    p.Shape(b, r, Faded(kTrack, std::max(colour.a, 0.9f)), radius);
    const float filled = std::max(r.width, r.height * share);
    p.Shape(b, {r.x, r.y + r.height - filled, r.width, filled}, Faded(kFill, colour.a), radius);
    return;
  }
  if (image.fillAmount() < 1 || sliderFill) {
    const float radius = std::min(r.height / 2, m.smallRadius * scale);
    p.Shape(b, r, Faded(kTrack, colour.a), radius);
    const Color fill = sliderFill || (!texture && Luminance(colour) < Luminance(kTrack) + 0.2f) ? Faded(kFill, colour.a) : colour;
    render::Quad2D& q = p.Shape(b, r, fill, radius);
    q.texture = std::move(texture);
    q.fillAmount = image.fillAmount();
    return;
  }
  if (texture) {
    render::Quad2D& q = p.Shape(b, r, colour, CoversWindow(r, width, height) ? 0 : std::min(r.height / 2, m.smallRadius * scale));
    q.texture = std::move(texture);
    return;
  }
  if (!button && inPopup && CoversWindow(r, width, height)) {
    // A popup lies over the screen behind it, dimmed, not hidden.
    p.Quad(b, r, Faded(theme::Colour(Role::Dim), colour.a > 0.05f ? 1.0f : 0.0f));
    return;
  }
  if (button) {
    const theme::Shape shape = theme::ShapeOf(*b.object, true);
    if (theme::IsLink(b.object->name) || IsSectionHead(*b.object)) {
      // Its words alone, underlined; a press shows a faint box.
      if (pressed) p.Shape(b, r, Faded(theme::Colour(Role::Card), colour.a), m.smallRadius * scale);
      return;
    }
    if (shape == theme::Shape::BarItem) {
      // On the bar itself: only a press shows a box.
      if (pressed) p.Shape(b, r, Faded(theme::Colour(Role::Card), colour.a), m.smallRadius * scale);
      return;
    }
    Rect face = r;
    if (shape == theme::Shape::Round) face = RoundFace(r, ControlSide(*b.object, scale), DiscWordOf(*b.object, r, scale).room);
    const float side = std::min(face.width, face.height);
    const float radius = shape == theme::Shape::Pill || shape == theme::Shape::Round
                             ? side / 2
                             : std::min(r.height / 2, m.smallRadius * 1.2f * scale);
    const bool primary = theme::IsPrimary(b.object->name.substr(0, b.object->name.find('(')));
    if (primary || r.width * r.height > 0.004f * static_cast<float>(width * height)) p.Shadow(b, face, radius);
    render::Quad2D& q = p.Shape(b, face, colour, radius, 0.3f);
    q.borderWidth = std::max(1.0f, 1.5f * scale);
    q.border = Faded(Lighter(colour, 0.16f), b.alpha);
  } else {
    // A popup's panels are solid: nothing of the screen under it shows through.
    if (inPopup && colour.a > 0.85f) colour.a = 1;
    const bool pill = theme::ShapeOf(*b.object, false) == theme::Shape::Pill;
    const Rect face = theme::IsToastPill(*b.object) ? ToastFace(b) : r;
    const float radius = pill ? face.height / 2 : std::min(face.height / 2, m.radius * scale);
    const bool floating = colour.a > 0.8f && face.width * face.height > 0.03f * static_cast<float>(width * height);
    // A card is solid: the room or the car behind it never shows through its face.
    if (floating) colour.a = 1;
    if (floating || theme::IsToastPill(*b.object)) p.Shadow(b, face, radius);
    p.Shape(b, face, colour, radius, floating ? 0.12f : 0);
  }
  if (button && !tileOnly && !spriteName.empty()) DrawPartPicture(p, b, spriteName, image.color);
}

// An image with its picture from the book: a tile keeps its own look under the picture, and a
// card showing a price alone is still named, beside its picture.
void DrawPictured(Painter& p, const InterfaceBox& b, const ui::Image& image, const ShownPicture& shown,
                  const ui::Button* button, bool pressed, int width, int height) {
  if (shown.onTile || shown.heading) DrawImage(p, b, image, button, pressed, width, height, true);
  const bool named = button && (b.textBelow || ShopCardCar(*b.object));
  const bool wide = b.rect.width > 1.6f * b.rect.height;
  if (!named || !shown.onTile || !wide || shown.headsCard) {
    DrawShownPicture(p, b, shown, image, CoversWindow(b.rect, width, height));
    if (named) {
      NamePricedCard(p, b, theme::Themed(*b.object, image, true), shown.onTile && wide ? PictureSlot(b.rect, shown.aspect).width + 6 : 0);
    }
    return;
  }
  // A shop card's name holds one line: on a narrow window's card the picture gives way to a
  // long name, down to a little over a quarter of the card.
  const std::string name = ui::ReadableName(b.object->name);
  Rect slot = PictureSlot(b.rect, shown.aspect);
  const float need = MeasureText(name, kMinTextPixels, 0).x, room = b.rect.width - slot.width - 6 - 7;
  if (const float give = std::min(need - room, slot.width - b.rect.width * 0.28f); give > 0 && shown.aspect > 0) {
    const float w = slot.width - give, h = w / shown.aspect;
    slot = {slot.x, slot.y + (slot.height - h) / 2, w, h};
  }
  DrawShownPicture(p, b, shown, image, false, &slot);
  NamePricedCard(p, b, theme::Themed(*b.object, image, true), slot.width + 6, &name);
}

// Along the longer side; a vertical slider runs from the bottom up, a vertical scrollbar
// from the top down.
Rect Part(const Rect& r, float from, float to, bool topDown = false) {
  if (!IsVertical(r)) return {r.x + r.width * from, r.y, r.width * (to - from), r.height};
  if (topDown) return {r.x, r.y + r.height * from, r.width, r.height * (to - from)};
  return {r.x, r.y + r.height * (1 - to), r.width, r.height * (to - from)};
}

void DrawControlsPastSlider(Painter& p, const InterfaceBox& b, const engine::GameObject& o, const std::string* editing);

// A slider's knob, drawn once the pictures of its fill are; none on a figure shown as a bar
// (nothing listens to its value) or a slider that cannot be moved.
void DrawSliderHandle(Painter& p, const InterfaceBox& b, const ui::Slider& slider) {
  const bool readout = slider.onValueChanged.ListenerCount() == 0 && slider.onValueChanged.DesignBindingCount() == 0;
  if (!slider.IsInteractable() || readout) return;
  const float thin = std::min(b.rect.width, b.rect.height);
  const float t = slider.normalizedValue();
  const float along = std::max(b.rect.width, b.rect.height);
  const float room = along > 0 ? thin / along : 0;
  const Rect knob = Inset(Part(b.rect, t * (1 - room), t * (1 - room) + room), thin * 0.08f);
  p.Shape(b, knob, kHandle, std::min(knob.width, knob.height) / 2);
}

void DrawControls(Painter& p, const InterfaceBox& b, const engine::GameObject& o, const std::string* editing) {
  const bool pictured = Enabled<ui::Image>(o) != nullptr;
  const float thin = std::min(b.rect.width, b.rect.height);
  if (const auto* slider = Enabled<ui::Slider>(o)) {
    const Rect track = Inset(b.rect, thin * 0.3f);
    const float round = std::min(track.width, track.height) / 2;
    if (!pictured) p.Shape(b, track, kTrack, round);
    const float t = slider->normalizedValue();
    p.Shape(b, Inset(Part(b.rect, 0, t), thin * 0.3f), kFill, round);
  }
  DrawControlsPastSlider(p, b, o, editing);
}

void DrawControlsPastSlider(Painter& p, const InterfaceBox& b, const engine::GameObject& o, const std::string* editing) {
  const bool pictured = Enabled<ui::Image>(o) != nullptr;
  const float thin = std::min(b.rect.width, b.rect.height);
  // The menu bar shows all its buttons at once in the window: its scrollbar says nothing.
  const engine::Transform* holder = o.transform().parent();
  const bool onBar = holder && holder->gameObject().name == "Bottom";
  if (const auto* bar = Enabled<ui::Scrollbar>(o); bar && !onBar) {
    if (!pictured) p.Shape(b, b.rect, kTrack, thin / 2);
    const float size = std::clamp(bar->size(), 0.05f, 1.0f);
    const float from = std::clamp(bar->value(), 0.0f, 1.0f) * (1 - size);
    p.Shape(b, Inset(Part(b.rect, from, from + size, true), 2), theme::Colour(Role::Muted), thin / 2);
  }
  if (const auto* toggle = Enabled<ui::Toggle>(o)) {
    // A switch: a pill that turns the primary colour, its knob at the end that is on.
    const float h = std::min(b.rect.height * 0.6f, b.rect.width * 0.45f), w = h * 1.8f;
    const Rect pill{b.rect.x + std::min(b.rect.height * 0.2f, b.rect.width * 0.1f), b.rect.y + (b.rect.height - h) / 2, w, h};
    p.Shape(b, pill, toggle->isOn() ? kFill : kTrack, h / 2);
    const float knob = h * 0.78f, gap = (h - knob) / 2;
    p.Shape(b, {toggle->isOn() ? pill.x + w - knob - gap : pill.x + gap, pill.y + gap, knob, knob}, kHandle, knob / 2);
  }
  if (const auto* field = Enabled<ui::InputField>(o)) {
    const float radius = std::min(b.rect.height / 2, theme::Sizes().smallRadius * b.canvasScale);
    if (!pictured) p.Shape(b, b.rect, field->IsInteractable() ? kField : Times(kField, 0.7f), radius);
    // A field on a card of its own colour still shows where to type.
    if (pictured) p.Ring(b, b.rect, theme::Colour(Role::CardEdge), radius, std::max(1.0f, 1.5f * b.canvasScale));
    const ui::Text* shown = field->textComponent.get();
    const bool drawnByText = shown && shown->isActiveAndEnabled() && shown->gameObject().activeInHierarchy();
    // A field with a text of its own shows the text there, beside the design's placeholder.
    const std::string shownText = editing ? *editing : field->ShownText();
    if (!drawnByText && shownText.empty()) {
      p.Text(b, Inset(b.rect, 8), ui::ReadableName(o.name), 16, kPlaceholder);
    } else if (!drawnByText) {
      p.Text(b, Inset(b.rect, 8), shownText, 16, engine::Color::Black());
    }
  }
  if (const auto* dropdown = Enabled<ui::Dropdown>(o)) {
    const float radius = std::min(b.rect.height / 2, theme::Sizes().smallRadius * b.canvasScale);
    if (!pictured) p.Shape(b, b.rect, kField, radius);
    const ui::Text* caption = dropdown->captionText.get();
    const int v = dropdown->value();
    if (!(caption && caption->isActiveAndEnabled()) && v >= 0 && v < static_cast<int>(dropdown->options.size())) {
      p.Text(b, Inset(b.rect, 8), dropdown->options[static_cast<size_t>(v)].text, 16, engine::Color::Black());
    }
    // A caret at the right end says it opens.
    const float h = b.rect.height;
    p.Icon(b, {b.rect.x + b.rect.width - h, b.rect.y, h, h}, theme::Glyph(0xF0D7), h * 0.45f, theme::Colour(Role::Muted));
  }
}

// A text's colour as drawn: readable against the plain colour behind it, the theme's light or
// dark ink where its own does not stand out.
// The chosen chip is told by its glowing edge alone: its word reads as the others do.
Color ChipInk(const InterfaceBox& b, Color colour) {
  const engine::Transform* holder = b.object->transform().parent();
  const auto* state = holder ? holder->gameObject().GetComponent<ui::StateMark>() : nullptr;
  const bool chosen = state && state->kind == ui::StateMark::Kind::Choice && state->mark.get() &&
                      state->mark->activeInHierarchy();
  const engine::Transform* chip = holder;
  for (int up = 0; chip && up < 3 && !IsCurrentChip(chip->gameObject()); ++up) chip = chip->parent();
  if (!chosen && (!chip || !IsCurrentChip(chip->gameObject()))) return colour;
  const Color text = theme::Colour(Role::Text);
  return {text.r, text.g, text.b, colour.a};
}

Color Ink(const InterfaceBox& b, Color colour) {
  colour = ChipInk(b, colour);
  if (!b.behind) return colour;
  if (ContrastRatio(Color{colour.r, colour.g, colour.b, 1}, *b.behind) >= 4.5f) return colour;
  Color want = theme::Colour(Luminance(*b.behind) < 0.5f ? Role::Text : Role::PrimaryInk);
  want.a = colour.a;
  return ReadableInk(want, *b.behind);
}

// Over the 3D view (nothing plain known behind it), a text sits on a backing of its own, in a
// light ink.
bool OverWorld(const InterfaceBox& b) { return !b.behind; }
Color WorldInk(Color colour) {
  const Color backing = theme::Colour(Role::Backing);
  return ReadableInk(colour, {backing.r * backing.a, backing.g * backing.a, backing.b * backing.a, 1});
}

constexpr std::string_view kLockGlyph = "\xF0\x9F\x94\x92";
constexpr std::string_view kTickGlyph = "\xE2\x9C\x93";

// A car's figures on its card: names at the left, values at the right, the category on a chip.
std::optional<render::TextAlign> StatisticAlign(const engine::GameObject& o) {
  const engine::Transform* row = o.transform().parent();
  const engine::Transform* card = row ? row->parent() : nullptr;
  if (row && row->gameObject().name == "CarInfo") return render::TextAlign::Left;
  if (!card || card->gameObject().name != "CarInfo") return std::nullopt;
  const std::string_view name = o.name;
  const bool value = name.size() > 8 && name.substr(name.size() - 8) == "InfoText";
  return value ? render::TextAlign::Right : render::TextAlign::Left;
}

// A skin's tile marks its currency alone ("G"): the window shows the skin's gold price there,
// or a tick once it is owned.
const UIModificationSkinPrefab* SkinTileOf(const engine::GameObject& mark) {
  if (mark.name != "RozoZiruMark") return nullptr;
  const engine::Transform* group = mark.transform().parent();
  const engine::Transform* tile = group ? group->parent() : nullptr;
  return tile ? tile->gameObject().GetComponent<UIModificationSkinPrefab>() : nullptr;
}

int SkinGoldPrice(const engine::GameObject& tile) {
  constexpr std::string_view kPrefix = "Skin_";
  if (tile.name.rfind(kPrefix, 0) != 0) return -1;
  const std::string_view id = std::string_view(tile.name).substr(kPrefix.size());
  for (const Colors& colours : content::BuiltInVehicleCatalogue().defaultModifications.colorSystem.colors) {
    if (engine::EnumName(colours.modificationColorID) == id) return colours.PriceGold;
  }
  return -1;
}

render::TextAlign AcrossOf(ui::TextAnchor anchor) {
  constexpr render::TextAlign kAcross[] = {render::TextAlign::Left, render::TextAlign::Center, render::TextAlign::Right};
  return kAcross[static_cast<int>(anchor) % 3];
}
render::TextVerticalAlign DownOf(ui::TextAnchor anchor) {
  constexpr render::TextVerticalAlign kDown[] = {render::TextVerticalAlign::Top, render::TextVerticalAlign::Middle,
                                                 render::TextVerticalAlign::Bottom};
  return kDown[static_cast<int>(anchor) / 3];
}

void DrawText(Painter& p, const InterfaceBox& b, const Rect& rect, float fontSize, const ui::Text& text,
              const std::string* instead) {
  if (!instead && text.text == kLockGlyph) return DrawLock(p, b, Ink(b, text.color));
  if (const engine::Transform* holder = b.object->transform().parent();
      !instead && holder && theme::IsLink(holder->gameObject().name)) {
    const std::string plain = ui::StripRichText(text.text);
    const float pixels = TextPixels(fontSize, b);
    const Color link = theme::Colour(Role::Link);
    p.Text(b, rect, plain, fontSize, link, true, false);
    const float w = std::min(rect.width, MeasureText(plain, pixels, 0).x);
    p.Quad(b, {rect.x + (rect.width - w) / 2, rect.y + rect.height / 2 + pixels * 0.62f, w, std::max(1.0f, 1.5f * b.canvasScale)},
           link);
    return;
  }
  // A badge's chosen card glows round its edge: the design's mark says it no more.
  if (!instead && text.text == ">" && b.object->name == "SelectedMark") return;
  if (!instead && text.text == ">" && b.object->name == "NextLabel") {
    // The season screen's step forward, as its step back shows: a chevron.
    return p.Icon(b, rect, theme::Glyph(0xF054), 43 * b.canvasScale, Ink(b, text.color));
  }
  const bool pillPrice = b.object->name == "PriceMoneyColorText" && b.inButton;
  if ((b.object->name == "PricePartText" || pillPrice) && !instead && !ui::StripRichText(text.text).empty()) {
    // A part's price, or the price on a BUY pill, with the money's coin after it; a part's in
    // the body's size at the least.
    if (!pillPrice) fontSize = std::max(fontSize, kBodyDesignPixels);
    std::string price = ui::StripRichText(text.text);
    if (price.find_first_not_of("0123456789") == std::string::npos && price.size() < 10) {
      price = NumberText::N0(std::stoi(price));
    }
    float pixels = TextPixels(fontSize, b), coin = pixels * 0.9f;
    float w = MeasureText(price, pixels, 0).x;
    // In a label's room on a pill (beside its icon) the coin stays inside with the figure, both
    // smaller where they must be; a box measured for the figure alone leaves the coin beside it.
    const float room = pillPrice && rect.width > w * 1.05f ? rect.width * 0.88f : w + coin * 1.3f;
    if (w + coin * 1.3f > room && room > 0) {
      const float fit = std::max(kMinTextPixels / pixels, room / (w + coin * 1.3f));
      pixels *= fit, coin *= fit, w *= fit, fontSize *= fit;
    }
    const float x = rect.x + (rect.width - w - coin * 1.3f) / 2;
    // Light ink on a dark tile, dark ink on a light one (a yellow or lime neon's).
    // A line as tall as its type, about the box's middle, so the figure keeps its size.
    const float line = std::max(rect.height, pixels * 1.4f);
    p.Text(b, {x, rect.y + (rect.height - line) / 2, w * 1.04f, line}, price, fontSize,
           Ink(b, pillPrice ? text.color : theme::Colour(Role::Text)), true, false);
    InterfaceBox disc = b;
    disc.rotationDegrees = 0;
    disc.rect = {x + w + coin * 0.3f, rect.y + (rect.height - coin) / 2, coin, coin};
    DrawDisc(p, disc, Times(theme::Colour(Role::Money), 0.6f));
    disc.rect = Inset(disc.rect, coin * 0.16f);
    return DrawDisc(p, disc, theme::Colour(Role::Money));
  }
  if (b.object->name == "OwnedText" && !instead && text.text == kTickGlyph &&
      b.object->transform().parent()->gameObject().GetComponent<UIModificationPartPrefab>()) {
    // An owned part's tick, large enough to read at a glance.
    const float side = 44 * b.canvasScale;
    return p.Icon(b, {rect.x + (rect.width - side) / 2, rect.y + (rect.height - side) / 2, side, side},
                  theme::Glyph(theme::icon::kCheck), side * 0.8f, theme::Colour(Role::Money));
  }
  if (const UIModificationSkinPrefab* tile = SkinTileOf(*b.object); tile && !instead) {
    if (tile->isBuyed) {
      const float side = std::min(rect.width, rect.height);
      return p.Icon(b, rect, theme::Glyph(theme::icon::kCheck), side * 0.8f, theme::Colour(Role::Money));
    }
    if (const int price = SkinGoldPrice(tile->gameObject()); price >= 0) {
      const Rect wide{rect.x - rect.width * 2, rect.y, rect.width * 3, rect.height};
      return p.Text(b, wide, NumberText::N0(price), fontSize, theme::Colour(Role::Gold), true, false, {}, false,
                    render::TextAlign::Right);
    }
  }
  if (const auto align = StatisticAlign(*b.object); align && !instead) {
    const std::string plain = ui::StripRichText(text.text);
    if (plain.empty()) return;
    const float pixels = TextPixels(fontSize, b);
    if (b.object->transform().parent()->gameObject().name == "CarInfo") {
      // The category's chip, as wide as its word.
      const float pad = theme::Sizes().backingPad * 1.4f * b.canvasScale;
      const float w = std::min(rect.width, MeasureText(plain, pixels, 0).x + 2 * pad);
      p.Shape(b, {rect.x, rect.y, w, rect.height}, theme::Colour(Role::Secondary), rect.height / 2).rotationDegrees = 0;
      return p.Text(b, {rect.x, rect.y, w, rect.height}, plain, fontSize, theme::Colour(Role::Text), true, false);
    }
    const Color ink = *align == render::TextAlign::Right ? theme::Colour(Role::Text) : theme::Colour(Role::Muted);
    // A figure with a unit says it after it (the top speed in km/h).
    const std::string unit(theme::UnitAfter(b.object->name));
    const std::string shown = unit.empty() || plain.find_first_not_of("0123456789.") != std::string::npos ? plain : plain + " " + unit;
    return p.Text(b, rect, shown, fontSize, ink, *align == render::TextAlign::Right, false, {}, false, *align);
  }
  // A text scrolled half out of its list shows no backing of its own over the card it is on.
  const float midX = b.rect.x + b.rect.width / 2, midY = b.rect.y + b.rect.height / 2;
  const bool cutByList = b.clip.width >= 0 && (midX < b.clip.x || midX > b.clip.x + b.clip.width || midY < b.clip.y ||
                                               midY > b.clip.y + b.clip.height);
  const bool backed = OverWorld(b) && !cutByList && !InMissionCard(*b.object) && !OnLobbyCard(*b.object);
  auto ink = [&](Color c) { return backed ? WorldInk(ChipInk(b, c)) : Ink(b, c); };
  render::TextAlign across = AcrossOf(text.alignment);
  const render::TextVerticalAlign down = DownOf(text.alignment);
  const engine::Transform* head = b.object->transform().parent();
  if (!instead && head && IsSectionHead(head->gameObject())) {
    // A section's title at the panel's left, in the labels' weight.
    return p.Text(b, Inset(rect, 4 * b.canvasScale), ui::StripRichText(text.text), theme::Sizes().label, theme::Colour(Role::Text),
                  true, false, {}, false, render::TextAlign::Left);
  }
  if (const engine::Transform* chip = b.object->transform().parent(); !instead && chip && chip->parent() &&
                                                                      chip->parent()->gameObject().name == "UISkinCategoryListParent") {
    // A skin category's chip reads as every other chip row does, in capitals.
    std::string upper = ui::StripRichText(text.text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return p.Text(b, rect, upper, fontSize, ink(text.color), true, false);
  }
  if (instead) return p.Text(b, rect, *instead, fontSize, ink(text.color), false, b.wrapText, {}, backed, across, down);
  const auto spans = ui::ParseRichText(text.text);
  std::string plain;
  bool bold = !spans.empty();
  std::vector<render::TextRun> runs;
  for (const auto& s : spans) {
    plain += s.text;
    bold = bold && s.bold;
    // A sized run scales with the canvas, never below the least size a text is drawn at.
    const float size = s.size ? std::max(static_cast<float>(*s.size) * b.scale, kMinTextPixels) : 0;
    // A chat's notices (a player joining in green) in the theme's colour of their kind.
    const bool chat = head && head->gameObject().name == "ChatScrollView" && s.color &&
                      std::max({s.color->r, s.color->g, s.color->b}) - std::min({s.color->r, s.color->g, s.color->b}) >= 0.12f;
    const std::optional<Color> own = chat ? theme::Themed(*b.object, *s.color, false) : s.color;
    runs.push_back({s.text, own ? std::optional<Color>(ink(*own)) : std::nullopt, s.bold, s.italic, size});
  }
  Color colour = text.color;
  if (const engine::Transform* field = b.object->transform().parent();
      field && b.object->name == "Placeholder" && Enabled<ui::InputField>(field->gameObject())) {
    // A field's hint reads as a hint beside what is typed.
    const Color muted = theme::Colour(Role::Muted);
    colour = {muted.r, muted.g, muted.b, colour.a};
  }
  if (runs.size() == 1 && !runs.front().italic) {
    // One style: a colour tag over all of it is the text's colour, faded with the text, and a
    // size tag over all of it the text's size.
    if (const auto& own = runs.front().colour) colour = {own->r, own->g, own->b, own->a * text.color.a};
    if (spans.front().size) fontSize = static_cast<float>(*spans.front().size);
    runs.clear();
  }
  colour = ink(colour);
  // A title of the type scale's size is bold, and so is a button's label, at every size.
  bold = bold || fontSize >= theme::Sizes().title * 0.9f || (b.inButton && !SmallLabel(*b.object)) ||
         IsControlLabel(b.object->name);
  if (head && theme::IsRibbon(head->gameObject()) && b.object->name.find("HeaderText") != std::string::npos) {
    // A banner's heading reads first: bold, in the gold of a badge won.
    bold = true;
    colour = Faded(theme::Colour(Role::Gold), text.color.a);
  }
  p.Text(b, rect, plain, fontSize, colour, bold, b.wrapText, std::move(runs), backed, across, down);
}

// Where a text's words go in its box: a figure set to the right leaves room for its coin after
// it, and one set to the left room for its mark before it, so figures and coins line up.
Rect WordsRect(const InterfaceBox& b, const ui::Text& text) {
  const float pixels = TextPixels(static_cast<float>(text.fontSize), b);
  const render::TextAlign across = AcrossOf(text.alignment);
  Rect r = b.rect;
  // The coin and a gap after it stay in the box, clear of what stands beside it; a centred
  // figure centres with its coin.
  if (across != render::TextAlign::Left && theme::CoinAfter(b.object->name) != theme::Coin::None) {
    r.width = std::max(0.0f, r.width - pixels * 1.5f);
  }
  if (across == render::TextAlign::Left && theme::MarkBefore(b.object->name) != 0) {
    const float room = std::min(r.width, pixels * 1.55f);
    r.x += room;
    r.width -= room;
  }
  return r;
}

// A reward's coin just after its amount, where the theme gives the amount one.
void DrawCoinAfter(Painter& p, const InterfaceBox& b, const Rect& words, const ui::Text& text) {
  const theme::Coin coin = theme::CoinAfter(b.object->name);
  const std::string shown = ui::StripRichText(text.text);
  if (coin == theme::Coin::None || shown.empty()) return;
  const float pixels = TextPixels(static_cast<float>(text.fontSize), b);
  const float width = std::min(MeasureText(shown, pixels, 0).x, words.width);
  const float d = pixels * 0.8f;
  const render::TextAlign across = AcrossOf(text.alignment);
  const float after = across == render::TextAlign::Left    ? words.x + width
                      : across == render::TextAlign::Right ? words.x + words.width
                                                           : words.x + (words.width + width) / 2;
  InterfaceBox at = b;
  at.rect = {after + pixels * 0.3f, b.rect.y + (b.rect.height - d) / 2, d, d};
  Color face = theme::Colour(coin == theme::Coin::Money ? Role::Money : Role::Gold);
  const Color rim = Times(face, 0.6f);
  // On a card of the coin's own colour (the triple-reward offer) its face is lightened, or
  // only its rim would show.
  std::optional<Color> under = b.behind;
  if (const engine::Transform* holder = b.object->transform().parent(); !under && holder) {
    if (const auto* card = Enabled<ui::Image>(holder->gameObject())) {
      under = theme::Themed(holder->gameObject(), *card, Enabled<ui::Button>(holder->gameObject()) != nullptr);
    }
  }
  if (under && std::fabs(under->r - face.r) + std::fabs(under->g - face.g) + std::fabs(under->b - face.b) < 0.2f) {
    face = {face.r + (1 - face.r) * 0.6f, face.g + (1 - face.g) * 0.6f, face.b + (1 - face.b) * 0.6f, face.a};
  }
  DrawDisc(p, at, Faded(rim, text.color.a));
  at.rect = Inset(at.rect, d * 0.16f);
  DrawDisc(p, at, Faded(face, text.color.a));
}

// The mark the theme puts before a text (a padlock before LOCKED), just left of its words.
void DrawMarkBefore(Painter& p, const InterfaceBox& b, const Rect& words, const ui::Text& text, Color ink) {
  const char32_t mark = theme::MarkBefore(b.object->name);
  const std::string shown = ui::StripRichText(text.text);
  if (mark == 0 || shown.empty()) return;
  // As large as the words are drawn, which is never below the least size.
  const float pixels = TextPixels(static_cast<float>(text.fontSize), b);
  const float width = std::min(MeasureText(shown, pixels, 0).x, words.width);
  const float side = pixels * 1.1f;
  const render::TextAlign across = AcrossOf(text.alignment);
  const float before = across == render::TextAlign::Left    ? words.x
                       : across == render::TextAlign::Right ? words.x + words.width - width
                                                            : words.x + (words.width - width) / 2;
  const Rect at{before - side - pixels * 0.45f, b.rect.y + (b.rect.height - side) / 2, side, side};
  if (IsToastText(*b.object)) {
    // A toast's kind: its mark on a disc of the kind's colour, a little larger than the words.
    const ToastKind kind = KindOfToast(shown);
    const float d = side * 1.35f;
    const Rect disc{at.x + at.width - d, at.y + (at.height - d) / 2, d, d};
    p.Shape(b, disc, Faded(theme::Colour(kind.disc), text.color.a), d / 2);
    p.Icon(b, disc, theme::Glyph(kind.mark), pixels * 0.95f, theme::Colour(Role::Text));
    return;
  }
  p.Icon(b, at, theme::Glyph(mark), pixels, ink);
}

// A season not reached yet: its card shows a padlock.
bool LockedSeason(const engine::GameObject& o) {
  if (o.name != "SeasonCard") return false;
  const engine::Transform* parent = o.transform().parent();
  const auto* screen = parent ? parent->gameObject().GetComponent<UISelectCareerMode>() : nullptr;
  return screen && screen->seasonIndex > screen->currentSeasonIndex;
}

// A menu bar item named by its object reads as the others, whose labels are capitals.
std::string BarWord(const engine::GameObject& o, std::string word) {
  if (theme::ShapeOf(o, true) != theme::Shape::BarItem) return word;
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return word;
}

// Today's reward on the calendar, the one a press claims.
bool TodayCard(const engine::GameObject& o) {
  const auto* state = o.GetComponent<ui::StateMark>();
  const engine::Transform* parent = o.transform().parent();
  return state && state->kind == ui::StateMark::Kind::Choice && state->IsOn() && parent &&
         parent->gameObject().GetComponent<UIDailyReward>();
}

// Its card stands raised above the row.
Rect Lifted(const InterfaceBox& b) {
  const float lift = 14 * b.canvasScale;
  return {b.rect.x, b.rect.y - lift, b.rect.width, b.rect.height + lift};
}

void DrawLiftedCard(Painter& p, const InterfaceBox& b, Color face) {
  const Rect r = Lifted(b);
  const float radius = std::min(r.height / 2, theme::Sizes().smallRadius * 1.2f * b.canvasScale);
  p.Shadow(b, r, radius);
  p.Shadow(b, {r.x, r.y + 6 * b.canvasScale, r.width, r.height}, radius);
  render::Quad2D& q = p.Shape(b, r, Lighter(face, 0.1f), radius, 0.4f);
  q.borderWidth = std::max(1.0f, 1.5f * b.canvasScale);
  q.border = Faded(theme::Colour(Role::Glow), b.alpha);
}

// Texts shown in or under the object.
int ShownTexts(const engine::GameObject& o) {
  int n = 0;
  if (const auto* text = Enabled<ui::Text>(o); text && !ui::StripRichText(text->text).empty()) ++n;
  for (const engine::Transform* t : o.transform().Children()) {
    if (t->gameObject().activeInHierarchy()) n += ShownTexts(t->gameObject());
  }
  return n;
}

// Another button beside it (under the same holder) shows words of its own.
bool SiblingShowsWords(const engine::GameObject& o) {
  const engine::Transform* holder = o.transform().parent();
  if (!holder) return false;
  for (const engine::Transform* t : holder->Children()) {
    const engine::GameObject& other = t->gameObject();
    if (&other != &o && other.activeInHierarchy() && Enabled<ui::Button>(other) && ShownTexts(other) > 0) return true;
  }
  return false;
}

// Where a button with an icon puts its icon and its word.
struct IconLayout {
  Rect icon;
  float iconPixels = 0;
  std::optional<Rect> label;  // none: the icon alone
  float labelPixels = 0;      // the word's size there, in window pixels
  std::string word;           // the word the window gives a button the tree gives none
};

// A word fits when its longest word does at the least text size: otherwise the icon stands
// alone, never a cut word.
// `margin`: how much larger than the estimate the words are measured; capitals, which the
// estimate takes at their width, need none. `pixels`: the size they are drawn at.
bool WordsFit(const std::string& words, const Rect& area, float margin = 1.1f, float pixels = kMinTextPixels) {
  std::size_t at = 0;
  while (at < words.size()) {
    const std::size_t end = std::min(words.size(), words.find(' ', at));
    // Measured a little large: the drawn face's bold letters run wider than the estimate.
    if (MeasureText(words.substr(at, end - at), pixels * margin, 0).x > area.width) return false;
    at = end + 1;
  }
  return MeasureText(words, pixels * margin, area.width).y <= area.height + 1;
}

// The words are capitals (and figures): the estimate holds their width.
bool Capitals(const std::string& words) {
  return std::none_of(words.begin(), words.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; });
}

// A word that fits nowhere beside its icon stands alone on the button, so its row keeps its words.
IconLayout LayIcon(const Rect& r, const std::string& word, bool round = false, float least = 0, float rowPixels = 0,
                   DiscWord discWord = {}) {
  IconLayout l;
  if (round && r.height > r.width * 1.05f) {
    // A round button of the side column: the icon in its disc, its word under the disc.
    const Rect disc = RoundFace(r, 0, discWord.room);
    l.icon = disc;
    l.iconPixels = disc.width * 0.48f;
    if (discWord.pixels > 0) {
      // Its line close under its disc, the rest of the room kept clear before the next control.
      const float line = discWord.pixels * 1.4f, bottom = disc.y + disc.height;
      const Rect area{r.x - r.width * 0.4f, bottom + discWord.above, r.width * 1.8f, line};
      if (!word.empty() && WordsFit(word, area, 1.1f, discWord.pixels)) {
        l.label = area;
        l.labelPixels = discWord.pixels;
        return l;
      }
    }
    const Rect area{r.x - r.width * 0.4f, disc.y + disc.height + 2, r.width * 1.8f, r.y + r.height - disc.y - disc.height - 2};
    if (!word.empty() && WordsFit(word, area)) {
      l.label = area;
      l.labelPixels = std::max(kMinTextPixels, std::min(area.height * 0.5f, 18.0f));
    }
    return l;
  }
  if (round && word.empty()) {
    // A round button without words (back, close): its icon in the middle of its disc.
    l.icon = RoundFace(r, least);
    l.iconPixels = l.icon.width * 0.44f;
    return l;
  }
  // A menu bar's item (given its row's label size) keeps its word under its icon, however wide.
  if (r.width >= 1.9f * r.height && rowPixels <= 0) {
    // A wide button: the icon at its left, the word beside it.
    l.icon = {r.x + r.height * 0.2f, r.y, r.height * 0.8f, r.height};
    l.iconPixels = r.height * 0.46f;
    const Rect area{r.x + r.height, r.y, r.width - r.height * 1.15f, r.height};
    // Short of room: a smaller icon closer to the edge leaves the word more.
    const Rect narrow{r.x + r.height * 0.72f, r.y, r.width - r.height * 0.8f, r.height};
    if (!word.empty() && WordsFit(word, area)) {
      l.label = area;
      l.labelPixels = std::min(r.height * 0.4f, 30.0f);
    } else if (!word.empty() && WordsFit(word, narrow)) {
      l.icon = {r.x + r.height * 0.12f, r.y, r.height * 0.56f, r.height};
      l.iconPixels = r.height * 0.36f;
      l.label = narrow;
      l.labelPixels = std::min(r.height * 0.32f, 24.0f);
    } else if (!word.empty() && WordsFit(word, Inset(r, 4))) {
      // The word, whole, in the icon's stead.
      l.iconPixels = 0;
      l.label = r;
      l.labelPixels = std::min(r.height * 0.4f, 30.0f);
    } else {
      l.icon = r;
    }
    return l;
  }
  const float side = std::min(r.width, r.height);
  const Rect area{r.x + 2, r.y + r.height * 0.6f, r.width - 4, r.height * 0.38f};
  // Short of room (a small window's menu bar): a smaller icon over two lines of words, which
  // may reach a little into the gap beside the button.
  const Rect tall{r.x - r.width * 0.04f, r.y + r.height * 0.42f, r.width * 1.08f, r.height * 0.58f};
  // The row's label size (the type scale's where every word of the row takes one line).
  if (!word.empty() && side >= 44 && rowPixels > kMinTextPixels &&
      WordsFit(word, area, Capitals(word) ? 1.0f : 1.1f, rowPixels)) {
    l.icon = {r.x, r.y + r.height * 0.06f, r.width, r.height * 0.56f};
    l.iconPixels = side * 0.34f;
    l.label = area;
    l.labelPixels = rowPixels;
  } else if (!word.empty() && side >= 44 && WordsFit(word, area, Capitals(word) ? 1.0f : 1.1f)) {
    l.icon = {r.x, r.y + r.height * 0.06f, r.width, r.height * 0.56f};
    l.iconPixels = side * 0.34f;
    l.label = area;
    l.labelPixels = std::max(kMinTextPixels, std::min(r.height * 0.16f, 20.0f));
  } else if (!word.empty() && side >= 40 && WordsFit(word, tall, Capitals(word) ? 1.0f : 1.1f)) {
    l.icon = {r.x, r.y + r.height * 0.03f, r.width, r.height * 0.4f};
    l.iconPixels = side * 0.28f;
    l.label = tall;
    l.labelPixels = kMinTextPixels;
  } else {
    l.icon = r;
    l.iconPixels = side * 0.48f;
  }
  return l;
}

// The word of an icon button the tree gives none, in a row of worded buttons: the text table's
// short word for it, or the table's entry that reads as its name ("GARAGE"); empty: none, the
// icon stands alone. Never the object's name itself.
std::string TableWord(const engine::GameObject& o) {
  const LanguageManager* table = LanguageManager::Instance.get();
  if (!table) return {};
  if (const std::string_view entry = theme::ShortWordEntry(o.name); !entry.empty()) return table->Text(entry);
  std::string name = ui::ReadableName(o.name);
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  for (const auto& [field, member] : LanguageManager::Fields()) {
    if (const std::string& given = table->*member; !given.empty() && given == name) return given;
  }
  return {};
}

// A bar item's one word: its shown text, or the table's word where it shows none.
std::string BarItemWord(const engine::GameObject& o) {
  std::vector<const engine::Transform*> todo{&o.transform()};
  while (!todo.empty()) {
    const engine::Transform* at = todo.back();
    todo.pop_back();
    if (const auto* text = Enabled<ui::Text>(at->gameObject()); text && at->gameObject().activeInHierarchy()) {
      const std::string shown = ui::StripRichText(text->text);
      if (!shown.empty()) return shown;
    }
    for (const engine::Transform* c : at->Children()) todo.push_back(c);
  }
  return TableWord(o);
}

// Each menu bar's label size: the type scale's where every item's word takes one line under its
// icon, smaller as far as the least size where one does not, so the row reads at one size.
std::map<const engine::GameObject*, float> BarLabelSizes(const InterfaceLayout& layout) {
  std::map<const engine::GameObject*, float> sizes;
  for (const InterfaceBox& b : layout.boxes()) {
    const engine::Transform* holder = b.object->transform().parent();
    if (!holder || !b.object->activeInHierarchy() || !Enabled<ui::Button>(*b.object) ||
        theme::ShapeOf(*b.object, true) != theme::Shape::BarItem || theme::IconFor(b.object->name).empty()) {
      continue;
    }
    const Rect& r = b.rect;
    const Rect area{r.x + 2, r.y + r.height * 0.6f, r.width - 4, r.height * 0.38f};
    float pixels = BarLabelCap(r.height);
    const std::string word = BarItemWord(*b.object);
    while (pixels > kMinTextPixels && !WordsFit(word, area, Capitals(word) ? 1.0f : 1.1f, pixels)) pixels -= 0.5f;
    auto [at, fresh] = sizes.emplace(&holder->gameObject(), pixels);
    if (!fresh) at->second = std::min(at->second, pixels);
  }
  return sizes;
}

}  // namespace

bool InterfaceDrawList::DrawsPicture(const engine::GameObject& object, const std::string& spriteName) {
  if (Enabled<ui::Button>(object) && !theme::IconFor(object.name).empty()) return true;
  if (spriteName == "Disc" || spriteName == "Wedge" || spriteName == "MoneyCoin" || spriteName == "GoldCoin") return true;
  if (IsAvatar(spriteName) || PictureBook::Draws(spriteName)) return true;
  for (std::string_view kind : {"Wheel", "Spoiler", "Roof", "Neon"}) {
    if (spriteName.find(kind) != std::string::npos) return true;
  }
  return !theme::IconFor(spriteName).empty();
}

std::vector<engine::GameObject*> InterfaceDrawList::Read(const RootsSource& source) {
  return source ? source() : std::vector<engine::GameObject*>{};
}

std::vector<engine::GameObject*> InterfaceDrawList::ReachableRoots() const {
  auto roots = Read(screens_);
  for (engine::GameObject* p : Read(popups_)) roots.push_back(p);
  return ui::ReachableRoots(roots);
}

std::optional<Rect> InterfaceDrawList::PopupCardOf(const InterfaceLayout& layout, const engine::GameObject& popup, int width,
                                                   int height) const {
  const InterfaceBox* b = layout.Find(popup);
  if (!b || b->alpha <= 0.05f) return std::nullopt;
  const auto* image = Enabled<ui::Image>(popup);
  const ShownPicture* shown = image && pictures_ && !ClippedAway(*b) ? pictures_->For(popup, *image) : nullptr;
  const std::optional<PopupFrame> frame = PopupFrameOf(layout, *b, shown, width, height);
  if (!frame) return std::nullopt;
  return frame->card;
}

InterfaceLayout InterfaceDrawList::Layout(int width, int height) const {
  InterfaceLayout layout(Read(screens_), Read(popups_), Read(overlays_), width, height);
  FitMenuRows(layout, width, BarItemWord);
  FitDrivingColumn(layout, width);
  FitMatchButtons(layout);
  FitSteeringWheel(layout);
  FitDecalTabs(layout);
  const std::vector<engine::GameObject*> popups = Read(popups_);
  FitMessagePopups(layout, popups, width, height);
  // The consent comes as a screen of its own.
  FitMessagePopups(layout, Read(screens_), width, height);
  FitOfferCards(layout);
  FitModeCards(layout);
  KeepRibbonsClearOfCards(layout);
  CentreContinueCountdown(layout);
  FitSettingsCard(layout);
  CentreSeasonRow(layout);
  // The screen's bars along the window's top and bottom.
  std::optional<Rect> top, bottom;
  for (const InterfaceBox& b : layout.boxes()) {
    const engine::Transform* parent = b.object->transform().parent();
    if (!parent || parent->gameObject().name != "TemplateTopBottom" || b.alpha <= 0.05f) continue;
    bool inPopup = false;
    for (const engine::GameObject* popup : popups) inPopup = inPopup || Below(*b.object, *popup);
    if (inPopup) continue;
    if (b.object->name == "Top") top = b.rect;
    if (b.object->name == "Bottom") bottom = b.rect;
  }
  if (!top && !bottom) return layout;
  // A popup's card stands clear of the bars, centred in the room between them, unless it
  // covers a bar whole; one too tall for the room is made smaller to fit.
  const float h = static_cast<float>(height);
  for (const engine::GameObject* popup : popups) {
    const std::optional<Rect> card = PopupCardOf(layout, *popup, width, height);
    if (!card) continue;
    const InterfaceBox* root = layout.Find(*popup);
    const float gap = 16 * (root ? root->canvasScale : 1);
    // A card that touches a bar reads as cut by it too.
    auto cuts = [&card, gap](const std::optional<Rect>& bar) {
      if (!bar) return false;
      const bool overlaps = card->y < bar->y + bar->height + gap && card->y + card->height > bar->y - gap;
      const bool covers = card->x <= bar->x + 1 && card->y <= bar->y + 1 && card->x + card->width >= bar->x + bar->width - 1 &&
                          card->y + card->height >= bar->y + bar->height - 1;
      return overlaps && !covers;
    };
    if (!cuts(top) && !cuts(bottom)) continue;
    const float roomTop = top ? top->y + top->height + gap : 0, roomBottom = bottom ? bottom->y - gap : h;
    if (roomBottom <= roomTop) continue;
    const float k = std::min(1.0f, (roomBottom - roomTop) / card->height);
    const engine::Vector2 about{card->x + card->width / 2, card->y + card->height / 2};
    layout.Move(*popup, about, k, {0, (roomTop + roomBottom) / 2 - about.y});
  }
  return layout;
}

void InterfaceDrawList::Build(int width, int height, std::vector<render::Item2D>& items) const {
  items.clear();
  const InterfaceLayout layout = Layout(width, height);
  const std::map<const engine::GameObject*, float> barSizes = BarLabelSizes(layout);
  // Under a card that dims the view (the test drive's end) the map has nothing left to show.
  const bool dimmedView = std::any_of(layout.boxes().begin(), layout.boxes().end(), [](const InterfaceBox& b) {
    bool dims = false;
    return b.screenRoot && b.card && b.alpha > 0.05f && theme::ShownAsCard(b.object->name, dims) && dims;
  });
  if (!dimmedView) Minimap(width, height, items);
  // The decal list's column is a panel of its own (ListPanel).
  std::optional<Rect> sidePanel;
  if (ViewShift().x != 0 && !DecalListShown()) sidePanel = DrawSidePanel(layout, width, items);
  DrawPhotoBar(layout, items);
  Painter p(items);
  const engine::GameObject* pressed = pressed_.get();
  const engine::GameObject* editing = editing_.get();
  // The typed text shows in the field's own text while it is typed.
  const ui::InputField* edited = editing ? Enabled<ui::InputField>(*editing) : nullptr;
  const ui::Text* editingText = edited ? edited->textComponent.get() : nullptr;
  // Widgets without a text of their own are named by a caption over their pictures, drawn
  // once everything below them is.
  struct Caption {
    const engine::GameObject* object;
    const InterfaceBox* box;
    Color under;
    bool pictured = false;  // a picture of its own shows what it is
    // Where it is written: over a picture under its middle (an icon on a frame), inside that
    // picture, so that all of it lies on the colour its ink was chosen for.
    std::optional<Rect> on;
    std::optional<IconLayout> icon;
  };
  std::vector<Caption> captions;
  // Buttons drawn with an icon: where their one text goes.
  std::vector<std::pair<const engine::GameObject*, IconLayout>> iconed;
  // Selection marks: drawn as a glow round the button they mark, not over its name.
  std::vector<std::pair<const engine::GameObject*, const InterfaceBox*>> choiceMarks;
  // A popup lies over the screen behind it, dimmed, not hidden.
  const std::vector<engine::GameObject*> popups = Read(popups_);
  // The menu bar marks the screen shown now.
  const std::vector<engine::GameObject*> screens = Read(screens_);
  std::string_view currentButton = screens.empty() ? std::string_view() : theme::ScreenButton(screens.front()->name);
  // The garage is the car shop showing the player's own cars.
  if (const GarageManager* garage = GarageManager::Instance.get();
      currentButton == "CarShopButton" && garage && garage->ShowOnlyMyOwnVehicles) {
    currentButton = "GarageButton";
  }
  // Sliders whose handles are drawn once their children are.
  std::vector<const InterfaceBox*> handles;
  std::vector<const engine::GameObject*> whole;
  auto isBelow = [](const engine::GameObject& o, const engine::GameObject* above) {
    for (const engine::Transform* t = o.transform().parent(); t; t = t->parent()) {
      if (&t->gameObject() == above) return true;
    }
    return false;
  };
  auto inPopupOf = [&](const engine::GameObject& o) {
    for (const engine::GameObject* popup : popups) {
      if (popup == &o || isBelow(o, popup)) return true;
    }
    return false;
  };
  auto iconedAbove = [&](const engine::GameObject& o) -> const IconLayout* {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent()) {
      for (const auto& [button, l] : iconed) {
        if (button == &t->gameObject()) return &l;
      }
      if (Enabled<ui::Button>(t->gameObject())) return nullptr;
    }
    return nullptr;
  };
  auto caption = [&p](const Caption& c) {
    // A widget showing words of its own is never named by its object's name as well.
    if (c.pictured || ShownTexts(*c.object) > 0 || ClippedAway(*c.box)) return;
    std::string name = BarWord(*c.object, ui::ReadableName(c.object->name));
    if (c.icon) {
      // Its word from the table, never its name.
      if (!c.icon->label || c.icon->word.empty()) return;
      name = c.icon->word;
      // An icon's word in capitals, as its row's own labels are.
      for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      const Color ink = Luminance(c.under) > 0.5f ? theme::Colour(Role::PrimaryInk) : theme::Colour(Role::Text);
      // Under a round side button its word stands over the 3D view, on a backing.
      const bool below = c.icon->label->y >= c.icon->icon.y + c.icon->icon.height;
      p.Text(*c.box, *c.icon->label, name, c.icon->labelPixels / std::max(0.01f, c.box->scale),
             below ? theme::Colour(Role::Text) : ink, !SmallLabel(*c.object), true, {}, below);
      return;
    }
    const Color ink = Luminance(c.under) > 0.5f ? Color{0.08f, 0.1f, 0.15f, 1} : theme::Colour(Role::Text);
    // A name wider than its widget wraps between its words.
    p.Text(*c.box, c.on ? Inset(*c.on, 2) : Inset(c.box->rect, 4), name, 16, ink);
  };
  for (const InterfaceBox& b : layout.boxes()) {
    const engine::GameObject& o = *b.object;
    while (!captions.empty() && !isBelow(o, captions.back().object)) {
      caption(captions.back());
      captions.pop_back();
    }
    while (!handles.empty() && !isBelow(o, handles.back()->object)) {
      if (const auto* slider = Enabled<ui::Slider>(*handles.back()->object)) DrawSliderHandle(p, *handles.back(), *slider);
      handles.pop_back();
    }
    // Inside a control drawn whole as what it is (a pedal, the gear lever): nothing more.
    while (!whole.empty() && !isBelow(o, whole.back())) whole.pop_back();
    if (!whole.empty()) continue;
    // The settings' graphics level as one control, their switches' ticks shown by the switches.
    if (PartOfGraphicsSegments(o) || IsSettingsSwitchMark(o)) {
      DrawGraphicsSegments(b, layout, items);
      whole.push_back(&o);
      continue;
    }
    if (HiddenOnPartsPanel(o) || HiddenByDecalList(o)) {
      whole.push_back(&o);
      continue;
    }
    const auto* ownImage = Enabled<ui::Image>(o);
    // The design's flat placeholder for an icon inside a button the theme draws an icon on
    // gives way to that icon; a small mark (a notification dot) stays, as a dot.
    const engine::GameObject* iconedButton = nullptr;
    for (const engine::Transform* t = o.transform().parent(); t && !iconedButton; t = t->parent()) {
      for (const auto& [button, l] : iconed) {
        if (button == &t->gameObject()) iconedButton = button;
      }
      if (Enabled<ui::Button>(t->gameObject())) break;
    }
    if (iconedButton && Enabled<ui::Image>(o) && !Enabled<ui::Text>(o) && !Enabled<ui::Button>(o)) {
      const InterfaceBox* holder = layout.Find(*iconedButton);
      const ui::Image& flat = *Enabled<ui::Image>(o);
      if (holder && !PixelsOf(flat) && flat.color.a > 0 && (!flat.sprite || flat.sprite->name.empty())) {
        if (b.rect.width * b.rect.height >= 0.3f * holder->rect.width * holder->rect.height) {
          // The game tints a driving button's icon by its state (the belt fastened, the engine
          // running, an indicator on): the icon takes that tint over the theme's ink.
          const bool stateIcon = o.name.size() > 4 && o.name.compare(o.name.size() - 4, 4, "Icon") == 0;
          for (const auto& [holderObject, l] : iconed) {
            if (stateIcon && holderObject == iconedButton) {
              const Color tint = flat.color;
              p.Icon(*holder, l.icon, theme::IconFor(iconedButton->name), l.iconPixels, {tint.r, tint.g, tint.b, 1});
            }
          }
          continue;
        }
        // A badge on its icon's upper right, ringed in the panel's colour: clear of the
        // button's words and kept inside the button. Where the icon gave way to the words, in
        // the button's upper right corner, over them.
        InterfaceBox dot = b;
        for (const auto& [holderObject, l] : iconed) {
          if (holderObject != iconedButton) continue;
          const bool wordsOnly = l.iconPixels <= 0;
          const float d = std::max(8.0f, (wordsOnly ? l.labelPixels : l.iconPixels) * 0.42f);
          const float off = l.iconPixels * 0.45f;
          const float ringWidth = std::max(1.5f, d * 0.18f);
          const Rect& in = holder->rect;
          const float lo = ringWidth + d / 2;
          const float x = wordsOnly ? in.x + in.width : l.icon.x + l.icon.width / 2 + off;
          const float y = wordsOnly ? in.y : l.icon.y + l.icon.height / 2 - off;
          const float cx = std::clamp(x, in.x + lo, std::max(in.x + lo, in.x + in.width - lo));
          const float cy = std::clamp(y, in.y + lo, std::max(in.y + lo, in.y + in.height - lo));
          dot.rect = {cx - d / 2, cy - d / 2, d, d};
          InterfaceBox ring = dot;
          ring.rect = Inset(dot.rect, -ringWidth);
          DrawDisc(p, ring, Faded(theme::Colour(Role::Panel), 1));
        }
        DrawDisc(p, dot, theme::Themed(o, flat, false));
        continue;
      }
    }
    // Each popup dims all under it: the screen, its bars and a popup it stands over.
    if (std::find(popups.begin(), popups.end(), &o) != popups.end() && b.alpha > 0.05f &&
        !(ownImage && ownImage->color.a > 0 && CoversWindow(b.rect, width, height))) {
      render::Quad2D dim;
      dim.rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
      dim.colour = Faded(theme::Colour(Role::Dim), b.alpha);
      items.emplace_back(dim);
    }
    const auto* button = Enabled<ui::Button>(o);
    const auto* image = Enabled<ui::Image>(o);
    if (image && !b.screenRoot && image->color.a > 0) {
      const float cx = b.rect.x + b.rect.width / 2, cy = b.rect.y + b.rect.height / 2;
      for (Caption& c : captions) {
        const float x = c.box->rect.x + c.box->rect.width / 2, y = c.box->rect.y + c.box->rect.height / 2;
        if (std::abs(cx - x) < b.rect.width / 2 && std::abs(cy - y) < b.rect.height / 2) {
          c.under = theme::Themed(o, *image, button != nullptr);
          const Rect& r = c.box->rect;
          const bool inside = b.rect.x >= r.x && b.rect.y >= r.y && b.rect.x + b.rect.width <= r.x + r.width &&
                              b.rect.y + b.rect.height <= r.y + r.height;
          if (inside && b.rect.width >= r.width / 2 && b.rect.height >= r.height / 2) c.on = b.rect;
        }
      }
    }
    const ShownPicture* shown = image && !b.screenRoot && pictures_ && !ClippedAway(b) ? pictures_->For(o, *image) : nullptr;
    const bool picture = shown || (image && (PixelsOf(*image) || (image->sprite && IsAvatar(image->sprite->name))));
    if (picture && !captions.empty()) captions.back().pictured = true;
    // A picture the book draws but has not made yet (a part's render waiting its turn) is
    // still the widget's face: it is not named in the meantime.
    const bool pictureToCome =
        image && image->sprite && theme::IconFor(o.name).empty() && DrawsPicture(o, image->sprite->name);
    if (!b.screenRoot && (DrawDrivingControl(b, &o == pressed, items) || DrawZoomSlider(b, items))) {
      DrawDiscWordBeside(layout, b, items);
      whole.push_back(&o);
      continue;
    }
    if (b.screenRoot) DrawLobbyCards(b, layout, items), DrawRoomBrowserPanels(b, layout, items);
    if (b.card && b.alpha > 0.05f) {
      // A screen over the driving view shown as one card, the view dimmed where it asks.
      bool dims = false;
      if (theme::ShownAsCard(o.name, dims) && dims) p.Quad(b, {0, 0, static_cast<float>(width), static_cast<float>(height)}, theme::Colour(Role::Dim));
      const float radius = theme::Sizes().radius * b.canvasScale;
      p.Shadow(b, *b.card, radius);
      render::Quad2D& card = p.Shape(b, *b.card, Opaque(theme::Colour(Role::Panel)), radius, 0.12f);
      if (theme::IsRibbon(o)) {
        // A banner's ribbon: edged in the primary colour.
        card.borderWidth = std::max(1.0f, 2 * b.canvasScale);
        card.border = Faded(theme::Colour(Role::Primary), b.alpha);
      }
    }
    DrawSeasonRow(b, items) || DrawListPanel(b, items) || DrawAvatarPanel(b, items) || DrawWheelColours(b, layout, items) ||
        DrawDecalListPanel(b, layout, items);
    const InterfaceBox* marked = nullptr;
    for (const auto& [mark, box] : choiceMarks) {
      if (mark == &o) marked = box;
    }
    // A shop card's own mark stays from the last tap: the car on show glows instead (below).
    if (marked && ShopCardCar(*marked->object)) continue;
    if (marked) {
      // The chosen entry glows round its edge; its name stays readable.
      const float radius = std::min(marked->rect.height / 2, theme::Sizes().smallRadius * 1.2f * marked->canvasScale);
      p.Ring(*marked, Inset(TodayCard(*marked->object) ? Lifted(*marked) : marked->rect, -2), theme::Colour(Role::Glow),
             radius + 2, std::max(2.0f, theme::Sizes().glowWidth * marked->canvasScale));
    } else if (image && b.screenRoot) {
      // A screen lies over the 3D world (the garage, the city): its own background would
      // hide it. Popups and overlays keep theirs.
    } else if (shown && shown->heading) {
      // The picture heading a popup goes on its card, drawn once the card is; the popup's own
      // backdrop still dims the screen behind.
      DrawImage(p, b, *image, button, &o == pressed, width, height, true, inPopupOf(o));
    } else if (shown) {
      DrawPictured(p, b, *image, *shown, button, &o == pressed, width, height);
    } else if (image && DrawMissionCard(b, layout, items)) {
    } else if (image && DrawMatchPlayerList(b, layout, items)) {
    } else if (image) {
      const bool inPopup = inPopupOf(o);
      if (button && TodayCard(o)) {
        DrawLiftedCard(p, b, theme::Themed(o, *image, true));
      } else {
        DrawImage(p, b, *image, button, &o == pressed, width, height, false, inPopup);
        DrawOfferPicture(b, items);
      }
      // A BUY pill shows its word beside its price (below), not its name over it.
      if (button && b.textBelow && o.name != "BuyButton") NamePricedCard(p, b, theme::Themed(o, *image, true));
      DrawOwnerMark(p, b);
      DrawNotReadyMark(b, items);
      if (LockedSeason(o)) {
        const float side = std::min(b.rect.width, b.rect.height) * 0.16f;
        p.Icon(b, {b.rect.x + b.rect.width - side * 1.4f, b.rect.y + side * 0.4f, side, side},
               theme::Glyph(theme::icon::kLock), side * 0.8f, theme::Colour(Role::Locked));
      }
    } else if (button) {
      // A button the design gives no picture still shows where it can be pressed.
      const Color plain = button->IsInteractable() ? (&o == pressed ? Times(kPlainButton, 0.75f) : kPlainButton)
                                                   : Faded(kPlainButton, 0.5f);
      const float radius = std::min(b.rect.height / 2, theme::Sizes().smallRadius * 1.2f * b.canvasScale);
      render::Quad2D& q = p.Shape(b, b.rect, plain, radius, 0.3f);
      q.borderWidth = std::max(1.0f, 1.5f * b.canvasScale);
      q.border = Faded(theme::Colour(Role::CardEdge), b.alpha);
    }
    if (const ::VehicleData* car = ShopCardCar(o); car && !ClippedAway(b)) {
      // The car on show: its card glows, wherever the arrows or a tap brought it.
      const ::VehicleData* browsed = CarShopShared::BrowsedRecord();
      if (browsed && browsed->vehicleID == car->vehicleID) {
        const float radius = std::min(b.rect.height / 2, theme::Sizes().smallRadius * 1.2f * b.canvasScale);
        p.Ring(b, Inset(b.rect, -2), theme::Colour(Role::Glow), radius + 2,
               std::max(2.0f, theme::Sizes().glowWidth * b.canvasScale));
      }
    }
    DrawPartReason(b, items);
    if (!ClippedAway(b)) DrawFittedPart(b, items);
    if (!ClippedAway(b)) DrawStockPart(b, items);
    if (!ClippedAway(b)) DrawDecalTile(b, items);
    if (button && image && theme::MarksChoice(o, image->color)) {
      const float radius = std::min(b.rect.height / 2, theme::Sizes().smallRadius * 1.2f * b.canvasScale);
      p.Ring(b, Inset(b.rect, -2), theme::Colour(Role::Glow), radius + 2,
             std::max(2.0f, theme::Sizes().glowWidth * b.canvasScale));
    }
    if (IsCurrentChip(o)) {
      // The current category's chip glows round its edge.
      const float radius = std::min(b.rect.height / 2, theme::Sizes().smallRadius * 1.2f * b.canvasScale);
      p.Ring(b, Inset(b.rect, -2), theme::Colour(Role::Glow), radius + 2,
             std::max(2.0f, theme::Sizes().glowWidth * b.canvasScale));
    }
    if (std::find(popups.begin(), popups.end(), &o) != popups.end() && b.alpha > 0.05f) {
      // A popup with no panel of its own is a card round what it shows.
      const std::optional<PopupFrame> frame = PopupFrameOf(layout, b, shown, width, height);
      const std::optional<Rect> headingAt = frame ? frame->headingAt : std::nullopt;
      if (frame && frame->drawsCard) {
        const float radius = theme::Sizes().radius * b.canvasScale;
        p.Shadow(b, frame->card, radius);
        p.Shape(b, frame->card, Opaque(theme::Colour(Role::Panel)), radius, 0.12f).rotationDegrees = 0;
      }
      if (headingAt) {
        ShownPicture onCard = *shown;
        onCard.heading = false;
        onCard.aspect = 0;
        InterfaceBox at = b;
        at.rect = *headingAt;
        at.rotationDegrees = 0;
        DrawShownPicture(p, at, onCard, *image);
        DrawBuyLine(p, b, *frame->headingLine);
      }
    }
    DrawBadgeCard(b, items) || DrawSettingsSwitch(b, items);
    if (const auto* state = o.GetComponent<ui::StateMark>();
        state && state->kind == ui::StateMark::Kind::Choice && state->mark.get()) {
      choiceMarks.emplace_back(state->mark.get(), &b);
    }
    // A button the theme gives an icon shows it, with its one word beside or under it.
    std::optional<IconLayout> icon;
    const bool counter = !button && image && theme::ShapeOf(o, false) == theme::Shape::Pill;
    if ((button || counter) && !picture && !marked) {
      const std::string_view glyph = theme::IconFor(ClosesCard(o) ? "CloseButton" : o.name);
      const int texts = ShownTexts(o);
      if (!glyph.empty() && texts <= 1) {
        std::string word;
        // A button with no words of its own shows its icon alone, not its object's name; a bar
        // item or a wide tile in a row of buttons that show words (the menu bar, the menu's
        // tiles) takes its name as its word, so the row reads as one.
        const bool wordSlot = theme::ShapeOf(o, true) == theme::Shape::BarItem || b.rect.width >= 1.9f * b.rect.height;
        const bool round = button && theme::ShapeOf(o, true) == theme::Shape::Round;
        // A disc of the main menu's side column, its word under it in the game's own words.
        const LanguageManager* table = LanguageManager::Instance.get();
        const std::string_view entry = theme::WordEntry(o.name);
        const bool sideDisc = round && b.rect.height > b.rect.width * 1.05f && !entry.empty() && table &&
                              !table->Text(entry).empty();
        // A wide button the tree gives no words (the lobby's community banner) says the table's.
        const bool tableWord = texts == 0 && (sideDisc || (wordSlot && theme::IconAlone(o.name) && !entry.empty() && table &&
                                                           !table->Text(entry).empty()));
        if (tableWord) {
          word = table->Text(entry);
        } else if (texts == 0 && !theme::IconAlone(o.name) && wordSlot && SiblingShowsWords(o)) {
          word = TableWord(o);
        }
        for (const engine::Transform* t = &o.transform(); texts == 1 && word.empty();) {
          // The one shown text, wherever it lies below.
          std::vector<const engine::Transform*> todo{t};
          while (!todo.empty() && word.empty()) {
            const engine::Transform* at = todo.back();
            todo.pop_back();
            if (const auto* text = Enabled<ui::Text>(at->gameObject()); text && at->gameObject().activeInHierarchy()) {
              word = ui::StripRichText(text->text);
            }
            for (const engine::Transform* c : at->Children()) todo.push_back(c);
          }
          break;
        }
        // A mark standing for the icon ("X", "<", ">") gives way to it.
        const bool mark = engine::Utf8CharacterCount(word) == 1 && !std::isalnum(static_cast<unsigned char>(word[0])) ;
        if (mark || word == "X" || word == "x" || word == "v") word.clear();
        // A back or close disc says what it does by its arrow or cross alone.
        if (round && ControlSide(o, b.canvasScale) > 0) word.clear();
        // A rounded button whose mark gave way to its icon, named in the text table (the wrap's
        // decal list): its word beside the icon.
        const bool markWord = !round && word.empty() && !entry.empty() && table && !table->Text(entry).empty();
        if (markWord) word = table->Text(entry);
        const engine::Transform* holder = o.transform().parent();
        const auto rowSize = holder ? barSizes.find(&holder->gameObject()) : barSizes.end();
        const float rowPixels = rowSize != barSizes.end() ? rowSize->second
                                : IsSchemeButton(o)     ? DrawnPixels(kBodyDesignPixels, b.canvasScale)
                                                        : 0;
        icon = LayIcon(b.rect, word, round, ControlSide(o, b.canvasScale), rowPixels, DiscWordOf(o, b.rect, b.canvasScale));
        if (const std::string_view shorter = theme::ShortWordEntry(o.name);
            sideDisc && !icon->label && !shorter.empty() && !table->Text(shorter).empty()) {
          // A side disc's long word ("TÄGLICHE BELOHNUNGEN") that fits under it nowhere: the
          // table's short word, so no disc stands unnamed.
          word = table->Text(shorter);
          icon = LayIcon(b.rect, word, round, ControlSide(o, b.canvasScale), 0);
        }
        // A word the window gives (from the table) is the one its caption draws.
        if (texts == 0 || tableWord || markWord) icon->word = word;
        if (button && !icon->label && theme::ShapeOf(o, true) == theme::Shape::BarItem) {
          // A bar item whose label does not fit keeps its icon where the others have theirs.
          const Rect& r = b.rect;
          icon->icon = {r.x, r.y + r.height * 0.06f, r.width, r.height * 0.56f};
          icon->iconPixels = std::min(r.width, r.height) * 0.34f;
        }
        const Color under = image ? theme::Themed(o, *image, true) : kPlainButton;
        const Color ink = Luminance(under) > 0.5f ? theme::Colour(Role::PrimaryInk) : theme::Colour(Role::Text);
        const bool current = button && !currentButton.empty() && o.name == currentButton &&
                             theme::ShapeOf(o, true) == theme::Shape::BarItem;
        const Color shown = current ? theme::Colour(Role::Primary) : ink;
        p.Icon(b, icon->icon, glyph, icon->iconPixels, !button || button->IsInteractable() ? shown : Faded(shown, 0.5f));
        if (current) {
          // The screen shown now: a short line under its label.
          const float w = b.rect.width * 0.4f, h = std::max(2.0f, 5 * b.canvasScale);
          p.Shape(b, {b.rect.x + (b.rect.width - w) / 2, b.rect.y + b.rect.height - h, w, h}, shown, h / 2);
        }
        iconed.emplace_back(&o, *icon);
      }
    }
    DrawChatPanel(p, b);
    DrawMatchCardClose(b, items);
    DrawDiscWordBeside(layout, b, items);
    DrawEmptyRoomList(b, items);
    DrawModeCardsPanel(b, layout, items);
    DrawControls(p, b, o, &o == editing ? &editingText_ : nullptr);
    DrawChatFieldHint(b, &o == editing, items);
    if (const auto* picker = Enabled<ui::HSVPicker>(o)) DrawPicker(b, *picker, items);
    if (const auto* slider = Enabled<ui::Slider>(o)) {
      DrawSliderReadout(b, *slider, items);
      handles.push_back(&b);
    }
    const bool decorated = DrawDrivingDecoration(b, items) || DrawWheelPrize(b, layout, items) || DrawRoomListHeads(b, items) ||
                           DrawStatusLine(b, items) || DrawLobbyFormText(b, items) || DrawMenuReadout(b, items) || DrawSeasonReward(b, items) || DrawSeasonUnlockCard(b, items) || DrawBadgeDetail(b, items) ||
                           DrawModeCardState(b, items) || DrawEndCardPart(b, layout, items) || DrawSettingsSectionLabel(b, items) || DrawQuietDay(b, items) || DrawAvatarTick(b, items) || DrawBadgeBarEdge(b, items) ||
                           RepeatsMissionGoal(o) || theme::SaidBeside(o);
    // A pill's word over its price ("Buy", "1,000") reads as one line: the word, the price
    // with thousands apart and the money's coin, all inside the pill.
    const engine::Transform* holderOf = o.transform().parent();
    const engine::GameObject* pill = holderOf && b.inButton ? &holderOf->gameObject() : nullptr;
    const ui::Text* pillWord = pill ? ChildWords(*pill, "BuyText") : nullptr;
    // A skin's price is in gold, any other pill's in money.
    const ui::Text* goldPrice = pill ? ChildWords(*pill, "PriceSkinText") : nullptr;
    const ui::Text* pillPrice = goldPrice ? goldPrice : pill ? ChildWords(*pill, "PriceMoneyColorText") : nullptr;
    // A BUY pill given its price alone says BUY in the game's words all the same.
    const LanguageManager* words = LanguageManager::Instance.get();
    const std::string pillWords = pillWord ? ui::StripRichText(pillWord->text)
                                  : pill && pill->name == "BuyButton" && words ? words->BuyText
                                                                             : std::string();
    if (const InterfaceBox* pillBox = pill && !pillWords.empty() && pillPrice && Enabled<ui::Text>(o) ? layout.Find(*pill) : nullptr) {
      if (Enabled<ui::Text>(o) == pillPrice) {
        Rect area = Inset(pillBox->rect, pillBox->rect.height * 0.15f);
        if (const IconLayout* l = iconedAbove(o); l && l->iconPixels > 0) {
          area = {pillBox->rect.x + pillBox->rect.height, pillBox->rect.y, pillBox->rect.width - pillBox->rect.height * 1.15f,
                  pillBox->rect.height};
        }
        std::string price = ui::StripRichText(pillPrice->text);
        if (price.find_first_not_of("0123456789") == std::string::npos && price.size() < 10) price = NumberText::N0(std::stoi(price));
        DrawPricedWords(p, b, area, std::min(pillBox->rect.height * 0.36f, 30 * b.canvasScale), pillWords, price,
                        goldPrice ? Role::Gold : Role::Money, Ink(b, pillPrice->color));
      }
    } else if (const auto* text = Enabled<ui::Text>(o); text && !decorated && !TypedOver(o)) {
      const IconLayout* l = b.inButton ? iconedAbove(o) : nullptr;
      // A button's own name over its avatar goes to its foot, clear of the face.
      bool avatarEntry = false;
      for (const engine::Transform* c : o.transform().Children()) {
        const auto* face = Enabled<ui::Image>(c->gameObject());
        avatarEntry = avatarEntry || (face && face->sprite && IsAvatar(face->sprite->name));
      }
      if (avatarEntry && button && IsAvatar(ui::StripRichText(text->text))) {
        // The picture's own name ("Avatar_01") says nothing the drawn face does not.
      } else if (avatarEntry && button) {
        const Rect foot{b.rect.x, b.rect.y + b.rect.height * 0.8f, b.rect.width, b.rect.height * 0.2f};
        DrawText(p, b, foot, static_cast<float>(text->fontSize), *text, nullptr);
      } else if (!l) {
        if (theme::OnBand(o.name) && !ui::StripRichText(text->text).empty()) {
          p.Shape(b, b.rect, theme::Colour(Role::Backing), std::min(b.rect.height / 2, theme::Sizes().radius * b.canvasScale));
        }
        // On the side column's panel a text needs no backing of its own over the world.
        InterfaceBox on = b;
        const float midX = b.rect.x + b.rect.width / 2, midY = b.rect.y + b.rect.height / 2;
        if (sidePanel && !b.behind && midX > sidePanel->x && midX < sidePanel->x + sidePanel->width && midY > sidePanel->y &&
            midY < sidePanel->y + sidePanel->height) {
          on.behind = Opaque(theme::Colour(Role::Panel));
        }
        const Rect words = WordsRect(on, *text);
        DrawText(p, on, words, static_cast<float>(text->fontSize), *text, text == editingText ? &editingText_ : nullptr);
        DrawCoinAfter(p, on, words, *text);
        DrawMarkBefore(p, on, words, *text, OverWorld(on) ? theme::Colour(Role::Text) : Ink(on, text->color));
      } else if (const engine::Transform* holder = o.transform().parent();
                 l->label && holder && theme::CarriesCarPrice(holder->gameObject())) {
        DrawCarPriceWords(p, b, *l->label, l->labelPixels, ui::StripRichText(text->text), Ink(b, text->color));
      } else if (l->label && !l->word.empty()) {
        p.Text(b, *l->label, l->word, l->labelPixels / std::max(0.01f, b.scale), Ink(b, text->color), true, false);
      } else if (l->label) {
        // Its words may take two lines there.
        InterfaceBox wrapped = b;
        wrapped.wrapText = true;
        DrawText(p, wrapped, *l->label, l->labelPixels / std::max(0.01f, b.scale), *text,
                 text == editingText ? &editingText_ : nullptr);
      }
    }
    if (IsWidget(o) && !b.textBelow && (image || button) && !Enabled<ui::InputField>(o) && !Enabled<ui::Dropdown>(o)) {
      captions.push_back({&o, &b, image ? theme::Themed(o, *image, button != nullptr) : kPlainButton, picture || pictureToCome,
                          std::nullopt, icon});
    }
  }
  for (auto it = handles.rbegin(); it != handles.rend(); ++it) {
    if (const auto* slider = Enabled<ui::Slider>(*(*it)->object)) DrawSliderHandle(p, **it, *slider);
  }
  for (auto it = captions.rbegin(); it != captions.rend(); ++it) caption(*it);
  DrawTutorialRing(layout, items);
}

engine::Vector2 InterfaceDrawList::ViewShift() {
  const UIManager* ui = UIManager::Instance.get();
  const engine::GameObject* layer = ui ? ui->UIPrefabCreateTransform.get() : nullptr;
  if (!layer || layer->transform().childCount() == 0) return {};
  const engine::GameObject& screen = layer->transform().GetChild(0)->gameObject();
  if (!screen.activeInHierarchy()) return {};
  // The paint and tuning panels and the wrap panel's colour step stand at the right.
  bool side = Enabled<UIModificationColorV2>(screen) || Enabled<UIModificationTuning>(screen);
  if (const auto* wrap = Enabled<UIModificationWrap>(screen)) {
    const engine::GameObject* colour = wrap->ColorSelectParent.get();
    side = (colour && colour->activeInHierarchy()) || DecalListShown();
  }
  // The parts panel frames the car itself (PartsFraming).
  return side ? engine::Vector2{-0.36f, 0} : engine::Vector2{};
}

// The HUD's map has no box of its own in the tree: it takes the top left corner, under the
// interface, while its canvas is shown and the map has something to follow (then the scene
// list draws its picture).
std::optional<engine::Rect> InterfaceDrawList::MinimapBox(int width, int height) {
  const HudNavigationSystemController* hud = HudNavigationSystemController::Instance.get();
  const engine::GameObject* canvas = hud ? hud->HUDNavigatioCanvas.get() : nullptr;
  const hud::NavigationSystem* map = hud ? hud->gameObject().GetComponent<hud::NavigationSystem>() : nullptr;
  if (!canvas || !canvas->activeInHierarchy() || !map || !map->isActiveAndEnabled() || !map->FollowedObject()) {
    return std::nullopt;
  }
  const float side = std::round(0.26f * static_cast<float>(std::min(width, height)));
  const float margin = std::round(0.05f * side);
  return engine::Rect{margin, 3 * margin, side + 2 * margin, side + 2 * margin};
}

void InterfaceDrawList::Minimap(int width, int height, std::vector<render::Item2D>& items) {
  const std::optional<engine::Rect> box = MinimapBox(width, height);
  if (!box) return;
  const float margin = box->x;
  render::Quad2D frame;
  frame.rect = *box;
  frame.colour = theme::Colour(theme::Role::Panel);
  frame.radius = margin * 2;
  items.emplace_back(frame);
  render::Quad2D picture;
  picture.rect = {2 * margin, 4 * margin, box->width - 2 * margin, box->height - 2 * margin};
  picture.renderTarget = "minimap";
  items.emplace_back(picture);
}

}  // namespace app
