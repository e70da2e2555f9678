/*
 * Drives the car shop screen: builds the tabs and cards, brings the browsed car into the garage,
 * and fits the figures and buttons to it. The garage holds which car is browsed, so a change goes
 * through the garage first and UpdateVehicleInfo then rereads the record. UpdateVehicleInfo sets
 * slider targets, and Update eases the sliders towards them frame by frame. Tabs are rebuilt on a
 * full refresh, while cards are made once and afterwards shown or hidden. Two pieces of state hold
 * browsing back: LowDeviceChangingVehicleActive during a faded change, and pendingBuy_ while a
 * purchase waits for its answer.
 */
#include "garage/UICarShopV2.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "frame/AppValueNames.h"
#include "frame/NumberText.h"
#include "frame/SoundManager.h"
#include "frame/UIPopupConfirm.h"
#include "frame/UITemplateTopBottom.h"
#include "frame/VehicleDatasetManager.h"
#include "garage/CarShopShared.h"
#include "garage/GarageManager.h"
#include "garage/UICarShopVehicleCategoryButton.h"
#include "garage/UICarShopVehiclePrefab.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/World.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/vehicle/VehicleController.h"
#include "services/AdsManager.h"
#include "services/GameAnalyticsManager.h"
#include "texts/LanguageManager.h"

using CarShopShared::Ease;
using CarShopShared::Open;
using CarShopShared::Show;
using CarShopShared::ShowImage;
using CarShopShared::VeryLowDevice;
using CarShopShared::Write;

namespace {

// The tab loop casts 0 to 5 straight to VehicleCategory and the index clamp uses the same bound,
// so this count has to match the enum's values.
constexpr int kCategoryCount = 6;

void PlaySound(SoundID id) {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->CreateSoundPrefab(id);
}

void Discover(const std::string& name) {
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance.get()) analytics->AnalyticDiscover(name);
}

std::string VehicleIdName(const VehicleData& record) { return std::string(engine::EnumName(record.vehicleID)); }

}  // namespace

// The two palette colours are taken before the garage check because they do not depend on it;
// UpdateVehicleInfo paints the Buy button with one of them.
void UICarShopV2::OnEnable() {
  GUISkinGreen = CarShopShared::PaletteColor(1);
  GUISkinOrange = CarShopShared::PaletteColor(9);
  GarageManager* garage = GarageManager::Instance.get();
  if (!garage) return;
  garage->SetSceneCameraSetting(CameraPositionsID::CameraCarShop);
  // Once per opening, before the first refresh, so the panel and the buttons describe the same
  // car. Coming back from the free camera keeps the browsed car.
  if (!browsedReset_) {
    // Nothing here lowers this again, so disabling and enabling the same screen object keeps the
    // browsed car.
    browsedReset_ = true;
    if (!garage->CameraFreeUIActive) garage->VehicleIndex = garage->GetSelectVehicle();
    // Clearing the flag makes it count for one opening, so the next newly made shop screen starts
    // at the selected car again.
    garage->CameraFreeUIActive = false;
  }
}

// Leaving the screen uses the same shutdown as changing the car, so an engine started here does
// not outlast the shop.
void UICarShopV2::OnDisable() { EngineOff(); }

void UICarShopV2::Update() {
  const VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  if (!dataset) return;
  // Scaling by frame time keeps the easing about equally fast at different frame rates: with a
  // speed of 3 and a frame of 0.02 s, t is 0.06.
  const float t = sliderSmoothSpeed * static_cast<float>(world().time().deltaTime);
  Ease(SpeedSlider, SpeedSliderTargetValue, dataset->SpeedSliderRate, t);
  Ease(AccelerationSlider, AccelerationSliderTargetValue, dataset->AccelerationSliderRate, t);
  Ease(ControlSlider, ControlSliderTargetValue, dataset->ControlSliderMaxRate, t);
  Ease(TorqueSlider, TorqueSliderTargetValue, dataset->TorqueSliderRate, t);
}

void UICarShopV2::StartUIUpdate() { UIUpdate(); }

