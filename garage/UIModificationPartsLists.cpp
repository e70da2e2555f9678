// The part lists of the parts panel: building, entry taps, Buy and Select, saves and the
// default entries.
#include <memory>
#include <string>
#include <string_view>

#include "frame/AppValueNames.h"
#include "frame/AppValueEconomy.h"
#include "frame/AppValueEconomy.h"
#include "frame/SoundManager.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleManager.h"
#include "garage/ModificationShownVehicle.h"
#include "garage/UIModificationPartPrefab.h"
#include "garage/UIModificationParts.h"
#include "platform/ui/Caption.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/World.h"
#include "services/GameAnalyticsManager.h"
#include "texts/LanguageManager.h"

namespace shown = modification_shown_vehicle;

namespace {

// The text EnumName gives for an id is the part's key throughout this panel: it goes into the
// saves, the ownership checks and the comparison with the saved part names. Change how an id turns
// into text and parts already saved no longer match their catalogue entries.
template <class E>
std::string Name(E id) {
  return std::string(engine::EnumName(id));
}

// Parts with an ad or gold flag are only previewed here.
constexpr const char* kPreviewOnly = "preview only: not sold for money";
// The ad and gold flags win over the money flag: a part flagged for both money and gold gives
// false, so it shows no price and gets no Buy button.
bool SoldForMoney(bool ad, bool gold, bool money) { return money && !ad && !gold; }

// Points into the dataset manager's own catalogue, so callers never free it. It is null when there
// is no manager, and the list builds then stop with an emptied list.
DefaultModifications* Catalogue() {
  VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  return dataset ? &dataset->defaultModifications : nullptr;
}

// The member pointer picks which folder name to read, so one helper serves all four kinds. The
// fallback is used only when no AppValueNames is held; a configured name is returned as it stands.
std::string SpriteFolder(std::string AppValueNames::*folder, const char* fallback) {
  const AppValueNames* values = AppValueNames::Held();
  return values ? values->*folder : std::string(fallback);
}

void Play(SoundID id) {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->CreateSoundPrefab(id);
}

// Ownership of the shown car, by whole id.
template <class Check>
bool Owned(Check check, const std::string& id) {
  // The member pointer selects the check for the part's kind. Without a dataset or a shown car the
  // answer is false, so every part then counts as not owned.
  const VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  const std::string vehicleID = shown::VehicleIDName();
  return dataset && !vehicleID.empty() && (dataset->*check)(vehicleID, id);
}

// Points into the shown car's garage entry, or is null when no car is shown. Each tap asks for it
// again instead of keeping it, because a save re-links the garage entries.
const Modification* SavedModification() {
  const GarageManager::CurrentVehicleData* entry = shown::Entry();
  return entry ? &entry->vehicleData.modification : nullptr;
}

// Pays the money price; false (nothing charged) when the balance cannot cover it.
bool Charge(int price) {
  // The economy calls take a signed change, so the price is negated: a price of 500 is passed as
  // -500 to both the check and the charge. The second call's result is returned, so a charge that
  // fails after a passed check still stops the save.
  AppValueEconomy* values = AppValueEconomy::Held();
  if (!values || !values->GameMoneyEconomyIsEnoughMoneyForBuy(-price, false)) return false;
  return values->GameMoneyEconomy(-price);
}

}  // namespace

// ---- list builds -------------------------------------------------------------------------

void UIModificationParts::StartListBuild(Kind kind) {
  // Raising the counter makes every earlier build stale. If build 3 is still waiting in Clear when
  // build 4 starts, build 3 resumes, finds 3 != 4 and leaves without adding entries, so a quick
  // category change cannot mix two lists.
  const std::uint64_t build = ++buildCounter_;
  switch (kind) {
    case Kind::Spoiler: StartCoroutine(CreatePartSpoilerPalette(build)); break;
    case Kind::Roof: StartCoroutine(CreatePartRoofPalette(build)); break;
    case Kind::Wheel: StartCoroutine(CreatePartWheelPalette(build)); break;
    case Kind::Neon: StartCoroutine(CreatePartNeonPalette(build)); break;
  }
}

