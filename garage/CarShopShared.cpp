/*
 * Holds the steps the shop screens have in common, as free functions that look up the managers on
 * every call and keep no state of their own. A purchase runs through CanBuyBrowsed, then
 * OpenBuyConfirm, which notes the browsed index in a PendingBuy, then BuyCar with that index,
 * which checks and charges again. The other functions read the browsed car, paint, fade, or set
 * music and lights. When a manager is missing they fall back to null, false, white or doing
 * nothing.
 */
#include "garage/CarShopShared.h"

#include "frame/AppValueEconomy.h"
#include "frame/AutoQualityDetect.h"
#include "frame/SoundManager.h"
#include "frame/UIManager.h"
#include "frame/UIPopupConfirm.h"
#include "frame/VehicleDatasetManager.h"
#include "garage/GarageManager.h"
#include "garage/VehicleOwnership.h"
#include "platform/vehicle/VehicleController.h"
#include "texts/LanguageManager.h"

namespace CarShopShared {

// 999 at 15 percent off is 0.85 * 999 = 849.15, so 849. No discount returns the integer untouched,
// since a float cannot hold every whole number above 16,777,216.
int MoneyPrice(int vehiclePrice, int discountPercent) {
  if (discountPercent == 0) return vehiclePrice;
  const float share = static_cast<float>(100 - discountPercent) / 100.0f;
  return static_cast<int>(share * static_cast<float>(vehiclePrice));
}

// The discount applies to money prices only; a gold price is taken as it stands.
int Price(const VehicleData& record, int discountPercent) {
  return record.BuyWithGold ? record.VehiclePrice : MoneyPrice(record.VehiclePrice, discountPercent);
}

bool CanAfford(const VehicleData& record, int discountPercent, bool silent) {
  AppValueEconomy* values = AppValueEconomy::Held();
  if (!values) return false;
  // The economy calls take a signed change of balance, so a price of 500 is asked as -500. BuyCar
  // charges with the same sign.
  const int fee = -Price(record, discountPercent);
  return record.BuyWithGold ? values->GameGoldEconomyIsEnoughGoldForBuy(fee, silent)
                            : values->GameMoneyEconomyIsEnoughMoneyForBuy(fee, silent);
}

Buttons ButtonsFor(const VehicleData& record) {
  Buttons b;
  // Ownership is tested first, so an owned car that was offered only for ads shows Play and
  // Customize, not the ad button. Engine keeps its default of true in all three cases.
  if (record.isBuy) {
    b.Play = b.Customize = true;
  } else if (record.OnlyRewardAds) {
    b.WatchAd = true;
  } else {
    b.Buy = b.TestDrive = true;
  }
  return b;
}

// The pointer leads into the live collection, so copy the record before doing anything that may
// change the list, as BuyCar does.
const VehicleData* BrowsedRecord() {
  const GarageManager* garage = GarageManager::Instance.get();
  const VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  if (!garage || !dataset) return nullptr;
  const auto& records = dataset->currentVehicleDataset.VehicleData;
  if (garage->VehicleIndex < 0 || garage->VehicleIndex >= static_cast<int>(records.size())) return nullptr;
  return &records[static_cast<size_t>(garage->VehicleIndex)];
}

vehicle::VehicleController* ShownController() {
  const GarageManager* garage = GarageManager::Instance.get();
  const VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  if (!garage || !dataset) return nullptr;
  // VehicleIndex is used for both lists, so with different lengths the same index could mean two
  // different cars.
  if (garage->VehicleDataList.size() != dataset->currentVehicleDataset.VehicleData.size()) return nullptr;
  if (garage->VehicleIndex < 0 || garage->VehicleIndex >= static_cast<int>(garage->VehicleDataList.size())) {
    return nullptr;
  }
  const auto& entry = garage->VehicleDataList[static_cast<size_t>(garage->VehicleIndex)];
  if (!entry.VehiclePrefab) return nullptr;
  return entry.VehiclePrefab->GetComponent<vehicle::VehicleController>();
}

engine::Color PaletteColor(int position) {
  const UIManager* ui = UIManager::Instance.get();
  if (!ui || position < 0 || position >= static_cast<int>(ui->gUIController.uIColorLists.size())) {
    return engine::Color::White();
  }
  return ui->gUIController.uIColorLists[static_cast<size_t>(position)].color;
}

void PaintSkin(const GUISkin& skin) {
  UIManager* ui = UIManager::Instance.get();
  if (!ui) return;
  for (const ImageLists& list : skin.imageLists) ui->SetColorPalette(list.colorPalette, list.images);
}

void SetMusicLevel(MusicLevel level) {
  SoundManager* sound = SoundManager::Instance.get();
  // The index is checked against the track list first; when no track is selected the volume stays
  // as it is.
  if (!sound || sound->MusicIndex < 0 || sound->MusicIndex >= static_cast<int>(sound->musicLists.size())) return;
  const SoundManager::MusicList& track = sound->musicLists[static_cast<size_t>(sound->MusicIndex)];
  switch (level) {
    case MusicLevel::Normal: sound->MusicBackgroundVolumeSetting(track.musicVolume); break;
    case MusicLevel::LowInMenu: sound->MusicBackgroundVolumeSetting(track.musicLowVolumeInMenu); break;
    case MusicLevel::Low: sound->MusicBackgroundVolumeSetting(track.musicLowVolume); break;
  }
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

void Write(const engine::Ref<ui::Text>& label, const std::string& text) {
  if (ui::Text* t = label.get()) t->text = text;
}

void ShowImage(const engine::Ref<ui::Image>& image, bool shown) {
  if (ui::Image* i = image.get()) i->gameObject().SetActive(shown);
}

bool VeryLowDevice() {
  const AutoQualityDetect* quality = AutoQualityDetect::Instance.get();
  return quality && quality->veryLowDeviceActive;
}

void Open(UIPrefabNames id) {
  if (UIManager* ui = UIManager::Instance.get()) ui->UICreatePrefabs(id);
}

void Ease(const engine::Ref<ui::Slider>& bar, float target, float rate, float t) {
  ui::Slider* slider = bar.get();
  // A rate of 0 would divide by zero below. A target of 150 at a rate of 200 moves the bar toward
  // 0.75.
  if (!slider || rate == 0) return;
  slider->SetValue(engine::Mathf::Lerp(slider->value(), target / rate, t));
}

void SetFadeAlpha(const engine::Ref<ui::Image>& fade, float alpha) {
  if (ui::Image* image = fade.get()) image->color = engine::Color{0, 0, 0, alpha};
}

bool NextFadeAlpha(bool fadeAway, float step, float& alpha) {
  const float next = fadeAway ? alpha - step : alpha + step;
  // The step is refused, not shortened: at alpha 0.05 a fade away by 0.1 returns false and leaves
  // 0.05, so a caller that needs exactly 0 or 1 has to set it.
  if (next < 0 || next > 1) return false;
  alpha = next;
  return true;
}

void SetShownLights(bool on) {
  if (vehicle::VehicleController* controller = ShownController()) {
    controller->highBeamHeadlightsOn = on;
    controller->lowBeamHeadlightsOn = on;
  }
}

void EngineOff() {
  // Comes before the controller lookup, so the music goes back to normal even when no car is
  // shown.
  SetMusicLevel(MusicLevel::Normal);
  vehicle::VehicleController* controller = ShownController();
  if (!controller) return;
  // Control is taken away before the engine is killed, and only from a running car. The lights go
  // off either way.
  if (controller->engineRunning) {
    controller->canControl = false;
    controller->KillEngine();
  }
  controller->highBeamHeadlightsOn = false;
  controller->lowBeamHeadlightsOn = false;
}

UIPopupConfirm* OpenBuyConfirm() {
  UIManager* ui = UIManager::Instance.get();
  engine::GameObject* popup = ui ? ui->PopupConfirmCreate() : nullptr;
  UIPopupConfirm* confirm = popup ? popup->GetComponent<UIPopupConfirm>() : nullptr;
  if (!confirm) return nullptr;
  // Without the language manager the popup still opens and keeps the texts of its prefab.
  if (const LanguageManager* texts = LanguageManager::Instance.get()) {
    Write(confirm->HeaderText, texts->HeaderCarBuyText);
    Write(confirm->DescriptionText, texts->DescriptionCarBuyText);
  }
  return confirm;
}

bool CanBuyBrowsed(int discountPercent) {
  const VehicleData* record = BrowsedRecord();
  return record && CanAfford(*record, discountPercent, false);
}

bool PendingBuy::Open() const {
  const UIPopupConfirm* popup = confirm.get();
  // A popup that is gone or merely hidden counts as closed, so browsing can resume without anyone
  // resetting the struct.
  return popup && popup->gameObject().activeInHierarchy();
}

UIPopupConfirm* OpenBuyConfirm(PendingBuy& pending) {
  // Cleared first, so a confirmation that fails to open leaves index -1 and not the car of an
  // earlier press.
  pending = PendingBuy{};
  GarageManager* garage = GarageManager::Instance.get();
  if (!garage) return nullptr;
  UIPopupConfirm* confirm = OpenBuyConfirm();
  if (!confirm) return nullptr;
  pending.confirm = confirm;
  pending.vehicleIndex = garage->VehicleIndex;
  return confirm;
}

std::optional<VehicleData> BuyCar(int vehicleIndex, int discountPercent) {
  // Closes the popup before any check, so it also goes away when the purchase is refused.
  if (UIManager* ui = UIManager::Instance.get()) ui->UIPopupDestroyPrefabTransform();
  GarageManager* garage = GarageManager::Instance.get();
  AppValueEconomy* values = AppValueEconomy::Held();
  // The player may have browsed on since the press; a different index buys nothing rather than the
  // wrong car.
  if (!garage || !values || garage->VehicleIndex != vehicleIndex) return std::nullopt;
  const VehicleData* found = BrowsedRecord();
  if (!found) return std::nullopt;
  const VehicleData record = *found;
  const int price = Price(record, discountPercent);
  // The charge itself decides whether the balance is enough. The car is handed over only after it
  // succeeds, so a refusal changes no ownership.
  const bool charged = record.BuyWithGold ? values->GameGoldEconomy(-price) : values->GameMoneyEconomy(-price);
  if (!charged) return std::nullopt;
  if (SoundManager* sound = SoundManager::Instance.get()) sound->CreateSoundPrefab(SoundID::CarBuy);
  VehicleOwnership::BuyVehicle(*garage);
  return record;
}

}  // namespace CarShopShared
