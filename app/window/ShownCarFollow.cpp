/*
 * Scrolls a list until the card named after the browsed car can be seen. AfterFrame compares the
 * browsed car and the front screen with the last ones it saw; a change in either arms a countdown,
 * and calls then spend one try at a time on BringIntoView until it succeeds or the tries run out.
 * BringIntoView measures the card in fresh layouts with the list at both of its ends, then solves
 * for the position that centres the card.
 */
#include "app/window/ShownCarFollow.h"

#include <algorithm>

#include "app/ScreenSource.h"
#include "garage/CarShopShared.h"
#include "platform/engine/EnumName.h"
#include "platform/ui/ScrollRect.h"

namespace app {
namespace {

const InterfaceBox* Named(const InterfaceLayout& layout, std::string_view name) {
  for (const InterfaceBox& b : layout.boxes()) {
    if (b.object->name == name) return &b;
  }
  return nullptr;
}

}  // namespace

bool BringIntoView(const InterfaceDrawList& interface, int width, int height, std::string_view name) {
  const InterfaceLayout now = interface.Layout(width, height);
  const InterfaceBox* card = Named(now, name);
  ui::ScrollRect* list = nullptr;
  // The nearest ScrollRect above the card is taken; the card's own components are not looked at.
  for (const engine::Transform* t = card ? card->object->transform().parent() : nullptr; t && !list; t = t->parent()) {
    list = t->gameObject().GetComponent<ui::ScrollRect>();
  }
  // No list shows it (yet): looked for again next frame.
  if (!list || !list->isActiveAndEnabled() || card->clip.width < 0) return false;
  const bool down = list->vertical;
  auto along = [down](const engine::Rect& r) { return down ? r.y + r.height / 2 : r.x + r.width / 2; };
  const engine::Rect view = card->clip;
  const float size = down ? card->rect.height : card->rect.width, room = down ? view.height : view.width;
  const float start = down ? view.y : view.x;
  const float middle = along(card->rect);
  // A pixel of slack at either end, so rounding does not start a scroll.
  if (middle - size / 2 >= start - 1 && middle + size / 2 <= start + room + 1) return true;
  // Where it stands at either end of the scroll, then the position that centres it.
  const float was = down ? list->verticalNormalizedPosition() : list->horizontalNormalizedPosition();
  // This really moves the list and lays the interface out again, so the list must be given its
  // final position after measuring.
  auto at = [&](float position) {
    if (down) {
      list->SetVerticalNormalizedPosition(position);
    } else {
      list->SetHorizontalNormalizedPosition(position);
    }
    const InterfaceLayout l = interface.Layout(width, height);
    const InterfaceBox* b = Named(l, name);
    return b ? along(b->rect) : middle;
  };
  const float atZero = at(0), atOne = at(1);
  // Equal ends mean the scroll does not move the card, and the division below would be by zero:
  // the old position is put back.
  if (atOne == atZero) {
    at(was);
    return true;
  }
  const float wanted = start + room / 2;
  // With the card at 900 and -100 at the two ends and 300 wanted, the position is -600 / -1000 =
  // 0.6. The clamp serves cards too near an end to be centred.
  at(std::clamp((wanted - atZero) / (atOne - atZero), 0.0f, 1.0f));
  return true;
}

void ShownCarFollow::AfterFrame(const InterfaceDrawList& interface, int width, int height) {
  const VehicleData* car = CarShopShared::BrowsedRecord();
  if (!car) {
    shown_.reset();
    tries_ = 0;
    return;
  }
  const int id = static_cast<int>(car->vehicleID);
  const std::vector<engine::GameObject*> screens = CurrentScreens();
  engine::GameObject* screen = screens.empty() ? nullptr : screens.front();
  if (shown_ != id || screen_.get() != screen) {
    shown_ = id;
    screen_ = screen;
    // About half a second of frames for the screen's list to fill.
    tries_ = 30;
  }
  if (tries_ <= 0) return;
  --tries_;
  const std::string_view name = engine::EnumName(car->vehicleID);
  // Success ends the search, so the list can be scrolled by hand until the car or the screen
  // changes.
  if (BringIntoView(interface, width, height, name)) tries_ = 0;
}

}  // namespace app
