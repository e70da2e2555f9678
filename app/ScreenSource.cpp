#include "app/ScreenSource.h"

#include "frame/UIManager.h"

namespace app {
namespace {

std::vector<engine::GameObject*> ChildrenOf(const engine::Ref<engine::GameObject>& layer) {
  std::vector<engine::GameObject*> out;
  if (engine::GameObject* l = layer.get()) {
    for (engine::Transform* child : l->transform().Children()) {
      if (child->gameObject().activeInHierarchy() && !child->gameObject().IsPendingDestroy()) {
        out.push_back(&child->gameObject());
      }
    }
  }
  return out;
}

}  // namespace

std::vector<engine::GameObject*> CurrentScreens() {
  UIManager* m = UIManager::Instance.get();
  return m ? ChildrenOf(m->UIPrefabCreateTransform) : std::vector<engine::GameObject*>{};
}

std::vector<engine::GameObject*> CurrentPopups() {
  UIManager* m = UIManager::Instance.get();
  return m ? ChildrenOf(m->UIPopupPrefabCreateTransform) : std::vector<engine::GameObject*>{};
}

}  // namespace app
