#pragma once
#include <optional>
#include <vector>

#include "frame/GUISkin.h"
#include "frame/UIScreenRefresh.h"
#include "garage/CarShopShared.h"
#include "frame/VehicleCategory.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class UICarShopVehicleCategoryButton;
class UICarShopVehiclePrefab;
class UITemplateTopBottom;

// The car shop and the player's own garage list: category tabs, one card per car of the
// collection, the browsed car's statistics and the buttons that fit its state. The car itself
// is the garage's shown model.
class UICarShopV2 : public engine::Component, public UIScreenRefresh {
 public:
  void UIPrefabStart() override { StartUIUpdate(); }
  void UIUpdateCarShop() override {
    UIUpdateFromVehicleBuy();
    UpdateVehicleInfo();
  }
  GUISkin gUISkin;
  engine::Ref<ui::Text> SpeedText, AccelerationText, TorqueText, ControlText;
  engine::Ref<ui::Text> PlayText, BuyText, WatchAdText, RentDriveText, EngineStartStopText, CustomizeText,
      TestDriveText;
  engine::Ref<ui::Text> VehicleCategoryText;
  engine::Ref<ui::Text> SpeedInfoText, AccelerationInfoText, TorqueInfoText, ControlInfoText;
  engine::Ref<ui::Slider> SpeedSlider, AccelerationSlider, TorqueSlider, ControlSlider;
  engine::Ref<engine::GameObject> PlayButton, OnlyRewardAdsButton, BuyButton, RentDriveButton,
      EngineStartStopButton, CustomizeButton, TestDriveButton;
  engine::Prefab UICarShopVehicleCategoryButton;
  engine::Prefab UICarShopVehiclePrefab;
  engine::Ref<engine::GameObject> UIVehicleCategoryListParent;
  engine::Ref<engine::GameObject> VehicleListsParent;
  engine::Ref<engine::GameObject> LowDeviceDonClickAnything;
  engine::Ref<engine::GameObject> NotificationNew;
  engine::Ref<ui::Image> BuyButtonGreenBG;
  engine::Ref<ui::Image> LowDeviceFadeBG;
  engine::Color GUISkinGreen = engine::Color::White();
  engine::Color GUISkinOrange = engine::Color::White();
  float sliderSmoothSpeed = 3;
  engine::Ref<UITemplateTopBottom> uiTemplateTopBottom;
  float SpeedSliderTargetValue = 0, AccelerationSliderTargetValue = 0, ControlSliderTargetValue = 0,
        TorqueSliderTargetValue = 0;
  int VehicleMoneyDiscountPercent = 0;
  bool LowDeviceChangingVehicleActive = false;
  int UICarShopVehicleCategoryIndex = 0;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The screen manager's post-show hook.
  void StartUIUpdate();
  void UIUpdate();
  void SetLanguage();
  // Card prices after a purchase, an unlock or a rental.
  void UIUpdateFromVehicleBuy();
  // Statistics, category, new-car dot and the buttons of the browsed car.
  void UpdateVehicleInfo();

  void SetPlayButton();
  void SetCustomizeButton();
  void SetCameraFreeButton();
  void SetEngineStartButton();
  void EngineOff();
  void UIVehicleChange(int step);
  void SetChangeUICarShopVehicleCategory(int step);
  void SetChangeUICarShopVehicleCategoryFree(int index);

  // Buying, the ad unlock, the test drive and the rental of the browsed car.
  void SetBuyButton();
  void UIPopupCreate();
  void BuyConfirm();
  void SetOnlyRewardAdsButton();
  void SetTestDriveButton();
  void SetRentDriveButton();

  void UICreateVehicleCategoryList();
  void UICreateVehicleLists(VehicleCategory category, bool all);
  void SetSelectUICarShopVehicleCategoryButton(engine::GameObject* tab, VehicleCategory category);
  void SetUICarShopVehiclePrefabButton(int index, engine::GameObject* card);

  engine::Routine StartAnim();
  engine::Routine LowDeviceUIVehicleChange(int index, bool absolute);
  engine::Routine FadeImage(bool fadeAway);
  engine::Routine SetVehicleLight(float delay, bool on);

 private:
  std::vector<::UICarShopVehicleCategoryButton*> Tabs() const;
  std::vector<::UICarShopVehiclePrefab*> Cards() const;
  void SelectTab(::UICarShopVehicleCategoryButton* tab);
  void SetFadeAlpha(float alpha);
  void LayOutVehicleList(bool strip);
  bool browsedReset_ = false;
  // Where the template put the list of cars (a column beside the car), kept while the garage
  // shows it as a strip along the top.
  struct ListPlacement {
    engine::Vector2 anchorMin, anchorMax, pivot, size, position;
  };
  std::optional<ListPlacement> column_;
  CarShopShared::PendingBuy pendingBuy_;
};
