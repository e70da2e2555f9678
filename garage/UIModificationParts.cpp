/*
 * Runs a vertical category list as a fisheye selector and makes the part list, camera and car
 * follow the category nearest the centre. Awake collects the elements, and Start sizes the
 * distance arrays, connects the buttons and opens the first category. From then on Update
 * measures, scales and picks the nearest element, and calls SwitchParts when it changes. The
 * scroll and category buttons just move the content, leaving the switch to Update. SetResetButton
 * puts the car's own parts back when the panel opens, closes or changes category.
 */
#include "garage/UIModificationParts.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frame/SoundManager.h"
#include "frame/UIManager.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleManager.h"
#include "garage/GarageManager.h"
#include "garage/ModificationShownVehicle.h"
#include "platform/device/Device.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "texts/LanguageManager.h"

namespace shown = modification_shown_vehicle;

namespace {

constexpr float kPanelLodBias = 0.1f;
// Where the content starts; it decides the category nearest the centre on the first frame.
constexpr float kStartContentY = 600;
// Used for wheels, roof and spoiler; neon takes a different camera setting.
constexpr float kPartCameraDistance = 5;
// Floor for shrinking distant categories, reached at a distance of about 86.
constexpr float kMinElementScale = 0.7f;

}  // namespace

void UIModificationParts::Awake() { AwakeFisheyeAnimation(); }

void UIModificationParts::OnEnable() {
  SetResetButton();
  // The current bias is read before it is replaced, because OnDisable restores this value; in the
  // other order the panel's 0.1 would remain after closing.
  QualitySettingslodBias = device::Device::LodBias();
  device::Device::SetLodBias(kPanelLodBias);
}

void UIModificationParts::Start() {
  // Goes first because it limits StartingIndex, which UIUpdate then uses to open a category.
  StartFisheyeAnimation();
  UIUpdate();
}

void UIModificationParts::OnDisable() {
  SetResetButton();
  device::Device::SetLodBias(QualitySettingslodBias);
}

void UIModificationParts::AwakeFisheyeAnimation() {
  engine::GameObject* content = scrollRect ? scrollRect->content.get() : nullptr;
  if (!_scrollingPanel && content) _scrollingPanel = content->GetComponent<ui::RectTransform>();
  if (!_center) engine::Log::Error("Please define the RectTransform for the Center viewport of the scrollable area");
  bool empty = _arrayOfElements.empty();
  for (const auto& element : _arrayOfElements) empty = empty || !element;
  // One missing entry is enough to rebuild the whole list from the content's children. Their order
  // then decides the category numbers: child 0 is neon, 1 wheels, 2 roofs and 3 spoilers.
  if (empty && content && content->transform().childCount() > 0) {
    _arrayOfElements.clear();
    for (engine::Transform* child : content->transform().Children()) _arrayOfElements.push_back(&child->gameObject());
  }
}

void UIModificationParts::StartFisheyeAnimation() {
  if (_arrayOfElements.empty()) {
    engine::Log::Info("No child content found, exiting..");
    return;
  }
  const int count = static_cast<int>(_arrayOfElements.size());
  // An index past the end is taken as the last category, the switch memory included.
  if (StartingIndex >= 0 && StartingIndex >= count) StartingIndex = count - 1;
  // Remembers the category UIUpdate is about to open, so that Update does not open it a second
  // time.
  SelectedPartIndexTemp = StartingIndex;
  elementLength = count;
  // Update handles no more elements than this array holds, so the fisheye stands still until it is
  // sized here.
  distance.assign(static_cast<std::size_t>(count), 0);
  distReposition.assign(static_cast<std::size_t>(count), 0);
  if (engine::GameObject* up = ScrollUpButton.get()) {
    if (auto* button = up->GetComponent<ui::Button>()) button->onClick.AddListener(*this, [this] { ScrollUp(); });
  }
  if (engine::GameObject* down = ScrollDownButton.get()) {
    if (auto* button = down->GetComponent<ui::Button>()) button->onClick.AddListener(*this, [this] { ScrollDown(); });
  }
  // A category's name brings it to the centre, where the next frame switches to it.
  for (int i = 0; i < count; ++i) {
    engine::GameObject* element = _arrayOfElements[static_cast<std::size_t>(i)].get();
    ui::Button* button = element ? element->GetComponent<ui::Button>() : nullptr;
    // The index is captured by value, so each button keeps its own category.
    if (button) button->onClick.AddListener(*this, [this, i] { ScrollToCategory(i); });
  }
  if (ui::RectTransform* panel = _scrollingPanel.get()) {
    panel->SetAnchoredPosition({panel->anchoredPosition().x, kStartContentY});
  }
}

