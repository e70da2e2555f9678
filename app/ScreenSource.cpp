/*
 * Tells which screens, popups and overlays are on show and whether any screen or popup is still
 * changing. ChildrenOf lists a layer's visible children, and ScreensSwitching runs its checks over
 * those lists. Nothing is cached: every call reads the singletons afresh, and an absent one
 * contributes nothing, false or null.
 */
#include "app/ScreenSource.h"

#include "frame/UILoading.h"
#include "frame/UIManager.h"
#include "garage/UICarShop.h"
#include "garage/UICarShopV2.h"
#include "platform/engine/World.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"

namespace app {
namespace {

std::vector<engine::GameObject*> ChildrenOf(const engine::Ref<engine::GameObject>& layer) {
  std::vector<engine::GameObject*> out;
  if (engine::GameObject* l = layer.get()) {
    for (engine::Transform* child : l->transform().Children()) {
      engine::GameObject& o = child->gameObject();
      if (!o.activeInHierarchy() || o.IsPendingDestroy()) continue;
      // A screen whose outro has finished is on its way out: not shown any more.
      if (auto* anim = o.GetComponent<ui::UIAnimation>(); anim && anim->isHidden()) continue;
      out.push_back(&o);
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

std::vector<engine::GameObject*> CurrentOverlays() {
  std::vector<engine::GameObject*> out;
  if (UILoading* l = UILoading::Instance.get()) {
    if (engine::GameObject* c = l->UILoadingContainer.get(); c && c->activeInHierarchy()) out.push_back(c);
  }
  auto* world = engine::World::CurrentOrNull();
  // Without a world the list can still hold the loading container.
  if (!world) return out;
  for (engine::GameObject* o : ui::Overlay::Shown(*world)) out.push_back(o);
  return out;
}

}  // namespace app

namespace app {

bool ScreensSwitching() {
  UIManager* m = UIManager::Instance.get();
  if (!m) return false;
  // The manager's own flags answer first, before any screen is searched.
  if (m->UIAnimationActive || m->UIPopupAnimationActive) return true;
  for (const auto& roots : {CurrentScreens(), CurrentPopups()}) {
    for (engine::GameObject* o : roots) {
      // Screens already hidden by their outro were dropped by ChildrenOf, so they cannot hold this
      // at true.
      if (auto* anim = o->GetComponent<ui::UIAnimation>(); anim && anim->isPlaying()) return true;
      // The car shop between two cars: the tapped card is marked, the panel still tells of
      // the car before.
      if (auto* shop = o->GetComponent<UICarShopV2>(); shop && shop->LowDeviceChangingVehicleActive) return true;
      if (auto* shop = o->GetComponent<UICarShop>(); shop && shop->LowDeviceChangingVehicleActive) return true;
    }
  }
  return false;
}

// Null unless both the loading container and its text are showing, so a non-null result is text
// the player can currently see. The caller does not own it.
const ui::Text* LoadingProgress() {
  UILoading* l = UILoading::Instance.get();
  if (!l) return nullptr;
  engine::GameObject* c = l->UILoadingContainer.get();
  if (!c || !c->activeInHierarchy()) return nullptr;
  const ui::Text* t = l->LoadingText.get();
  return t && t->isActiveAndEnabled() ? t : nullptr;
}

}  // namespace app
