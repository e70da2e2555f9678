/*
 * Runs the panel that puts a decal on the shown car, from choosing the picture to paying for it.
 * UIUpdate, called from Start, builds the lists and picks the opening view: a car in paint mode
 * goes through a colour step first, others go straight to placing the decal. The colour step ends
 * in a panel reload, so what must outlast it is kept outside the panel: the chosen decal in
 * GarageManager and the confirmed colour step in AppValueFlags. Buying runs from SetBuyButton
 * through Save to the DecalController, which gets a callback that charges and stores decal mode.
 */
#include "garage/UIModificationWrap.h"

#include "frame/AppValueEconomy.h"
#include "frame/AppValueFlags.h"
#include "frame/AppValueNames.h"
#include "frame/UIManager.h"
#include "frame/UIPopupConfirm.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleManager.h"
#include "garage/CameraRotate.h"
#include "garage/DecalController.h"
#include "garage/PaintPanelShared.h"
#include "garage/UIModificationWrapEntries.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "texts/LanguageManager.h"

namespace {

// Counted from zero, so the catalogue needs at least 74 decals for this default to exist.
constexpr std::size_t kDefaultDecalPosition = 73;
// Tabs are made for the category values 0 to 4, so the enum must cover that range without gaps.
constexpr int kDecalCategories = 5;

// Points into the dataset itself, not to a copy: the colour picker and the reflection slider write
// to the same set, so each preview shows both changes together.
ColorShaderProperties* Working() {
  VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  return dataset ? &dataset->defaultModifications.colorSystem.currentColorShaderProperties : nullptr;
}

// Null when the garage or its pivot is gone, which callers must expect, as OnDisable can also run
// while the scene is being taken down.
CameraRotate* GarageOrbit() {
  GarageManager* garage = GarageManager::Instance.get();
  engine::GameObject* pivot = garage ? garage->CameraPivot.get() : nullptr;
  return pivot ? pivot->GetComponent<CameraRotate>() : nullptr;
}

// Returns a copy, so a pointer to one of its decals is valid only as long as the caller keeps that
// copy.
std::vector<Decals> CatalogueDecals() {
  VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  return dataset ? dataset->defaultModifications.colorSystem.decals : std::vector<Decals>{};
}

// The decal's picture by its id in the decal folder; one known by name when none is there.
std::shared_ptr<const engine::Sprite> DecalSprite(const Decals& decal) {
  const std::string folder =
      AppValueNames::Held() ? AppValueNames::Held()->UIDecalSpritesResourcesFolderName
                            : std::string("UIModificationDecalSprites");
  const std::string id(engine::EnumName(decal.modificationDecalID));
  if (auto sprite = std::dynamic_pointer_cast<const engine::Sprite>(engine::Resources::Load(folder + "/" + id))) {
    return sprite;
  }
  auto named = std::make_shared<engine::Sprite>();
  named->name = id;
  return named;
}

void SetText(const engine::Ref<ui::Text>& label, const std::string& text) {
  if (ui::Text* t = label.get()) t->text = text;
}

void Show(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.get()) o->SetActive(active);
}

}  // namespace

void UIModificationWrap::OnEnable() {
  // Starts from the saved look, then stops the automatic rotation so the car stays still while a
  // decal is placed.
  SetResetButton(false);
  if (CameraRotate* orbit = GarageOrbit()) orbit->AutomaticRotateActive = false;
}

void UIModificationWrap::OnDisable() {
  // Drops whatever was previewed, then gives the camera back to the garage with both orbiting and
  // automatic rotation on.
  SetResetButton(false);
  if (CameraRotate* orbit = GarageOrbit()) {
    orbit->SetEnabled(true);
    orbit->AutomaticRotateActive = true;
  }
}

void UIModificationWrap::Start() { UIUpdate(); }

void UIModificationWrap::SetLanguage() {
  LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return;
  SetText(DoneText, texts->DoneText);
  SetText(MainColorText, texts->MainColorText);
  SetText(ReflectionText, texts->ReflectionText);
  SetText(SelectText, texts->SelectText);
}

