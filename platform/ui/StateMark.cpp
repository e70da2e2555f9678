/*
 * The tint counts only when mark yields no object; without a tint or an Image the state is off.
 */
#include "platform/ui/StateMark.h"

#include "platform/ui/Image.h"

namespace ui {

bool StateMark::IsOn() const {
  if (const engine::GameObject* m = mark.get()) return m->activeInHierarchy();
  if (!tint) return false;
  const Image* image = gameObject().GetComponent<Image>();
  return image && image->color == *tint;
}

}  // namespace ui
