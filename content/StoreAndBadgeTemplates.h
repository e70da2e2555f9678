#pragma once
#include <string_view>

#include "platform/engine/ResourceStore.h"
#include "services/Achievements.h"

namespace content {

// The store card holder's template, made by the start-up right after the ad manager.
inline constexpr std::string_view kPurchaserIAPStorePath = "Managers/PurchaserIAPStore";

// The badge list a new player starts from: every badge in id order, so the day badge is the
// last before the final one.
AchievementDataset DefaultAchievementDataset();

// The badge manager with its default list at "Managers/AchievementManager", the store card
// holder, the store screen, the daily-limit and insufficient-balance popups, the badges popup
// (at "UI/<id name>") and the badge pictures at "UIAchievement/<name>".
void RegisterStoreAndBadgeTemplates(engine::ResourceStore& store);

}  // namespace content