// The frame's wait is part of the contract: the builders await this routine, so their entries are
// added in a later frame than the removal. It waits even when there is no list object.
engine::Routine UIModificationParts::Clear() {
  if (engine::GameObject* list = PartsListScrollViewContent.get()) {
    for (engine::Transform* child : list->transform().Children()) engine::Destroy(&child->gameObject());
  }
  co_await engine::NextFrame{};
}

::UIModificationPartPrefab* UIModificationParts::AddEntry(const std::string& name) {
  // The new object is parented to the list at once, so entries appear in the order of the calls.
  // The result is also null when the template lacks the entry component, so callers must test it
  // before use.
  engine::GameObject* list = PartsListScrollViewContent.get();
  if (!list || !UIModificationPartPrefab) return nullptr;
  engine::GameObject* object = engine::Instantiate(UIModificationPartPrefab, &list->transform());
  if (!object) return nullptr;
  object->name = name;
  return object->GetComponent<::UIModificationPartPrefab>();
}

void UIModificationParts::ShowSprite(::UIModificationPartPrefab& entry, const std::string& folder,
                                     const std::string& name) {
  // The path is folder, slash, name. The cast gives null for a resource that is not a sprite, and
  // the picture is then left without one instead of holding the wrong type.
  ui::Image* picture = entry.PartBG.get();
  if (!picture) return;
  picture->sprite = std::dynamic_pointer_cast<const engine::Sprite>(engine::Resources::Load(folder + "/" + name));
}

// An entry ends in one of three states. Owned: Info hidden, owned label shown. Not owned and sold
// for money: Info shown with the price. Not owned and not sold for money: Info shown, no price
// written, and a note added.
void UIModificationParts::MarkEntry(::UIModificationPartPrefab& entry, bool owned, bool soldForMoney, int price) {
  if (engine::GameObject* info = entry.Info.get()) info->SetActive(!owned);
  if (ui::Text* label = entry.OwnedText.get()) label->gameObject().SetActive(owned);
  if (!owned && soldForMoney) {
    if (ui::Text* t = entry.PricePartText.get()) t->text = std::to_string(price);
  }
  // Where no price shows, the words say why.
  if (!owned && !soldForMoney) {
    // A caption already on the entry is reused, so an entry never gets a second one from here.
    ui::Caption* caption = entry.gameObject().GetComponent<ui::Caption>();
    if (!caption) caption = &entry.gameObject().AddComponent<ui::Caption>();
    caption->note = kPreviewOnly;
  }
}

// Shows owned over catalogue size: 3 owned out of 12 reads "3/12". The default entry is in neither
// number, because it is not part of the catalogue.
void UIModificationParts::SetTotal(int owned, std::size_t total) {
  if (ui::Text* t = TotalPartHaveText.get()) t->text = std::to_string(owned) + "/" + std::to_string(total);
}

// Unlike the catalogue entries, a tap here goes straight to the given method, with no preview and
// no Buy or Select step. The method arrives as a member pointer, so one helper serves the default
// entry of every kind.
void UIModificationParts::AddDefaultEntry(const std::string& name, const std::string& sprite,
                                          void (UIModificationParts::*press)()) {
  ::UIModificationPartPrefab* entry = AddEntry(name);
  if (!entry) return;
  if (ui::Image* picture = entry->PartBG.get()) {
    picture->sprite = std::dynamic_pointer_cast<const engine::Sprite>(engine::Resources::Load(sprite));
  }
  // Neither price nor ownership applies to a default entry, so both displays are switched off
  // whatever the template had set.
  if (engine::GameObject* info = entry->Info.get()) info->SetActive(false);
  if (ui::Text* label = entry->OwnedText.get()) label->gameObject().SetActive(false);
  if (ui::Button* button = entry->myButton.get()) button->onClick.AddListener(*this, [this, press] { (this->*press)(); });
}

