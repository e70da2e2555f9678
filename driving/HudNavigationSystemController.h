#pragma once
#include "frame/MinimapCanvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/hud/NavigationSystem.h"

// The minimap layer's wrapper, on the object that carries the layer. That object is built in
// the menu scene and kept across loads by the content, so the driving scenes reach it here.
class HudNavigationSystemController : public engine::Component, public MinimapCanvas {
 public:
  static inline engine::Ref<HudNavigationSystemController> Instance;

  // The layer on the same object, taken when the wrapper starts.
  engine::Ref<hud::NavigationSystem> navigationSystem;
  float minimapScaleRate = 0.1f;
  engine::Ref<engine::GameObject> HUDNavigatioCanvas;
  // The wish to show the canvas; outside the menu scene the canvas follows it every frame.
  bool HUDNavigatioCanvasActive = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  void SetHUDNavigatioCanvas(bool active) override { HUDNavigatioCanvasActive = active; }
  hud::NavigationSystem* MinimapSystem() override { return navigationSystem.get(); }
  // One zoom step in (true) or out, kept within 0.3..1.
  void SetMinimapScale(bool increase);
};
