// The stored records: what the preference store or the backend hands back is read with the
// same calls and fallbacks the managers use when they wake or download.
#include <string>
#include <vector>

#include "content/CareerModeTemplates.h"
#include "content/ModeStoriesTemplates.h"
#include "content/StoreAndBadgeTemplates.h"
#include "content/VehicleCatalogue.h"
#include "frame/AppValueController.h"
#include "frame/VehicleDatasetText.h"
#include "garage/DecalStates.h"
#include "modes/ModeStoriesController.h"
#include "modes/ParkLevelController.h"
#include "multiplayer/PlayerData.h"
#include "platform/json/Json.h"
#include "services/AchievementManager.h"
#include "tests/fuzz/FuzzEntries.h"

namespace fuzz {

void CarCollection(std::string_view input) {
  static const VehicleDataset& catalogue = content::BuiltInVehicleCatalogue().saveVehicleDataset;
  (void)VehicleDatasetText::Read(input, &catalogue);
  (void)VehicleDatasetText::Read(input);
}

void Badges(std::string_view input) {
  static const AchievementDataset defaults = content::DefaultAchievementDataset();
  AchievementDataset read;
  int skipped = 0;
  int repaired = 0;
  std::string error;
  (void)AchievementManager::ReadDataset(input, read, skipped, error, &defaults, &repaired);
  AchievementDataset bare;
  (void)AchievementManager::ReadDataset(input, bare, skipped, error);
}

void CareerRecord(std::string_view input) {
  static const ParkLevelController::ParkSystem fallback = content::DefaultParkSystem();
  ParkLevelController::ParkSystem read;
  std::string error;
  std::vector<std::string> repaired;
  (void)ParkLevelController::ReadParkSystem(input, read, error, fallback, &repaired);
}

void MissionRecord(std::string_view input) {
  static const ModeStoriesController::ModeStories fallback = content::DefaultModeStories();
  ModeStoriesController::ModeStories read;
  std::string error;
  std::vector<std::string> repaired;
  (void)ModeStoriesController::ReadModeStories(input, read, error, fallback, &repaired);
}

// The player's own record (stored and downloaded), a peer's "pd" record and the decal
// placements stored beside a car.
void PlayerData(std::string_view input) {
  static const content::VehicleCatalogue& catalogue = content::BuiltInVehicleCatalogue();
  AppValueController::PlayerData own;
  (void)json::Read(input, own);
  PlayerDataLimits limits;
  limits.catalogue = &catalogue.saveVehicleDataset;
  limits.parts = &catalogue.defaultModifications;
  std::string why;
  (void)ReadPlayerData(input, limits, &why);
  (void)ReadPlayerData(input, PlayerDataLimits{}, &why);
  DecalStates decals;
  (void)json::Read(input, decals);
}

}  // namespace fuzz