// The other three builders follow the same steps: empty the list, check the build number, add one
// entry per catalogue part, hide the action buttons, then append the default entry.
engine::Routine UIModificationParts::CreatePartSpoilerPalette(std::uint64_t build) {
  co_await Clear();
  // This check has to follow the wait, since the wait is when a newer build can raise the counter.
  // From here on the routine does not suspend again, so once past it the list is filled in one go.
  if (!Current(build)) co_return;
  // Looked up after the wait, so no catalogue pointer is held across a frame.
  DefaultModifications* catalogue = Catalogue();
  if (!catalogue) co_return;
  const std::string folder =
      SpriteFolder(&AppValueNames::UISpoilerSpritesResourcesFolderName, "UIModificationSpoilerSprites");
  const auto& parts = catalogue->spoilerSystem.spoilers;
  int count = 0;
  for (const Spoilers& part : parts) {
    const std::string id = Name(part.modificationSpoilerID);
    ::UIModificationPartPrefab* entry = AddEntry("Spoiler_" + id);
    // A missing template or list would fail for every later part as well, so the loop ends instead
    // of trying each one.
    if (!entry) break;
    ShowSprite(*entry, folder, part.ResourcesSpriteName);
    const bool owned = Owned(&VehicleDatasetManager::CheckModificationSpoilerBuyed, id);
    if (owned) ++count;
    MarkEntry(*entry, owned, SoldForMoney(part.AdSpoilerActive, part.GoldSpoilerActive, part.MoneySpoilerActive),
              part.PriceMoney);
    engine::GameObject* object = &entry->gameObject();
    if (ui::Button* button = entry->myButton.get()) {
      // The part is captured by value, so the listener does not depend on the catalogue staying in
      // place. The owned flag is frozen too: it stays right because each save starts a rebuild
      // that asks for ownership again.
      button->onClick.AddListener(*this, [this, owned, part, object] { SetSelectSpoilerButton(owned, part, *object); });
    }
    SetTotal(count, parts.size());
  }
  // A fresh list has no tapped entry, so there is nothing to buy or select until the next tap.
  HideActionButtons();
  // Added after the loop so that it comes last in the list.
  AddDefaultEntry("Spoiler_default", folder + "/" + catalogue->spoilerSystem.DefaultSprite,
                  &UIModificationParts::SetDefaultSpoilersButton);
}

// Same steps as the spoiler list. The roof's double-sided flag travels inside the captured part
// and is used for both the preview and the save.
engine::Routine UIModificationParts::CreatePartRoofPalette(std::uint64_t build) {
  co_await Clear();
  if (!Current(build)) co_return;
  DefaultModifications* catalogue = Catalogue();
  if (!catalogue) co_return;
  const std::string folder =
      SpriteFolder(&AppValueNames::UIRoofSpritesResourcesFolderName, "UIModificationRoofSprites");
  const auto& parts = catalogue->roofSystems.roofs;
  int count = 0;
  for (const Roofs& part : parts) {
    const std::string id = Name(part.modificationRoofID);
    ::UIModificationPartPrefab* entry = AddEntry("Roof_" + id);
    if (!entry) break;
    ShowSprite(*entry, folder, part.ResourcesSpriteName);
    const bool owned = Owned(&VehicleDatasetManager::CheckModificationRoofBuyed, id);
    if (owned) ++count;
    MarkEntry(*entry, owned, SoldForMoney(part.AdRoofActive, part.GoldRoofActive, part.MoneyRoofActive),
              part.PriceMoney);
    engine::GameObject* object = &entry->gameObject();
    if (ui::Button* button = entry->myButton.get()) {
      // The tap receives its own copy of the roof, so the price, paint index and double-sided flag
      // it acts on are those read when the list was built.
      button->onClick.AddListener(*this, [this, owned, part, object] { SetSelectRoofButton(owned, part, *object); });
    }
    SetTotal(count, parts.size());
  }
  HideActionButtons();
  AddDefaultEntry("Roof_default", folder + "/" + catalogue->roofSystems.DefaultSprite,
                  &UIModificationParts::SetDefaultRoofsButton);
}

