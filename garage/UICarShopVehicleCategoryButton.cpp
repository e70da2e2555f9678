/*
 * Colours a tab by its selected state, taking the palette once, in Start or SetSelected, whichever
 * runs first.
 */
#include "garage/UICarShopVehicleCategoryButton.h"

#include "garage/CarShopShared.h"

void UICarShopVehicleCategoryButton::TakeColours() {
  // Later calls stop here, so SetSelected can ask every time without another palette lookup.
  if (coloursTaken_) return;
  coloursTaken_ = true;
  GUISkinGreen = CarShopShared::PaletteColor(1);
  GUISkinGreyLight = CarShopShared::PaletteColor(12);
}

void UICarShopVehicleCategoryButton::Start() {
  TakeColours();
  CarShopShared::PaintSkin(gUISkin);
  SetSelected(false);
}

void UICarShopVehicleCategoryButton::SetSelected(bool selected) {
  // A tab selected before its first frame needs the colours already.
  TakeColours();
  if (engine::GameObject* frame = SelectedBG.get()) frame->SetActive(selected);
  if (ui::Text* label = VehicleCategoryText.get()) label->color = selected ? GUISkinGreen : GUISkinGreyLight;
}