void UIModificationWrap::UIUpdate() {
  if (UIManager* manager = UIManager::Instance.get()) {
    for (const ImageLists& list : gUISkin.imageLists) manager->SetColorPalette(list.colorPalette, list.images);
  }
  SetLanguage();
  const int price = AppValueNames::Held() ? AppValueNames::Held()->ModificationWrapPrice : 1000;
  SetText(PriceMoneyColorText, std::to_string(price));

  // This copy must live to the end of the selection, because first points into it.
  const std::vector<Decals> decals = CatalogueDecals();
  std::shared_ptr<const engine::Sprite> picture;
  // The default decal, unless one was chosen before the panel reloaded.
  const Decals* first = decals.size() > kDefaultDecalPosition ? &decals[kDefaultDecalPosition] : nullptr;
  // SetSelectButton records each choice in GarageManager, which is how it is found again here. If
  // the catalogue no longer has that decal, the default stays.
  if (GarageManager* garage = GarageManager::Instance.get(); garage && garage->WrapDecalChoice) {
    for (const Decals& d : decals) {
      if (d.modificationDecalID == *garage->WrapDecalChoice) first = &d;
    }
  }
  if (first) {
    picture = DecalSprite(*first);
    // Passes false because the opening view is decided further down, and only the decal view
    // switches decal editing on.
    SetSelectButton(*first, nullptr, picture, false);
  }
  if (DecalController* controller = decalController.get()) {
    controller->SetPrepare();
    // The selection is handed over again after SetPrepare, so the controller ends up with the
    // current decal. If no decal was selected above, the picture already on AddDecalBG is used.
    controller->SetSelectedSprite(AddDecalBG ? AddDecalBG->sprite : picture, currentDecalData.modificationDecalID);
  }
  UICreateDecalCategoryList();

  GarageManager::CurrentVehicleData* entry = paint_panels::Entry();
  const Modification* m = entry ? &entry->vehicleData.modification : nullptr;
  // Remembers the skin that a decal would cover; Save stores it with the decal so that Reset can
  // bring it back.
  if (m && m->ColorSkinActive) oldSkinNameSave = m->CurrentColorName;

  accordions::CollectAlphaImages(accordions);
  SetAccordions(0);

  const bool confirmed = AppValueFlags::Held() && AppValueFlags::Held()->ColorEditForDecalUI;
  // The colour step is needed only in paint mode and only until it is confirmed. A car in skin or
  // decal mode, a missing entry or a set flag all lead straight to the decal view.
  if (!m || !m->ColorPaintActive || confirmed) {
    Show(DecalMainParent, true);
    Show(DecalListParent, false);
    Show(ColorSelectParent, false);
    SetCameraActive(true);
    return;
  }
  Show(DecalMainParent, false);
  Show(DecalListParent, false);
  Show(ColorSelectParent, true);
  UIPopupOneAcceptCreate();
  if (ColorShaderProperties* working = Working(); working && MainColorPicker) {
    // The colour is assigned before the listener is added, so filling in the picker does not count
    // as a change by the player.
    MainColorPicker->AssignColor(working->ShaderMainColor);
    MainColorPicker->onValueChanged.AddListener(*this, [this](engine::Color c) { MainColorPickerOnValueChanged(c); });
  }
  // The slider starts where the car's reflection is; a move from there is the change.
  if (ColorShaderProperties* working = Working(); working && ReflectionSlider) {
    ReflectionSlider->SetValueWithoutNotify(working->ShaderReflectionValue);
  }
}

void UIModificationWrap::UIPopupOneAcceptCreate() {
  UIManager* manager = UIManager::Instance.get();
  engine::GameObject* popup = manager ? manager->PopupOneAcceptCreate() : nullptr;
  UIPopupConfirm* confirm = popup ? popup->GetComponent<UIPopupConfirm>() : nullptr;
  if (!confirm) return;
  if (LanguageManager* texts = LanguageManager::Instance.get()) {
    SetText(confirm->HeaderText, texts->WarningText);
    SetText(confirm->DescriptionText, texts->PopupColorResetToDecalText);
  }
  engine::Ref<UIPopupConfirm> ref(confirm);
  if (confirm->AcceptButton) {
    // Accepting only closes the notice and changes nothing on the car. The listener holds a Ref
    // and checks it on the click, because the popup may be gone by then.
    confirm->AcceptButton->onClick.AddListener(*this, [ref] {
      if (UIPopupConfirm* c = ref.get()) c->CloseButton();
    });
  }
}

// Shows the working colours on the car through the same flag order as the store: paint on, skin
// off, decal off.
void UIModificationWrap::PreviewPaint() {
  GarageManager::CurrentVehicleData* entry = paint_panels::Entry();
  ColorShaderProperties* working = Working();
  if (!entry || !entry->vehicleManager || !working) return;
  entry->vehicleManager->FakeModificationColorAdvanced(entry->vehicleData, *working, true, false, false, "");
}

