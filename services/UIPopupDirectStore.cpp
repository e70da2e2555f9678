/*
 * Paints the popup and its texts at the start, then answers one of two presses. Accepting opens
 * the store and closes the popup; closing only removes it.
 */
#include "services/UIPopupDirectStore.h"

#include "frame/MainMenuCommon.h"
#include "frame/UIManager.h"
#include "frame/UIPrefabNames.h"
#include "texts/LanguageManager.h"

void UIPopupDirectStore::Start() { UIUpdate(); }

void UIPopupDirectStore::UIUpdate() {
  MainMenuCommon::PaintGUISkin(gUISkin);
  SetLanguage();
}

void UIPopupDirectStore::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return;
  if (ui::Text* t = InsufficientBalanceText.get()) t->text = texts->InsufficientBalanceText;
  if (ui::Text* t = VisitTheStoreText.get()) t->text = texts->VisitTheStoreText;
  if (ui::Text* t = VisitTheStoreDescriptionText.get()) t->text = texts->VisitTheStoreDescriptionText;
}

void UIPopupDirectStore::SetAcceptButton() {
  UIManager* manager = UIManager::Instance.get();
  if (!manager) return;
  // The target is set before the store is created because the store's opening scroll reads it; 0
  // keeps that scroll at its start.
  manager->ScrollRectPositionValue = 0;
  manager->UICreatePrefabs(UIPrefabNames::Store);
  manager->UIPopupDestroyPrefabTransform();
}

void UIPopupDirectStore::SetCloseButton() {
  if (UIManager* manager = UIManager::Instance.get()) manager->UIPopupDestroyPrefabTransform();
}