// The figures are written at once, but the cards come later: rebuilding the tabs starts StartAnim,
// which fills the list after half a second.
void UICarShopV2::UIUpdate() {
  CarShopShared::PaintSkin(gUISkin);
  SetLanguage();
  UICreateVehicleCategoryList();
  UpdateVehicleInfo();
  const bool veryLow = VeryLowDevice();
  ShowImage(LowDeviceFadeBG, veryLow);
  Show(LowDeviceDonClickAnything, false);
  // On very low devices the screen opens covered and the cover fades out from alpha 1.
  if (veryLow) StartCoroutine(FadeImage(true));
}

void UICarShopV2::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return;
  Write(SpeedText, texts->SpeedText);
  Write(AccelerationText, texts->AccelerationText);
  Write(ControlText, texts->ControlText);
  Write(PlayText, texts->PlayText);
  Write(BuyText, texts->BuyText);
  Write(WatchAdText, texts->WatchAdText);
  Write(RentDriveText, texts->RentDriveText);
  Write(EngineStartStopText, texts->EngineStartStopText);
  Write(CustomizeText, texts->CustomizeText);
  Write(TestDriveText, texts->TestDriveText);
}

// Entries follow child order and may be null, so callers test each one. Position matters: the ALL
// tab is made first and the categories follow.
std::vector<::UICarShopVehicleCategoryButton*> UICarShopV2::Tabs() const {
  std::vector<::UICarShopVehicleCategoryButton*> tabs;
  if (const engine::GameObject* parent = UIVehicleCategoryListParent.get()) {
    for (engine::Transform* child : parent->transform().Children()) {
      tabs.push_back(child->gameObject().GetComponent<::UICarShopVehicleCategoryButton>());
    }
  }
  return tabs;
}

// Null entries keep their place here too, because UIUpdateFromVehicleBuy pairs a card with a
// record by position.
std::vector<::UICarShopVehiclePrefab*> UICarShopV2::Cards() const {
  std::vector<::UICarShopVehiclePrefab*> cards;
  if (const engine::GameObject* parent = VehicleListsParent.get()) {
    for (engine::Transform* child : parent->transform().Children()) {
      cards.push_back(child->gameObject().GetComponent<::UICarShopVehiclePrefab>());
    }
  }
  return cards;
}

// Clears all the tabs before marking one, so passing null leaves none selected.
void UICarShopV2::SelectTab(::UICarShopVehicleCategoryButton* tab) {
  for (::UICarShopVehicleCategoryButton* each : Tabs()) {
    if (each) each->SetSelected(false);
  }
  if (tab) tab->SetSelected(true);
}

void UICarShopV2::UICreateVehicleCategoryList() {
  engine::GameObject* parent = UIVehicleCategoryListParent.get();
  if (!parent || !UICarShopVehicleCategoryButton) return;
  std::vector<engine::GameObject*> old;
  for (engine::Transform* child : parent->transform().Children()) old.push_back(&child->gameObject());
  // The children were gathered first so that removal cannot disturb the walk over them. They must
  // be gone at once, because Tabs counts the parent's children and leftovers would shift the
  // lookup by index.
  for (engine::GameObject* child : old) engine::RemoveAtOnce(child);

  auto make = [&](const std::string& label) -> ::UICarShopVehicleCategoryButton* {
    engine::GameObject* object = engine::Instantiate(UICarShopVehicleCategoryButton, &parent->transform());
    if (!object) return nullptr;
    auto* tab = object->GetComponent<::UICarShopVehicleCategoryButton>();
    if (tab) Write(tab->VehicleCategoryText, label);
    return tab;
  };
  // Made first so that it takes child 0; SetChangeUICarShopVehicleCategoryFree adds one to a
  // category index for this reason.
  if (::UICarShopVehicleCategoryButton* all = make("ALL")) {
    engine::Ref<::UICarShopVehicleCategoryButton> allRef(all);
    if (ui::Button* button = all->SetButton.get()) {
      button->onClick.AddListener(*this, [this, allRef] {
        // With all set, the category is not compared, so HATCHBACK is just a filler. The stored
        // category index is left alone, so a later step continues from the last category chosen.
        UICreateVehicleLists(VehicleCategory::HATCHBACK, true);
        SelectTab(allRef.get());
        PlaySound(SoundID::ARAC_MAGAZA_BUTONLARI);
      });
    }
  }
  for (int k = 0; k < kCategoryCount; ++k) {
    const auto category = static_cast<VehicleCategory>(k);
    ::UICarShopVehicleCategoryButton* tab = make(std::string(engine::EnumName(category)));
    if (!tab) continue;
    tab->myVehicleCategory = category;
    engine::Ref<engine::GameObject> tabObject(&tab->gameObject());
    if (ui::Button* button = tab->SetButton.get()) {
      // The listener keeps a Ref to the tab and resolves it on the click; the handler accepts null
      // and then marks no tab.
      button->onClick.AddListener(*this, [this, tabObject, category] {
        SetSelectUICarShopVehicleCategoryButton(tabObject.get(), category);
      });
    }
  }
  StartCoroutine(StartAnim());
}

