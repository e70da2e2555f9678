/*
 * Fills the menu bar's labels, balances, store dot and avatar, and turns the bar's button presses
 * into screen and popup requests. Start runs UIUpdate, which paints the skin, sets the texts in
 * the current language and then reads the held values; calling UIUpdate again repeats the whole
 * pass. The button methods go through UIManager's instance, and the store shortcuts share
 * ScrollRectPositionValue, which has to be set before the store is created. Managers and labels
 * are looked up on use, so a button does nothing while the manager it needs is absent.
 */
#include "frame/UITemplateTopBottom.h"

#include <string>
#include <utility>

#include "frame/AppValueEconomy.h"
#include "frame/AppValueFlags.h"
#include "frame/AppValueNames.h"
#include "frame/AppValuePlayerRecord.h"
#include "frame/DailyRewardGate.h"
#include "frame/MainMenuCommon.h"
#include "frame/MenuGarage.h"
#include "frame/NotificationManager.h"
#include "frame/NumberText.h"
#include "frame/PlayerAvatarPicture.h"
#include "frame/SoundManager.h"
#include "frame/UIManager.h"
#include "frame/UIPopupConfirm.h"
#include "platform/device/Device.h"
#include "texts/LanguageManager.h"

namespace {

// A label that is not bound is skipped, so a screen's bar may leave out labels it has no room for.
void SetText(const engine::Ref<ui::Text>& field, std::string value) {
  if (ui::Text* text = field.get()) text->text = std::move(value);
}

void OpenScreen(UIPrefabNames id) {
  if (UIManager* manager = UIManager::Instance.get()) manager->UICreatePrefabs(id);
}

void OpenPopup(UIPrefabNames id) {
  if (UIManager* manager = UIManager::Instance.get()) manager->UIPopupCreatePrefabs(id);
}

// The store's scroll target, then the store.
void OpenStoreAt(float UIManager::*preset) {
  UIManager* manager = UIManager::Instance.get();
  if (!manager) return;
  // The manager's preset is copied into the shared scroll value before the store is requested, so
  // the value is already in place when the screen is created.
  manager->ScrollRectPositionValue = manager->*preset;
  manager->UICreatePrefabs(UIPrefabNames::Store);
}

}  // namespace

void UITemplateTopBottom::Start() { UIUpdate(); }

void UITemplateTopBottom::UIUpdate() {
  MainMenuCommon::PaintGUISkin(gUISkin);
  SetLanguage();
  if (const AppValueEconomy* balances = AppValueEconomy::Held()) {
    SetText(CarHaveText, std::to_string(AppValueFlags::Held()->CarHaveCount));
    SetText(RozoZiruCountText, NumberText::N0(balances->GOLD));
    SetText(MoneyCountText, NumberText::N0(balances->MONEY));
  }
  if (engine::GameObject* dot = NotificationCircle.get()) {
    const NotificationManager* notifications = NotificationManager::Instance.get();
    const bool storeOpened = notifications && notifications->NotificationUIStore;
    // The dot needs this bar's own flag and a store not yet opened: flag true with
    // NotificationUIStore true gives hidden. A missing NotificationManager counts as not opened,
    // so the flag alone then decides.
    const bool shown = NotificationActivedThisUI && !storeOpened;
    // Only a real change reaches SetActive; a refresh with the same state leaves the object alone.
    if (dot->activeSelf() != shown) dot->SetActive(shown);
  }
  if (AppValuePlayerRecord* record = AppValuePlayerRecord::Held()) {
    // The record is refreshed first, because the avatar is drawn from the playerData it holds.
    record->PlayerDataGet();
    ShowPlayerAvatar(*AppValueNames::Held(), record->playerData, PlayerAvatarBG.get());
  }
}

void UITemplateTopBottom::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return;
  SetText(StoreText, texts->StoreText);
  SetText(MainMenuText, texts->MainMenuText);
  SetText(GarageText, texts->GarageText);
  SetText(CarShopText, texts->CarShopText);
  SetText(MultiplayerText, texts->MultiplayerText);
  SetText(LuckWheelText, texts->LuckWheelText);
  SetText(OtherGamesText, texts->OtherGamesText);
  SetText(SettingsText, texts->SettingsText);
  SetText(BadgesText, texts->BadgesText);
  // The top label shares the translation of the bottom garage button, so one changed text alters
  // both.
  SetText(GarageTopText, texts->GarageText);
}

