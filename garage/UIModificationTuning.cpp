/*
 * Turns four slider positions into a live preview on the shown car and, once paid for, into its
 * stored setup. UIUpdate loads the saved values into the sliders, and each slider's handler then
 * redraws its fill, updates the car and offers the Buy button. Save reads the sliders again, so
 * they are the only place where an unsaved setup lives. Opening or closing the panel puts the
 * saved tuning back on the car, which drops an unpaid preview.
 */
#include "garage/UIModificationTuning.h"

#include <cmath>
#include <string>

#include "frame/AppValueEconomy.h"
#include "frame/AppValueNames.h"
#include "frame/SoundManager.h"
#include "frame/UIManager.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleManager.h"
#include "garage/ModificationShownVehicle.h"
#include "services/GameAnalyticsManager.h"
#include "texts/LanguageManager.h"

namespace shown = modification_shown_vehicle;

namespace {

constexpr float kStandardCamber = 0;
constexpr float kStandardHeight = 0.1f;

// Grows from the middle: half at 0, empty at the minimum, full at the maximum.
float CamberFill(const ui::Slider& slider) {
  // With limits -10 and 10, a value of -5 gives 0.5 - 0.5 * 0.5 = 0.25 and 5 gives 0.75. Each side
  // is scaled by its own limit, and a limit of 0 leaves the fill at half instead of dividing by
  // zero.
  const float v = slider.value();
  if (v <= 0) {
    const float lo = std::fabs(slider.minValue());
    return lo > 0 ? 0.5f - (std::fabs(v) / lo) * 0.5f : 0.5f;
  }
  const float hi = std::fabs(slider.maxValue());
  return hi > 0 ? 0.5f + (std::fabs(v) / hi) * 0.5f : 0.5f;
}

// Plain share of the range: limits 0 and 0.4 with value 0.1 give 0.25. An empty range gives 0.
float HeightFill(const ui::Slider& slider) {
  const float range = slider.maxValue() - slider.minValue();
  return range > 0 ? (slider.value() - slider.minValue()) / range : 0;
}

void SetFill(const engine::Ref<ui::Image>& image, float amount) {
  if (ui::Image* i = image.get()) i->SetFillAmount(amount);
}

}  // namespace

void UIModificationTuning::OnEnable() { SetResetButton(false); }

void UIModificationTuning::Start() { UIUpdate(); }

// Without this the car would keep a previewed setup that was not bought.
void UIModificationTuning::OnDisable() { SetResetButton(false); }

void UIModificationTuning::UIUpdate() {
  if (UIManager* manager = UIManager::Instance.get()) {
    for (const ImageLists& group : gUISkin.imageLists) manager->SetColorPalette(group.colorPalette, group.images);
  }
  SetLanguage();
  const AppValueNames* values = AppValueNames::Held();
  const int price = values ? values->ModificationTuningPrice : 10000;
  const float maxAngle = values ? values->ModificationTuningMaxAngle : 10;
  if (ui::Text* t = PriceMoneyColorText.get()) t->text = std::to_string(price);
  for (ui::Slider* slider : {CamberFrontSlider.get(), CamberRearSlider.get()}) {
    if (!slider) continue;
    // The limits go in before the saved camber below, so that value is placed on the final range.
    slider->SetMinValue(-maxAngle);
    slider->SetMaxValue(maxAngle);
  }
  if (const GarageManager::CurrentVehicleData* entry = shown::Entry()) {
    const Modification& saved = entry->vehicleData.modification;
    // Set without the change events: the four handlers run below, once each, in order.
    if (ui::Slider* s = CamberFrontSlider.get()) s->SetValueWithoutNotify(saved.CamberFrontValue);
    if (ui::Slider* s = CamberRearSlider.get()) s->SetValueWithoutNotify(saved.CamberRearValue);
    if (ui::Slider* s = FrontHeightSlider.get()) s->SetValueWithoutNotify(saved.FrontHeightValue);
    if (ui::Slider* s = RearHeightSlider.get()) s->SetValueWithoutNotify(saved.RearHeightValue);
  }
  // These run even when no car entry was found; the fills then show the sliders' present values.
  // They also leave the Buy button visible on a freshly opened panel.
  SetCamberFront();
  SetCamberRear();
  SetFrontHeight();
  SetRearHeight();
}

void UIModificationTuning::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return;
  if (ui::Text* t = CamberFrontText.get()) t->text = texts->CamberFrontText;
  if (ui::Text* t = CamberRearText.get()) t->text = texts->CamberRearText;
  if (ui::Text* t = FrontHeightText.get()) t->text = texts->FrontHeightText;
  if (ui::Text* t = RearHeightText.get()) t->text = texts->RearHeightText;
  if (ui::Text* t = ResetText.get()) t->text = texts->ResetText;
  if (ui::Text* t = BuyText.get()) t->text = texts->BuyText;
}