// Waits half a second, then lists the cars of all categories and selects the first tab. The tabs
// are looked up after the wait, so no raw pointer is held across the suspension.
engine::Routine UICarShopV2::StartAnim() {
  co_await engine::WaitForSeconds(0.5);
  UICreateVehicleLists(VehicleCategory::HATCHBACK, true);
  const std::vector<::UICarShopVehicleCategoryButton*> tabs = Tabs();
  SelectTab(tabs.empty() ? nullptr : tabs.front());
}

// Both a tap on a category tab and the stepping functions end here. Storing the index lets the
// next step start from the category now shown.
void UICarShopV2::SetSelectUICarShopVehicleCategoryButton(engine::GameObject* tab, VehicleCategory category) {
  PlaySound(SoundID::ARAC_MAGAZA_BUTONLARI);
  SelectTab(tab ? tab->GetComponent<::UICarShopVehicleCategoryButton>() : nullptr);
  UICreateVehicleLists(category, false);
  UICarShopVehicleCategoryIndex = static_cast<int>(category);
}

void UICarShopV2::SetChangeUICarShopVehicleCategory(int step) {
  SetChangeUICarShopVehicleCategoryFree(UICarShopVehicleCategoryIndex + step);
}

void UICarShopV2::SetChangeUICarShopVehicleCategoryFree(int index) {
  // Steps stop at the ends instead of wrapping: from index 5, a step of +1 gives 6, which is
  // clamped back to 5.
  index = std::clamp(index, 0, kCategoryCount - 1);
  UICarShopVehicleCategoryIndex = index;
  const std::vector<::UICarShopVehicleCategoryButton*> tabs = Tabs();
  // Child 0 is the ALL tab, so category 2 sits at child 3.
  const size_t child = static_cast<size_t>(index) + 1;
  if (child >= tabs.size() || !tabs[child]) return;
  SetSelectUICarShopVehicleCategoryButton(&tabs[child]->gameObject(), static_cast<VehicleCategory>(index));
}

// Fills the list on the first call and filters it on every call. Filtering switches cards on and
// off without removing them, so card positions stay in step with the records.
void UICarShopV2::UICreateVehicleLists(VehicleCategory category, bool all) {
  engine::GameObject* parent = VehicleListsParent.get();
  const VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  if (!parent || !dataset) return;
  if (parent->transform().Children().empty() && UICarShopVehiclePrefab) {
    const AppValueNames* values = AppValueNames::Held();
    std::vector<std::shared_ptr<const engine::Sprite>> pictures;
    // The pictures are loaded once before the loop and shared by the cards, instead of being
    // loaded again for each record.
    for (const auto& asset :
         engine::Resources::LoadAll(values ? values->UIVehicleSpritesResourcesFolderName : "UIVehicleSprites")) {
      if (auto picture = std::dynamic_pointer_cast<const engine::Sprite>(asset)) pictures.push_back(picture);
    }
    const auto& records = dataset->currentVehicleDataset.VehicleData;
    for (size_t i = 0; i < records.size(); ++i) {
      const VehicleData& record = records[i];
      engine::GameObject* object = engine::Instantiate(UICarShopVehiclePrefab, &parent->transform());
      if (!object) continue;
      object->name = VehicleIdName(record);
      if (auto* card = object->GetComponent<::UICarShopVehiclePrefab>()) {
        card->SetSelectedBGActive(false);
        card->isBuyed = record.isBuy;
        card->MyVehicleCategory = record.vehicleType;
        for (const auto& picture : pictures) {
          // A picture fits when its name occurs anywhere in the record's sprite name, so that name
          // may carry more text around it. If several fit, the last one loaded stays.
          if (record.VehicleSpriteName.find(picture->name) != std::string::npos) {
            if (ui::Image* image = card->VehicleBGButtonBG.get()) image->sprite = picture;
          }
        }
        card->SetBuyWithGold(record.BuyWithGold, CarShopShared::Price(record, VehicleMoneyDiscountPercent));
        // Runs after SetBuyWithGold because that call switches a price group on; owned and ad-only
        // cars then have both groups hidden.
        if (record.isBuy || record.OnlyRewardAds) card->SetOnlyRewardAds();
        engine::Ref<engine::GameObject> cardObject(object);
        // The listener keeps the record's position in the dataset, and a tap hands it to the
        // garage as an absolute index. The order of the records must therefore not change while
        // the cards exist.
        const int index = static_cast<int>(i);
        if (ui::Button* button = card->VehicleBGButton.get()) {
          button->onClick.AddListener(*this, [this, index, cardObject] {
            SetUICarShopVehiclePrefabButton(index, cardObject.get());
          });
        }
      }
      // New cards start hidden, and the filter loop below shows the ones that pass.
      object->SetActive(false);
    }
  }
  const GarageManager* garage = GarageManager::Instance.get();
  const bool ownedOnly = garage && garage->ShowOnlyMyOwnVehicles;
  LayOutVehicleList(ownedOnly);
  for (::UICarShopVehiclePrefab* card : Cards()) {
    if (!card) continue;
    const bool inFilter = all || card->MyVehicleCategory == category;
    // In own-cars mode a card must pass both tests: the category, which is skipped when all is
    // set, and ownership.
    card->gameObject().SetActive(inFilter && (!ownedOnly || card->isBuyed));
  }
}

