/*
 * Holds the widgets and state of the one-car shop screen. OnEnable, Start and Update drive the
 * display, while the Set methods and UIVehicleChange answer its buttons. Targets, busy flag and
 * pending purchase are shared between them, so a change to one method's use of these affects the
 * others.
 */
#pragma once
#include "frame/GUISkin.h"
#include "garage/CarShopShared.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class UITemplateTopBottom;

// The first car shop: one car at a time, stepped with two arrows, with its category, three
// statistics, its price and the buttons of its state. Buying, the ad unlock and the test drive
// work as in UICarShopV2.
class UICarShop : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Text> SpeedText, KMText, AccelerationText, ControlText, PlayText, BuyText, WatchAdText,
      TestDriveText, EngineStartStopText, CustomizeText;
  engine::Ref<ui::Text> VehicleCategoryText, SpeedInfoText, AccelerationInfoText, ControlInfoText, CarPriceText;
  engine::Ref<ui::Slider> SpeedSlider, AccelerationSlider, ControlSlider;
  // Written by UpdateVehicleInfo and approached by Update, so the sliders glide to a new car's
  // figures while the texts change at once.
  float SpeedSliderTargetValue = 0, AccelerationSliderTargetValue = 0, ControlSliderTargetValue = 0;
  float sliderSmoothSpeed = 3;
  engine::Ref<engine::GameObject> PlayButton, OnlyRewardAdsButton, BuyButton, TestDriveButton,
      EngineStartStopButton, CustomizeButton;
  // For a car on sale exactly one of MoneyBG and GoldBG is shown, by BuyWithGold.
  engine::Ref<engine::GameObject> PriceInfo, MoneyBG, GoldBG, NotificationNew;
  engine::Ref<ui::Image> BuyButtonGreenBG;
  engine::Ref<ui::Image> LowDeviceFadeBG;
  engine::Ref<engine::GameObject> LowDeviceDonClickAnything;
  // True from an accepted step on a very weak device until the closing fade ends.
  bool LowDeviceChangingVehicleActive = false;
  // White only until OnEnable reads the palette: green marks an affordable price, orange one out
  // of reach.
  engine::Color GUISkinGreen = engine::Color::White();
  engine::Color GUISkinOrange = engine::Color::White();
  // Goes into the shown price, the affordability check and the purchase alike, so all three must
  // keep using it.
  int VehicleMoneyDiscountPercent = 0;
  engine::Ref<UITemplateTopBottom> uiTemplateTopBottom;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void Update() override;

  void UIUpdate();
  void SetLanguage();
  void UpdateVehicleInfo();
  void UIUpdateFromVehicleBuy();

  void UIVehicleChange(int step);
  void SetBuyButton();
  void UIPopupCreate();
  void BuyConfirm();
  void SetPlayButton();
  void SetTestDriveButton();
  void SetOnlyRewardAdsButton();
  void SetEngineStartButton();
  void EngineOff();
  void SetCustomizeButton();
  void SetCameraFreeButton();

  engine::Routine SetVehicleLight(float delay, bool on);
  engine::Routine LowDeviceUIVehicleChange(int step);
  engine::Routine FadeImage(bool fadeAway);

 private:
  void SetFadeAlpha(float alpha);
  // Filled when the confirm popup opens and reset by BuyConfirm; while it is open, stepping is
  // blocked.
  CarShopShared::PendingBuy pendingBuy_;
};
