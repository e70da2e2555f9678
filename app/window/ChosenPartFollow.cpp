#include "app/window/ChosenPartFollow.h"

#include <vector>

#include "app/ScreenSource.h"
#include "app/window/PartTiles.h"
#include "app/window/ShownCarFollow.h"
#include "garage/UIModificationParts.h"

namespace app {
void ChosenPartFollow::AfterFrame(const InterfaceDrawList& interface, int width, int height) {
  // The panel is a screen of its own.
  UIModificationParts* panel = nullptr;
  for (engine::GameObject* screen : CurrentScreens()) {
    if (auto* found = screen->GetComponent<UIModificationParts>(); found && screen->activeInHierarchy()) panel = found;
  }
  engine::GameObject* content = panel ? panel->PartsListScrollViewContent.get() : nullptr;
  if (!content || !content->activeInHierarchy() || content->transform().childCount() == 0) {
    row_.clear();
    return;
  }
  const std::string row = content->transform().GetChild(0)->gameObject().name + "/" +
                          std::to_string(content->transform().childCount());
  if (row != row_) {
    row_ = row;
    // About half a second of frames for the row to fill and its fitted part to be known.
    tries_ = 30;
  }
  if (tries_ <= 0) return;
  --tries_;
  for (const engine::Transform* t : content->transform().Children()) {
    if (!t->gameObject().activeInHierarchy() || !IsFittedPart(t->gameObject())) continue;
    if (BringIntoView(interface, width, height, t->gameObject().name)) tries_ = 0;
    return;
  }
}

}  // namespace app
