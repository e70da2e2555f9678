#include "app/window/DrivingColumnFit.h"

#include "app/window/Theme.h"

#include <algorithm>
#include <vector>

namespace app {
namespace {

using engine::GameObject;
using engine::Rect;

bool Under(const GameObject& o, const GameObject& root) {
  for (const engine::Transform* t = &o.transform(); t; t = t->parent()) {
    if (&t->gameObject() == &root) return true;
  }
  return false;
}

const GameObject* ChildNamed(const GameObject& holder, std::string_view name) {
  for (const engine::Transform* c : holder.transform().Children()) {
    if (c->gameObject().name == name) return &c->gameObject();
  }
  return nullptr;
}

// Moved with all below it; a holder with no box of its own moves its children.
void MoveBy(InterfaceLayout& layout, const GameObject& o, float dx, float dy) {
  const InterfaceBox* b = layout.Find(o);
  if (b && b->rect.width > 0 && b->rect.height > 0) {
    return layout.Place(o, {b->rect.x + dx, b->rect.y + dy, b->rect.width, b->rect.height});
  }
  for (const engine::Transform* c : o.transform().Children()) MoveBy(layout, c->gameObject(), dx, dy);
}

}  // namespace

void FitDrivingColumn(InterfaceLayout& layout, int width) {
  const InterfaceBox* pause = nullptr;
  for (const InterfaceBox& b : layout.boxes()) {
    const engine::Transform* holder = b.object->transform().parent();
    if (b.object->name == "PauseButton" && holder && ChildNamed(holder->gameObject(), "GearPanel") && b.rect.width > 0) {
      pause = &b;
      break;
    }
  }
  if (!pause) return;
  const GameObject& holder = pause->object->transform().parent()->gameObject();
  const float w = static_cast<float>(width);
  const float margin = std::max(8.0f, w * 0.012f);
  // The column: the holder's children reaching into the window's right tenth.
  std::vector<const GameObject*> column;
  float right = 0;
  // A holder with no box of its own, or one as big as the window (the gearbox), stands for its
  // children.
  std::vector<const engine::Transform*> todo(holder.transform().Children().begin(), holder.transform().Children().end());
  std::vector<const engine::Transform*> candidates;
  while (!todo.empty()) {
    const engine::Transform* c = todo.back();
    todo.pop_back();
    const InterfaceBox* own = layout.Find(c->gameObject());
    if (own && own->rect.width > 0 && own->rect.height > 0 && own->rect.width < w * 0.5f) {
      candidates.push_back(c);
    } else {
      for (const engine::Transform* g : c->Children()) todo.push_back(g);
    }
  }
  // The tutorial lifts the controls it rings (the lever, the gas) onto the screen itself, where
  // they stay: they keep their places in the column all the same.
  if (const engine::Transform* screen = holder.transform().parent()) {
    for (const engine::Transform* c : screen->Children()) {
      const InterfaceBox* own = layout.Find(c->gameObject());
      if (&c->gameObject() != &holder && own && own->rect.width > 0 && own->rect.height > 0 && own->rect.width < w * 0.5f) {
        candidates.push_back(c);
      }
    }
  }
  for (const engine::Transform* c : candidates) {
    float reach = 0, left = w;
    for (const InterfaceBox& d : layout.boxes()) {
      if (d.rect.width <= 0 || d.alpha <= 0.05f || !d.object->activeInHierarchy() || !Under(*d.object, c->gameObject())) continue;
      reach = std::max(reach, d.rect.x + d.rect.width);
      left = std::min(left, d.rect.x);
    }
    // Not a band across the window, nor a pedal beside the column, nor anything beyond its edge.
    if (reach < w * 0.9f || left < w * 0.85f || left >= w) continue;
    column.push_back(&c->gameObject());
    right = std::max(right, reach);
  }
  // A window of the design's shape leaves the column at the edge where it is.
  const float shift = w - right >= w * 0.008f ? 0 : right - (w - margin);
  // The camera stands left of the pause button, in its row.
  if (const GameObject* camera = ChildNamed(holder, "CameraButton"); camera && shift > 0) {
    if (std::find(column.begin(), column.end(), camera) == column.end()) column.push_back(camera);
  }
  // The small discs under the pause button move down together, a gap below it.
  const Rect pauseRect = pause->rect;
  auto small = [&pauseRect](const InterfaceBox* b) {
    return b && b->rect.width > 0 && b->rect.width < pauseRect.width * 0.95f && b->rect.height < pauseRect.width;
  };
  float down = 0;
  for (const GameObject* o : column) {
    const InterfaceBox* b = layout.Find(*o);
    if (small(b)) down = std::max(down, pauseRect.y + pauseRect.height + margin * 0.6f - b->rect.y);
  }
  if (shift <= 0 && down <= 0) return;
  down = std::max(0.0f, down);
  // Moved in from the edge, the small discs alone make their room; where the column stays at
  // the edge, all under the pause button's row move down together, keeping their gaps.
  const GameObject* camera = ChildNamed(holder, "CameraButton");
  for (const GameObject* o : column) {
    const bool below = shift > 0 ? small(layout.Find(*o)) : o != pause->object && o != camera;
    MoveBy(layout, *o, -shift, below ? down : 0);
  }
}

void FitSteeringWheel(InterfaceLayout& layout) {
  const InterfaceBox* wheel = nullptr;
  for (const InterfaceBox& b : layout.boxes()) {
    if (b.object->name == "SteeringWheel" && b.object->activeInHierarchy() && b.rect.width > 0) wheel = &b;
  }
  const engine::Transform* holder = wheel ? wheel->object->transform().parent() : nullptr;
  const GameObject* music = holder ? ChildNamed(holder->gameObject(), "MusicButton") : nullptr;
  const InterfaceBox* word = music && music->activeInHierarchy() ? layout.Find(*music) : nullptr;
  if (!word || word->rect.width <= 0) return;
  const Rect r = wheel->rect;
  const float side = std::min(r.width, r.height), rim = r.x + (r.width - side) / 2;
  const float clear = word->rect.x + word->rect.width + theme::Sizes().backingPad * wheel->canvasScale;
  // Only where the wheel stands beside the word, not under it.
  if (rim >= clear || r.y > word->rect.y + word->rect.height) return;
  MoveBy(layout, *wheel->object, clear - rim, 0);
}

}  // namespace app
