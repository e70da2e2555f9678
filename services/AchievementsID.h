/*
 * Ties each badge to a number and to the text of its name. The enumerator gives the number that
 * entries carry, and the table lists the names in number order, so a new badge needs both an
 * enumerator and a name at the matching position.
 */
#pragma once
#include <array>
#include <string_view>

// The badges by number. Numbers are fixed and stored as numbers: 27 and 28 are not assigned.
enum class AchievementsID : int {
  BadgeOnline = 0,
  BadgeEnthusiastic = 1,
  BadgeExperienced = 2,
  BadgeMasterDriver = 3,
  BadgeCarrier = 4,
  BadgeVIPTaxi = 5,
  BadgeSplendidDriver = 6,
  BadgeCartel = 7,
  BadgeFlashyPattern = 8,
  BadgeBellicose = 9,
  BadgeZombie = 10,
  BadgeFlag = 11,
  BadgeKing = 12,
  BadgeProfessional = 13,
  BadgeMaster = 14,
  BadgeSparekey = 15,
  BadgeVehicleCollector = 16,
  BadgeStorePerson = 17,
  BadgeHighPassion = 18,
  BadgeClassDrive = 19,
  BadgeSportsman = 20,
  BadgePassionate = 21,
  BadgeClassical = 22,
  BadgeCool = 23,
  BadgeUninhibited = 24,
  BadgeGoldBusiness = 25,
  BadgePelkClass = 26,
  BadgeStable = 29,
  BadgeInvincible = 30,
};

// Position equals the badge's number, so the two empty names hold places 27 and 28; without them
// BadgeStable would sit at 27 instead of 29. The size, 31, is the highest number plus one.
constexpr std::array<std::string_view, 31> EnumNames(AchievementsID) {
  return {"BadgeOnline",       "BadgeEnthusiastic", "BadgeExperienced",   "BadgeMasterDriver",
          "BadgeCarrier",      "BadgeVIPTaxi",      "BadgeSplendidDriver", "BadgeCartel",
          "BadgeFlashyPattern", "BadgeBellicose",   "BadgeZombie",        "BadgeFlag",
          "BadgeKing",         "BadgeProfessional", "BadgeMaster",        "BadgeSparekey",
          "BadgeVehicleCollector", "BadgeStorePerson", "BadgeHighPassion", "BadgeClassDrive",
          "BadgeSportsman",    "BadgePassionate",   "BadgeClassical",     "BadgeCool",
          "BadgeUninhibited",  "BadgeGoldBusiness", "BadgePelkClass",     "",
          "",                  "BadgeStable",       "BadgeInvincible"};
}
