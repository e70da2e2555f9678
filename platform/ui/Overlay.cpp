/*
 * Tracks the enabled overlays of every world in one shared list, which each joins and leaves
 * through its lifecycle calls. Shown picks one world's overlays into a copy and sorts that.
 */
#include "platform/ui/Overlay.h"

#include <algorithm>

namespace ui {
namespace {

std::vector<Overlay*>& ShownList() {
  static std::vector<Overlay*> list;
  return list;
}

std::uint64_t g_shown = 0;

}  // namespace

std::vector<engine::GameObject*> Overlay::Shown(const engine::World& world) {
  std::vector<Overlay*> mine;
  for (Overlay* o : ShownList()) {
    if (&o->world() == &world) mine.push_back(o);
  }
  std::stable_sort(mine.begin(), mine.end(), [](const Overlay* a, const Overlay* b) {
    return a->order != b->order ? a->order < b->order : a->shownAt_ < b->shownAt_;
  });
  std::vector<engine::GameObject*> out;
  out.reserve(mine.size());
  for (Overlay* o : mine) out.push_back(&o->gameObject());
  return out;
}

void Overlay::OnEnable() {
  // The stamp is renewed at each enabling, so an overlay shown again sorts after others of equal
  // order.
  shownAt_ = ++g_shown;
  ShownList().push_back(this);
}

void Overlay::OnDisable() { std::erase(ShownList(), this); }

void Overlay::OnDestroy() { std::erase(ShownList(), this); }

}  // namespace ui
