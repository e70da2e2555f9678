#pragma once
#include "frame/GUISkin.h"
#include "frame/VehicleCategory.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// One vehicle card of the car shop. RozoZiruParent carries a money price, PelkMoneyParent a
// gold price.
class UICarShopVehiclePrefab : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<engine::GameObject> SelectedBG;
  engine::Ref<engine::GameObject> RozoZiruParent;
  engine::Ref<engine::GameObject> PelkMoneyParent;
  engine::Ref<ui::Button> VehicleBGButton;
  engine::Ref<ui::Image> VehicleBGButtonBG;
  engine::Ref<ui::Text> PriceRozoZiruText;
  engine::Ref<ui::Text> PricePelkMoneyText;
  VehicleCategory MyVehicleCategory{};
  // Owned when the card was made.
  bool isBuyed = false;

  void Start() override;

  void SetSelectedBGActive(bool active);
  void SetBuyWithGold(bool gold, int price);
  // No price shown.
  void SetOnlyRewardAds();
};
