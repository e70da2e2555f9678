#include "app/window/MatchButtonRow.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "app/window/DiscWordRoom.h"
#include "app/window/Theme.h"
#include "platform/engine/GameObject.h"

namespace app {
namespace {

using engine::Rect;

bool MatchDisc(const InterfaceBox& b) {
  static constexpr std::string_view kNames[] = {"ChatButton", "PlayerListButton", "VoiceButton", "VoiceActivityButton"};
  const engine::Transform* holder = b.object->transform().parent();
  return holder && std::find(std::begin(kNames), std::end(kNames), b.object->name) != std::end(kNames) &&
         theme::DrivingDisc(b.object->name, holder->gameObject().name) && b.object->activeInHierarchy() &&
         b.alpha > 0.05f && b.rect.width > 0 && b.rect.height > 0;
}

}  // namespace

void FitMatchButtons(InterfaceLayout& layout) {
  std::vector<const InterfaceBox*> discs;
  const InterfaceBox* flag = nullptr;
  for (const InterfaceBox& b : layout.boxes()) {
    if (MatchDisc(b)) discs.push_back(&b);
    if (b.object->name == "TargetDistanceText" && b.object->activeInHierarchy() && b.rect.width > 0) flag = &b;
  }
  if (discs.empty() || !flag) return;
  // Down the column top first, along the row left first.
  std::sort(discs.begin(), discs.end(), [](const InterfaceBox* a, const InterfaceBox* b) { return a->rect.y < b->rect.y; });
  const float s = discs.front()->canvasScale, side = std::min(discs.front()->rect.width, discs.front()->rect.height);
  // Each disc's word under it, as the driving screen's left column keeps it.
  const float wordRoom = DiscWordRoom(s).Total();
  const float gap = theme::Sizes().backingPad * s, pitch = side * 1.8f + gap;
  const float count = static_cast<float>(discs.size());
  const float top = flag->rect.y + (flag->rect.height - side) / 2;
  // The first word's room starts 0.4 discs left of its disc.
  float x = flag->rect.x - gap * 2 - pitch * count + gap + side * 0.4f;
  std::vector<std::pair<engine::GameObject*, Rect>> places;
  for (const InterfaceBox* b : discs) {
    places.emplace_back(b->object, Rect{x, top, side, side + wordRoom});
    x += pitch;
  }
  for (const auto& [object, to] : places) {
    const InterfaceBox* b = layout.Find(*object);
    // Moved with its icon, then given the room for its word below.
    layout.Place(*object, {to.x, to.y, b->rect.width, b->rect.height});
    layout.Resize(*object, to);
  }
  // The chat card opens left of the lights' column: a gap clear of their words' backings,
  // which now stand beside their discs.
  for (const InterfaceBox& b : layout.boxes()) {
    if (b.object->name == "ChatBG" && b.object->activeInHierarchy() && b.rect.width > 0) {
      layout.Move(*b.object, {0, 0}, 1, {-theme::Sizes().backingPad * 1.5f * s, 0});
      break;
    }
  }
}

}  // namespace app
