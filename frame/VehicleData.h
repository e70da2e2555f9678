#pragma once
#include <string>

#include "frame/Info.h"
#include "frame/Modification.h"
#include "frame/VehicleCategory.h"
#include "frame/VehicleID.h"

// One car of the collection: the same JSON form in the store, on the backend and in the
// multiplayer player record.
struct VehicleData {
  std::string VehicleName;
  VehicleID vehicleID{};
  bool isBuy = false;
  bool OnlyRewardAds = false;
  // A one-day rental by rewarded video; run-time state, false and empty in the catalogue.
  bool RentDriveAdsActive = false;
  std::string RentDriveAdsDayTime;
  std::string VehicleResourcesName;
  std::string VehiclePhotonResourcesName;
  VehicleCategory vehicleType{};
  bool BuyWithGold = false;
  int VehiclePrice = 0;
  std::string VehicleSpriteName;
  Info info;
  Modification modification;
  bool NotificationThisCarIsNewForUI = false;

  template <class V>
  void Fields(V& v) {
    v("VehicleName", VehicleName);
    v("vehicleID", vehicleID);
    v("isBuy", isBuy);
    v("OnlyRewardAds", OnlyRewardAds);
    v("RentDriveAdsActive", RentDriveAdsActive);
    v("RentDriveAdsDayTime", RentDriveAdsDayTime);
    v("VehicleResourcesName", VehicleResourcesName);
    v("VehiclePhotonResourcesName", VehiclePhotonResourcesName);
    v("vehicleType", vehicleType);
    v("BuyWithGold", BuyWithGold);
    v("VehiclePrice", VehiclePrice);
    v("VehicleSpriteName", VehicleSpriteName);
    v("info", info);
    v("modification", modification);
    v("NotificationThisCarIsNewForUI", NotificationThisCarIsNewForUI);
  }
};
