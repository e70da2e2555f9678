/*
 * Draws the backing panels, form texts and waiting marks of a room's lobby from boxes already laid
 * out. DrawLobbyCards unites the boxes of the settings, the players and the chat through
 * GrowAround, then hands each union to PanelAround, which draws nothing for an empty one. The
 * other functions take one object or box, climb a fixed number of parents to a UIPhotonInRoom and
 * compare pointers with its fields. Nothing is kept between calls; the drawn items are appended in
 * call order.
 */
#include "app/window/LobbyCards.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "app/window/MenuPen.h"
#include "app/window/Theme.h"
#include "multiplayer/UIPhotonInRoom.h"
#include "multiplayer/UIPhotonShowRoom.h"
#include "multiplayer/UIPlayerListPrefab.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "texts/LanguageManager.h"

namespace app {

using engine::Rect;
using theme::Role;

// Unites rectangles down the tree. An inactive object ends its whole branch, while an active one
// with a faint or empty box, or none, only adds nothing itself. The caller's box carries over
// between calls, so several branches can share one panel.
void GrowAround(const InterfaceLayout& layout, const engine::GameObject* o, std::optional<Rect>& around) {
  if (!o || !o->activeInHierarchy()) return;
  if (const InterfaceBox* b = layout.Find(*o); b && b->alpha > 0.05f && b->rect.width > 0 && b->rect.height > 0) {
    const Rect& r = b->rect;
    // Far edges are compared, then turned back into sizes: {10, 10, 100, 20} with {50, 40, 100,
    // 30} gives right edge 150 and bottom 70, so {10, 10, 140, 60}. The old box is read in full
    // before it is replaced.
    around = around ? Rect{std::min(around->x, r.x), std::min(around->y, r.y),
                           std::max(around->x + around->width, r.x + r.width) - std::min(around->x, r.x),
                           std::max(around->y + around->height, r.y + r.height) - std::min(around->y, r.y)}
                    : r;
  }
  // Children are visited even when their parent's box was skipped, so a holder without a picture
  // still counts through what it holds.
  for (const engine::Transform* child : o->transform().Children()) GrowAround(layout, &child->gameObject(), around);
}

// The margin is 18 design pixels on each side: at a scale of 2 a box 200 wide gets a panel 272
// wide. Clip and fade come from the root, not from the boxes inside.
void PanelAround(const InterfaceBox& root, const std::optional<Rect>& around, std::vector<render::Item2D>& items) {
  if (!around) return;
  const float pad = 18 * root.canvasScale;
  Pen pen{root, root.alpha, items};
  pen.Card({around->x - pad, around->y - pad, around->width + 2 * pad, around->height + 2 * pad},
           theme::Colour(Role::Panel), theme::Colour(Role::CardEdge), 1.5f);
}

// Only fixed depths are looked at: the list title and the filters' title directly under their
// screens, chat and settings texts one level further down. A text nested deeper gets false.
bool OnLobbyCard(const engine::GameObject& object) {
  const engine::Transform* parent = object.transform().parent();
  if (!parent) return false;
  const engine::GameObject& holder = parent->gameObject();
  const engine::Transform* above = holder.transform().parent();
  const auto* lobby = above ? above->gameObject().GetComponent<UIPhotonInRoom>() : nullptr;
  // A parent that is itself the lobby settles the answer here, since the only text accepted at
  // that level is the player list's title.
  if (const auto* own = holder.GetComponent<UIPhotonInRoom>()) {
    return own->isActiveAndEnabled() && own->PlayerListText.get() == object.GetComponent<ui::Text>();
  }
  // The chat's lines, on the chat's panel.
  if (lobby && lobby->isActiveAndEnabled() && lobby->ChatScrollView.get() &&
      &holder == &lobby->ChatScrollView->gameObject()) {
    return true;
  }
  // The room browser's filters' title, on their panel.
  if (const auto* browser = holder.GetComponent<UIPhotonShowRoom>()) {
    return browser->isActiveAndEnabled() && browser->FilterRoomNameText.get() == object.GetComponent<ui::Text>();
  }
  // Either settings holder will do, the owner's or the guest's, as long as the object is its
  // direct child.
  return lobby && lobby->isActiveAndEnabled() &&
         (&holder == lobby->MasterClientParent.get() || &holder == lobby->ClientParent.get());
}

namespace {

// The settings' word for the password: the table's hint for the field without its dots, in
// the capitals the other labels have ("PASSWORD..." as "PASSWORD").
std::string PasswordLabel(const std::string& given) {
  // The given words are the fallback, both when no language table is loaded and when trimming
  // leaves nothing.
  const LanguageManager* texts = LanguageManager::Instance.get();
  std::string word = texts ? texts->PasswordEnterPlaceholder : std::string();
  while (!word.empty() && (word.back() == '.' || word.back() == ' ')) word.pop_back();
  // The one-character ellipsis is three bytes in UTF-8, so the loop above, which looks at single
  // bytes, can't take it off.
  if (word.size() >= 3 && word.compare(word.size() - 3, 3, "\xE2\x80\xA6") == 0) word.resize(word.size() - 3);
  return word.empty() ? given : word;
}

// Compares which object it is, not its words, so two labels reading alike stay apart. The text
// must not be null, or an empty reference would match it; DrawLobbyFormText rules that out first.
bool Holds(const std::vector<engine::Ref<ui::Text>>& texts, const ui::Text* text) {
  return std::any_of(texts.begin(), texts.end(), [text](const engine::Ref<ui::Text>& t) { return t.get() == text; });
}

}  // namespace

// True means the text is dealt with, even when it is empty and nothing was drawn. False leaves it
// to the caller, as for a text under the settings that is neither a known label nor a known value.
bool DrawLobbyFormText(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  const auto* text = b.object->GetComponent<ui::Text>();
  const engine::Transform* side = b.object->transform().parent();
  if (const auto* own = side && text ? side->gameObject().GetComponent<UIPhotonInRoom>() : nullptr;
      own && own->isActiveAndEnabled() && own->PlayerListText.get() == text) {
    // The players' card's title, as the match's player list has it.
    const std::string title = ui::StripRichText(text->text);
    if (!title.empty()) Pen{b, b.alpha, items}.Text(b.rect, title, 28, theme::Colour(Role::Text), true);
    return true;
  }
  // The holder's name only narrows the search; the lobby two levels up and its fields decide
  // below.
  if (!side || (side->gameObject().name != "MasterClientParent" && side->gameObject().name != "ClientParent")) return false;
  const engine::Transform* screen = side->parent();
  const auto* lobby = screen ? screen->gameObject().GetComponent<UIPhotonInRoom>() : nullptr;
  if (!text || !lobby || !lobby->isActiveAndEnabled()) return false;
  // The password's text counts as a label but is kept apart, because its words are replaced before
  // drawing.
  const bool password = lobby->PasswordText.get() == text;
  const bool label = password || Holds(lobby->RoomNameText, text) || Holds(lobby->MapText, text) ||
                     Holds(lobby->ModeText, text) || Holds(lobby->PlayerCountText, text);
  const bool value = lobby->GetRoomNameText.get() == text || lobby->GetMapNameText.get() == text ||
                     lobby->GetModeNameText.get() == text || lobby->GetPlayerCountNameText.get() == text;
  if (!label && !value) return false;
  std::string words = ui::StripRichText(text->text);
  // Done before the empty test, so a password text without words of its own can still get its
  // label from the table.
  if (password) words = PasswordLabel(words);
  if (words.empty()) return true;
  const float s = b.canvasScale, pad = 16 * s;
  Pen pen{b, b.alpha, items};
  const Rect& r = b.rect;
  // Labels are inset by 4 design pixels on both sides: at a scale of 2 a box at x 100, 300 wide,
  // gives words at 108 with 284 to fill.
  if (label) {
    // A form's label: small and muted over its field, at the field's left edge.
    pen.Text({r.x + 4 * s, r.y, r.width - 8 * s, r.height}, words, kBodyDesignPixels, theme::Colour(Role::Muted), true,
             render::TextAlign::Left);
    return true;
  }
  // A guest reads the owner's choice in a field's shape, as the owner sees it, not to be typed in.
  render::Quad2D& field = pen.Quad(r, theme::Colour(Role::Card), theme::Sizes().smallRadius * s);
  // The field refers to the newest entry in items, so its border is set before the text is
  // appended, which may move the entries in memory.
  field.borderWidth = std::max(1.0f, 1.5f * s);
  // Quad fades only the face, so the border needs the box's fade applied by hand.
  field.border = PenFaded(theme::Colour(Role::CardEdge), b.alpha);
  pen.Text({r.x + pad, r.y, r.width - 2 * pad, r.height}, words, 26, theme::Colour(Role::Text), false, render::TextAlign::Left);
  return true;
}

// Expects the row directly in the list and the list directly under the lobby, and draws nothing
// otherwise.
void DrawNotReadyMark(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  const auto* row = b.object->GetComponent<UIPlayerListPrefab>();
  const ui::Image* tick = row ? row->PlayerReadyIcon.get() : nullptr;
  const engine::Transform* list = b.object->transform().parent();
  const engine::Transform* screen = list ? list->parent() : nullptr;
  const auto* lobby = screen ? screen->gameObject().GetComponent<UIPhotonInRoom>() : nullptr;
  // The tick's own switch is read, not whether it shows on screen, as that switch is what tells
  // ready from not ready. The list must be this lobby's, so the same kind of row elsewhere gets no
  // clock.
  if (!tick || tick->gameObject().activeSelf() || !lobby || lobby->PlayerListContent.get() != &list->gameObject()) return;
  const auto* place = tick->gameObject().GetComponent<ui::RectTransform>();
  if (!place) return;
  // Where the tick stands once the player is ready (placed from the row's right edge).
  constexpr char32_t kClock = 0xF017;
  const float s = b.canvasScale, side = place->width() * s;
  // The tick's x offset is counted from the row's right edge to the mark's right edge. At scale 1,
  // a row at x 100, 400 wide, with an offset of -20 and a tick 30 wide puts the mark at 450. Its
  // height is the tick's width, centred in the row.
  const Rect at{b.rect.x + b.rect.width + place->anchoredPosition().x * s - side, b.rect.y + (b.rect.height - side) / 2, side,
                side};
  Pen{b, b.alpha, items}.Icon(at, kClock, side * 0.75f, theme::Colour(Role::Muted));
}

// Needs the finished layout, and must run before the lobby's contents are drawn or the panels
// would cover them.
void DrawLobbyCards(const InterfaceBox& root, const InterfaceLayout& layout, std::vector<render::Item2D>& items) {
  const auto* lobby = root.object->GetComponent<UIPhotonInRoom>();
  if (!lobby || !lobby->isActiveAndEnabled() || root.alpha <= 0.05f) return;
  // The owner's settings or a guest's view of them; START and READY stand apart, as the
  // screen's one action.
  for (const engine::GameObject* settings : {lobby->MasterClientParent.get(), lobby->ClientParent.get()}) {
    // Each holder gets its own union and panel, so a hidden one leaves no trace.
    if (!settings || !settings->activeInHierarchy()) continue;
    std::optional<Rect> around;
    for (const engine::Transform* child : settings->transform().Children()) {
      const std::string_view name = child->gameObject().name;
      // The two buttons are left out by name among the direct children, together with all below
      // them.
      if (name != "StartGameButton" && name != "ReadyButton") GrowAround(layout, &child->gameObject(), around);
    }
    PanelAround(root, around, items);
  }
  std::optional<Rect> players;
  // Title and rows share one union, so with no rows the card still closes round the title.
  if (const ui::Text* title = lobby->PlayerListText.get()) GrowAround(layout, &title->gameObject(), players);
  // Round the rows, not the list's whole room: the car on the podium shows below them.
  if (const engine::GameObject* list = lobby->PlayerListContent.get(); list && list->activeInHierarchy()) {
    for (const engine::Transform* row : list->transform().Children()) GrowAround(layout, &row->gameObject(), players);
  }
  PanelAround(root, players, items);
  std::optional<Rect> chat;
  // The lines, the input field and the send button make one card. The button is looked up by name
  // among the root's direct children.
  if (const ui::ScrollRect* view = lobby->ChatScrollView.get()) GrowAround(layout, &view->gameObject(), chat);
  if (const ui::InputField* field = lobby->ChatInputField.get()) GrowAround(layout, &field->gameObject(), chat);
  for (const engine::Transform* child : root.object->transform().Children()) {
    if (child->gameObject().name == "SendButton") GrowAround(layout, &child->gameObject(), chat);
  }
  PanelAround(root, chat, items);
}

}  // namespace app