void UIModificationWrap::MainColorPickerOnValueChanged(engine::Color color) {
  ColorShaderProperties* working = Working();
  if (!working) return;
  working->ShaderMainColor = color;
  // The colour is also kept in AppValueFlags, apart from the working set, so it is held outside
  // this panel.
  if (AppValueFlags* values = AppValueFlags::Held()) values->ColorEditForDecalUITemoColor = color;
  // The outer colour is forced to white on each change, so only the main colour follows the
  // picker.
  working->ShaderOuterColor = engine::Color::White();
  PreviewPaint();
}

void UIModificationWrap::SetReflectionSliderOnValueChanged() {
  ColorShaderProperties* working = Working();
  if (!working || !ReflectionSlider) return;
  working->ShaderReflectionValue = ReflectionSlider->value();
  PreviewPaint();
}

void UIModificationWrap::SetColorSelectButton() {
  Show(DecalMainParent, true);
  Show(DecalListParent, false);
  Show(ColorSelectParent, false);
  // Must be set before the reload: the rebuilt panel reads it in UIUpdate, and without it a car in
  // paint mode would land in the colour step again.
  if (AppValueFlags* values = AppValueFlags::Held()) values->ColorEditForDecalUI = true;
  if (UIManager* manager = UIManager::Instance.get()) manager->UIReloadModificationWrap();
}

void UIModificationWrap::SetBackButtonCloseEditColor() {
  // With the flag cleared, a car in paint mode starts at the colour step the next time the panel
  // is built.
  if (AppValueFlags* values = AppValueFlags::Held()) values->ColorEditForDecalUI = false;
}

// True forces the camera mode off and decal editing on. False toggles the camera mode and turns
// decal editing off, whichever way the toggle goes.
void UIModificationWrap::SetCameraActive(bool SetButtonEdit) {
  if (SetButtonEdit) {
    CameraActive = false;
  } else {
    CameraActive = !CameraActive;
  }
  if (CameraActiveBG) CameraActiveBG->sprite = CameraActive ? CameraActiveSprite : CameraDeactiveSprite;
  if (DecalController* controller = decalController.get()) controller->SetDecalEditMode(SetButtonEdit);
  // Buying is offered only while the camera mode is off.
  Show(BuyButton, !CameraActive);
}

void UIModificationWrap::SetDecalUIActive() {
  if (CameraRotate* orbit = GarageOrbit()) orbit->CameraDisableRotate = false;
  // Uses the flag before it is flipped: with the list open (true), the main view is shown, the
  // flag becomes false and the list is hidden. The two views therefore swap, and the order of
  // these lines matters.
  Show(DecalMainParent, DecalListActive);
  DecalListActive = !DecalListActive;
  Show(DecalListParent, DecalListActive);
}

void UIModificationWrap::UICreateDecalCategoryList() {
  engine::GameObject* parent = DecalCategoryParent.get();
  if (!parent) return;
  const auto children = parent->transform().Children();
  // The old tabs are removed at once, so they are gone before the new ones are added to the same
  // parent. Removal changes the child list, hence the list taken beforehand.
  for (engine::Transform* child : children) world().RemoveAtOnce(&child->gameObject());
  if (!UIModificationWrap_DecalCategoryButtonPrefab) return;
  for (int i = 0; i < kDecalCategories; ++i) {
    const auto category = static_cast<ModificationDecalCategory>(i);
    engine::GameObject* made = world().Instantiate(UIModificationWrap_DecalCategoryButtonPrefab, &parent->transform());
    // The leading :: picks the component class, since the panel has a prefab member of the same
    // name that would hide it.
    auto* tab = made ? made->GetComponent<::UIModificationWrap_DecalCategoryButtonPrefab>() : nullptr;
    if (!tab) continue;
    made->name = "DecalCategory_" + std::string(engine::EnumName(category));
    tab->modificationDecalCategory = category;
    // The category number is also the sprite position; a tab beyond the end of the sprite list
    // keeps the template's picture.
    if (tab->DecalCategoryBG && static_cast<std::size_t>(i) < DecalCategorySprites.size()) {
      tab->DecalCategoryBG->sprite = DecalCategorySprites[static_cast<std::size_t>(i)];
    }
    if (tab->SetButton) {
      engine::Ref<::UIModificationWrap_DecalCategoryButtonPrefab> ref(tab);
      tab->SetButton->onClick.AddListener(*this, [this, ref, category] { SetSelectSkinCategoryButton(ref.get(), category); });
    }
    // Reopens the remembered tab, which also fills the decal list. An index outside 0 to 4 matches
    // no tab, and then no list is built here.
    if (i == UIDecalCategoryIndex) SetSelectSkinCategoryButton(tab, category);
  }
}

