/*
 * Paints the parts of one palette swatch: its fill, its selection background, the gold and arrow
 * marks and the backing those two share. Awake first takes three colours from the UI palette, and
 * the setters then use the stored colours, so a setter called before Awake paints with the
 * defaults. The setters do not clear each other's marks; the caller combines them to move a swatch
 * from one state to another.
 */
#include "garage/UIModificationColorPrefab.h"

#include "frame/UIManager.h"

namespace {

// A missing manager or a palette too short for the position yields the fallback: with 9 entries,
// position 9 is already out of range.
engine::Color PaletteEntry(std::size_t position, engine::Color fallback) {
  UIManager* manager = UIManager::Instance.get();
  if (!manager || position >= manager->gUIController.uIColorLists.size()) return fallback;
  return manager->gUIController.uIColorLists[position].color;
}

void Show(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.get()) o->SetActive(active);
}

}  // namespace

void UIModificationColorPrefab::Awake() {
  GUISkinGreen = PaletteEntry(1, GUISkinGreen);
  GUISkinOrange = PaletteEntry(9, GUISkinOrange);
  GUISkinWhite = PaletteEntry(4, GUISkinWhite);
  UIUpdate();
}

void UIModificationColorPrefab::UIUpdate() {
  UIManager* manager = UIManager::Instance.get();
  if (!manager) return;
  for (const ImageLists& list : gUISkin.imageLists) manager->SetColorPalette(list.colorPalette, list.images);
}

void UIModificationColorPrefab::SetSelectedBG() {
  if (!SelectBG) return;
  SelectBG->gameObject().SetActive(true);
  SelectBG->color = GUISkinGreen;
}

void UIModificationColorPrefab::SetSelectBG() {
  if (!SelectBG) return;
  SelectBG->gameObject().SetActive(true);
  SelectBG->color = GUISkinOrange;
}

void UIModificationColorPrefab::SetSelectedBGDeactive() {
  if (SelectBG) SelectBG->gameObject().SetActive(false);
}

void UIModificationColorPrefab::SetGoldBGActive() {
  Show(GoldBG, true);
  Show(IconBG, true);
}

void UIModificationColorPrefab::SetArrowBGActive() {
  Show(ArrowBG, true);
  Show(IconBG, true);
}

void UIModificationColorPrefab::SetGoldBGDeactive() { Show(GoldBG, false); }
void UIModificationColorPrefab::SetArrowBGDeactive() { Show(ArrowBG, false); }
void UIModificationColorPrefab::SetIconBGDeactive() { Show(IconBG, false); }

void UIModificationColorPrefab::SetBGColor(engine::Color color) {
  if (!BG) return;
  BG->sprite = nullptr;
  BG->color = color;
}

void UIModificationColorPrefab::SetBGColor(std::shared_ptr<const engine::Sprite> sprite) {
  if (!BG) return;
  BG->sprite = std::move(sprite);
  // Sets the tint again, since a colour left by the other overload would otherwise stay on the
  // picture.
  BG->color = GUISkinWhite;
}
