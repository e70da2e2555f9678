/*
 * Ties four reward names to what the garage does when each is granted. Every handler looks up the
 * garage, shop or palette when it runs, not when it is registered, so registration can come before
 * the scene exists and a reward does nothing if its target is absent.
 */
#include "garage/GarageHooks.h"

#include "frame/AppValueSceneLoad.h"
#include "frame/RewardGrants.h"
#include "garage/GarageManager.h"
#include "garage/UICarShop.h"
#include "garage/UICarShopV2.h"
#include "garage/UIModificationColor.h"
#include "garage/VehicleOwnership.h"
#include "platform/engine/World.h"

void RegisterGarageHooks() {
  RewardGrants::Register("TestVehicleDrive", [] {
    // Without the garage there is no browsed car to drive: loading the city would start a
    // career level instead.
    GarageManager* garage = GarageManager::Instance.get();
    // The null check must come first, since the second half uses the garage. A refused selection
    // also stops the scene load.
    if (garage == nullptr || !VehicleOwnership::SetSelectRewardVideoVehicle(*garage)) return;
    if (AppValueSceneLoad* values = AppValueSceneLoad::Held()) values->LoadScene(values->SceneCityIndex);
  });
  RewardGrants::Register("OpenVehicle", [] {
    GarageManager* garage = GarageManager::Instance.get();
    // The shop panels are refreshed only after a successful purchase, so they redraw from the new
    // ownership.
    if (garage == nullptr || !VehicleOwnership::BuyVehicle(*garage)) return;
    if (UICarShopV2* shop = engine::FindObjectOfType<UICarShopV2>()) {
      shop->UIUpdateFromVehicleBuy();
      shop->UpdateVehicleInfo();
    }
    if (UICarShop* shop = engine::FindObjectOfType<UICarShop>()) {
      shop->UIUpdateFromVehicleBuy();
      shop->UpdateVehicleInfo();
    }
  });
  RewardGrants::Register("ModificationColor", [] {
    if (UIModificationColor* palette = engine::FindObjectOfType<UIModificationColor>()) {
      palette->SaveAndUIUpdateColorForVehicle();
    }
  });
  RewardGrants::Register("RentDriveVehicle", [] {
    if (GarageManager* garage = GarageManager::Instance.get()) {
      VehicleOwnership::SetSelectRewardVideoRentVehicleIndex(*garage, true);
    }
  });
}