// Same steps as the spoiler list. The colour is not part of an entry: it comes from
// WheelColorMatIndex, first at the tap and again when Buy or Select is pressed.
engine::Routine UIModificationParts::CreatePartWheelPalette(std::uint64_t build) {
  co_await Clear();
  if (!Current(build)) co_return;
  DefaultModifications* catalogue = Catalogue();
  if (!catalogue) co_return;
  const std::string folder =
      SpriteFolder(&AppValueNames::UIWheelSpritesResourcesFolderName, "UIModificationWheelSprites");
  const auto& parts = catalogue->wheelSystem.wheels;
  int count = 0;
  for (const Wheels& part : parts) {
    const std::string id = Name(part.modificationWheelID);
    ::UIModificationPartPrefab* entry = AddEntry("Wheel_" + id);
    if (!entry) break;
    ShowSprite(*entry, folder, part.ResourcesSpriteName);
    const bool owned = Owned(&VehicleDatasetManager::CheckModificationWheelBuyed, id);
    if (owned) ++count;
    MarkEntry(*entry, owned, SoldForMoney(part.AdWheelActive, part.GoldWheelActive, part.MoneyWheelActive),
              part.PriceMoney);
    engine::GameObject* object = &entry->gameObject();
    if (ui::Button* button = entry->myButton.get()) {
      button->onClick.AddListener(*this, [this, owned, part, object] { SetSelectWheelButton(owned, part, *object); });
    }
    SetTotal(count, parts.size());
  }
  HideActionButtons();
  AddDefaultEntry("Wheel_default", folder + "/" + catalogue->wheelSystem.DefaultSprite,
                  &UIModificationParts::SetDefaultWheelsButton);
}

// Same steps as the spoiler list, with the picture also tinted.
engine::Routine UIModificationParts::CreatePartNeonPalette(std::uint64_t build) {
  co_await Clear();
  if (!Current(build)) co_return;
  DefaultModifications* catalogue = Catalogue();
  if (!catalogue) co_return;
  const std::string folder =
      SpriteFolder(&AppValueNames::UINeonSpritesResourcesFolderName, "UIModificationNeonSprites");
  const auto& parts = catalogue->neonSystems.neons;
  int count = 0;
  for (const Neons& part : parts) {
    const std::string id = Name(part.modificationNeonID);
    ::UIModificationPartPrefab* entry = AddEntry("Neon_" + id);
    if (!entry) break;
    ShowSprite(*entry, folder, part.ResourcesSpriteName);
    // The sprite is tinted with the neon's own colour, the same value that the preview and the
    // save use, so the entry shows what the car will get.
    if (ui::Image* picture = entry->PartBG.get()) picture->color = part.NeonColor;
    const bool owned = Owned(&VehicleDatasetManager::CheckModificationNeonBuyed, id);
    if (owned) ++count;
    MarkEntry(*entry, owned, SoldForMoney(part.AdNeonActive, part.GoldNeonActive, part.MoneyNeonActive),
              part.PriceMoney);
    engine::GameObject* object = &entry->gameObject();
    if (ui::Button* button = entry->myButton.get()) {
      button->onClick.AddListener(*this, [this, owned, part, object] { SetSelectNeonButton(owned, part, *object); });
    }
    SetTotal(count, parts.size());
  }
  HideActionButtons();
  AddDefaultEntry("Neon_default", folder + "/" + catalogue->neonSystems.DefaultSprite,
                  &UIModificationParts::SetDefaultNeonsButton);
}

// ---- entry taps --------------------------------------------------------------------------

void UIModificationParts::HideActionButtons() {
  // Only hides the buttons; their listeners stay until ClearActionListeners removes them.
  if (engine::GameObject* b = BuyButton.get()) b->SetActive(false);
  if (engine::GameObject* b = SelectButton.get()) b->SetActive(false);
}

// OfferAction adds listeners without removing old ones, so each tap calls this first. Without it,
// tapping part A, then part B, then Buy would run the purchase of both.
void UIModificationParts::ClearActionListeners() {
  for (engine::GameObject* object : {BuyButton.get(), SelectButton.get()}) {
    if (ui::Button* button = object ? object->GetComponent<ui::Button>() : nullptr) button->onClick.RemoveAllListeners();
  }
}

