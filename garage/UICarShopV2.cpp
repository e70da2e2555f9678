#include "garage/UICarShopV2.h"

void UICarShopV2::StartUIUpdate() {}

void UICarShopV2::UIUpdateFromVehicleBuy() {}

void UICarShopV2::UpdateVehicleInfo() {}
