#pragma once
#include "frame/GUISkin.h"
#include "frame/VehicleCategory.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// One category tab of the car shop.
class UICarShopVehicleCategoryButton : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Button> SetButton;
  engine::Ref<engine::GameObject> SelectedBG;
  engine::Ref<ui::Text> VehicleCategoryText;
  engine::Color GUISkinGreen = engine::Color::White();
  engine::Color GUISkinGreyLight = engine::Color::White();
  VehicleCategory myVehicleCategory{};

  void Start() override;
  // Frame shown and label green, or frame hidden and label light grey.
  void SetSelected(bool selected);

 private:
  void TakeColours();
  bool coloursTaken_ = false;
};
