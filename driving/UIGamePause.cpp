/*
 * Paints the pause menu for whichever city is loaded and turns its buttons into calls on the
 * managers. UIUpdate first writes the parking city's career lines and then, in the mission city,
 * hides or replaces them. Enabling and disabling the menu switches the navigation canvas flag off
 * and on. The leave and photo mode buttons set shared flags before they open another scene or
 * screen, so their order matters.
 */
#include "driving/UIGamePause.h"

#include <string>

#include "driving/HudNavigationSystemController.h"
#include "frame/AppValueFlags.h"
#include "frame/AppValueSceneLoad.h"
#include "frame/MainMenuCommon.h"
#include "frame/UIManager.h"
#include "frame/VehicleDatasetManager.h"
#include "modes/CityManager.h"
#include "modes/CityModeManager.h"
#include "modes/ParkLevelController.h"
#include "platform/engine/EnumName.h"
#include "services/GameAnalyticsManager.h"
#include "texts/LanguageManager.h"

namespace {

// A label that is not assigned is skipped, so a layout may lack some of them.
void SetText(const engine::Ref<ui::Text>& label, const std::string& text) {
  if (ui::Text* t = label.get()) t->text = text;
}

void Show(const engine::Ref<ui::Text>& label, bool active) {
  if (ui::Text* t = label.get()) t->gameObject().SetActive(active);
}

}  // namespace

void UIGamePause::Start() { UIUpdate(); }

// Paired with OnDisable, which always sets the flag back to true and does not restore an earlier
// value.
void UIGamePause::OnEnable() {
  if (HudNavigationSystemController* hud = HudNavigationSystemController::Instance.get()) {
    hud->HUDNavigatioCanvasActive = false;
  }
}

void UIGamePause::OnDisable() {
  if (HudNavigationSystemController* hud = HudNavigationSystemController::Instance.get()) {
    hud->HUDNavigatioCanvasActive = true;
  }
}

// The order counts: the career lines are written first, and the mission city then overrides the
// page name.
void UIGamePause::UIUpdate() {
  if (UIManager* manager = UIManager::Instance.get()) {
    for (const ImageLists& group : gUISkin.imageLists) manager->SetColorPalette(group.colorPalette, group.images);
  }
  SetLanguage();

  // The career values of the last reload; the pause menu does not reload them.
  const ParkLevelController* career = ParkLevelController::Instance.get();
  // Without a career controller the index is 0, so the name of the mode with value 0 is shown.
  const auto mode = static_cast<ParkLevelController::GameModeList>(career ? career->GameModeCategoryIndex : 0);
  // Shows the enumerator's own name, not a translated text, so renaming an enumerator changes what
  // the player reads.
  SetText(PageNameText, std::string(engine::EnumName(mode)));
  SetText(SeasonInfoText, MainMenuCommon::SeasonLine());
  SetText(SeasonComplateText, MainMenuCommon::ComplateLine());

  // The parking city is tested first and wins if both managers exist. With neither, the restart
  // button keeps its state.
  if (CityManager::Instance) {
    if (engine::GameObject* restart = RestartButton.get()) restart->SetActive(true);
  } else if (CityModeManager::Instance) {
    // Restart works through CityManager alone, so the button is hidden where there is none.
    if (engine::GameObject* restart = RestartButton.get()) restart->SetActive(false);
    Show(SeasonInfoText, false);
    Show(SeasonComplateText, false);
    SetText(PageNameText, LanguageManager::Instance ? LanguageManager::Instance->MissionText : std::string());
  }
}

void UIGamePause::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return;
  SetText(GameMenuText, texts->GameMenuText);
  SetText(ContinueText, texts->ContinueText);
  SetText(SettingsText, texts->SettingsText);
  SetText(RestartText, texts->RestartText);
  SetText(LeaveText, texts->LeaveText);
  SetText(PhotoModeText, texts->PhotoModeText);
}

// Continuing means opening the driving screen through UIManager; SetPhotoMode takes the same path.
void UIGamePause::SetContinueButton() {
  if (UIManager* manager = UIManager::Instance.get()) manager->UICreatePrefabs(UIPrefabNames::GamePlay);
}

// Opened through the popup call, unlike the driving screen in SetContinueButton.
void UIGamePause::SetSettingsButton() {
  if (UIManager* manager = UIManager::Instance.get()) manager->UIPopupCreatePrefabs(UIPrefabNames::Settings);
}

void UIGamePause::SetRestartButton() {
  const VehicleDatasetManager* cars = VehicleDatasetManager::Instance.get();
  // A test drive is not an attempt to restart, so the press is ignored. Without a dataset manager
  // no test drive is assumed.
  if (cars && cars->TestVehicleDriveActive) return;
  if (CityManager* city = CityManager::Instance.get()) city->RestartGame();
}

// Clears the test drive and pause flags before loading the menu, so that neither is still set when
// the menu scene starts.
void UIGamePause::SetLeaveButton() {
  if (VehicleDatasetManager* cars = VehicleDatasetManager::Instance.get()) cars->TestVehicleDriveActive = false;
  if (AppValueFlags* flags = AppValueFlags::Held()) flags->GAMEPAUSEACTIVE = false;
  if (AppValueSceneLoad* scenes = AppValueSceneLoad::Held()) scenes->LoadScene(scenes->SceneMenuIndex);
}

void UIGamePause::SetPhotoMode() {
  // Raised before the driving screen is opened, so that screen finds the flag already set.
  if (AppValueFlags* values = AppValueFlags::Held()) values->GamePlayPhotoModeActive = true;
  SetContinueButton();
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance.get()) {
    analytics->AnalyticDiscover("Counter_Button_PhotoMode:");
  }
}
