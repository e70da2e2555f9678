#include "app/window/LobbyCards.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "app/window/MenuPen.h"
#include "app/window/Theme.h"
#include "multiplayer/UIPhotonInRoom.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace app {
namespace {

using engine::Rect;
using theme::Role;

// What the window draws of the object and all below it, as one box.
void Grow(const InterfaceLayout& layout, const engine::GameObject* o, std::optional<Rect>& around) {
  if (!o || !o->activeInHierarchy()) return;
  if (const InterfaceBox* b = layout.Find(*o); b && b->alpha > 0.05f && b->rect.width > 0 && b->rect.height > 0) {
    const Rect& r = b->rect;
    around = around ? Rect{std::min(around->x, r.x), std::min(around->y, r.y),
                           std::max(around->x + around->width, r.x + r.width) - std::min(around->x, r.x),
                           std::max(around->y + around->height, r.y + r.height) - std::min(around->y, r.y)}
                    : r;
  }
  for (const engine::Transform* child : o->transform().Children()) Grow(layout, &child->gameObject(), around);
}

void Card(const InterfaceBox& root, const std::optional<Rect>& around, std::vector<render::Item2D>& items) {
  if (!around) return;
  const float pad = 18 * root.canvasScale;
  Pen pen{root, root.alpha, items};
  pen.Card({around->x - pad, around->y - pad, around->width + 2 * pad, around->height + 2 * pad},
           theme::Colour(Role::Panel), theme::Colour(Role::CardEdge), 1.5f);
}

}  // namespace

bool OnLobbyCard(const engine::GameObject& object) {
  const engine::Transform* parent = object.transform().parent();
  if (!parent) return false;
  const engine::GameObject& holder = parent->gameObject();
  const engine::Transform* above = holder.transform().parent();
  const auto* lobby = above ? above->gameObject().GetComponent<UIPhotonInRoom>() : nullptr;
  if (const auto* own = holder.GetComponent<UIPhotonInRoom>()) {
    return own->isActiveAndEnabled() && own->PlayerListText.get() == object.GetComponent<ui::Text>();
  }
  return lobby && lobby->isActiveAndEnabled() &&
         (&holder == lobby->MasterClientParent.get() || &holder == lobby->ClientParent.get());
}

void DrawLobbyCards(const InterfaceBox& root, const InterfaceLayout& layout, std::vector<render::Item2D>& items) {
  const auto* lobby = root.object->GetComponent<UIPhotonInRoom>();
  if (!lobby || !lobby->isActiveAndEnabled() || root.alpha <= 0.05f) return;
  // The owner's settings or a guest's view of them; START and READY stand apart, as the
  // screen's one action.
  for (const engine::GameObject* settings : {lobby->MasterClientParent.get(), lobby->ClientParent.get()}) {
    if (!settings || !settings->activeInHierarchy()) continue;
    std::optional<Rect> around;
    for (const engine::Transform* child : settings->transform().Children()) {
      const std::string_view name = child->gameObject().name;
      if (name != "StartGameButton" && name != "ReadyButton") Grow(layout, &child->gameObject(), around);
    }
    Card(root, around, items);
  }
  std::optional<Rect> players;
  if (const ui::Text* title = lobby->PlayerListText.get()) Grow(layout, &title->gameObject(), players);
  // Round the rows, not the list's whole room: the car on the podium shows below them.
  if (const engine::GameObject* list = lobby->PlayerListContent.get(); list && list->activeInHierarchy()) {
    for (const engine::Transform* row : list->transform().Children()) Grow(layout, &row->gameObject(), players);
  }
  Card(root, players, items);
  std::optional<Rect> chat;
  if (const ui::ScrollRect* view = lobby->ChatScrollView.get()) Grow(layout, &view->gameObject(), chat);
  if (const ui::InputField* field = lobby->ChatInputField.get()) Grow(layout, &field->gameObject(), chat);
  for (const engine::Transform* child : root.object->transform().Children()) {
    if (child->gameObject().name == "SendButton") Grow(layout, &child->gameObject(), chat);
  }
  Card(root, chat, items);
}

}  // namespace app
