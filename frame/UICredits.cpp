/*
 * Colours the credits popup and fills in its texts once at start. UIUpdate can be called again to
 * refresh both.
 */
#include "frame/UICredits.h"

#include "frame/UIManager.h"
#include "texts/LanguageManager.h"

void UICredits::Start() { UIUpdate(); }

void UICredits::UIUpdate() {
  // Without a manager only the colours are skipped; the texts are still set.
  if (UIManager* manager = UIManager::Instance.get()) {
    for (const ImageLists& group : gUISkin.imageLists) manager->SetColorPalette(group.colorPalette, group.images);
  }
  SetLanguage();
}

void UICredits::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  // Without a language manager the labels keep their present text.
  if (!texts) return;
  if (ui::Text* t = CreditsAndCopyrightsText.get()) t->text = texts->CreditsAndCopyrightsText;
  if (ui::Text* t = MusicAndSoundFXText.get()) t->text = texts->MusicAndSoundFXText;
  if (ui::Text* t = GraphicLibraryText.get()) t->text = texts->GraphicLibraryText;
}

void UICredits::BackButton() {
  if (UIManager* manager = UIManager::Instance.get()) manager->UIPopupCreatePrefabs(UIPrefabNames::Settings);
}