void UIModificationParts::ScrollToCategory(int index) {
  ui::RectTransform* panel = _scrollingPanel.get();
  if (!panel || index < 0 || index >= static_cast<int>(_arrayOfElements.size())) return;
  engine::GameObject* element = _arrayOfElements[static_cast<std::size_t>(index)].get();
  const ui::RectTransform* rect = element ? element->GetComponent<ui::RectTransform>() : nullptr;
  if (!rect) return;
  // The content moves against the element's offset: a category at y -300 is centred with the
  // content at 300. Update eases towards the same position, so the list rests there.
  panel->SetAnchoredPosition({panel->anchoredPosition().x, -rect->anchoredPosition().y});
}

void UIModificationParts::UIUpdate() {
  if (UIManager* manager = UIManager::Instance.get()) {
    for (const ImageLists& group : gUISkin.imageLists) manager->SetColorPalette(group.colorPalette, group.images);
  }
  SetLanguage();
  SwitchParts(StartingIndex);
  const GarageManager::CurrentVehicleData* entry = shown::Entry();
  const VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  if (!entry || !dataset) return;
  // The fitted wheel is recorded by the name of its id. If no catalogue wheel matches,
  // SelectedWheelData keeps its value.
  const std::string& fitted = entry->vehicleData.modification.CurrentWheelName;
  for (const Wheels& wheel : dataset->defaultModifications.wheelSystem.wheels) {
    if (engine::EnumName(wheel.modificationWheelID) == fitted) {
      SelectedWheelData = wheel;
      break;
    }
  }
}

void UIModificationParts::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return;
  if (ui::Text* t = BuyText.get()) t->text = texts->BuyText;
  if (ui::Text* t = NeonText.get()) t->text = texts->NeonText;
  if (ui::Text* t = WheelsText.get()) t->text = texts->WheelsText;
  if (ui::Text* t = RoofsText.get()) t->text = texts->RoofsText;
  if (ui::Text* t = SpoilersText.get()) t->text = texts->SpoilersText;
}

void UIModificationParts::Update() {
  const std::size_t count = std::min(_arrayOfElements.size(), distance.size());
  if (count == 0 || !_center) return;
  const float centerY = _center->transform().position().y;
  for (std::size_t i = 0; i < count; ++i) {
    engine::GameObject* element = _arrayOfElements[i].get();
    if (!element) continue;
    distReposition[i] = centerY - element->transform().position().y;
    distance[i] = std::fabs(distReposition[i]);
    // Full size at the centre, smaller with distance: 50 gives 1 / 1.25 = 0.8, while 200 would
    // give 0.5 and is held at 0.7.
    const float s = std::max(kMinElementScale, 1.0f / (distance[i] / 200.0f + 1.0f));
    element->transform().localScale = {s, s, 1};
  }
  const float nearest = *std::min_element(distance.begin(), distance.begin() + static_cast<std::ptrdiff_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    engine::GameObject* element = _arrayOfElements[i].get();
    // The group may sit under the element's own button, so that every name stays pressable.
    ui::CanvasGroup* group = element ? element->GetComponentInChildren<ui::CanvasGroup>(true) : nullptr;
    if (group) group->interactable = false;
    // Exact comparison works because nearest is a copy of one of these same values.
    if (distance[i] != nearest) continue;
    const int index = static_cast<int>(i);
    minElementsNum = index;
    if (group) group->interactable = true;
    SelectedPartIndex = index;
    // Acts on a change alone; otherwise the sound, the list build and the car reset would repeat
    // every frame.
    if (index != SelectedPartIndexTemp) {
      SelectedPartIndexTemp = index;
      SwitchParts(index);
    }
  }
  engine::GameObject* nearestElement = _arrayOfElements[static_cast<std::size_t>(minElementsNum)].get();
  const ui::RectTransform* rect = nearestElement ? nearestElement->GetComponent<ui::RectTransform>() : nullptr;
  const float anchoredY = rect ? rect->anchoredPosition().y : (nearestElement ? nearestElement->transform().localPosition.y : 0);
  // Pulls the nearest category towards the centre each frame, which also settles the list after a
  // ScrollUp or ScrollDown step.
  ScrollingElements(-anchoredY);
}

