/*
 * Lets the player reorder a list by dragging an entry up or down. The press records the entry's
 * resting place and its list, each drag step may swap it with a near neighbour, and the release
 * drops it into the resting place reached last.
 */
#include "frame/UIListDragController.h"

void UIListDragController::OnPointerDown() {
  engine::GameObject* entry = currentTransform.get();
  if (!entry) return;
  currentPossition = entry->transform().position();
  engine::Transform* parent = entry->transform().parent();
  // An entry without a parent clears the list, which makes OnDrag do nothing.
  mainContent = parent ? &parent->gameObject() : nullptr;
  totalChild = parent ? parent->childCount() : 0;
}

void UIListDragController::OnDrag(engine::Vector2 pointerPosition) {
  engine::GameObject* entry = currentTransform.get();
  engine::GameObject* content = mainContent.get();
  if (!entry || !content) return;
  engine::Transform& dragged = entry->transform();
  engine::Vector3 at = dragged.position();
  // Only the height follows the pointer; the entry stays in its column.
  at.y = pointerPosition.y;
  dragged.SetPosition(at);

  engine::Transform& list = content->transform();
  for (int k = 0; k < totalChild; ++k) {
    if (k == dragged.GetSiblingIndex()) continue;
    engine::Transform* other = list.GetChild(k);
    // The list may have lost entries since the press.
    if (!other || other == &dragged) continue;
    // The cast drops the fraction, so 50.9 counts as 50.
    const auto distance = static_cast<int>(engine::Vector3::Distance(dragged.position(), other->position()));
    if (distance > kSwapDistance) continue;
    engine::Vector3 otherAt = other->position();
    const float formerHeight = otherAt.y;
    // The two trade heights: with the resting place at 300 and the neighbour at 200, the neighbour
    // moves to 300 and the dragged entry to 200.
    otherAt.y = currentPossition.y;
    other->SetPosition(otherAt);
    engine::Vector3 draggedAt = dragged.position();
    draggedAt.y = formerHeight;
    dragged.SetPosition(draggedAt);
    dragged.SetSiblingIndex(k);
    // The neighbour's former place is now the resting place, for the next swap and for the
    // release.
    currentPossition = dragged.position();
  }
}

void UIListDragController::OnPointerUp() {
  if (engine::GameObject* entry = currentTransform.get()) entry->transform().SetPosition(currentPossition);
}
