/*
 * Gives the tabs and entries of the skins panel their look. Awake puts each one in the unselected
 * state, Start applies the palettes of its GUISkin, and SetSelectedBGActive switches the highlight
 * from then on. Unset widgets are skipped, and without a UIManager the palettes are left
 * unapplied.
 */
#include "frame/UIManager.h"
#include "garage/UIModificationSkinCategoryButton.h"
#include "garage/UIModificationSkinPrefab.h"

namespace {

void PaletteFor(const GUISkin& skin) {
  UIManager* manager = UIManager::Instance.get();
  if (!manager) return;
  for (const ImageLists& list : skin.imageLists) manager->SetColorPalette(list.colorPalette, list.images);
}

// The bounds check comes before the indexing: position 12 needs at least 13 colours in the list,
// otherwise the fallback is returned.
engine::Color PaletteEntry(std::size_t position, engine::Color fallback) {
  UIManager* manager = UIManager::Instance.get();
  if (!manager || position >= manager->gUIController.uIColorLists.size()) return fallback;
  return manager->gUIController.uIColorLists[position].color;
}

}  // namespace

void UIModificationSkinCategoryButton::Awake() {
  GUISkinGreen = PaletteEntry(1, {0.3f, 0.78f, 0.35f, 1});
  GUISkinGreyLight = PaletteEntry(12, {0.8f, 0.8f, 0.8f, 1});
  // Unselected from the moment it exists, so a selection made in its first frame stays.
  SetSelectedBGActive(false);
}

void UIModificationSkinCategoryButton::Start() { PaletteFor(gUISkin); }

void UIModificationSkinCategoryButton::SetSelectedBGActive(bool active) {
  if (SelectedBG) SelectedBG->SetActive(active);
  if (ModificationSkinNameText) ModificationSkinNameText->color = active ? GUISkinGreen : GUISkinGreyLight;
}

void UIModificationSkinPrefab::Awake() { SetSelectedBGActive(false); }

void UIModificationSkinPrefab::Start() { PaletteFor(gUISkin); }

void UIModificationSkinPrefab::SetSelectedBGActive(bool active) {
  if (SelectedBG) SelectedBG->SetActive(active);
}

// One flag drives both price groups in opposite directions, so they never show together.
void UIModificationSkinPrefab::SetBuyWithGold(bool gold) {
  if (RozoZiruParent) RozoZiruParent->SetActive(gold);
  if (PelkMoneyParent) PelkMoneyParent->SetActive(!gold);
}