// Needs cleared listeners on entry. Owned and fitted: both buttons hidden. Owned but not fitted:
// Select only. Not owned and sold for money: Buy only. Otherwise both hidden, leaving just the
// preview. At most one button is therefore active with an action when it returns.
template <class Select, class Buy>
void UIModificationParts::OfferAction(bool owned, bool fitted, bool soldForMoney, Select select, Buy buy) {
  engine::GameObject* buyObject = BuyButton.get();
  engine::GameObject* selectObject = SelectButton.get();
  if (owned) {
    if (buyObject) buyObject->SetActive(false);
    if (fitted) {
      if (selectObject) selectObject->SetActive(false);
      return;
    }
    if (selectObject) {
      selectObject->SetActive(true);
      if (ui::Button* button = selectObject->GetComponent<ui::Button>()) button->onClick.AddListener(*this, select);
    }
    // The label is written on every offer, so it follows the language in use at that moment.
    if (const LanguageManager* texts = LanguageManager::Instance.get(); texts && SelectText) {
      SelectText->text = texts->SelectText;
    }
    return;
  }
  if (!soldForMoney) {
    HideActionButtons();
    return;
  }
  if (selectObject) selectObject->SetActive(false);
  if (buyObject) {
    buyObject->SetActive(true);
    if (ui::Button* button = buyObject->GetComponent<ui::Button>()) button->onClick.AddListener(*this, buy);
  }
}

// Order matters here: preview, clear the old actions, then offer the new one. The preview changes
// only the car's look; nothing is stored until Buy or Select is pressed.
void UIModificationParts::SetSelectSpoilerButton(bool owned, Spoilers entry, engine::GameObject&) {
  Play(SoundID::ARAC_MAGAZA_BUTONLARI);
  const std::string id = Name(entry.modificationSpoilerID);
  if (VehicleManager* car = shown::Applier()) car->FakeModificationSpoiler(id, entry.PaintMatIndex);
  ClearActionListeners();
  const Modification* saved = SavedModification();
  // Compared with the saved spoiler, not the previewed one, so previewing an owned part does not
  // make it count as fitted.
  const bool fitted = saved && saved->CurrentSpoilerName == id;
  OfferAction(
      owned, fitted, SoldForMoney(entry.AdSpoilerActive, entry.GoldSpoilerActive, entry.MoneySpoilerActive),
      [this, entry] { SetSpoiler(entry.modificationSpoilerID, entry.PaintMatIndex); },
      [this, entry] { BuySpoilerMoney(entry.modificationSpoilerID, entry.PriceMoney, entry.PaintMatIndex); });
}

void UIModificationParts::SetSelectRoofButton(bool owned, Roofs entry, engine::GameObject&) {
  Play(SoundID::ARAC_MAGAZA_BUTONLARI);
  const std::string id = Name(entry.modificationRoofID);
  // The preview takes the same paint index and double-sided flag that the save will use, so the
  // roof looks the same before and after buying.
  if (VehicleManager* car = shown::Applier()) car->FakeModificationRoof(id, entry.PaintMatIndex, entry.DoubleSidedActive);
  ClearActionListeners();
  const Modification* saved = SavedModification();
  const bool fitted = saved && saved->CurrentRoofName == id;
  OfferAction(
      owned, fitted, SoldForMoney(entry.AdRoofActive, entry.GoldRoofActive, entry.MoneyRoofActive),
      [this, entry] { SetRoof(entry.modificationRoofID, entry.PaintMatIndex, entry.DoubleSidedActive); },
      [this, entry] {
        // The double-sided flag is passed along with the purchase because the roof's save stores
        // it.
        BuyRoofMoney(entry.modificationRoofID, entry.PriceMoney, entry.PaintMatIndex, entry.DoubleSidedActive);
      });
}

