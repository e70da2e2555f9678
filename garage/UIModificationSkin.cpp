/*
 * Shows gold-priced skins by category, previews a tapped one on the shown car and sells or refits
 * it. UIUpdate builds the tabs and opens the remembered one; CreateSkinList fills the list only
 * while it is empty and otherwise just switches which entries are visible. A tap previews the skin
 * and arms Buy or Select, and both end in SaveAndUIUpdateColorForVehicle, which reads the choice
 * from modificationColorIDTemp, so that field must be set first. After a save the list is emptied
 * and refilled, which is how ownership marks are renewed.
 */
#include "garage/UIModificationSkin.h"

#include <algorithm>

#include "frame/AppValueEconomy.h"
#include "frame/NumberText.h"
#include "frame/UIManager.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleManager.h"
#include "garage/PaintPanelShared.h"
#include "garage/UIModificationSkinCategoryButton.h"
#include "garage/UIModificationSkinPrefab.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AchievementManager.h"
#include "texts/LanguageManager.h"

namespace {

// Tabs are made for category values 0 to 5, six in all, and the remembered index is clamped to
// this range. A category above it would get no tab and could not be reached.
constexpr int kLastCategory = 5;
// On the badge of a skin the car owns.
constexpr const char* kOwnedMark = "\xE2\x9C\x93";

// Returns a copy, so callers can loop over it without depending on the dataset. Without a dataset
// it is empty, and no entries are made.
std::vector<Colors> CatalogueColors() {
  VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  return dataset ? dataset->defaultModifications.colorSystem.colors : std::vector<Colors>{};
}

// The children are taken into a local first, because each removal changes the parent. Removal must
// be immediate: CreateSkinList decides whether to fill by a child count of zero, and
// OpenRememberedTab finds tabs by position.
void RemoveChildren(engine::GameObject* parent) {
  if (!parent) return;
  const auto children = parent->transform().Children();
  for (engine::Transform* child : children) parent->world().RemoveAtOnce(&child->gameObject());
}

// Replaces the button's action instead of adding one, so a press never runs the action of an
// earlier tap. An empty action leaves the button with none.
void SetButtonAction(const engine::Ref<engine::GameObject>& object, const engine::Object& owner,
                     std::function<void()> action) {
  ui::Button* button = object ? object->GetComponent<ui::Button>() : nullptr;
  if (!button) return;
  button->onClick.RemoveAllListeners();
  if (action) button->onClick.AddListener(owner, std::move(action));
}

}  // namespace

void UIModificationSkin::OnEnable() { SetResetButton(); }
void UIModificationSkin::OnDisable() { SetResetButton(); }
void UIModificationSkin::Start() { UIUpdate(); }

void UIModificationSkin::SetResetButton() { paint_panels::ReapplySavedLook(true); }

void UIModificationSkin::UIUpdate() {
  if (UIManager* manager = UIManager::Instance.get()) {
    for (const ImageLists& list : gUISkin.imageLists) manager->SetColorPalette(list.colorPalette, list.images);
  }
  if (LanguageManager* texts = LanguageManager::Instance.get()) {
    if (BuyText) BuyText->text = texts->BuyText;
  }
  GarageManager::CurrentVehicleData* entry = paint_panels::Entry();
  if (entry && entry->vehicleManager) entry->vehicleManager->GetCurrentMaterial(entry->vehicleData, false, true, false);
  // The tabs have to exist before the next call, which looks up the remembered tab by its
  // position.
  UICreateSkinCategoryList();
  OpenRememberedTab();
}

void UIModificationSkin::UICreateSkinCategoryList() {
  // Clearing first lets UIUpdate run again without doubling the tabs.
  RemoveChildren(UISkinCategoryListParent.get());
  if (!UISkinCategoryListParent || !UIModificationSkinCategoryButtonPrefab) return;
  for (int i = 0; i <= kLastCategory; ++i) {
    const auto category = static_cast<ModificationSkinCategory>(i);
    engine::GameObject* made =
        world().Instantiate(UIModificationSkinCategoryButtonPrefab, &UISkinCategoryListParent->transform());
    auto* tab = made ? made->GetComponent<UIModificationSkinCategoryButton>() : nullptr;
    if (!tab) continue;
    made->name = "SkinCategory_" + std::string(engine::EnumName(category));
    if (tab->ModificationSkinNameText) tab->ModificationSkinNameText->text = std::string(engine::EnumName(category));
    tab->modificationSkinCategory = category;
    if (tab->SetButton) {
      engine::Ref<UIModificationSkinCategoryButton> ref(tab);
      // The handler accepts a null tab: the category still opens, only without a highlight.
      tab->SetButton->onClick.AddListener(*this, [this, ref, category] { SetSelectSkinCategoryButton(ref.get(), category); });
    }
  }
}