void UICarShopV2::LayOutVehicleList(bool strip) {
  engine::GameObject* list = VehicleListsParent.get();
  auto* rect = list ? list->GetComponent<ui::RectTransform>() : nullptr;
  if (!rect) return;
  // Saved on the first call, before anything is moved, so the strip's values can never be taken
  // for the template's own placement.
  if (!column_) {
    column_ = ListPlacement{rect->anchorMin, rect->anchorMax, rect->pivot, rect->sizeDelta, rect->anchoredPosition()};
  }
  // The garage's own cars run as a strip under the categories, clear of the figures' card at
  // the left; the shop's many cars scroll in their column.
  if (strip) {
    rect->anchorMin = rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 0.5f};
    rect->sizeDelta = {1300, 130};
    // The pivot is central, so half the width of 1300, which is 650, is taken off as well: x is
    // -680 and the right edge ends 30 units inside the anchor. A new width needs a new half here.
    rect->SetAnchoredPosition({-30 - 650, -330});
  } else {
    rect->anchorMin = column_->anchorMin;
    rect->anchorMax = column_->anchorMax;
    rect->pivot = column_->pivot;
    rect->sizeDelta = column_->size;
    rect->SetAnchoredPosition(column_->position);
  }
  // The layout direction and the scroll direction turn together: a strip is one unwrapped row
  // scrolled sideways, a column wraps and scrolls up and down. Changing one alone would leave
  // cards that cannot be scrolled to.
  if (auto* cards = list->GetComponent<ui::LayoutGroup>()) {
    cards->vertical = !strip;
    cards->wrap = !strip;
  }
  if (auto* scroll = list->GetComponent<ui::ScrollRect>()) {
    scroll->horizontal = strip;
    scroll->vertical = !strip;
  }
}

void UICarShopV2::SetUICarShopVehiclePrefabButton(int index, engine::GameObject* card) {
  PlaySound(SoundID::ARAC_MAGAZA_BUTONLARI);
  // Refused during a running change, because two changes would fight over the same fade and flag,
  // and during a pending purchase, which is tied to one car. The click sound has already played by
  // then.
  if (LowDeviceChangingVehicleActive || pendingBuy_.Open()) return;
  for (::UICarShopVehiclePrefab* each : Cards()) {
    if (each) each->SetSelectedBGActive(false);
  }
  if (card) {
    if (auto* tapped = card->GetComponent<::UICarShopVehiclePrefab>()) tapped->SetSelectedBGActive(true);
  }
  // A tap takes the faded route on every device, while UIVehicleChange uses it on very low devices
  // only.
  StartCoroutine(LowDeviceUIVehicleChange(index, true));
}

