/*
 * Changes who owns the browsed car and for how long, by editing its record in the live collection
 * and then storing the whole collection. Buying and renting share one order: edit the record,
 * store, select the car, then re-link the garage. Because a store replaces the records, steps
 * after it look the record up again. Rentals also leave a day stamp in the preferences, and
 * RentDriveCheck later compares those stamps with today to end the old ones.
 */
#include "garage/VehicleOwnership.h"

#include <string_view>

#include "frame/AppValueNames.h"
#include "frame/UIManager.h"
#include "frame/VehicleDatasetManager.h"
#include "garage/GarageManager.h"
#include "platform/device/LocalDate.h"
#include "platform/engine/EnumName.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/AchievementManager.h"
#include "services/DailyRewardTimeManager.h"
#include "services/DayStamp.h"

namespace {

// Points into the dataset manager's own list, so edits through it change the live collection. Null
// when there is no manager.
std::vector<VehicleData>* Records() {
  VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  return dataset ? &dataset->currentVehicleDataset.VehicleData : nullptr;
}

// The record at the browsed position, or nullptr. Every store replaces the records, so fetch
// it again after each one.
VehicleData* BrowsedRecord(const GarageManager& garage) {
  std::vector<VehicleData>* records = Records();
  // Covers a negative index, one past the end and an empty collection, so callers need to test
  // just for nullptr.
  if (!records || garage.VehicleIndex < 0 || garage.VehicleIndex >= static_cast<int>(records->size())) return nullptr;
  return &(*records)[static_cast<size_t>(garage.VehicleIndex)];
}

// Tells which source TodayDayStamp draws from: true for the clock, false for the device.
bool ClockHasDate() {
  const DailyRewardTimeManager* clock = DailyRewardTimeManager::Instance.get();
  return clock && !clock->DateTime.empty();
}

// Holds a copy of a rental stamp taken from the device's date (the clock had none yet): such a
// stamp is checked against the device's date, since the clock's day may differ from the device's.
std::string DeviceStampKey(const std::string& vehicleIdName) { return "RentDriveDeviceDate_" + vehicleIdName; }

void Store() {
  if (VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get()) dataset->SaveVehicleDataset(true);
}

// The order matters: the garage must point at the records the store has just put in place before
// the shop screen draws from it.
void RelinkAndRefresh(GarageManager& garage) {
  garage.RelinkVehicleData();
  if (UIManager* ui = UIManager::Instance.get()) ui->UIUpdateCarShop();
}

}  // namespace

std::string VehicleOwnership::TodayDayStamp() { return ::TodayDayStamp(); }

// The prefix comes from the app values when they are held, otherwise from the literal. Stamps are
// found by this exact text, so a changed prefix leaves earlier stamps unread.
std::string VehicleOwnership::RentDriveKey(const std::string& vehicleIdName) {
  const AppValueNames* values = AppValueNames::Held();
  return (values ? values->RentDriveLocalName : std::string("RentDriveActive_")) + vehicleIdName;
}

// On false the badge argument keeps the value it came with, so callers must test the result before
// using it.
bool VehicleOwnership::CategoryBadge(VehicleCategory category, AchievementsID& badge) {
  switch (category) {
    case VehicleCategory::HATCHBACK: badge = AchievementsID::BadgePassionate; return true;
    case VehicleCategory::SEDAN: badge = AchievementsID::BadgeClassDrive; return true;
    case VehicleCategory::SUV: badge = AchievementsID::BadgeHighPassion; return true;
    case VehicleCategory::CLASSIC: badge = AchievementsID::BadgeClassical; return true;
    case VehicleCategory::SPORT: badge = AchievementsID::BadgeSportsman; return true;
    case VehicleCategory::SUPERSPORT: badge = AchievementsID::BadgeCool; return true;
  }
  return false;
}

bool VehicleOwnership::BuyVehicle(GarageManager& garage) {
  VehicleData* record = BrowsedRecord(garage);
  if (!record) return false;
  record->NotificationThisCarIsNewForUI = false;
  record->isBuy = true;
  // From here on the record pointer is stale; nothing below in this method may use it.
  Store();
  garage.SetSelectVehicle();
  SetAchievementManager(garage);
  garage.RelinkVehicleDataAfterMerge();
  return true;
}

