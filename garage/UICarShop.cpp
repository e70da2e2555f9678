/*
 * Runs the one-car shop screen: it shows the browsed car's record, steps through the garage, and
 * leads to buying, ads, customization and the menu. Opening, stepping and buying all end in
 * UpdateVehicleInfo, which sets texts, buttons and slider targets; Update then eases the sliders
 * towards those targets frame by frame. Very weak devices step through a coroutine that swaps the
 * model behind a fade image, others step at once. A purchase goes from SetBuyButton through the
 * popup to BuyConfirm, with pendingBuy_ holding the car in between.
 */
#include "garage/UICarShop.h"

#include <optional>
#include <string>

#include "frame/NumberText.h"
#include "frame/UIPopupConfirm.h"
#include "frame/UITemplateTopBottom.h"
#include "frame/VehicleDatasetManager.h"
#include "garage/CarShopShared.h"
#include "garage/GarageManager.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/World.h"
#include "platform/vehicle/VehicleController.h"
#include "services/AdsManager.h"
#include "texts/LanguageManager.h"

using CarShopShared::Ease;
using CarShopShared::Open;
using CarShopShared::Show;
using CarShopShared::ShowImage;
using CarShopShared::VeryLowDevice;
using CarShopShared::Write;

void UICarShop::OnEnable() {
  // Both colours must be set before UIUpdate, which tints the buy button with them.
  GUISkinGreen = CarShopShared::PaletteColor(1);
  GUISkinOrange = CarShopShared::PaletteColor(9);
  UIUpdate();
  if (GarageManager* garage = GarageManager::Instance.get()) {
    garage->SetSceneCameraSetting(CameraPositionsID::CameraCarShop);
  }
}

void UICarShop::Start() {
  if (GarageManager* garage = GarageManager::Instance.get()) {
    // Normally the shop opens on the saved selection. When CameraFreeUIActive is set, the browsed
    // car is kept, and the flag is used up here so that it counts for one opening only.
    if (!garage->CameraFreeUIActive) garage->VehicleIndex = garage->GetSelectVehicle();
    garage->CameraFreeUIActive = false;
  }
  // The opening's refresh ran on the car browsed before; show the one now browsed.
  UpdateVehicleInfo();
}

void UICarShop::OnDisable() { EngineOff(); }

void UICarShop::Update() {
  const VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  if (!dataset) return;
  // Scaled by frame time: speed 3 and a frame of 0.02 s give 0.06, so the pace does not hang on
  // the frame rate.
  const float t = sliderSmoothSpeed * static_cast<float>(world().time().deltaTime);
  Ease(SpeedSlider, SpeedSliderTargetValue, dataset->SpeedSliderRate, t);
  Ease(AccelerationSlider, AccelerationSliderTargetValue, dataset->AccelerationSliderRate, t);
  Ease(ControlSlider, ControlSliderTargetValue, dataset->ControlSliderMaxRate, t);
}

void UICarShop::UIUpdate() {
  CarShopShared::PaintSkin(gUISkin);
  SetLanguage();
  UpdateVehicleInfo();
  const bool veryLow = VeryLowDevice();
  ShowImage(LowDeviceFadeBG, veryLow);
  Show(LowDeviceDonClickAnything, false);
  // Opening starts under the opaque fade image and clears from there, as after a car change.
  if (veryLow) StartCoroutine(FadeImage(true));
}

void UICarShop::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return;
  Write(SpeedText, texts->SpeedText);
  Write(KMText, texts->KMText);
  Write(AccelerationText, texts->AccelerationText);
  Write(ControlText, texts->ControlText);
  Write(PlayText, texts->PlayText);
  Write(BuyText, texts->BuyText);
  Write(WatchAdText, texts->WatchAdText);
  Write(TestDriveText, texts->TestDriveText);
  Write(EngineStartStopText, texts->EngineStartStopText);
  Write(CustomizeText, texts->CustomizeText);
}

