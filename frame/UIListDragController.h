#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

// Lets the player drag an entry of a vertical list up or down; dropped onto a neighbour, the
// two swap places. Front ends call the three pointer operations with screen positions.
class UIListDragController : public engine::Component {
 public:
  // A neighbour this close (whole units) takes the dragged entry's place.
  static constexpr int kSwapDistance = 10;

  engine::Ref<engine::GameObject> currentTransform;
  engine::Ref<engine::GameObject> mainContent;
  engine::Vector3 currentPossition{};
  int totalChild = 0;

  void OnPointerDown();
  void OnDrag(engine::Vector2 pointerPosition);
  void OnPointerUp();
};
