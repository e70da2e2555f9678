#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// The badges. So far only the ids and the calls other subsystems make; the counting comes
// with the badge list.
class AchievementManager : public engine::Component {
 public:
  // Numbers are fixed: 27 and 28 are not assigned.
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

  static engine::Ref<AchievementManager> Instance;

  // Every id raised since the manager woke, in order.
  std::vector<AchievementsID> raisedAchievements;
  // The held balances each badge refresh read, in order: what the balance badges will count.
  struct CheckedBalances {
    int MONEY = 0;
    int GOLD = 0;
    friend bool operator==(const CheckedBalances&, const CheckedBalances&) = default;
  };
  std::vector<CheckedBalances> checkedBalances;

  void Awake() override;

  void SetAchievement(AchievementsID id);
  void CheckAchievementData();
  // The backend's copy of the badges is not applied.
  void PlayfabGetData(std::string dataJSON);
};

constexpr std::array<std::string_view, 31> EnumNames(AchievementManager::AchievementsID) {
  return {"BadgeOnline",       "BadgeEnthusiastic", "BadgeExperienced",   "BadgeMasterDriver",
          "BadgeCarrier",      "BadgeVIPTaxi",      "BadgeSplendidDriver", "BadgeCartel",
          "BadgeFlashyPattern", "BadgeBellicose",   "BadgeZombie",        "BadgeFlag",
          "BadgeKing",         "BadgeProfessional", "BadgeMaster",        "BadgeSparekey",
          "BadgeVehicleCollector", "BadgeStorePerson", "BadgeHighPassion", "BadgeClassDrive",
          "BadgeSportsman",    "BadgePassionate",   "BadgeClassical",     "BadgeCool",
          "BadgeUninhibited",  "BadgeGoldBusiness", "BadgePelkClass",     "",
          "",                  "BadgeStable",       "BadgeInvincible"};
}
