/*
 * Shows one car's card: its selection frame and a gold price, a money price or none.
 */
#include "garage/UICarShopVehiclePrefab.h"

#include "frame/NumberText.h"
#include "garage/CarShopShared.h"

void UICarShopVehiclePrefab::Start() {
  CarShopShared::PaintSkin(gUISkin);
  SetSelectedBGActive(false);
}

void UICarShopVehiclePrefab::SetSelectedBGActive(bool active) {
  if (engine::GameObject* frame = SelectedBG.get()) frame->SetActive(active);
}

void UICarShopVehiclePrefab::SetBuyWithGold(bool gold, int price) {
  if (engine::GameObject* goldGroup = PelkMoneyParent.get()) goldGroup->SetActive(gold);
  if (engine::GameObject* moneyGroup = RozoZiruParent.get()) moneyGroup->SetActive(!gold);
  // Only the label of the group just switched on is written; the hidden one keeps its old text.
  ui::Text* label = gold ? PricePelkMoneyText.get() : PriceRozoZiruText.get();
  if (label) label->text = NumberText::N0(price);
}

// Hides both price groups; a later SetBuyWithGold switches one back on.
void UICarShopVehiclePrefab::SetOnlyRewardAds() {
  if (engine::GameObject* goldGroup = PelkMoneyParent.get()) goldGroup->SetActive(false);
  if (engine::GameObject* moneyGroup = RozoZiruParent.get()) moneyGroup->SetActive(false);
}