void UIModificationParts::SetSelectWheelButton(bool owned, Wheels entry, engine::GameObject&) {
  Play(SoundID::ARAC_MAGAZA_BUTONLARI);
  const std::string id = Name(entry.modificationWheelID);
  const Modification* saved = SavedModification();
  // The wheel preview also needs the car's saved wheel scale, or 0 when no car is shown. It uses
  // the colour last chosen in the panel, so moving from wheel to wheel keeps that colour.
  if (VehicleManager* car = shown::Applier()) {
    car->FakeModificationWheel(id, saved ? saved->StaticWheelScale : 0, WheelColorMatIndex);
  }
  // Both fields are kept for SetWheelIndex, which has no entry of its own and must know which
  // wheel a colour tap refers to and whether it was owned when the list was built.
  SelectedCheckBuy = owned;
  SelectedWheelData = entry;
  ClearActionListeners();
  const bool fitted = saved && saved->CurrentWheelName == id;
  // The colour is the one chosen when the button is pressed.
  OfferAction(
      owned, fitted, SoldForMoney(entry.AdWheelActive, entry.GoldWheelActive, entry.MoneyWheelActive),
      [this, entry] { SetWheel(entry.modificationWheelID, WheelColorMatIndex); },
      [this, entry] { BuyWheelMoney(entry.modificationWheelID, entry.PriceMoney, WheelColorMatIndex); });
}

void UIModificationParts::SetSelectNeonButton(bool owned, Neons entry, engine::GameObject&) {
  Play(SoundID::ARAC_MAGAZA_BUTONLARI);
  const std::string id = Name(entry.modificationNeonID);
  // The preview is given only the colour. The id matters further down, where ownership and the
  // fitted check go by name, so two neons of equal colour are still told apart.
  if (VehicleManager* car = shown::Applier()) car->FakeModificationNeon(false, entry.NeonColor);
  ClearActionListeners();
  const Modification* saved = SavedModification();
  const bool fitted = saved && saved->CurrentNeonName == id;
  OfferAction(
      owned, fitted, SoldForMoney(entry.AdNeonActive, entry.GoldNeonActive, entry.MoneyNeonActive),
      [this, entry] { SetNeon(entry.modificationNeonID, entry.NeonColor); },
      [this, entry] { BuyNeonMoney(entry.modificationNeonID, entry.PriceMoney, entry.NeonColor); });
}

// ---- Select and Buy ----------------------------------------------------------------------

void UIModificationParts::SetSpoiler(ModificationSpoilerID id, int paintMatIndex) {
  // Select skips Charge and joins Buy at the same save. It relies on OfferAction, which binds
  // Select only for parts the car already owns.
  SaveAndUIUpdateSpoilerForVehicle(id, paintMatIndex);
}
void UIModificationParts::SetRoof(ModificationRoofID id, int paintMatIndex, bool doubleSided) {
  SaveAndUIUpdateRoofForVehicle(id, paintMatIndex, doubleSided);
}
void UIModificationParts::SetWheel(ModificationWheelID id, int colorIndex) { SaveAndUIUpdateWheelForVehicle(id, colorIndex); }
void UIModificationParts::SetNeon(ModificationNeonID id, engine::Color neonColor) {
  SaveAndUIUpdateNeonForVehicle(id, neonColor);
}

void UIModificationParts::BuySpoilerMoney(ModificationSpoilerID id, int price, int paintMatIndex) {
  // Charging comes first, and a refused charge changes nothing here: the preview, the Buy button
  // and its listener stay, so the player can press again once the balance suffices.
  if (Charge(price)) SaveAndUIUpdateSpoilerForVehicle(id, paintMatIndex);
}
void UIModificationParts::BuyRoofMoney(ModificationRoofID id, int price, int paintMatIndex, bool doubleSided) {
  if (Charge(price)) SaveAndUIUpdateRoofForVehicle(id, paintMatIndex, doubleSided);
}
void UIModificationParts::BuyWheelMoney(ModificationWheelID id, int price, int colorIndex) {
  // The colour index was read when Buy was pressed, so a colour picked after the wheel was tapped
  // is the one stored.
  if (Charge(price)) SaveAndUIUpdateWheelForVehicle(id, colorIndex);
}
void UIModificationParts::BuyNeonMoney(ModificationNeonID id, int price, engine::Color neonColor) {
  if (Charge(price)) SaveAndUIUpdateNeonForVehicle(id, neonColor);
}