void UIModificationSkin::OpenRememberedTab() {
  // Tabs are created in category order, so the index serves both as child position and as category
  // value. If no tab sits there, the category is opened all the same.
  const int index = std::clamp(UICarShopSkinCategoryIndex, 0, kLastCategory);
  UIModificationSkinCategoryButton* tab = nullptr;
  if (UISkinCategoryListParent && index < UISkinCategoryListParent->transform().childCount()) {
    tab = UISkinCategoryListParent->transform().GetChild(index)->gameObject().GetComponent<UIModificationSkinCategoryButton>();
  }
  SetSelectSkinCategoryButton(tab, static_cast<ModificationSkinCategory>(index));
}

void UIModificationSkin::SetChangeSkinCategory(int step) {
  // Steps stop at the ends and do not wrap: from 5 a step of +1 stays at 5, and that tab is simply
  // opened again.
  UICarShopSkinCategoryIndex = std::clamp(UICarShopSkinCategoryIndex + step, 0, kLastCategory);
  OpenRememberedTab();
}

void UIModificationSkin::SetSelectSkinCategoryButton(UIModificationSkinCategoryButton* tab,
                                                     ModificationSkinCategory category) {
  paint_panels::PlaySound(SoundID::ARAC_MAGAZA_BUTONLARI);
  if (UISkinCategoryListParent) {
    // Every highlight is cleared before one is set, so the previous tab need not be remembered.
    for (auto* other : UISkinCategoryListParent->GetComponentsInChildren<UIModificationSkinCategoryButton>(true)) {
      other->SetSelectedBGActive(false);
    }
  }
  if (tab) tab->SetSelectedBGActive(true);
  CreateSkinList(category);
  // Remembered so that the arrow steps and the reopening after a save continue from this category.
  UICarShopSkinCategoryIndex = static_cast<int>(category);
}

void UIModificationSkin::CreateSkinList(ModificationSkinCategory category) {
  engine::GameObject* parent = SkinListsParent.get();
  if (!parent) return;
  // One fill makes the entries of all categories, so changing tab creates nothing. New ownership
  // therefore shows only after the list has been emptied.
  if (parent->transform().childCount() == 0 && UIModificationSkinPrefabTemplate) {
    const std::string car = paint_panels::VehicleIDName();
    VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
    for (const Colors& colors : CatalogueColors()) {
      // Colours without a gold price are not skins for this panel and get no entry.
      if (!colors.GoldColorActive) continue;
      engine::GameObject* made = world().Instantiate(UIModificationSkinPrefabTemplate, &parent->transform());
      auto* entry = made ? made->GetComponent<UIModificationSkinPrefab>() : nullptr;
      if (!entry) continue;
      const std::string id(engine::EnumName(colors.modificationColorID));
      made->name = "Skin_" + id;
      entry->SetSelectedBGActive(false);
      // Read once per fill; the badge and the tap action below both rely on this value.
      entry->isBuyed = dataset && dataset->CheckModificationColorBuyed(car, id);
      entry->modificationSkinCategory = colors.modificationSkinCategory;
      if (entry->SkinBGButtonBG) {
        // The picture is known by its name; the headless engine draws none.
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = colors.SpriteColorUIShow;
        entry->SkinBGButtonBG->sprite = sprite;
      }
      // Every skin listed here has a gold price, and this panel offers no video unlock: a skin
      // also marked for a video is sold for its gold like the others.
      entry->SetBuyWithGold(true);
      // The gold badge says what the skin costs, or that the car owns it: its currency alone
      // told a player nothing until the skin was tapped.
      if (engine::GameObject* badge = entry->RozoZiruParent.get()) {
        if (auto* mark = badge->GetComponentInChildren<ui::Text>(true)) {
          mark->text = entry->isBuyed ? std::string(kOwnedMark) : NumberText::N0(colors.PriceGold);
        }
      }
      if (entry->SkinBGButton) {
        engine::Ref<UIModificationSkinPrefab> ref(entry);
        const bool owned = entry->isBuyed;
        // The colour data and the owned flag are copied into the listener, so a tap works with the
        // price and ownership from the time of the fill.
        entry->SkinBGButton->onClick.AddListener(*this, [this, ref, owned, colors] {
          SetSelectButton(owned, colors, ref.get());
        });
      }
      made->SetActive(false);
    }
  }
  // Runs on every call, after a fresh fill too, and is what makes the chosen category visible. A
  // child without the entry component is hidden.
  for (engine::Transform* child : parent->transform().Children()) {
    auto* entry = child->gameObject().GetComponent<UIModificationSkinPrefab>();
    child->gameObject().SetActive(entry && entry->modificationSkinCategory == category);
  }
}

