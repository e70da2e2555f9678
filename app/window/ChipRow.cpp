/*
 * Rearranges the boxes under a listed scroller into equal cells across that scroller's own box,
 * and tells which cell is the current one. LayChipRows edits the box list in place and leans on
 * its order: a scroller's box must come before those of its content, and its descendants must
 * follow it without a break. Each box is tied to a cell through the element it lies in, so words
 * and pictures move with their chip. IsCurrentChip applies the same scroller test from the
 * element's side, by climbing its parents.
 */
#include "app/window/ChipRow.h"

#include <algorithm>
#include <string_view>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScrollRect.h"

namespace app {
namespace {

constexpr std::string_view kChipRows[] = {"CategoryScrollView"};

bool IsChipRow(const engine::GameObject& o) {
  const auto* scroll = o.GetComponent<ui::ScrollRect>();
  // The content is checked here, which lets LayChipRows dereference it without a test of its own.
  return scroll && scroll->enabled() && scroll->content.get() &&
         std::find(std::begin(kChipRows), std::end(kChipRows), o.name) != std::end(kChipRows);
}

// The row's element the object lies in (or is), with its place among the shown elements.
const engine::GameObject* ElementOf(const engine::GameObject& o, const engine::GameObject& content) {
  // Climbs until the parent is the content, so any depth of nesting gives the content's direct
  // child. The content itself and objects outside it give null.
  for (const engine::Transform* t = &o.transform(); t; t = t->parent()) {
    const engine::Transform* parent = t->parent();
    if (parent && &parent->gameObject() == &content) return &t->gameObject();
  }
  return nullptr;
}

bool Below(const engine::GameObject& o, const engine::GameObject& above) {
  const engine::Transform* parent = o.transform().parent();
  return parent && parent->IsChildOf(above.transform());
}

}  // namespace

void LayChipRows(std::vector<InterfaceBox>& boxes, std::size_t first) {
  for (std::size_t s = first; s < boxes.size(); ++s) {
    const engine::GameObject& view = *boxes[s].object;
    if (!IsChipRow(view)) continue;
    const engine::GameObject& content = *view.GetComponent<ui::ScrollRect>()->content;
    std::vector<const engine::GameObject*> elements;
    for (const engine::Transform* c : content.transform().Children()) {
      if (c->gameObject().activeInHierarchy()) elements.push_back(&c->gameObject());
    }
    // An empty row would divide by zero in the cell width below.
    if (elements.empty()) continue;
    const engine::Rect row = boxes[s].rect;
    const float n = static_cast<float>(elements.size());
    const float gap = 0.03f * row.width;
    // A row 1000 wide with four elements has gaps of 30 and cells of (1000 - 90) / 4 = 227.5.
    const float w = (row.width - gap * (n - 1)) / n;
    // Each element's own box, as the game laid it (its scale in it), then where it goes.
    std::vector<engine::Rect> from(elements.size()), to(elements.size());
    std::vector<float> scale(elements.size(), 1);
    for (std::size_t i = 0; i < elements.size(); ++i) {
      to[i] = {row.x + static_cast<float>(i) * (w + gap), row.y, w, row.height};
      const engine::Vector3 s3 = elements[i]->transform().localScale;
      // The scale is a divisor further down, so zero or a negative one counts as 1.
      scale[i] = s3.x > 0 ? s3.x : 1;
      for (std::size_t b = s + 1; b < boxes.size(); ++b) {
        // An element without a box keeps an empty rectangle here, and the loop below skips what
        // belongs to it.
        if (boxes[b].object == elements[i]) from[i] = boxes[b].rect;
      }
    }
    // Stops at the first box outside the scroller, so boxes after its run stay as they were.
    for (std::size_t b = s + 1; b < boxes.size() && Below(*boxes[b].object, view); ++b) {
      InterfaceBox& box = boxes[b];
      const engine::GameObject* element = ElementOf(*box.object, content);
      if (!element) continue;
      const std::size_t i =
          static_cast<std::size_t>(std::find(elements.begin(), elements.end(), element) - elements.begin());
      // An element that is not active was never listed, so the search ends at size() and its boxes
      // are left alone.
      if (i >= elements.size() || from[i].width <= 0 || from[i].height <= 0) continue;
      if (box.object == element) {
        box.rect = to[i];
      } else {
        // What lies on the element keeps its unshrunk size about its mapped centre, inside the chip.
        const float fx = to[i].width / from[i].width, fy = to[i].height / from[i].height;
        // For an element at x 100, 50 wide, sent to x 300, 100 wide, a centre at 125 goes to 300 +
        // 25 * 2 = 350, still the middle.
        const float cx = to[i].x + (box.rect.x + box.rect.width / 2 - from[i].x) * fx;
        const float cy = to[i].y + (box.rect.y + box.rect.height / 2 - from[i].y) * fy;
        // A label 40 wide under a scale of 0.5 becomes 80, but no wider than the cell: the clamps
        // below need their upper bound not to fall under the lower.
        const float w = std::min(to[i].width, box.rect.width / scale[i]);
        const float h = std::min(to[i].height, box.rect.height / scale[i]);
        box.rect = {std::clamp(cx - w / 2, to[i].x, to[i].x + to[i].width - w),
                    std::clamp(cy - h / 2, to[i].y, to[i].y + to[i].height - h), w, h};
      }
      box.clip = {0, 0, -1, -1};
      // The chips' words at their own size, not the scroller's shrinking.
      box.scale /= scale[i];
    }
  }
}

bool IsCurrentChip(const engine::GameObject& o) {
  const engine::Transform* parent = o.transform().parent();
  const engine::Transform* viewport = parent ? parent->parent() : nullptr;
  const engine::Transform* view = viewport ? viewport->parent() : nullptr;
  if (!view || !IsChipRow(view->gameObject())) return false;
  // The grandparent chain alone is not enough: the parent must be the very content this scroller
  // moves.
  if (view->gameObject().GetComponent<ui::ScrollRect>()->content.get() != &parent->gameObject()) return false;
  // The game lets only the current element's group take presses.
  for (const engine::Transform* c : o.transform().Children()) {
    // The first child with a group decides, and an element without one is not current.
    if (const auto* group = c->gameObject().GetComponent<ui::CanvasGroup>()) return group->interactable;
  }
  return false;
}

}  // namespace app