// ---- saves -------------------------------------------------------------------------------

void UIModificationParts::SaveAndUIUpdateSpoilerForVehicle(ModificationSpoilerID id, int paintMatIndex) {
  Play(SoundID::MODIFIYE_PARCALARI_SATIN_ALMA_VE_ARACA_EKLEME);
  // A second press before the rebuilt list arrives must not charge or store again.
  ClearActionListeners();
  // The list returns only after a frame or more, and until then no button may offer the part that
  // was just saved.
  HideActionButtons();
  const std::string vehicleID = shown::VehicleIDName();
  if (VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get(); dataset && !vehicleID.empty()) {
    // The id is stored as text, in the same form that the fitted check compares with
    // CurrentSpoilerName.
    dataset->SaveModificationSpoiler(vehicleID, Name(id), paintMatIndex);
  }
  AfterPartSave(Kind::Spoiler, vehicleID, true);
}

// Same order as the spoiler save: disarm the buttons, store, then run the shared follow-up. The
// double-sided flag is stored with the roof.
void UIModificationParts::SaveAndUIUpdateRoofForVehicle(ModificationRoofID id, int paintMatIndex, bool doubleSided) {
  Play(SoundID::MODIFIYE_PARCALARI_SATIN_ALMA_VE_ARACA_EKLEME);
  ClearActionListeners();
  HideActionButtons();
  const std::string vehicleID = shown::VehicleIDName();
  if (VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get(); dataset && !vehicleID.empty()) {
    dataset->SaveModificationRoof(vehicleID, Name(id), paintMatIndex, doubleSided);
  }
  AfterPartSave(Kind::Roof, vehicleID, true);
}

// Reached from Select and Buy and also from SetWheelIndex, when a wheel the car has is recoloured.
// It therefore also serves to store a new colour for an unchanged wheel.
void UIModificationParts::SaveAndUIUpdateWheelForVehicle(ModificationWheelID id, int colorIndex) {
  Play(SoundID::MODIFIYE_PARCALARI_SATIN_ALMA_VE_ARACA_EKLEME);
  ClearActionListeners();
  HideActionButtons();
  const std::string vehicleID = shown::VehicleIDName();
  if (VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get(); dataset && !vehicleID.empty()) {
    dataset->SaveModificationWheel(vehicleID, Name(id), colorIndex);
  }
  AfterPartSave(Kind::Wheel, vehicleID, true);
}

void UIModificationParts::SaveAndUIUpdateNeonForVehicle(ModificationNeonID id, engine::Color neonColor) {
  Play(SoundID::MODIFIYE_PARCALARI_SATIN_ALMA_VE_ARACA_EKLEME);
  ClearActionListeners();
  HideActionButtons();
  const std::string vehicleID = shown::VehicleIDName();
  if (VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get(); dataset && !vehicleID.empty()) {
    // The colour is stored next to the id, not looked up from the catalogue later.
    dataset->SaveModificationNeon(vehicleID, Name(id), neonColor);
  }
  AfterPartSave(Kind::Neon, vehicleID, true);
}

// The order counts: the garage entries are re-linked first, because RestoreKind reads the car's
// data through them. The rebuild then renews the owned marks and the total.
void UIModificationParts::AfterPartSave(Kind kind, const std::string& vehicleID, bool sendEvent) {
  shown::RelinkGarageEntries();
  RestoreKind(kind);
  StartListBuild(kind);
  // Select and Buy both pass true, so the event also goes out when an already owned part is
  // fitted. The default entries pass false.
  if (!sendEvent) return;
  GameAnalyticsManager* analytics = GameAnalyticsManager::Instance.get();
  if (!analytics) return;
  const char* suffix = "";
  switch (kind) {
    case Kind::Spoiler: suffix = "Modification_Spoiler:"; break;
    case Kind::Roof: suffix = "Modification_Roof:"; break;
    case Kind::Wheel: suffix = "Modification_Wheel:"; break;
    case Kind::Neon: suffix = "Modification_Neon:"; break;
  }
  // The pieces are joined without a separator: for a car id "Car1" and a spoiler, the prefix is
  // followed by "Car1Modification_Spoiler:". The part's own id is not in the event.
  analytics->AnalyticDiscover(analytics->Counter_Purchased_Vehicles + vehicleID + suffix);
}

