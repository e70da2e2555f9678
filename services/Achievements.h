#pragma once
#include <string>
#include <vector>

#include "services/AchievementsID.h"

// One badge of the list: its target, its reward and how far the player is.
struct Achievements {
  // A label of the default list; the screens take the name from the text table.
  std::string AchievementsName;
  AchievementsID achievementsID = AchievementsID::BadgeOnline;
  int AchievementTargetCounter = 1;
  // Reward in gold when set, else in money.
  bool rewardRozoZiruActive = false;
  int rewardPrice = 0;
  std::string resourceSpriteName;
  // Steps made; the balance and day badges mirror their source here.
  int AchievementCurrentCounter = 0;
  bool isCompleted = false;

  template <class V>
  void Fields(V& v) {
    v("AchievementsName", AchievementsName);
    v("achievementsID", achievementsID);
    v("AchievementTargetCounter", AchievementTargetCounter);
    v("rewardRozoZiruActive", rewardRozoZiruActive);
    v("rewardPrice", rewardPrice);
    v("resourceSpriteName", resourceSpriteName);
    v("AchievementCurrentCounter", AchievementCurrentCounter);
    v("isCompleted", isCompleted);
  }
  friend bool operator==(const Achievements&, const Achievements&) = default;
};

// The whole badge list, as stored under "AchievementDataset".
struct AchievementDataset {
  std::string AchievementsName;
  std::vector<Achievements> achievements;

  template <class V>
  void Fields(V& v) {
    v("AchievementsName", AchievementsName);
    v("achievements", achievements);
  }
  friend bool operator==(const AchievementDataset&, const AchievementDataset&) = default;
};
