#pragma once
#include <string>

#include "frame/VehicleCategory.h"
#include "services/AchievementsID.h"

class GarageManager;

// How a car of the collection becomes the player's: bought or unlocked for good, test-driven
// once, or rented for the day. Every operation works on the browsed car (VehicleIndex) of the
// garage it is given; the ad grants call them with GarageManager::Instance.
class VehicleOwnership {
 public:
  // Owned, stored, selected, badges raised, garage entries re-linked. False without a car at
  // the browsed position.
  static bool BuyVehicle(GarageManager& garage);
  // The three collector badges, then the badge of the car's category.
  static void SetAchievementManager(GarageManager& garage);
  // The browsed car becomes the test-drive car; false when it cannot be.
  static bool SetSelectRewardVideoVehicle(GarageManager& garage);
  // A rental for today (RentDriveActive: every grant passes true).
  static bool SetSelectRewardVideoRentVehicleIndex(GarageManager& garage, bool RentDriveActive);
  // Ends every rental stamped on another day; stores the collection either way.
  static void RentDriveCheck(GarageManager& garage);

  // Today as "yyyy-MM-dd": the daily clock's date, the device's date while the clock has none.
  static std::string TodayDayStamp();
  // The preference key of a car's rental stamp.
  static std::string RentDriveKey(const std::string& vehicleIdName);
  // The category badge; false for a category without one.
  static bool CategoryBadge(VehicleCategory category, AchievementsID& badge);
};