void UIModificationWrap::SetSelectSkinCategoryButton(::UIModificationWrap_DecalCategoryButtonPrefab*,
                                                     ModificationDecalCategory category) {
  CreateDecalList(category);
  UIDecalCategoryIndex = static_cast<int>(category);
}

void UIModificationWrap::CreateDecalList(ModificationDecalCategory category) {
  engine::GameObject* parent = ContentDecalList.get();
  if (!parent) return;
  // The entries of all categories are made once, on the first call. Later calls find children here
  // and only switch which ones are visible, so changing tabs loads no sprites again.
  if (parent->transform().childCount() == 0 && UIModificationWrap_AddDecalButtonPrefab) {
    for (const Decals& decal : CatalogueDecals()) {
      engine::GameObject* made = world().Instantiate(UIModificationWrap_AddDecalButtonPrefab, &parent->transform());
      auto* entry = made ? made->GetComponent<::UIModificationWrap_AddDecalButtonPrefab>() : nullptr;
      if (!entry) continue;
      made->name = "Decal_" + std::string(engine::EnumName(decal.modificationDecalID));
      entry->decalProperties = decal;
      auto sprite = DecalSprite(decal);
      if (entry->DecalBG) entry->DecalBG->sprite = sprite;
      if (entry->SetButton) {
        // The decal and sprite are captured by value because the loop variable and the catalogue
        // copy are gone when the button is tapped.
        entry->SetButton->onClick.AddListener(*this, [this, decal, sprite] { SetSelectButton(decal, nullptr, sprite, true); });
      }
      made->SetActive(false);
    }
  }
  for (engine::Transform* child : parent->transform().Children()) {
    auto* entry = child->gameObject().GetComponent<::UIModificationWrap_AddDecalButtonPrefab>();
    // An object without the entry component is hidden too, which covers those skipped while the
    // list was built.
    child->gameObject().SetActive(entry && entry->decalProperties.modificationDecalCategory == category);
  }
}

// Makes a decal the current one for the panel, the garage and the controller, then swaps the list
// and main views. A tap in the list passes true for firstDeactive and goes straight into decal
// editing.
void UIModificationWrap::SetSelectButton(Decals decal, std::shared_ptr<const paint::Texture>,
                                         std::shared_ptr<const engine::Sprite> sprite, bool firstDeactive) {
  currentDecalData = decal;
  if (GarageManager* garage = GarageManager::Instance.get()) garage->WrapDecalChoice = decal.modificationDecalID;
  if (AddDecalBG) AddDecalBG->sprite = sprite;
  if (DecalController* controller = decalController.get()) controller->SetSelectedSprite(sprite, decal.modificationDecalID);
  SetDecalUIActive();
  GarageManager::CurrentVehicleData* entry = paint_panels::Entry();
  if (entry && entry->vehicleManager) {
    // Puts the spoiler and roof of the car's record on the car again after a decal is picked.
    entry->vehicleManager->ModificationSpoiler(entry->vehicleData);
    entry->vehicleManager->ModificationRoof(entry->vehicleData);
  }
  if (firstDeactive) SetCameraActive(true);
}

void UIModificationWrap::SetBuyButton() {
  AppValueEconomy* values = AppValueEconomy::Held();
  if (!values) return;
  // Only asks whether the price can be paid, so that no image is made for a player who cannot
  // afford it.
  if (!values->GameMoneyEconomyIsEnoughMoneyForBuy(-AppValueNames::Held()->ModificationWrapPrice, false)) return;
  // Charged by the save once the image is written.
  StartCoroutine(Save());
  // Leaves decal editing. If the camera mode was off, the toggle turns it on, which hides the Buy
  // button after the tap.
  SetCameraActive(false);
}

