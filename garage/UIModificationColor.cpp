/*
 * Offers the catalogue's colours as swatches, previews a tapped one on the car and saves it once
 * it is selected or paid for. A tap saves nothing: it arms one of three shared buttons, whose
 * handler puts the colour in modificationColorIDTemp. SaveAndUIUpdateColorForVehicle then stores
 * that colour, repaints the car and rebuilds the swatches. Swatches are matched to catalogue
 * entries by position, so both must keep the same order. Closing the screen paints the stored
 * colour again, which drops a preview.
 */
#include "garage/UIModificationColor.h"

#include <string>

#include "frame/AppValueEconomy.h"
#include "frame/AppValueFlags.h"
#include "frame/AppValueNames.h"
#include "frame/UIManager.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleManager.h"
#include "garage/CameraPositionsID.h"
#include "garage/PaintPanelShared.h"
#include "garage/UIModificationColorPrefab.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "services/AdsManager.h"
#include "texts/LanguageManager.h"

namespace {

std::vector<Colors> CatalogueColors() {
  VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  return dataset ? dataset->defaultModifications.colorSystem.colors : std::vector<Colors>{};
}

std::string ColorFolder() {
  return AppValueNames::Held() ? AppValueNames::Held()->VehicleModificationColorResourcesFolderName
                               : std::string("Coating");
}

// Gives an empty name when there is no current entry, which IsCurrent treats as no match.
std::string CurrentColorName() {
  GarageManager::CurrentVehicleData* entry = paint_panels::Entry();
  return entry ? entry->vehicleData.modification.CurrentColorName : std::string();
}

// The stored name names this colour (an empty name names none).
bool IsCurrent(const std::string& current, ModificationColorID id) {
  // The stored name only has to contain the enum name, so extra text around it does not matter.
  return !current.empty() && current.find(std::string(engine::EnumName(id))) != std::string::npos;
}

void ShowButton(const engine::Ref<ui::Button>& button, bool active) {
  if (ui::Button* b = button.get()) b->gameObject().SetActive(active);
}

void Unbind(const engine::Ref<ui::Button>& button) {
  if (ui::Button* b = button.get()) b->onClick.RemoveAllListeners();
}

}  // namespace

void UIModificationColor::OnEnable() {
  if (AppValueFlags* values = AppValueFlags::Held()) {
    // Raised while this screen is open; OnDisable lowers it again.
    values->ScreenHeightLimit = true;
    values->ScreenHeightLimitDivideValue = 7;
  }
  UIUpdate();
  if (GarageManager* garage = GarageManager::Instance.get()) {
    garage->SetSceneCameraSetting(CameraPositionsID::CameraModificationColor);
  }
}

void UIModificationColor::OnDisable() {
  GarageManager* garage = GarageManager::Instance.get();
  VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  // The repaint is skipped when the garage's list and the dataset differ in length, since the
  // current entry is then not known to match its record.
  if (garage && dataset && garage->VehicleDataList.size() == dataset->currentVehicleDataset.VehicleData.size()) {
    if (VehicleManager* car = paint_panels::Applier()) car->ModificationColor(ColorFolder() + "/" + CurrentColorName());
  }
  if (AppValueFlags* values = AppValueFlags::Held()) {
    values->ScreenHeightLimit = false;
    values->ScreenHeightLimitDivideValue = 7;
  }
}

void UIModificationColor::UIUpdate() {
  if (UIManager* manager = UIManager::Instance.get()) {
    for (const ImageLists& list : gUISkin.imageLists) manager->SetColorPalette(list.colorPalette, list.images);
  }
  SetLanguage();
  CreateColorPalette();
}

void UIModificationColor::SetLanguage() {
  LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return;
  if (BuyText) BuyText->text = texts->BuyText;
  if (ColorWatchAdInfoText) ColorWatchAdInfoText->text = texts->ColorWatchAdInfoText;
  if (SelectColorText) SelectColorText->text = texts->SelectColorText;
}

