/*
 * Connects the customization menu's buttons to their panels by handing a screen id to the UI
 * manager. Start sets the camera and then fills in skin and texts. The button methods share one
 * helper and keep no state.
 */
#include "garage/UIModificationMain.h"

#include "frame/UIManager.h"
#include "garage/CameraPositionsID.h"
#include "garage/GarageManager.h"
#include "texts/LanguageManager.h"

namespace {

// Without a UI manager a press does nothing.
void Open(UIPrefabNames id) {
  if (UIManager* manager = UIManager::Instance.get()) manager->UICreatePrefabs(id);
}

}  // namespace

void UIModificationMain::Start() {
  // Panels aim the camera at the part being edited; back here it returns to the menu pose.
  if (GarageManager* garage = GarageManager::Instance.get()) garage->SetSceneCameraSetting(CameraPositionsID::CameraMenu);
  UIUpdate();
}

void UIModificationMain::SetPaintButton() { Open(UIPrefabNames::UIModificationColorV2); }
void UIModificationMain::SetPartsButton() { Open(UIPrefabNames::UIModificationParts); }
void UIModificationMain::SetTuningButton() { Open(UIPrefabNames::UIModificationTuning); }
void UIModificationMain::SetSkinsButton() { Open(UIPrefabNames::UIModificationSkin); }
void UIModificationMain::SetWrapButton() { Open(UIPrefabNames::UIModificationWrap); }

// Skin and texts do not depend on each other: a missing UI manager skips the palette, but the
// labels are still set.
void UIModificationMain::UIUpdate() {
  if (UIManager* manager = UIManager::Instance.get()) {
    for (const ImageLists& group : gUISkin.imageLists) manager->SetColorPalette(group.colorPalette, group.images);
  }
  SetLanguage();
}

void UIModificationMain::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  // Without a language manager the labels keep the text they already have.
  if (!texts) return;
  if (ui::Text* t = PaintText.get()) t->text = texts->PaintText;
  if (ui::Text* t = PartsText.get()) t->text = texts->PartsText;
  if (ui::Text* t = TuningText.get()) t->text = texts->TuningText;
  if (ui::Text* t = WrapText.get()) t->text = texts->WrapText;
  if (ui::Text* t = SkinsText.get()) t->text = texts->SkinsText;
}