// The number is cast without a range check, so callers must pass a value of UIPrefabNames.
void UITemplateTopBottom::UIChange(int screenId) {
  UIManager* manager = UIManager::Instance.get();
  if (!manager) return;
  manager->ScrollRectPositionValue = manager->ScrollRectPositionForTop;
  manager->UICreatePrefabs(static_cast<UIPrefabNames>(screenId));
}

// Opens the car shop screen, and leaves the stored scroll position as it was.
void UITemplateTopBottom::SetGarageButton() { OpenScreen(UIPrefabNames::CarShop); }

// Acts only while a garage is live; the choice is not remembered for a later one.
void UITemplateTopBottom::SetShowOnlyMyOwnVehicles(bool showMyGarage) {
  if (MenuGarage* garage = MenuGarage::Live()) garage->SetShowOnlyMyOwnVehicles(showMyGarage);
}

void UITemplateTopBottom::SetUIStoreForPelkMoney() { OpenStoreAt(&UIManager::ScrollRectPositionForMoney); }

void UITemplateTopBottom::SetUIStoreForRozoZiru() { OpenStoreAt(&UIManager::ScrollRectPositionForGold); }

void UITemplateTopBottom::SetDailyReward() {
  // The gate is told before the popup is requested, so its state is already changed when the popup
  // appears.
  if (DailyRewardGate* daily = DailyRewardGate::Live()) daily->AllowDailyRewardClose();
  OpenPopup(UIPrefabNames::DailyReward);
}

void UITemplateTopBottom::SetLuckyWheel() { OpenPopup(UIPrefabNames::LuckyWheel); }

void UITemplateTopBottom::SetBadgeButton() { OpenPopup(UIPrefabNames::UIAchievements); }

void UITemplateTopBottom::SettingsButton() { OpenPopup(UIPrefabNames::Settings); }

void UITemplateTopBottom::SetPlayerAvatarButton() { OpenScreen(UIPrefabNames::UIPlayerProfileAvatar); }

// Turns the general confirm popup into a notice with a single button: the texts are replaced,
// decline is hidden, and accept only closes the popup. Without a manager, popup object or
// UIPopupConfirm component nothing is changed.
void UITemplateTopBottom::SetMultiplayerButton() {
  UIManager* manager = UIManager::Instance.get();
  engine::GameObject* object = manager ? manager->PopupConfirmCreate() : nullptr;
  UIPopupConfirm* popup = object ? object->GetComponent<UIPopupConfirm>() : nullptr;
  if (!popup) return;
  if (const LanguageManager* texts = LanguageManager::Instance.get()) {
    SetText(popup->HeaderText, texts->HeaderMultiplayerText);
    SetText(popup->DescriptionText, texts->DescriptionMultiplayerText);
  }
  if (ui::Button* decline = popup->DeclineButton.get()) decline->gameObject().SetActive(false);
  if (ui::Button* accept = popup->AcceptButton.get()) {
    // With decline hidden, accept moves to x = 0 so that it no longer sits to one side.
    accept->transform().localPosition.x = 0;
    // The listener holds a Ref rather than the raw pointer and checks it on the click, when the
    // popup may already be gone.
    engine::Ref<UIPopupConfirm> target(popup);
    accept->onClick.AddListener(*popup, [target] {
      if (UIPopupConfirm* shown = target.get()) shown->CloseButton();
    });
  }
}

void UITemplateTopBottom::SetOtherGames() {
  device::Device::OpenURL(AppValueNames::Held() ? AppValueNames::Held()->StoreGooglePlay : std::string());
}

void UITemplateTopBottom::SetBackButtonSound() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->CreateSoundPrefab(SoundID::GERI_GELME_BUTONU);
}

void UITemplateTopBottom::QuitAplication() { device::Device::Quit(); }