// The pattern of all four handlers: the Buy button is shown first, even if the slider is unset,
// then the fill is redrawn and the value is applied to the car, if there is one.
void UIModificationTuning::SetCamberFront() {
  ShowBuyButton(true);
  const ui::Slider* slider = CamberFrontSlider.get();
  if (!slider) return;
  SetFill(CamberFrontFillBG, CamberFill(*slider));
  if (VehicleManager* car = shown::Applier()) car->SetFrontCamber(slider->value());
}

void UIModificationTuning::SetCamberRear() {
  ShowBuyButton(true);
  const ui::Slider* slider = CamberRearSlider.get();
  if (!slider) return;
  SetFill(CamberRearFillBG, CamberFill(*slider));
  if (VehicleManager* car = shown::Applier()) car->SetRearCamber(slider->value());
}

void UIModificationTuning::SetFrontHeight() {
  ShowBuyButton(true);
  const ui::Slider* slider = FrontHeightSlider.get();
  if (!slider) return;
  SetFill(FrontHeightFillBG, HeightFill(*slider));
  if (VehicleManager* car = shown::Applier()) car->SetFrontSuspensionsDistances(slider->value());
}

void UIModificationTuning::SetRearHeight() {
  ShowBuyButton(true);
  const ui::Slider* slider = RearHeightSlider.get();
  if (!slider) return;
  SetFill(RearHeightFillBG, HeightFill(*slider));
  if (VehicleManager* car = shown::Applier()) car->SetRearSuspensionsDistances(slider->value());
}

void UIModificationTuning::SetBuyButton() {
  AppValueEconomy* values = AppValueEconomy::Held();
  if (!values) return;
  const int price = AppValueNames::Held()->ModificationTuningPrice;
  // Spending is passed as a negative amount, so a price of 10000 is asked as -10000. This check
  // only asks; the money is taken by the call below.
  if (!values->GameMoneyEconomyIsEnoughMoneyForBuy(-price, false)) return;
  // The economy refuses a spend it cannot cover; nothing is stored then.
  if (!values->GameMoneyEconomy(-price)) return;
  Save();
}

// Stores the slider values without charging, so SetBuyButton must have taken the money before; the
// free reset calls it directly.
void UIModificationTuning::Save() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->CreateSoundPrefab(SoundID::AMARTUSOR);
  const std::string vehicleID = shown::VehicleIDName();
  // An unset slider is stored as 0.
  auto value = [](const engine::Ref<ui::Slider>& slider) { return slider ? slider->value() : 0.0f; };
  if (VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get(); dataset && !vehicleID.empty()) {
    dataset->SaveModificationTuning(vehicleID, value(CamberFrontSlider), value(CamberRearSlider),
                                    value(FrontHeightSlider), value(RearHeightSlider));
  }
  // Relinking comes between storing and restoring, so that the tuning put back on the car is read
  // from the stored record.
  shown::RelinkGarageEntries();
  RestoreSavedTuning();
  ShowBuyButton(false);
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance.get()) {
    analytics->AnalyticDiscover(analytics->Counter_Purchased_Vehicles + vehicleID + "Modification_Tuning:");
  }
}

// With false it only puts the saved tuning back. With true it also moves the sliders to the
// standard values and stores them.
void UIModificationTuning::SetResetButton(bool defaultSettings) {
  if (defaultSettings) {
    // Each change runs the slider's handler through its change event.
    if (ui::Slider* s = CamberFrontSlider.get()) s->SetValue(kStandardCamber);
    if (ui::Slider* s = CamberRearSlider.get()) s->SetValue(kStandardCamber);
    if (ui::Slider* s = FrontHeightSlider.get()) s->SetValue(kStandardHeight);
    if (ui::Slider* s = RearHeightSlider.get()) s->SetValue(kStandardHeight);
    // Must follow the slider changes, since their handlers show the Buy button and Save hides it
    // again.
    Save();
  }
  RestoreSavedTuning();
}

void UIModificationTuning::RestoreSavedTuning() {
  GarageManager::CurrentVehicleData* entry = shown::Entry();
  if (!entry) return;
  if (VehicleManager* car = entry->vehicleManager.get()) car->ModificationTuningSettings(entry->vehicleData);
}

void UIModificationTuning::ShowBuyButton(bool show) {
  if (engine::GameObject* button = BuyButton.get()) button->SetActive(show);
}
