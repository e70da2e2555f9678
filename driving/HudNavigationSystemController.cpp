/*
 * Keeps one shared minimap wrapper and applies the wish to show its canvas once per frame. In the
 * scene with build index 0 the wish itself is cleared, so a driving scene starts with the map
 * hidden until it asks for it.
 */
#include "driving/HudNavigationSystemController.h"

#include "platform/engine/World.h"

void HudNavigationSystemController::Awake() {
  // The first wrapper to wake takes both Instance and the MinimapCanvas claim; a later one leaves
  // them alone while that one is set.
  if (!Instance) {
    Instance = this;
    MinimapCanvas::Claim(*this);
  }
}

void HudNavigationSystemController::Start() {
  navigationSystem = gameObject().GetComponent<hud::NavigationSystem>();
  HUDNavigatioCanvasActive = false;
}

void HudNavigationSystemController::Update() {
  if (world().scenes().activeSceneBuildIndex() == 0) {
    HUDNavigatioCanvasActive = false;
    // A minimap left on when a driving scene gave way to the menu must not show over it.
    if (HUDNavigatioCanvas) HUDNavigatioCanvas->SetActive(false);
  } else if (HUDNavigatioCanvas) {
    HUDNavigatioCanvas->SetActive(HUDNavigatioCanvasActive);
  }
}

void HudNavigationSystemController::SetMinimapScale(bool increase) {
  hud::NavigationSystem* layer = navigationSystem.get();
  if (!layer) return;
  // A reference, so the step changes the layer's own scale directly.
  float& s = layer->minimapScale;
  if (increase) {
    s = s < 1 ? s + minimapScaleRate : 1;
  } else {
    s = s > 0.3f ? s - minimapScaleRate : 0.3f;
  }
}