void UIModificationSkin::SetFakeSkin(std::string skinID) {
  GarageManager::CurrentVehicleData* entry = paint_panels::Entry();
  VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get();
  if (!entry || !entry->vehicleManager || !dataset) return;
  VehicleManager& car = *entry->vehicleManager;
  car.FakeModificationColorAdvanced(entry->vehicleData, dataset->defaultModifications.colorSystem.currentColorShaderProperties,
                                    false, true, false, skinID);
  // Spoiler and roof are applied again after the paint preview, from the car's saved data.
  car.ModificationSpoiler(entry->vehicleData);
  car.ModificationRoof(entry->vehicleData);
}

void UIModificationSkin::SetSelectButton(bool checkBuy, Colors colors, UIModificationSkinPrefab* entry) {
  paint_panels::PlaySound(SoundID::SKIN_DECAL_SATIN_ALMA_VE_SECME);
  if (SkinListsParent) {
    for (auto* other : SkinListsParent->GetComponentsInChildren<UIModificationSkinPrefab>(true)) {
      other->SetSelectedBGActive(false);
    }
  }
  if (entry) entry->SetSelectedBGActive(true);
  const std::string id(engine::EnumName(colors.modificationColorID));
  SetFakeSkin(id);
  // Both actions are cleared before the cases split, so a case that arms neither button leaves no
  // older purchase behind.
  SetButtonAction(BuyButton, *this, nullptr);
  SetButtonAction(SelectButton, *this, nullptr);
  if (PriceSkinText) PriceSkinText->text = NumberText::N0(colors.PriceGold);
  if (BuyButton) BuyButton->SetActive(!checkBuy);
  if (checkBuy) {
    GarageManager::CurrentVehicleData* shown = paint_panels::Entry();
    // The skin already on the car needs neither button, so both end up hidden for it.
    const bool current = shown && shown->vehicleData.modification.ColorSkinActive &&
                         shown->vehicleData.modification.CurrentColorName.find(id) != std::string::npos;
    if (SelectButton) SelectButton->SetActive(!current);
    if (!current) SetButtonAction(SelectButton, *this, [this, colors] { SetSkinSave(colors); });
    return;
  }
  if (SelectButton) SelectButton->SetActive(false);
  if (colors.GoldColorActive) {
    const ModificationColorID colorID = colors.modificationColorID;
    const int price = colors.PriceGold;
    SetButtonAction(BuyButton, *this, [this, colorID, price] { BuyGoldColor(colorID, price); });
  }
}

void UIModificationSkin::BuyGoldColor(ModificationColorID id, int Price) {
  engine::Log::Info("BuyGoldColor->" + std::string(engine::EnumName(id)));
  modificationColorIDTemp = id;
  AppValueEconomy* values = AppValueEconomy::Held();
  // The gold change is negative: a price of 30 is passed as -30. Both the check and the charge
  // must succeed before anything is saved; otherwise the preview and the Buy button stay as they
  // are.
  if (!values || !values->GameGoldEconomyIsEnoughGoldForBuy(-Price, false)) return;
  if (!values->GameGoldEconomy(-Price)) return;
  SaveAndUIUpdateColorForVehicle();
}

// The free path for a skin the car owns; SetSelectButton binds it only in that case.
void UIModificationSkin::SetSkinSave(Colors colors) {
  modificationColorIDTemp = colors.modificationColorID;
  SaveAndUIUpdateColorForVehicle();
}

void UIModificationSkin::SaveAndUIUpdateColorForVehicle() {
  paint_panels::PlaySound(SoundID::SKIN_DECAL_SATIN_ALMA_VE_SECME);
  const std::string name = paint_panels::VehicleIDName();
  if (VehicleDatasetManager* dataset = VehicleDatasetManager::Instance.get()) {
    // The three flags repeat those SetFakeSkin passes for the preview.
    dataset->SaveModificationColorAdvanced(name, false, true, false, engine::EnumName(modificationColorIDTemp), {}, "");
  }
  paint_panels::DeleteDecalImageAndStates(name);
  paint_panels::RelinkGarageEntries();
  StartCoroutine(UIUpdateThenSave());
  // Both buying and refitting an owned skin come through here, so either one triggers the
  // achievement call and the event below.
  if (AchievementManager* badges = AchievementManager::Instance.get()) {
    badges->SetAchievement(AchievementManager::AchievementsID::BadgeFlashyPattern);
  }
  paint_panels::SendDesignEvent("Counter_Purchased_Vehicles:" + name + "Modification_Skin:");
}

engine::Routine UIModificationSkin::UIUpdateThenSave() {
  if (BuyButton) BuyButton->SetActive(false);
  // The empty list is what makes CreateSkinList fill it again with current ownership; without this
  // step it would only switch visibility.
  RemoveChildren(SkinListsParent.get());
  co_await engine::WaitForSeconds(0.5);
  // If the player opens another tab during the wait, that tap has already refilled the list and
  // moved the index, so this reopens the player's tab and not the old one.
  OpenRememberedTab();
}