void VehicleOwnership::SetAchievementManager(GarageManager& garage) {
  AchievementManager* badges = AchievementManager::Instance.get();
  if (!badges) return;
  // These three do not depend on the car, so they are raised even when no record is found at the
  // browsed position.
  badges->SetAchievement(AchievementsID::BadgeSparekey);
  badges->SetAchievement(AchievementsID::BadgeVehicleCollector);
  badges->SetAchievement(AchievementsID::BadgeUninhibited);
  // Fetched afresh, since BuyVehicle has stored the collection just before this call.
  const VehicleData* record = BrowsedRecord(garage);
  AchievementsID badge{};
  if (record && CategoryBadge(record->vehicleType, badge)) badges->SetAchievement(badge);
}

bool VehicleOwnership::SetSelectRewardVideoVehicle(GarageManager& garage) {
  VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  return dataset && dataset->SetSelectRewardVideoVehicleIndex(garage.VehicleIndex);
}

bool VehicleOwnership::SetSelectRewardVideoRentVehicleIndex(GarageManager& garage, bool RentDriveActive) {
  VehicleData* record = BrowsedRecord(garage);
  if (!record) return false;
  record->NotificationThisCarIsNewForUI = false;
  record->RentDriveAdsActive = RentDriveActive;
  // Noted beside the stamp it describes. Asking the clock again after the store could give another
  // answer for a stamp already taken.
  const bool deviceStamp = !ClockHasDate();
  record->RentDriveAdsDayTime = TodayDayStamp();
  // Ownership follows the flag, so passing false takes the car away as well as ending the rental.
  record->isBuy = RentDriveActive;
  Store();
  garage.SetSelectVehicle();
  if (const VehicleData* stored = BrowsedRecord(garage)) {
    const std::string name(engine::EnumName(stored->vehicleID));
    prefs::PlayerPrefs::SetString(RentDriveKey(name), stored->RentDriveAdsDayTime);
    if (deviceStamp) {
      prefs::PlayerPrefs::SetString(DeviceStampKey(name), stored->RentDriveAdsDayTime);
    } else {
      // A leftover mark with the same day text would make RentDriveCheck judge this clock stamp by
      // the device's date.
      prefs::PlayerPrefs::DeleteKey(DeviceStampKey(name));
    }
  }
  RelinkAndRefresh(garage);
  return true;
}

// Goes by the stamps in the preferences, not by the RentDriveAdsActive flag: a car without a stamp
// is passed over whatever its record says.
void VehicleOwnership::RentDriveCheck(GarageManager& garage) {
  // Both dates are read once before the loop, so one pass judges all cars by the same day even
  // across midnight.
  const std::string today = TodayDayStamp();
  const std::string deviceToday = device::LocalDate();
  if (std::vector<VehicleData>* records = Records()) {
    for (VehicleData& record : *records) {
      const std::string name(engine::EnumName(record.vehicleID));
      const std::string key = RentDriveKey(name);
      if (!prefs::PlayerPrefs::HasKey(key)) continue;
      // Each stamp is compared with a date from its own source; a mark left from an earlier
      // stamp (the stamp came from elsewhere since) does not count.
      const std::string stamp = prefs::PlayerPrefs::GetString(key);
      // A device stamp has an equal copy under its own key. If the clock reads a day ahead, a car
      // rented on the device's today still matches deviceToday and stays rented; compared with the
      // clock's day it would end at once.
      const bool deviceStamp = prefs::PlayerPrefs::GetString(DeviceStampKey(name)) == stamp;
      // A test for equality, not for order: a stamp from a later day ends the rental just as an
      // earlier one does.
      if (stamp == (deviceStamp ? deviceToday : today)) continue;
      record.RentDriveAdsActive = false;
      record.RentDriveAdsDayTime.clear();
      record.isBuy = false;
      // Stamp and mark go together, so the next check passes this car over.
      prefs::PlayerPrefs::DeleteKey(key);
      prefs::PlayerPrefs::DeleteKey(DeviceStampKey(name));
    }
  }
  // Stored after the loop has finished, because a store replaces the very records the loop walks
  // through.
  Store();
  RelinkAndRefresh(garage);
}
