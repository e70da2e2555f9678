/*
 * Puts the garage camera on the browsed car and leads back to the shop.
 */
#include "garage/UIMenuCameraFree.h"

#include "frame/SoundManager.h"
#include "frame/UIManager.h"
#include "garage/GarageManager.h"

void UIMenuCameraFree::Start() {
  GarageManager* garage = GarageManager::Instance.get();
  if (!garage) return;
  // The shop's OnEnable reads this flag to keep the browsed index, then clears it.
  garage->CameraFreeUIActive = true;
  garage->SetSceneCameraSetting(CameraPositionsID::CameraModificationColor);
}

void UIMenuCameraFree::BackButton() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->CreateSoundPrefab(SoundID::Click);
  if (UIManager* manager = UIManager::Instance.get()) manager->UICreatePrefabs(UIPrefabNames::CarShop);
}