// Applies the entry's vehicleData, which replaces the preview on the car. Only the given kind is
// touched; the other kinds keep their current look.
void UIModificationParts::RestoreKind(Kind kind) {
  GarageManager::CurrentVehicleData* entry = shown::Entry();
  VehicleManager* car = entry ? entry->vehicleManager.get() : nullptr;
  if (!car) return;
  switch (kind) {
    case Kind::Spoiler: car->ModificationSpoiler(entry->vehicleData); break;
    case Kind::Roof: car->ModificationRoof(entry->vehicleData); break;
    case Kind::Wheel: car->ModificationWheel(entry->vehicleData); break;
    case Kind::Neon: car->ModificationNeon(entry->vehicleData); break;
  }
}

// ---- default entries ---------------------------------------------------------------------

void UIModificationParts::SetDefaultSpoilersButton() {
  const std::string vehicleID = shown::VehicleIDName();
  if (VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get(); dataset && !vehicleID.empty()) {
    dataset->SaveModificationSpoiler(vehicleID, "", 0);
  }
  // With false no purchase event is sent, while the spoiler on the car and the list are still
  // refreshed.
  AfterPartSave(Kind::Spoiler, vehicleID, false);
}

void UIModificationParts::SetDefaultRoofsButton() {
  const std::string vehicleID = shown::VehicleIDName();
  if (VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get(); dataset && !vehicleID.empty()) {
    dataset->SaveModificationRoof(vehicleID, "", 0, false);
  }
  AfterPartSave(Kind::Roof, vehicleID, false);
}

void UIModificationParts::SetDefaultWheelsButton() {
  const std::string vehicleID = shown::VehicleIDName();
  if (VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get(); dataset && !vehicleID.empty()) {
    // The stored colour index goes back to 0, but WheelColorMatIndex keeps the panel's last
    // choice, so the next wheel tapped is previewed in that colour.
    dataset->SaveModificationWheel(vehicleID, "", 0);
  }
  AfterPartSave(Kind::Wheel, vehicleID, false);
}

void UIModificationParts::SetDefaultNeonsButton() {
  const std::string vehicleID = shown::VehicleIDName();
  if (VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get(); dataset && !vehicleID.empty()) {
    // The save takes a colour in every case, so white is passed with the default entry.
    dataset->SaveModificationNeon(vehicleID, "", engine::Color::White());
  }
  AfterPartSave(Kind::Neon, vehicleID, false);
}

// ---- wheel colours -----------------------------------------------------------------------

void UIModificationParts::SetWheelIndex(int wheelIndex) {
  // Stored before anything else, because the Buy and Select listeners read this field when
  // pressed. Picking colour 2 and then Buy stores index 2.
  WheelColorMatIndex = wheelIndex;
  const std::string id = Name(SelectedWheelData.modificationWheelID);
  const Modification* saved = SavedModification();
  if (VehicleManager* car = shown::Applier()) car->FakeModificationWheel(id, saved ? saved->StaticWheelScale : 0, wheelIndex);
  // A wheel that was not owned gets only the preview; the chosen colour is stored later if the
  // player buys it.
  if (!SelectedCheckBuy) return;
  // A free recolour is for a wheel the car has; with no fitted wheel found in the catalogue
  // the colour is only previewed.
  const bool fitted = saved && saved->CurrentWheelName == id;
  // Ownership is asked again because SelectedCheckBuy starts out true, before any wheel has been
  // tapped, and so proves nothing on its own.
  if (!fitted && !Owned(&VehicleDatasetManager::CheckModificationWheelBuyed, id)) return;
  // A recolour takes the full save path, including the sound, the event and a rebuild of the wheel
  // list.
  SaveAndUIUpdateWheelForVehicle(SelectedWheelData.modificationWheelID, wheelIndex);
}