// The steps are ordered so that the swap happens behind the cover: block input, fade in the cover,
// change the car, refresh the figures, uncover. The index is a position in the list when absolute
// is true and a step such as +1 or -1 otherwise.
engine::Routine UICarShopV2::LowDeviceUIVehicleChange(int index, bool absolute) {
  LowDeviceChangingVehicleActive = true;
  Show(LowDeviceDonClickAnything, true);
  co_await FadeImage(false);
  // Done before the garage changes the car, so the shutdown comes while the old car is still the
  // browsed one.
  EngineOff();
  if (GarageManager* garage = GarageManager::Instance.get()) co_await garage->LowDeviceVehicleChange(index, absolute);
  UpdateVehicleInfo();
  co_await FadeImage(true);
  Show(LowDeviceDonClickAnything, false);
  // Lowered only after the last fade, so both entry points refuse input for the whole change.
  LowDeviceChangingVehicleActive = false;
}

void UICarShopV2::SetFadeAlpha(float alpha) { CarShopShared::SetFadeAlpha(LowDeviceFadeBG, alpha); }

// With fadeAway the cover starts opaque at 1 and clears; without it the cover starts at 0 and
// closes. The caller can await it, as the car change does, or start it and go on.
engine::Routine UICarShopV2::FadeImage(bool fadeAway) {
  float alpha = fadeAway ? 1.0f : 0.0f;
  SetFadeAlpha(alpha);
  while (true) {
    co_await engine::NextFrame{};
    const float step = static_cast<float>(world().time().deltaTime);
    // A false result ends the fade, and that step's alpha is not drawn.
    if (!CarShopShared::NextFadeAlpha(fadeAway, step, alpha)) break;
    SetFadeAlpha(alpha);
  }
}

void UICarShopV2::UIVehicleChange(int step) {
  if (pendingBuy_.Open()) return;
  if (VeryLowDevice()) {
    ShowImage(LowDeviceFadeBG, true);
    Show(LowDeviceDonClickAnything, false);
    if (LowDeviceChangingVehicleActive) return;
    // Raised before the coroutine is started, so a second press is already refused by the check
    // above.
    LowDeviceChangingVehicleActive = true;
    Show(LowDeviceDonClickAnything, true);
    StartCoroutine(LowDeviceUIVehicleChange(step, false));
    return;
  }
  // Other devices swap the car at once, with the cover and the input blocker hidden.
  ShowImage(LowDeviceFadeBG, false);
  Show(LowDeviceDonClickAnything, false);
  EngineOff();
  if (GarageManager* garage = GarageManager::Instance.get()) garage->VehicleChange(step);
  UpdateVehicleInfo();
}

// Leaves everything as it was when there is no browsed record. The numbers change immediately; the
// sliders follow through their targets in Update.
void UICarShopV2::UpdateVehicleInfo() {
  const VehicleData* found = CarShopShared::BrowsedRecord();
  if (!found) return;
  const VehicleData record = *found;
  SpeedSliderTargetValue = record.info.Speed;
  AccelerationSliderTargetValue = record.info.Acceleration;
  ControlSliderTargetValue = record.info.Control;
  TorqueSliderTargetValue = record.info.Torque;
  Write(VehicleCategoryText, std::string(engine::EnumName(record.vehicleType)));
  Write(SpeedInfoText, NumberText::General(SpeedSliderTargetValue));
  Write(AccelerationInfoText, NumberText::General(AccelerationSliderTargetValue));
  Write(TorqueInfoText, NumberText::General(TorqueSliderTargetValue));
  Write(ControlInfoText, NumberText::General(ControlSliderTargetValue));
  Show(NotificationNew, record.NotificationThisCarIsNewForUI && !record.isBuy);

  const CarShopShared::Buttons b = CarShopShared::ButtonsFor(record);
  Show(PlayButton, b.Play);
  Show(OnlyRewardAdsButton, b.WatchAd);
  Show(BuyButton, b.Buy);
  Show(TestDriveButton, b.TestDrive);
  Show(RentDriveButton, false);
  Show(EngineStartStopButton, b.Engine);
  Show(CustomizeButton, b.Customize);
  if (b.Buy) {
    if (ui::Image* background = BuyButtonGreenBG.get()) {
      // The discount goes into the check, so green or orange reflects the price the player would
      // really pay.
      background->color = CarShopShared::CanAfford(record, VehicleMoneyDiscountPercent, true) ? GUISkinGreen
                                                                                              : GUISkinOrange;
    }
  }
}

