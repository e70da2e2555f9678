/*
 * Drives the match's pause menu: it writes the texts, applies the colours and answers the buttons.
 * While it is enabled it listens for room events and keeps the navigation canvas off. Continue and
 * photo mode both go back through the gameplay screen, repair moves the own car, and leaving runs
 * as a coroutine that ends by clearing the pause flag. A lost connection is handed to the
 * multiplayer manager.
 */
#include "multiplayer/UIPhotonGamePause.h"

#include <string>

#include "driving/HudNavigationSystemController.h"
#include "frame/AppValueFlags.h"
#include "frame/UILoading.h"
#include "frame/UIManager.h"
#include "garage/CarShopShared.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "multiplayer/PhotonOnJoined.h"
#include "multiplayer/RespawnPointsParent.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/vehicle/VehicleCamera.h"
#include "services/GameAnalyticsManager.h"
#include "texts/LanguageManager.h"

namespace {

void NavigationCanvas(bool active) {
  if (HudNavigationSystemController* hud = HudNavigationSystemController::Instance.get()) {
    hud->HUDNavigatioCanvasActive = active;
  }
}

}  // namespace

void UIPhotonGamePause::Start() { UIUpdate(); }

// Pairs with OnDisable: listening and the hidden navigation canvas last exactly as long as the
// menu is enabled, whichever button closes it.
void UIPhotonGamePause::OnEnable() {
  listening_.Start(*this);
  NavigationCanvas(false);
}

void UIPhotonGamePause::OnDisable() {
  listening_.Stop(*this);
  NavigationCanvas(true);
}

// Applies the skin's colour groups, then the texts. The texts are written even when there is no
// UIManager to set the colours.
void UIPhotonGamePause::UIUpdate() {
  if (UIManager* manager = UIManager::Instance.get()) {
    for (const ImageLists& group : gUISkin.imageLists) manager->SetColorPalette(group.colorPalette, group.images);
  }
  SetLanguage();
}

void UIPhotonGamePause::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  // Without a language table the labels keep the text they already have.
  if (!texts) return;
  CarShopShared::Write(PageNameText, texts->MultiplayerText);
  CarShopShared::Write(GameMenuText, texts->GameMenuText);
  CarShopShared::Write(ContinueText, texts->ContinueText);
  CarShopShared::Write(SettingsText, texts->SettingsText);
  CarShopShared::Write(RepairText, texts->RepairText);
  CarShopShared::Write(LeaveText, texts->LeaveText);
  CarShopShared::Write(PhotoModeText, texts->PhotoModeText);
}

void UIPhotonGamePause::SetContinueButton() {
  if (UIManager* manager = UIManager::Instance.get()) manager->UICreatePrefabs(UIPrefabNames::UIPhotonGamePlay);
}

// Settings opens through the popup call, unlike Continue, which creates the gameplay screen
// through the ordinary one.
void UIPhotonGamePause::SetSettingsButton() {
  if (UIManager* manager = UIManager::Instance.get()) manager->UIPopupCreatePrefabs(UIPrefabNames::Settings);
}

// Back on the road at the free repair point nearest to where the camera looks from, facing
// the way the car faced.
void UIPhotonGamePause::SetRepairButton() {
  RespawnPointsParent* respawns = world().FindObjectOfType<RespawnPointsParent>();
  const vehicle::VehicleCamera* camera = vehicle::VehicleCamera::ActivePlayerCamera();
  // Without repair points in the scene or an active player camera the car stays where it is.
  if (!respawns || !camera) return;
  const auto point = respawns->GetRespawnPoint(camera->transform());
  const PhotonOnJoined* joined = PhotonOnJoined::Instance.get();
  engine::GameObject* car = joined ? joined->currentVehicleData.VehiclePrefab.get() : nullptr;
  // Only the position is written, so the car's rotation carries over. An empty result, as on a map
  // without points, moves nothing.
  if (point && car) car->transform().SetPosition(*point);
}

void UIPhotonGamePause::SetPhotoMode() {
  // Set before SetContinueButton, so the flag is already true when the gameplay screen is created.
  if (AppValueFlags* values = AppValueFlags::Held()) values->GamePlayPhotoModeActive = true;
  SetContinueButton();
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance.get()) {
    analytics->AnalyticDiscover("Counter_Button_PhotoMode:");
  }
}

void UIPhotonGamePause::SetLeaveButton() { StartCoroutine(LeaveButton()); }

// The loading screen goes up before the leave begins. The pause flag is cleared only after the
// wait, and the flags are looked up again then because they may have gone in the meantime.
engine::Routine UIPhotonGamePause::LeaveButton() {
  if (UILoading* loading = UILoading::Instance.get()) loading->LoadingActive();
  if (PhotonMultiplayerManager* photon = PhotonMultiplayerManager::Instance.get()) photon->SetLeaveRoom();
  co_await engine::WaitForSeconds(kLeavePauseSeconds);
  if (AppValueFlags* values = AppValueFlags::Held()) values->GAMEPAUSEACTIVE = false;
}

void UIPhotonGamePause::OnDisconnected(rooms::DisconnectCause cause) {
  // A cause of None is not treated as a lost connection, so it does not end the match.
  if (cause == rooms::DisconnectCause::None) return;
  engine::Log::Info(std::string("OnDisconnected -> UIPhotonGamePause -> ").append(rooms::DisconnectCauseName(cause)));
  if (PhotonMultiplayerManager* photon = PhotonMultiplayerManager::Instance.get()) photon->DisconnectInternetLeaveGamePlay();
}
