#include "frame/MainMenuCommon.h"

#include "frame/AppValueController.h"
#include "frame/NumberText.h"
#include "frame/SoundManager.h"
#include "frame/UIManager.h"
#include "garage/GarageManager.h"
#include "modes/ParkLevelController.h"
#include "platform/prefs/PlayerPrefs.h"
#include "texts/LanguageManager.h"

namespace MainMenuCommon {

void PaintGUISkin(const GUISkin& gUISkin) {
  UIManager* manager = UIManager::Instance.get();
  if (!manager) return;
  for (const ImageLists& entry : gUISkin.imageLists) manager->SetColorPalette(entry.colorPalette, entry.images);
}

void PrepareMenu() {
  const std::string key = AppValueController::Instance ? AppValueController::Instance->GameModeCategoryIndexText
                                                       : std::string("GameModeCategoryIndex");
  prefs::PlayerPrefs::SetInt(key, 0);
  if (ParkLevelController* career = ParkLevelController::Instance.get()) career->GetParkSystem();
  if (GarageManager* garage = GarageManager::Instance.get()) garage->SetSceneCameraSetting(CameraPositionsID::CameraMenu);
  if (SoundManager* sound = SoundManager::Instance.get()) {
    const int index = sound->MusicIndex;
    if (index >= 0 && index < static_cast<int>(sound->musicLists.size())) {
      sound->MusicBackgroundVolumeSetting(sound->musicLists[static_cast<size_t>(index)].musicVolume);
    }
  }
}

std::string SeasonLine() {
  const int season = ParkLevelController::Instance ? ParkLevelController::Instance->SeasonIndex : 0;
  const std::string label = LanguageManager::Instance ? LanguageManager::Instance->SeasonText : std::string();
  return label + " " + std::to_string(season + 1);
}

std::string ComplateLine() {
  const float percent = ParkLevelController::Instance ? ParkLevelController::Instance->SeasonPercentiles : 0.0f;
  const std::string label = LanguageManager::Instance ? LanguageManager::Instance->SeasonComplateText : std::string();
  return "% " + NumberText::General(percent) + " " + label;
}

void ShowOnlySelectedVehicle() {
  GarageManager* garage = GarageManager::Instance.get();
  if (!garage) return;
  for (GarageManager::CurrentVehicleData& entry : garage->VehicleDataList) {
    if (engine::GameObject* model = entry.VehiclePrefab.get()) model->SetActive(false);
  }
  const int selected = garage->GetSelectVehicle();
  if (selected < 0 || selected >= static_cast<int>(garage->VehicleDataList.size())) return;
  if (engine::GameObject* model = garage->VehicleDataList[static_cast<size_t>(selected)].VehiclePrefab.get()) {
    model->SetActive(true);
  }
}

}  // namespace MainMenuCommon