engine::Routine UIModificationWrap::Save() {
  paint_panels::PlaySound(SoundID::SKIN_DECAL_SATIN_ALMA_VE_SECME);
  GarageManager::CurrentVehicleData* entry = paint_panels::Entry();
  if (!entry) co_return;
  // The record, car and name are copied before the wait below, because the garage entry may be
  // replaced while the image is being written. After that point the entry pointer must not be
  // used.
  const VehicleData record = entry->vehicleData;
  engine::Ref<VehicleManager> car = entry->vehicleManager;
  const std::string name = paint_panels::VehicleIDName();
  // A car already in decal mode keeps the skin its first decal covered, so Reset still finds it.
  std::string oldSkin = oldSkinNameSave;
  if (oldSkin.empty() && record.modification.ColorDecalActive) oldSkin = record.modification.OldSkinName;
  // Charge and decal mode only for an image that was written.
  auto commit = [name, oldSkin] {
    AppValueEconomy* values = AppValueEconomy::Held();
    VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
    // The order of the tests matters: the charge comes last, so no money is taken when there is no
    // dataset to store the purchase in. A refused charge returns false and leaves the record as it
    // was.
    if (!values || !dataset || !values->GameMoneyEconomy(-AppValueNames::Held()->ModificationWrapPrice)) return false;
    dataset->SaveModificationColorAdvanced(name, false, false, true, "", {}, oldSkin);
    paint_panels::RelinkGarageEntries();
    // The next wrap of a car in paint mode must confirm its colour again.
    AppValueFlags::Held()->ColorEditForDecalUI = false;
    return true;
  };
  bool saved = false;
  if (DecalController* controller = decalController.get()) co_await controller->SaveDecal(car, record, commit, &saved);
}

// With false it only puts the saved look back. With true it asks for confirmation, and only for a
// car in decal mode; nothing is reset until SetAcceptButton runs.
void UIModificationWrap::SetResetButton(bool defaultSettings) {
  if (!defaultSettings) {
    paint_panels::ReapplySavedLook(false);
    return;
  }
  GarageManager::CurrentVehicleData* entry = paint_panels::Entry();
  if (!entry || !entry->vehicleData.modification.ColorDecalActive) return;
  UIPopupCreate();
}

void UIModificationWrap::UIPopupCreate() {
  UIManager* manager = UIManager::Instance.get();
  engine::GameObject* popup = manager ? manager->PopupConfirmCreate() : nullptr;
  UIPopupConfirm* confirm = popup ? popup->GetComponent<UIPopupConfirm>() : nullptr;
  if (!confirm) return;
  if (LanguageManager* texts = LanguageManager::Instance.get()) {
    SetText(confirm->HeaderText, texts->WarningText);
    SetText(confirm->DescriptionText, texts->PopupDecalResetToDefaultText);
  }
  // The reset itself hangs on this button, so closing the popup in another way leaves the decal in
  // place.
  if (confirm->AcceptButton) confirm->AcceptButton->onClick.AddListener(*this, [this] { SetAcceptButton(); });
}

void UIModificationWrap::SetAcceptButton() {
  if (UIManager* manager = UIManager::Instance.get()) manager->UIPopupDestroyPrefabTransform();
  const std::string name = paint_panels::VehicleIDName();
  const std::string key = paint_panels::DecalStatesKey(name);
  if (prefs::PlayerPrefs::HasKey(key)) prefs::PlayerPrefs::DeleteKey(key);
  GarageManager::CurrentVehicleData* entry = paint_panels::Entry();
  // Copied out before the store call, which replaces the record it comes from.
  const std::string oldSkin = entry ? entry->vehicleData.modification.OldSkinName : std::string();
  if (VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get()) {
    // A car that had a skin under its decal returns to skin mode with that skin; one with no
    // remembered skin returns to paint mode.
    if (oldSkin.empty()) {
      dataset->SaveModificationColorAdvanced(name, true, false, false, "", {}, "");
    } else {
      dataset->SaveModificationColorAdvanced(name, false, true, false, oldSkin, {}, "");
    }
  }
  // The store replaced the records; the look below must come from the new one.
  paint_panels::RelinkGarageEntries();
  paint_panels::ReapplySavedLook(false);
  // Comes last, so that the rebuilt panel picks its opening view from the new mode.
  if (UIManager* manager = UIManager::Instance.get()) manager->UIReloadModificationWrap();
}

// Stores paint mode directly, with no popup and no charge, and deletes the decal's image and
// states. The skin name remembered by UIUpdate is passed along, unlike in SetAcceptButton, which
// clears it.
void UIModificationWrap::SaveDefault() {
  paint_panels::PlaySound(SoundID::Click);
  const std::string name = paint_panels::VehicleIDName();
  if (VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get()) {
    dataset->SaveModificationColorAdvanced(name, true, false, false, "", {}, oldSkinNameSave);
  }
  paint_panels::DeleteDecalImageAndStates(name);
  paint_panels::RelinkGarageEntries();
}

void UIModificationWrap::SetAccordions(int index) {
  accordions::SetActive(accordions, index);
  // Notes the moment of the switch on the world's clock, as the start time for the change.
  _timeStartedLerping = static_cast<float>(world().time().time);
}
