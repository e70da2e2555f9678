/*
 * Menu steps that reach the career, garage, sound, palette and language objects through their
 * shared live instances. Any of these may be absent, so each is tested before use and its step is
 * skipped or falls back to a plain value.
 */
#include "frame/MainMenuCommon.h"

#include "frame/AppValueNames.h"
#include "frame/MenuCareer.h"
#include "frame/MenuGarage.h"
#include "frame/NumberText.h"
#include "frame/SoundManager.h"
#include "frame/UIManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "texts/LanguageManager.h"

namespace MainMenuCommon {

void PaintGUISkin(const GUISkin& gUISkin) {
  UIManager* manager = UIManager::Instance.get();
  if (!manager) return;
  for (const ImageLists& entry : gUISkin.imageLists) manager->SetColorPalette(entry.colorPalette, entry.images);
}

void PrepareMenu() {
  // The literal serves as the key while no AppValueNames object is held.
  const std::string key = AppValueNames::Held() ? AppValueNames::Held()->GameModeCategoryIndexText
                                                : std::string("GameModeCategoryIndex");
  prefs::PlayerPrefs::SetInt(key, 0);
  if (MenuCareer* career = MenuCareer::Live()) career->GetParkSystem();
  if (MenuGarage* garage = MenuGarage::Live()) garage->SetMenuCamera();
  if (SoundManager* sound = SoundManager::Instance.get()) {
    const int index = sound->MusicIndex;
    // The stored index may lie outside the list, for instance when the list is empty; the volume
    // is then left as it is.
    if (index >= 0 && index < static_cast<int>(sound->musicLists.size())) {
      sound->MusicBackgroundVolumeSetting(sound->musicLists[static_cast<size_t>(index)].musicVolume);
    }
  }
}

std::string SeasonLine() {
  const int season = MenuCareer::Live() ? MenuCareer::Live()->MenuSeasonIndex() : 0;
  const std::string label = LanguageManager::Instance ? LanguageManager::Instance->SeasonText : std::string();
  // Index 0 reads as season 1. Without a language manager the label is empty and the line starts
  // with the space.
  return label + " " + std::to_string(season + 1);
}

float SeasonPercent() { return MenuCareer::Live() ? MenuCareer::Live()->MenuSeasonPercentiles() : 0.0f; }

std::string ComplateLine() {
  const float percent = SeasonPercent();
  const std::string label = LanguageManager::Instance ? LanguageManager::Instance->SeasonComplateText : std::string();
  return "% " + NumberText::General(percent) + " " + label;
}

void ShowOnlySelectedVehicle() {
  MenuGarage* garage = MenuGarage::Live();
  if (!garage) return;
  for (int i = 0; i < garage->VehicleModelCount(); ++i) {
    if (engine::GameObject* model = garage->VehicleModel(i)) model->SetActive(false);
  }
  // Shown after the loop, which has hidden the selected model too. An index without a model gives
  // null, and all stay hidden.
  if (engine::GameObject* model = garage->VehicleModel(garage->GetSelectVehicle())) model->SetActive(true);
}

}  // namespace MainMenuCommon
