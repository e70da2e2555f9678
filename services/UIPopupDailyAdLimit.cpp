/*
 * Paints the popup's skin and fills its two labels when it starts. Without a language manager the
 * labels keep the text they have; closing goes through the screen manager and does nothing without
 * one.
 */
#include "services/UIPopupDailyAdLimit.h"

#include "frame/MainMenuCommon.h"
#include "frame/UIManager.h"
#include "texts/LanguageManager.h"

void UIPopupDailyAdLimit::Start() { UIUpdate(); }

void UIPopupDailyAdLimit::UIUpdate() {
  MainMenuCommon::PaintGUISkin(gUISkin);
  SetLanguage();
}

void UIPopupDailyAdLimit::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return;
  if (ui::Text* t = WarningText.get()) t->text = texts->WarningText;
  if (ui::Text* t = DailyAdLimitDescriptionText.get()) t->text = texts->DailyAdLimitDescriptionText;
}

void UIPopupDailyAdLimit::CloseButton() {
  if (UIManager* manager = UIManager::Instance.get()) manager->UIPopupDestroyPrefabTransform();
}
