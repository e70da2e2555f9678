/*
 * Fills the popup's three texts from the language manager at start or on UIUpdate, and quits the
 * application when its button calls SetCloseApp.
 */
#include "frame/UIPopupAppUpdateInfo.h"

#include "platform/device/Device.h"
#include "texts/LanguageManager.h"

void UIPopupAppUpdateInfo::Start() { SetLanguage(); }

void UIPopupAppUpdateInfo::UIUpdate() { SetLanguage(); }

void UIPopupAppUpdateInfo::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  // Without a language manager the designed texts stay.
  if (!texts) return;
  if (ui::Text* t = HeaderText.get()) t->text = texts->CongratulationsText;
  if (ui::Text* t = AcceptText.get()) t->text = texts->AcceptText;
  if (ui::Text* t = DescriptionText.get()) t->text = texts->AppUpdateInfoText;
}

void UIPopupAppUpdateInfo::SetCloseApp() { device::Device::Quit(); }
