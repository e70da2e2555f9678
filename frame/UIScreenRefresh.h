#pragma once
#include "frame/UIPrefabNames.h"
#include "platform/engine/Component.h"

// What the screen manager asks of a live screen that belongs to a subsystem above it. A screen
// component also derives from this and answers what concerns it; the manager finds screens by
// this type and never names them.
class UIScreenRefresh {
 public:
  virtual ~UIScreenRefresh() = default;

  // Which popup or screen of the table this is, for the popups shown at once.
  virtual bool IsUIPrefab(UIPrefabNames) const { return false; }
  // The screen switch has just shown this screen.
  virtual void UIPrefabStart() {}
  // A car was bought, unlocked or rented: prices and the browsed car's details.
  virtual void UIUpdateCarShop() {}
  // Stop the screen's running animations; the routine runs on the runner.
  virtual void UIUpdateForUIAnimation(engine::Component& /*runner*/) {}
  // The one-time gift spin; true when this screen took it.
  virtual bool SpinGiftOneTime() { return false; }

 protected:
  UIScreenRefresh() = default;
  UIScreenRefresh(const UIScreenRefresh&) = default;
  UIScreenRefresh& operator=(const UIScreenRefresh&) = default;
};