void UICarShop::UpdateVehicleInfo() {
  const VehicleData* found = CarShopShared::BrowsedRecord();
  if (!found) return;
  // A copy, so the values below stay the same even if the store replaces its records meanwhile.
  const VehicleData record = *found;
  SpeedSliderTargetValue = record.info.Speed;
  AccelerationSliderTargetValue = record.info.Acceleration;
  ControlSliderTargetValue = record.info.Control;
  Write(SpeedInfoText, NumberText::General(SpeedSliderTargetValue));
  Write(AccelerationInfoText, NumberText::General(AccelerationSliderTargetValue));
  Write(ControlInfoText, NumberText::General(ControlSliderTargetValue));
  Write(VehicleCategoryText, std::string(engine::EnumName(record.vehicleType)));
  // The badge goes once the car is owned, even while its flag still stands.
  Show(NotificationNew, record.NotificationThisCarIsNewForUI && !record.isBuy);
  Write(CarPriceText, NumberText::N0(CarShopShared::Price(record, VehicleMoneyDiscountPercent)));

  const CarShopShared::Buttons b = CarShopShared::ButtonsFor(record);
  Show(PlayButton, b.Play);
  Show(OnlyRewardAdsButton, b.WatchAd);
  Show(BuyButton, b.Buy);
  Show(TestDriveButton, b.TestDrive);
  Show(EngineStartStopButton, b.Engine);
  Show(CustomizeButton, b.Customize);
  Show(PriceInfo, b.Buy);
  // Tint and currency matter only for a car on sale; otherwise they keep their last state.
  if (b.Buy) {
    if (ui::Image* background = BuyButtonGreenBG.get()) {
      background->color = CarShopShared::CanAfford(record, VehicleMoneyDiscountPercent, true) ? GUISkinGreen
                                                                                              : GUISkinOrange;
    }
    Show(GoldBG, record.BuyWithGold);
    Show(MoneyBG, !record.BuyWithGold);
  }
}

void UICarShop::UIUpdateFromVehicleBuy() {
  // The count is brought up to date before the bar refreshes, so a bar that shows it gets the new
  // figure.
  if (GarageManager* garage = GarageManager::Instance.get()) garage->CheckVehicleCount();
  if (UITemplateTopBottom* bar = uiTemplateTopBottom.get()) bar->UIUpdate();
}

void UICarShop::UIVehicleChange(int step) {
  // While a purchase waits for its answer the arrows do nothing, so the car on screen stays the
  // one being bought.
  if (pendingBuy_.Open()) return;
  if (VeryLowDevice()) {
    ShowImage(LowDeviceFadeBG, true);
    Show(LowDeviceDonClickAnything, false);
    // A further tap during a change is dropped; two routines at once would both remove and make
    // models.
    if (LowDeviceChangingVehicleActive) return;
    LowDeviceChangingVehicleActive = true;
    Show(LowDeviceDonClickAnything, true);
    StartCoroutine(LowDeviceUIVehicleChange(step));
    return;
  }
  ShowImage(LowDeviceFadeBG, false);
  Show(LowDeviceDonClickAnything, false);
  // Runs before the index moves, while the car being left is still the browsed one.
  EngineOff();
  if (GarageManager* garage = GarageManager::Instance.get()) garage->VehicleChange(step);
  UpdateVehicleInfo();
}

// Fades to opaque, swaps the model out of sight, then clears again. The click blocker and the busy
// flag are released last, so no new step can begin before the fade is over.
engine::Routine UICarShop::LowDeviceUIVehicleChange(int step) {
  co_await FadeImage(false);
  EngineOff();
  // Waits for the whole swap, so the refresh that follows reads the new browsed index.
  if (GarageManager* garage = GarageManager::Instance.get()) co_await garage->LowDeviceVehicleChange(step, false);
  UpdateVehicleInfo();
  co_await FadeImage(true);
  Show(LowDeviceDonClickAnything, false);
  LowDeviceChangingVehicleActive = false;
}

