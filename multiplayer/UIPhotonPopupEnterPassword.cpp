/*
 * Colours the password popup, fills in its texts when it starts, and closes it on request. The
 * join is wired to GoRoomButton from outside, by UIPhotonShowRoom.
 */
#include "multiplayer/UIPhotonPopupEnterPassword.h"

#include "frame/UIManager.h"
#include "texts/LanguageManager.h"

void UIPhotonPopupEnterPassword::Start() {
  UIManager* ui = UIManager::Instance.get();
  if (ui) {
    for (const ImageLists& list : gUISkin.imageLists) ui->SetColorPalette(list.colorPalette, list.images);
  }
  if (const LanguageManager* texts = LanguageManager::Instance.get()) {
    if (EnterPasswordText) EnterPasswordText->text = texts->EnterPasswordText;
    if (PasswordEnterPlaceholder) PasswordEnterPlaceholder->text = texts->PasswordEnterPlaceholder;
    if (GoRoomText) GoRoomText->text = texts->GoRoomText;
  }
  // Without a UI manager the field still gets a limit, 30 characters.
  if (PasswordInputField) PasswordInputField->characterLimit = ui ? ui->InputFieldCharacterMaxLimit : 30;
}

void UIPhotonPopupEnterPassword::CloseButton() {
  if (UIManager* ui = UIManager::Instance.get()) ui->UIPopupDestroyPrefabTransform();
}