void UIModificationColor::CreateColorPalette() {
  engine::GameObject* parent = ColorPaletteParent.get();
  if (!parent) return;
  const auto children = parent->transform().Children();
  // Removed at once because SetSelectButton pairs children with catalogue colours by position, and
  // leftovers would shift every pair.
  for (engine::Transform* child : children) world().RemoveAtOnce(&child->gameObject());
  if (!UIModificationColorPrefabTemplate) return;
  const std::string car = paint_panels::VehicleIDName();
  const std::string current = CurrentColorName();
  VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  const std::vector<Colors> colors = CatalogueColors();
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const Colors& entry = colors[i];
    engine::GameObject* made = world().Instantiate(UIModificationColorPrefabTemplate, &parent->transform());
    auto* swatch = made ? made->GetComponent<UIModificationColorPrefab>() : nullptr;
    if (!swatch) continue;
    made->name = "ColorPalette" + std::to_string(i);
    // All marks are cleared first, so the branches below only need to switch on the one that fits.
    swatch->SetSelectedBGDeactive();
    swatch->SetGoldBGDeactive();
    swatch->SetArrowBGDeactive();
    swatch->SetIconBGDeactive();
    if (!entry.SpriteColorUIShow.empty()) {
      auto sprite = std::make_shared<engine::Sprite>();
      sprite->name = entry.SpriteColorUIShow;
      swatch->SetBGColor(sprite);
    } else {
      swatch->SetBGColor(entry.FreeColorUIShow);
    }
    const std::string id(engine::EnumName(entry.modificationColorID));
    const bool owned = dataset && dataset->CheckModificationColorBuyed(car, id);
    // The order decides the offer: owned or free comes first, then ad, then gold. A locked colour
    // with both the ad and gold flags is offered for the ad. SetSelectButton tests in the same
    // order, and the two must agree.
    if (owned || entry.FreeColorActive) {
      if (IsCurrent(current, entry.modificationColorID)) {
        swatch->SetSelectedBG();
        // The colour already on the car needs no action, so all three buttons are hidden.
        ShowButton(BuyButton, false);
        ShowButton(WatchAdsButton, false);
        ShowButton(SelectButton, false);
      }
    } else if (entry.AdColorActive) {
      swatch->SetArrowBGActive();
    } else if (entry.GoldColorActive) {
      swatch->SetGoldBGActive();
      // The price label is shared, so the last locked gold colour wins until a tap: with prices
      // 100 and then 150 it shows 150.
      if (PriceColorText) PriceColorText->text = std::to_string(entry.PriceGold);
    }
    if (swatch->SetButton) {
      engine::Ref<UIModificationColorPrefab> ref(swatch);
      // The owned state and the entry are copied into the listener and stay as they were at this
      // point; the rebuild after a save gives the new swatches fresh ones.
      swatch->SetButton->onClick.AddListener(*this, [this, owned, entry, ref] { SetSelectButton(owned, entry, ref.get()); });
    }
  }
}