void UICarShop::SetFadeAlpha(float alpha) { CarShopShared::SetFadeAlpha(LowDeviceFadeBG, alpha); }

// True runs alpha from 1 to 0 and uncovers the car; false runs it from 0 to 1 and covers it.
// NextFadeAlpha moves alpha by the frame time and ends the loop by returning false.
engine::Routine UICarShop::FadeImage(bool fadeAway) {
  float alpha = fadeAway ? 1.0f : 0.0f;
  SetFadeAlpha(alpha);
  while (true) {
    co_await engine::NextFrame{};
    const float step = static_cast<float>(world().time().deltaTime);
    if (!CarShopShared::NextFadeAlpha(fadeAway, step, alpha)) break;
    SetFadeAlpha(alpha);
  }
}

void UICarShop::SetBuyButton() {
  if (CarShopShared::CanBuyBrowsed(VehicleMoneyDiscountPercent)) UIPopupCreate();
}

void UICarShop::UIPopupCreate() {
  // pendingBuy_ is handed over to record the purchase that BuyConfirm later reads; without a popup
  // there is nothing to accept.
  UIPopupConfirm* confirm = CarShopShared::OpenBuyConfirm(pendingBuy_);
  if (!confirm) return;
  if (ui::Button* accept = confirm->AcceptButton.get()) accept->onClick.AddListener(*this, [this] { BuyConfirm(); });
}

void UICarShop::BuyConfirm() {
  // Taken out before the reset below. The reset comes ahead of the purchase, so a refused one does
  // not leave the old request pending.
  const int vehicleIndex = pendingBuy_.vehicleIndex;
  pendingBuy_ = CarShopShared::PendingBuy{};
  // Buys the car recorded for the popup instead of asking for the browsed one again.
  const std::optional<VehicleData> record = CarShopShared::BuyCar(vehicleIndex, VehicleMoneyDiscountPercent);
  if (!record) return;
  UIUpdateFromVehicleBuy();
  UpdateVehicleInfo();
}

void UICarShop::SetPlayButton() {
  // Saved before the main menu opens, so the menu finds the new selection.
  if (GarageManager* garage = GarageManager::Instance.get()) garage->SetSelectVehicle();
  Open(UIPrefabNames::MainMenu);
}

void UICarShop::SetTestDriveButton() {
  // Only starts the ad; the test drive itself does not begin here.
  if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowAdReward(ads->rewardedTestVehicleDrive);
}

void UICarShop::SetOnlyRewardAdsButton() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowAdReward(ads->rewardedOpenVehicle);
}

void UICarShop::SetEngineStartButton() {
  vehicle::VehicleController* controller = CarShopShared::ShownController();
  if (!controller) return;
  // The button is a toggle on the engine's own state. Control is set before the engine is
  // switched, the lights follow half a second later, and the music is lowered while the engine
  // runs.
  if (controller->engineRunning) {
    controller->canControl = false;
    controller->KillEngine();
    StartCoroutine(SetVehicleLight(0.5f, false));
    CarShopShared::SetMusicLevel(CarShopShared::MusicLevel::Normal);
    return;
  }
  controller->canControl = true;
  controller->StartEngine();
  StartCoroutine(SetVehicleLight(0.5f, true));
  CarShopShared::SetMusicLevel(CarShopShared::MusicLevel::Low);
}

engine::Routine UICarShop::SetVehicleLight(float delay, bool on) {
  co_await engine::WaitForSeconds(delay);
  // The shown car is looked up after the wait, so no reference is held while a model may be
  // replaced.
  CarShopShared::SetShownLights(on);
}

void UICarShop::EngineOff() { CarShopShared::EngineOff(); }

void UICarShop::SetCustomizeButton() { Open(UIPrefabNames::ModificationColor); }

void UICarShop::SetCameraFreeButton() { Open(UIPrefabNames::MenuCameraFree); }