void UICarShopV2::UIUpdateFromVehicleBuy() {
  if (GarageManager* garage = GarageManager::Instance.get()) garage->CheckVehicleCount();
  if (UITemplateTopBottom* bar = uiTemplateTopBottom.get()) bar->UIUpdate();
  const VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  if (!dataset) return;
  const auto& records = dataset->currentVehicleDataset.VehicleData;
  const std::vector<::UICarShopVehiclePrefab*> cards = Cards();
  // Cards and records are paired by position, and the shorter list ends the loop, so a call before
  // the cards exist does nothing here. Prices are only hidden, not rewritten.
  for (size_t i = 0; i < cards.size() && i < records.size(); ++i) {
    if (cards[i] && (records[i].isBuy || records[i].OnlyRewardAds)) cards[i]->SetOnlyRewardAds();
  }
}

void UICarShopV2::SetPlayButton() {
  // The choice is handed to the garage before the main menu opens; OnEnable later reads the
  // selected car back as its starting point.
  if (GarageManager* garage = GarageManager::Instance.get()) garage->SetSelectVehicle();
  Open(UIPrefabNames::MainMenu);
}

void UICarShopV2::SetCustomizeButton() { Open(UIPrefabNames::UIModificationMain); }

void UICarShopV2::SetCameraFreeButton() { Open(UIPrefabNames::MenuCameraFree); }

// One button serves both ways: the controller's own engineRunning decides, so no second flag has
// to be kept in step. The music level changes at once, the lights half a second later, and only a
// start is counted.
void UICarShopV2::SetEngineStartButton() {
  vehicle::VehicleController* controller = CarShopShared::ShownController();
  if (!controller) return;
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
  CarShopShared::SetMusicLevel(CarShopShared::MusicLevel::LowInMenu);
  if (const VehicleData* record = CarShopShared::BrowsedRecord()) {
    Discover("Counter_Button_EngineStart_Vehicles:" + VehicleIdName(*record));
  }
}

engine::Routine UICarShopV2::SetVehicleLight(float delay, bool on) {
  co_await engine::WaitForSeconds(delay);
  CarShopShared::SetShownLights(on);
}

void UICarShopV2::EngineOff() { CarShopShared::EngineOff(); }

void UICarShopV2::SetBuyButton() {
  if (CarShopShared::CanBuyBrowsed(VehicleMoneyDiscountPercent)) UIPopupCreate();
}

void UICarShopV2::UIPopupCreate() {
  // Fills pendingBuy_, which keeps browsing blocked while it is open. Without a popup there is no
  // Accept button to listen to.
  UIPopupConfirm* confirm = CarShopShared::OpenBuyConfirm(pendingBuy_);
  if (!confirm) return;
  if (ui::Button* accept = confirm->AcceptButton.get()) accept->onClick.AddListener(*this, [this] { BuyConfirm(); });
}

void UICarShopV2::BuyConfirm() {
  // The index is copied out before the pending purchase is cleared. Clearing comes before the
  // buying, so browsing is free again even when BuyCar returns nothing.
  const int vehicleIndex = pendingBuy_.vehicleIndex;
  pendingBuy_ = CarShopShared::PendingBuy{};
  const std::optional<VehicleData> record = CarShopShared::BuyCar(vehicleIndex, VehicleMoneyDiscountPercent);
  // Without a bought record nothing is refreshed or counted.
  if (!record) return;
  UIUpdateFromVehicleBuy();
  UpdateVehicleInfo();
  Discover("Counter_Purchased_Vehicles:" + VehicleIdName(*record));
}

// Only asks for the ad; no record is changed here. UIUpdateCarShop is the entry that refreshes
// prices and buttons once a record has changed.
void UICarShopV2::SetOnlyRewardAdsButton() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowAdReward(ads->rewardedOpenVehicle);
}

void UICarShopV2::SetTestDriveButton() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowAdReward(ads->rewardedTestVehicleDrive);
  // Counted on the press itself, without waiting for the ad's outcome.
  if (const VehicleData* record = CarShopShared::BrowsedRecord()) {
    Discover("Counter_Tested_Vehicles:" + VehicleIdName(*record));
  }
}

void UICarShopV2::SetRentDriveButton() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowAdReward(ads->rewardedRentDriveVehicle);
}
