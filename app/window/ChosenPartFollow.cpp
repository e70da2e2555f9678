#include "app/window/ChosenPartFollow.h"

#include "app/window/PartTiles.h"
#include "app/window/ShownCarFollow.h"
#include "frame/UIManager.h"
#include "garage/UIModificationParts.h"

namespace app {
void ChosenPartFollow::AfterFrame(const InterfaceDrawList& interface, int width, int height) {
  // The panel is a screen of its own; looked for among the screens' layer, copying nothing.
  UIModificationParts* panel = nullptr;
  const UIManager* ui = UIManager::Instance.get();
  if (const engine::GameObject* layer = ui ? ui->UIPrefabCreateTransform.get() : nullptr) {
    for (const engine::Transform* t : layer->transform().Children()) {
      if (auto* found = t->gameObject().GetComponent<UIModificationParts>(); found && t->gameObject().activeInHierarchy()) {
        panel = found;
      }
    }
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