void UIModificationParts::ScrollingElements(float position) {
  ui::RectTransform* panel = _scrollingPanel.get();
  if (!panel) return;
  const engine::Vector2 at = panel->anchoredPosition();
  // A frame of 0.02 s at speed 10 covers a fifth of the remaining way, 60 out of 300. The clamp
  // stops a long frame from going past the target.
  const float t = engine::Mathf::Clamp01(engine::Time::deltaTime() * FishEyeAnimationSpeed);
  panel->SetAnchoredPosition({at.x, engine::Mathf::Lerp(at.y, position, t)});
}

void UIModificationParts::ScrollUp() {
  ui::RectTransform* panel = _scrollingPanel.get();
  if (!panel || _arrayOfElements.empty() || !_arrayOfElements[0]) return;
  const ui::RectTransform* first = _arrayOfElements[0]->GetComponent<ui::RectTransform>();
  const float h = first ? first->height() : 0;
  // Steps by five sixths of the first element's height, 100 for a height of 120. Update then
  // settles on whichever category is nearest.
  panel->SetAnchoredPosition({panel->anchoredPosition().x, panel->anchoredPosition().y - h / 1.2f});
}

void UIModificationParts::ScrollDown() {
  ui::RectTransform* panel = _scrollingPanel.get();
  if (!panel || _arrayOfElements.empty() || !_arrayOfElements[0]) return;
  const ui::RectTransform* first = _arrayOfElements[0]->GetComponent<ui::RectTransform>();
  const float h = first ? first->height() : 0;
  // The opposite step, towards categories with a lower y.
  panel->SetAnchoredPosition({panel->anchoredPosition().x, panel->anchoredPosition().y + h / 1.2f});
}

// Also runs once at the start, from UIUpdate. A number outside 0 to 3 opens no list, yet the sound
// plays and the car is reset.
void UIModificationParts::SwitchParts(int indexPart) {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->CreateSoundPrefab(SoundID::MODFIYE_DEGISTIRME_BUTONU);
  switch (indexPart) {
    case 0: SetNeonsButton(); break;
    case 1: SetWheelsButton(); break;
    case 2: SetRoofsButton(); break;
    case 3: SetSpoilersButton(); break;
    default: break;
  }
  AimCamera(indexPart);
  // Drops a part previewed in the category just left.
  SetResetButton();
}

// Neon uses the boolean camera setting, while the others aim at the transform of a part. If that
// part is missing, the camera stays where it is.
void UIModificationParts::AimCamera(int category) {
  GarageManager* garage = GarageManager::Instance.get();
  if (!garage) return;
  if (category == 0) {
    garage->SetSceneCameraSetting(true);
    return;
  }
  VehicleManager* car = shown::Applier();
  if (!car) return;
  engine::GameObject* target = nullptr;
  if (category == 1) {
    // Every garage car has at least one wheel collider; a car without one keeps the camera.
    if (!car->wheelColliders.empty() && car->wheelColliders.front()) target = &car->wheelColliders.front()->gameObject();
  } else if (category == 2) {
    target = car->RoofParent.get();
  } else if (category == 3) {
    target = car->SpoilerParent.get();
  }
  if (target) garage->SetSceneCameraSetting(target->transform(), kPartCameraDistance);
}

// Applies all four kinds of part from the entry's own data, which replaces a previewed part. It
// does nothing without a shown car, so the panel can call it on enable and disable without
// checking.
void UIModificationParts::SetResetButton() {
  GarageManager::CurrentVehicleData* entry = shown::Entry();
  VehicleManager* car = entry ? entry->vehicleManager.get() : nullptr;
  if (!car) return;
  car->ModificationSpoiler(entry->vehicleData);
  car->ModificationRoof(entry->vehicleData);
  car->ModificationWheel(entry->vehicleData);
  car->ModificationNeon(entry->vehicleData);
}

void UIModificationParts::SetNeonsButton() {
  ShowWheelColors(false);
  StartListBuild(Kind::Neon);
}

void UIModificationParts::SetWheelsButton() {
  // Set before the list build starts, so each visit to the wheels begins at colour index 0.
  WheelColorMatIndex = 0;
  StartListBuild(Kind::Wheel);
  ShowWheelColors(true);
}

void UIModificationParts::SetRoofsButton() {
  ShowWheelColors(false);
  StartListBuild(Kind::Roof);
}

void UIModificationParts::SetSpoilersButton() {
  ShowWheelColors(false);
  StartListBuild(Kind::Spoiler);
}

// The colour choice belongs to the wheels; the other three categories hide it before they start
// their lists.
void UIModificationParts::ShowWheelColors(bool show) {
  if (engine::GameObject* colors = WheelColorSelectParent.get()) colors->SetActive(show);
}
