/*
 * Paints the popup's palette and its two button labels at start, leaving the header and the
 * description alone so that the caller's words survive.
 */
#include "frame/UIPopupConfirm.h"

#include "frame/UIManager.h"
#include "texts/LanguageManager.h"

void UIPopupConfirm::Start() { UIUpdate(); }

void UIPopupConfirm::UIUpdate() {
  if (UIManager* manager = UIManager::Instance.get()) {
    for (const ImageLists& group : gUISkin.imageLists) manager->SetColorPalette(group.colorPalette, group.images);
  }
  SetLanguage();
}

void UIPopupConfirm::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return;
  if (ui::Text* accept = AcceptText.get()) accept->text = texts->AcceptText;
  // The one-button popup has no such field, so the test skips it.
  if (ui::Text* decline = DeclineText.get()) decline->text = texts->DeclineText;
}

void UIPopupConfirm::CloseButton() {
  if (UIManager* manager = UIManager::Instance.get()) manager->UIPopupDestroyPrefabTransform();
}
