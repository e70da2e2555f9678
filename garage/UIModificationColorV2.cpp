/*
 * Edits one shared set of working paint values in the dataset, shows the changes on the car and
 * stores them after payment or on a reset. Pickers and slider write into the working values and
 * call Preview. Buy asks first if the car has a decal, then SetAcceptButton charges and calls
 * Save. Reset copies the factory colours over the working values and uses the same Save without a
 * charge. Enabling and disabling the panel reapply the saved look, so an unpaid preview does not
 * outlast the panel.
 */
#include "garage/UIModificationColorV2.h"

#include <string>

#include "frame/AppValueEconomy.h"
#include "frame/AppValueNames.h"
#include "frame/UIManager.h"
#include "frame/UIPopupConfirm.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleManager.h"
#include "garage/PaintPanelShared.h"
#include "platform/engine/World.h"
#include "texts/LanguageManager.h"

namespace {

// Points into the dataset itself, so a write through it changes the shared values at once; null
// while there is no dataset.
ColorShaderProperties* Working() {
  VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  return dataset ? &dataset->defaultModifications.colorSystem.currentColorShaderProperties : nullptr;
}

// Falls back to 10000 while no AppValueNames is held; the price label and the charge both read it
// here.
int Price() { return AppValueNames::Held() ? AppValueNames::Held()->ModificationTuningPrice : 10000; }

void SetText(const engine::Ref<ui::Text>& label, const std::string& text) {
  if (ui::Text* t = label.get()) t->text = text;
}

}  // namespace

void UIModificationColorV2::OnEnable() { SetResetButton(false); }

void UIModificationColorV2::OnDisable() { paint_panels::ReapplySavedLook(true); }

void UIModificationColorV2::Start() { UIUpdate(); }

void UIModificationColorV2::UIUpdate() {
  if (UIManager* manager = UIManager::Instance.get()) {
    for (const ImageLists& list : gUISkin.imageLists) manager->SetColorPalette(list.colorPalette, list.images);
  }
  SetLanguage();
  SetText(PriceMoneyColorText, std::to_string(Price()));
  accordions::CollectAlphaImages(accordions);
  SetAccordions(0);
  GarageManager::CurrentVehicleData* entry = paint_panels::Entry();
  if (entry && entry->vehicleManager) entry->vehicleManager->GetCurrentMaterial(entry->vehicleData, true, false, false);
  if (ColorShaderProperties* working = Working()) {
    // The pickers' own start reports repeat these values and are no changes.
    if (MainColorPicker) MainColorPicker->AssignColor(working->ShaderMainColor);
    if (OuterColorPicker) OuterColorPicker->AssignColor(working->ShaderOuterColor);
    // The slider's handler does not check for an unchanged value, so a notification here would
    // bring up the Buy button without an edit.
    if (ReflectionSlider) ReflectionSlider->SetValueWithoutNotify(working->ShaderReflectionValue);
  }
  if (MainColorPicker) {
    MainColorPicker->onValueChanged.AddListener(*this, [this](engine::Color c) { MainColorPickerOnValueChanged(c); });
  }
  if (OuterColorPicker) {
    OuterColorPicker->onValueChanged.AddListener(*this, [this](engine::Color c) { OuterColorPickerOnValueChanged(c); });
  }
}

void UIModificationColorV2::SetLanguage() {
  LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return;
  SetText(MainColorText, texts->MainColorText);
  SetText(OuterColorText, texts->OuterColorText);
  SetText(ReflectionText, texts->ReflectionText);
  SetText(ResetText, texts->ResetText);
  SetText(BuyText, texts->BuyText);
}

void UIModificationColorV2::Update() {
  const float now = static_cast<float>(world().time().time);
  // Share of the animation that has passed: 0.5 s into a 2 s run gives 0.25. It is not capped
  // here, so 3 s gives 1.5. A zero duration counts as finished, which avoids dividing by zero.
  const float progress = timeTakenDuringLerp != 0 ? (now - _timeStartedLerping) / timeTakenDuringLerp : 1.0f;
  accordions::Animate(accordions, progress, AccordionAnimSpeed, AccordionAlphaParentSpeed);
}

void UIModificationColorV2::SetAccordions(int index) {
  accordions::SetActive(accordions, index);
  // Restarts the clock that Update measures from, so a newly chosen section animates from progress
  // 0.
  _timeStartedLerping = static_cast<float>(world().time().time);
}

void UIModificationColorV2::Preview() {
  GarageManager::CurrentVehicleData* entry = paint_panels::Entry();
  ColorShaderProperties* working = Working();
  if (!entry || !entry->vehicleManager || !working) return;
  entry->vehicleManager->FakeModificationColorAdvanced(entry->vehicleData, *working, true, false, false, "");
}

void UIModificationColorV2::MainColorPickerOnValueChanged(engine::Color color) {
  ColorShaderProperties* working = Working();
  // An unchanged colour is dropped here, which keeps a picker's first report from showing the Buy
  // button.
  if (!working || working->ShaderMainColor == color) return;
  if (BuyButton) BuyButton->SetActive(true);
  // Written before Preview, which reads the colour from the working values.
  working->ShaderMainColor = color;
  Preview();
}

void UIModificationColorV2::OuterColorPickerOnValueChanged(engine::Color color) {
  ColorShaderProperties* working = Working();
  if (!working || working->ShaderOuterColor == color) return;
  if (BuyButton) BuyButton->SetActive(true);
  working->ShaderOuterColor = color;
  Preview();
}