void UIModificationColor::SetSelectButton(bool owned, Colors colors, UIModificationColorPrefab* swatch) {
  const std::string current = CurrentColorName();
  const std::vector<Colors> catalogue = CatalogueColors();
  if (engine::GameObject* parent = ColorPaletteParent.get()) {
    // Bounded by both the catalogue and the children, so a shorter row of swatches is not overrun.
    for (std::size_t i = 0; i < catalogue.size() && i < static_cast<std::size_t>(parent->transform().childCount()); ++i) {
      auto* other = parent->transform().GetChild(static_cast<int>(i))->gameObject().GetComponent<UIModificationColorPrefab>();
      if (!other) continue;
      // Puts the marks back to the stored colour, which also clears the mark of a swatch tapped
      // earlier.
      if (IsCurrent(current, catalogue[i].modificationColorID)) {
        other->SetSelectedBG();
      } else {
        other->SetSelectedBGDeactive();
      }
    }
  }
  const std::string id(engine::EnumName(colors.modificationColorID));
  // A preview on the car only; the stored colour name is not touched.
  if (VehicleManager* car = paint_panels::Applier()) car->FakeShowColors(ColorFolder() + "/" + id);
  // The three buttons serve all swatches. Without this, tapping one colour and then another would
  // leave both listeners, and one press would act on both colours.
  Unbind(BuyButton);
  Unbind(WatchAdsButton);
  Unbind(SelectButton);
  const bool isCurrent = IsCurrent(current, colors.modificationColorID);
  if (!isCurrent && swatch) swatch->SetSelectBG();
  const ModificationColorID colorID = colors.modificationColorID;
  if (!owned && !colors.FreeColorActive) {
    if (colors.AdColorActive) {
      ShowButton(WatchAdsButton, true);
      ShowButton(BuyButton, false);
      ShowButton(SelectButton, false);
      if (WatchAdsButton) WatchAdsButton->onClick.AddListener(*this, [this, colorID] { BuyAdColor(colorID); });
    } else if (colors.GoldColorActive) {
      ShowButton(BuyButton, true);
      ShowButton(WatchAdsButton, false);
      ShowButton(SelectButton, false);
      // Gold colours differ in price: the Buy button shows the tapped one's.
      if (PriceColorText) PriceColorText->text = std::to_string(colors.PriceGold);
      if (BuyButton) BuyButton->onClick.AddListener(*this, [this, colorID, colors] { BuyGoldColor(colorID, colors); });
    }
    return;
  }
  ShowButton(BuyButton, false);
  ShowButton(WatchAdsButton, false);
  // Select appears for an owned or free colour unless the car already wears it.
  ShowButton(SelectButton, !isCurrent);
  if (!isCurrent && SelectButton) SelectButton->onClick.AddListener(*this, [this, colorID] { SetColor(colorID); });
}

void UIModificationColor::SetColor(ModificationColorID id) {
  engine::Log::Info("SetColor->" + std::string(engine::EnumName(id)));
  // The save step takes its colour from this member and not from a parameter, so it must be set
  // first.
  modificationColorIDTemp = id;
  SaveAndUIUpdateColorForVehicle();
}

void UIModificationColor::BuyGoldColor(ModificationColorID id, Colors colors) {
  engine::Log::Info("BuyGoldColor->" + std::string(engine::EnumName(id)));
  modificationColorIDTemp = id;
  AppValueEconomy* values = AppValueEconomy::Held();
  // Spending is passed as a negative amount, so a price of 50 becomes -50. The first call checks
  // the balance and the second takes the gold; the colour is saved only when both succeed.
  if (!values || !values->GameGoldEconomyIsEnoughGoldForBuy(-colors.PriceGold, false)) return;
  if (!values->GameGoldEconomy(-colors.PriceGold)) return;
  SaveAndUIUpdateColorForVehicle();
}

void UIModificationColor::BuyAdColor(ModificationColorID id) {
  engine::Log::Info("BuyAdColor->" + std::string(engine::EnumName(id)));
  // Set before the ad starts, because the ad call itself does not carry the colour. Nothing is
  // saved here.
  modificationColorIDTemp = id;
  if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowAdReward(ads->rewardedModificationColor);
}

void UIModificationColor::SaveAndUIUpdateColorForVehicle() {
  const std::string car = paint_panels::VehicleIDName();
  const std::string id(engine::EnumName(modificationColorIDTemp));
  VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  if (!dataset || car.empty()) return;
  // The order matters: save first, then relink the garage entries, so that CurrentColorName below
  // gives the new colour for the repaint and for the rebuilt swatches.
  dataset->SaveModificationColor(car, id);
  paint_panels::RelinkGarageEntries();
  if (VehicleManager* applier = paint_panels::Applier()) applier->ModificationColor(ColorFolder() + "/" + CurrentColorName());
  CreateColorPalette();
  paint_panels::SendDesignEvent("ModificationColor:" + car + ":" + id);
}
