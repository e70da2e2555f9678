#pragma once
#include <string_view>
#include <vector>

#include "platform/engine/ResourceStore.h"
#include "platform/engine/World.h"

namespace content {

// Resource paths of the templates the start-up creates its managers from.
namespace paths {
inline constexpr std::string_view AppValueController = "Managers/AppValueController";
inline constexpr std::string_view LanguageManager = "Managers/LanguageManager";
inline constexpr std::string_view AchievementManager = "Managers/AchievementManager";
inline constexpr std::string_view UILoadingCanvas = "Managers/UILoadingCanvas";
inline constexpr std::string_view SoundManager = "Managers/SoundManager";
inline constexpr std::string_view AutoQualityManager = "Managers/AutoQualityManager";
inline constexpr std::string_view AdsManager = "Managers/AdsManager";
inline constexpr std::string_view PhotonMultiplayerManager = "Managers/Photon/PhotonMultiplayerManager";
inline constexpr std::string_view PhotonUIManager = "Managers/Photon/PhotonUIManager";
inline constexpr std::string_view PhotonOnJoined = "Managers/Photon/PhotonOnJoined";
inline constexpr std::string_view PhotonPlayerNetwork = "Managers/Photon/PhotonPlayerNetwork";
inline constexpr std::string_view PhotonChatManager = "Managers/Photon/PhotonChatManager";
inline constexpr std::string_view PhotonMyVoiceManager = "Managers/Photon/PhotonMyVoiceManager";
inline constexpr std::string_view PhotonPlayerDataSynchronization = "Managers/Photon/PhotonPlayerDataSynchronization";
inline constexpr std::string_view PlayfabManager = "Managers/PlayfabManager";
inline constexpr std::string_view LoginGameCenterManager = "Managers/LoginGameCenterManager";
inline constexpr std::string_view GameAnalyticsManager = "Managers/GameAnalyticsManager";
inline constexpr std::string_view ParkLevelController = "Managers/ParkLevelController";
inline constexpr std::string_view ModeStoriesController = "Managers/ModeStoriesController";
inline constexpr std::string_view DailyRewardTimeManager = "Managers/DailyRewardTimeManager";
inline constexpr std::string_view VehicleDatasetManager = "Managers/VehicleDatasetManager";
inline constexpr std::string_view FacebookManager = "Managers/FacebookManager";
inline constexpr std::string_view RateUsManager = "Managers/RateUsManager";
inline constexpr std::string_view UIManager = "Managers/UIManager";
}  // namespace paths

// The manager templates in the order the start-up creates them (the multiplayer list in its
// own order at its place).
const std::vector<std::string_view>& ManagerTemplatePaths();

// Every manager template, by its path.
void RegisterManagerTemplates(engine::ResourceStore& store);
// Scenes by build index: 0 the menu scene (start-up, garage, minimap layer), 1 to 5 empty
// until their cities are built.
void RegisterScenes(engine::World& world);
// Both, after the hooks through which the lower folders reach the higher ones. The app and the
// tests call it before loading scene 0.
void RegisterAll(engine::World& world);

}  // namespace content