void UIModificationColorV2::SetReflectionSliderOnValueChanged() {
  ColorShaderProperties* working = Working();
  if (!working || !ReflectionSlider) return;
  if (BuyButton) BuyButton->SetActive(true);
  working->ShaderReflectionValue = ReflectionSlider->value();
  Preview();
}

// Reads the car's own modification record, not the working values. With no shown car the answer is
// false, so no question is asked.
bool UIModificationColorV2::ShownHasDecal() const {
  GarageManager::CurrentVehicleData* entry = paint_panels::Entry();
  return entry && entry->vehicleData.modification.ColorDecalActive;
}

void UIModificationColorV2::SetBuyButton() {
  if (ShownHasDecal()) {
    UIPopupCreate();
    return;
  }
  SetAcceptButton();
}

// Nothing is bought until the popup's accept button is pressed; if no popup can be made, the
// purchase does not go ahead.
void UIModificationColorV2::UIPopupCreate() {
  UIManager* manager = UIManager::Instance.get();
  engine::GameObject* popup = manager ? manager->PopupConfirmCreate() : nullptr;
  UIPopupConfirm* confirm = popup ? popup->GetComponent<UIPopupConfirm>() : nullptr;
  if (!confirm) return;
  if (LanguageManager* texts = LanguageManager::Instance.get()) {
    SetText(confirm->HeaderText, texts->WarningText);
    SetText(confirm->DescriptionText, texts->PopupDecalResetToDefaultText);
  }
  if (confirm->AcceptButton) confirm->AcceptButton->onClick.AddListener(*this, [this] { SetAcceptButton(); });
}

void UIModificationColorV2::UIPopupResetCreate() {
  UIManager* manager = UIManager::Instance.get();
  engine::GameObject* popup = manager ? manager->PopupConfirmCreate() : nullptr;
  UIPopupConfirm* confirm = popup ? popup->GetComponent<UIPopupConfirm>() : nullptr;
  if (!confirm) return;
  if (LanguageManager* texts = LanguageManager::Instance.get()) {
    SetText(confirm->HeaderText, texts->WarningText);
    SetText(confirm->DescriptionText, texts->PopupDecalResetToDefaultText);
  }
  if (confirm->AcceptButton) confirm->AcceptButton->onClick.AddListener(*this, [this] { SetResetAcceptButton(); });
}

// Closes the popup first, so it goes away even when the purchase is refused. For a car without a
// decal, Buy comes here directly.
void UIModificationColorV2::SetAcceptButton() {
  if (UIManager* manager = UIManager::Instance.get()) manager->UIPopupDestroyPrefabTransform();
  AppValueEconomy* values = AppValueEconomy::Held();
  if (!values) return;
  // Read once so that check and charge use the same amount, passed as a negative change: a price
  // of 10000 becomes -10000 in both calls.
  const int price = Price();
  if (!values->GameMoneyEconomyIsEnoughMoneyForBuy(-price, false)) return;
  // The check above read the stored balance; a refused charge stores nothing either.
  if (!values->GameMoneyEconomy(-price)) return;
  Save();
}

// Stores but does not charge: the purchase calls it after payment, the reset for free. No colour
// is passed along, because the edited values already sit in the dataset's working set.
void UIModificationColorV2::Save() {
  paint_panels::PlaySound(SoundID::ARABA_BOYAMA);
  const std::string name = paint_panels::VehicleIDName();
  if (VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get()) {
    dataset->SaveModificationColorAdvanced(name, true, false, false, "", {}, "");
  }
  // This is what the popup asks about: storing a solid paint also deletes the car's decal image
  // and states.
  paint_panels::DeleteDecalImageAndStates(name);
  paint_panels::RelinkGarageEntries();
  if (BuyButton) BuyButton->SetActive(false);
  paint_panels::SendDesignEvent("Counter_Purchased_Vehicles:" + name + "Modification_Color:");
}

// Changes the working values alone; storing them is left to the Save that follows in both callers.
void UIModificationColorV2::CopyFactoryColours() {
  GarageManager::CurrentVehicleData* entry = paint_panels::Entry();
  ColorShaderProperties* working = Working();
  if (!entry || !working) return;
  const Modification& m = entry->vehicleData.modification;
  working->ShaderMainColor = m.defaultColorMainColor;
  working->ShaderOuterColor = m.defaultColorOuterColor;
  working->ShaderReflectionValue = m.defaultColorReflectionValue;
}

void UIModificationColorV2::SetResetButton(bool defaultSettings) {
  if (defaultSettings) {
    if (ShownHasDecal()) {
      UIPopupResetCreate();
    } else {
      CopyFactoryColours();
      Save();
    }
  }
  // Runs on each path: after a direct reset it shows the colours just stored, and while the popup
  // waits for an answer it takes an unpaid preview off the car.
  paint_panels::ReapplySavedLook(true);
}

void UIModificationColorV2::SetResetAcceptButton() {
  if (UIManager* manager = UIManager::Instance.get()) manager->UIPopupDestroyPrefabTransform();
  CopyFactoryColours();
  Save();
  // Comes after Save, so that the look put back is the factory one and not the one stored before.
  paint_panels::ReapplySavedLook(true);
}
