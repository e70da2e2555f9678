/*
 * Drives the garage's skin panel through its own widgets and checks what a purchase, a free
 * selection and a refused purchase leave behind in the gold balance, the stored modification and
 * the decal data. A test starts the garage, sets the gold and then opens the panel; Tap switches
 * to the skin's tab and presses its entry, which decides whether the buy or the select button
 * shows. Entries are looked up again by object name when needed, because a purchase rebuilds the
 * list and an earlier pointer may no longer be valid.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "frame/NumberText.h"
#include "garage/UIModificationSkin.h"
#include "garage/UIModificationSkinCategoryButton.h"
#include "garage/UIModificationSkinPrefab.h"
#include "platform/ui/Caption.h"
#include "platform/ui/Text.h"
#include "services/AchievementManager.h"
#include "tests/garage/PaintPanelFixture.h"

namespace {

using paint_panel_test::PaintPanelFixture;

struct SkinPanelTest : PaintPanelFixture {
  // Dereferenced without a check, so the panel must already be open.
  UIModificationSkin& Panel() { return *ScreenComponent<UIModificationSkin>(); }

  // The first two gold colours of the catalogue.
  static std::vector<Colors> Skins() {
    // Collects the whole run of gold colours not marked for a video, in catalogue order; callers
    // check the size before indexing.
    std::vector<Colors> out;
    for (const Colors& c : content::BuiltInVehicleCatalogue().defaultModifications.colorSystem.colors) {
      if (c.GoldColorActive && !c.AdColorActive) out.push_back(c);
    }
    return out;
  }
  static std::string Name(const Colors& c) { return std::string(engine::EnumName(c.modificationColorID)); }

  // The entry of that skin, shown or not; nullptr while the list is being rebuilt.
  UIModificationSkinPrefab* EntryOf(const Colors& c) {
    // A child marked for destruction can still hang under the parent with the same name, so the
    // name alone does not identify the live entry.
    for (engine::Transform* child : Panel().SkinListsParent->transform().Children()) {
      if (child->gameObject().name == "Skin_" + Name(c) && !child->gameObject().IsPendingDestroy()) {
        return child->gameObject().GetComponent<UIModificationSkinPrefab>();
      }
    }
    return nullptr;
  }
  void OpenTabOf(const Colors& c) {
    // SetChangeSkinCategory takes a step, not a tab number. The index is written first, and a step
    // of 0 then applies it.
    Panel().UICarShopSkinCategoryIndex = static_cast<int>(c.modificationSkinCategory);
    Panel().SetChangeSkinCategory(0);
  }
  void Tap(const Colors& c) {
    OpenTabOf(c);
    UIModificationSkinPrefab* entry = EntryOf(c);
    // ASSERT macros return from this helper, not from the calling test, and need it to return
    // void.
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->SkinBGButton->Press());
  }
  // What the skin's badge reads, its price with the currency as the screen says it.
  std::string BadgeOf(const Colors& c) {
    // The entry is not checked for null here; callers assert EntryOf first.
    const auto* text = EntryOf(c)->RozoZiruParent->GetComponentInChildren<ui::Text>(true);
    const auto* caption = text->gameObject().GetComponent<ui::Caption>();
    // The unit is added when the text starts with a digit: "500" with the unit "gold" gives "500
    // gold", while an owned skin's tick comes back bare even if its caption still holds a unit.
    const bool price = caption && !caption->unit.empty() && text->text.find_first_of("0123456789") == 0;
    return price ? text->text + " " + caption->unit : text->text;
  }
  bool BuyShown() { return Panel().BuyButton->activeSelf(); }
  bool SelectShown() { return Panel().SelectButton->activeSelf(); }
  int Badges() {
    const auto& raised = AchievementManager::Instance->raisedAchievements;
    // Counts occurrences, so a badge raised twice for one purchase would fail the tests.
    return static_cast<int>(std::count(raised.begin(), raised.end(), AchievementManager::AchievementsID::BadgeFlashyPattern));
  }
};

TEST_F(SkinPanelTest, BuyingASkinChargesGoldStoresSkinModeAndRemovesTheDecal) {
  StoreShownCar([this](Modification& m) { StoreDecal(m); });
  StartGarage();
  WriteDecalFiles();
  const std::vector<Colors> skins = Skins();
  ASSERT_GE(skins.size(), 2u);
  const Colors skin = skins[1];
  // The 5 left over proves that exactly the price was taken, not the whole balance.
  SetGold(skin.PriceGold + 5);
  Open(UIPrefabNames::UIModificationSkin);
  ASSERT_TRUE(ScreenComponent<UIModificationSkin>());

  // Before it is tapped, its badge says its price.
  OpenTabOf(skin);
  ASSERT_NE(EntryOf(skin), nullptr);
  EXPECT_EQ(BadgeOf(skin), NumberText::N0(skin.PriceGold) + " gold");
  Tap(skin);
  EXPECT_EQ(Body()->name, "CarPaintSkin");
  EXPECT_TRUE(BuyShown());
  EXPECT_FALSE(SelectShown());
  ASSERT_TRUE(Press("BuyButton"));
  EXPECT_EQ(Gold(), 5);
  EXPECT_TRUE(Stored().ColorSkinActive);
  EXPECT_FALSE(Stored().ColorDecalActive);
  EXPECT_EQ(Stored().CurrentColorName, Name(skin));
  EXPECT_FALSE(files::FileExists(DecalFile()));
  EXPECT_FALSE(prefs::PlayerPrefs::HasKey(StatesKey()));
  EXPECT_EQ(Badges(), 1);
  EXPECT_TRUE(game.Sent("Counter_Purchased_Vehicles:" + CarID() + "Modification_Skin:"));
  EXPECT_FALSE(BuyShown());

  // The list comes back on the same tab; the bought skin is now the current one.
  game.RunFor(0.6);
  EXPECT_EQ(Panel().UICarShopSkinCategoryIndex, static_cast<int>(skin.modificationSkinCategory));
  UIModificationSkinPrefab* entry = EntryOf(skin);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isBuyed);
  EXPECT_TRUE(entry->gameObject().activeSelf());
  EXPECT_EQ(BadgeOf(skin), "\xE2\x9C\x93");  // owned: a tick, no price
  ASSERT_TRUE(entry->SkinBGButton->Press());
  EXPECT_FALSE(BuyShown());
  EXPECT_FALSE(SelectShown());
}

TEST_F(SkinPanelTest, AnOwnedSkinIsSelectedForFreeAndOwnershipIsPerCar) {
  const std::vector<Colors> skins = Skins();
  ASSERT_GE(skins.size(), 2u);
  // Two skins are owned and the first is worn, so the test can tell "current" apart from "owned
  // but not current".
  StoreShownCar([&](Modification& m) {
    m.ColorPaintActive = false;
    m.ColorSkinActive = true;
    m.CurrentColorName = Name(skins[0]);
    m.BuyedColorList = {Name(skins[0]), Name(skins[1])};
  });
  StartGarage();
  SetGold(0);
  Open(UIPrefabNames::UIModificationSkin);

  Tap(skins[0]);  // the current skin
  EXPECT_FALSE(BuyShown());
  EXPECT_FALSE(SelectShown());

  Tap(skins[1]);
  EXPECT_FALSE(BuyShown());
  ASSERT_TRUE(SelectShown());
  ASSERT_TRUE(Press("SelectButton"));
  EXPECT_EQ(Gold(), 0);
  EXPECT_EQ(Stored().CurrentColorName, Name(skins[1]));
  // Selecting an owned skin raises the badge and the counter just as buying one does.
  EXPECT_EQ(Badges(), 1);
  EXPECT_TRUE(game.Sent("Counter_Purchased_Vehicles:" + CarID() + "Modification_Skin:"));

  // Another car owns none of them.
  const auto& records = VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData;
  for (const VehicleData& r : records) {
    // One record other than the shown car is enough, hence the break.
    if (r.vehicleID == Entry().vehicleData.vehicleID) continue;
    EXPECT_FALSE(VehicleDatasetManager::Instance->CheckModificationColorBuyed(engine::EnumName(r.vehicleID), Name(skins[1])));
    break;
  }
}

TEST_F(SkinPanelTest, ASkinPricedInGoldAndMarkedForAVideoIsSoldForItsGold) {
  StartGarage();
  const Colors skin = Skins().at(0);
  // The mark goes into the manager's data before the panel opens. The skin was copied from the
  // built-in catalogue beforehand, so the filter in Skins() does not drop it.
  for (Colors& c : VehicleDatasetManager::Instance->defaultModifications.colorSystem.colors) {
    if (c.modificationColorID == skin.modificationColorID) c.AdColorActive = true;
  }
  SetGold(skin.PriceGold);
  Open(UIPrefabNames::UIModificationSkin);
  OpenTabOf(skin);
  UIModificationSkinPrefab* entry = EntryOf(skin);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->RozoZiruParent->activeSelf());
  Tap(skin);
  ASSERT_TRUE(BuyShown());
  ASSERT_TRUE(Press("BuyButton"));
  EXPECT_EQ(Gold(), 0);
  EXPECT_TRUE(Stored().ColorSkinActive);
  EXPECT_EQ(Stored().CurrentColorName, Name(skin));
}

TEST_F(SkinPanelTest, ShortGoldBuysNothingAndTabsStopAtTheEnds) {
  StartGarage();
  const Colors skin = Skins().at(0);
  // One gold short is the closest refused case; the test above covers the exact price.
  SetGold(skin.PriceGold - 1);
  Open(UIPrefabNames::UIModificationSkin);
  const int version = VehicleDatasetManager::Instance->currentVehicleDataset.VehicleDatasetVersion;
  Tap(skin);
  ASSERT_TRUE(Press("BuyButton"));
  EXPECT_EQ(Gold(), skin.PriceGold - 1);
  EXPECT_EQ(VehicleDatasetManager::Instance->currentVehicleDataset.VehicleDatasetVersion, version);
  EXPECT_EQ(Body()->name, "CarPaintSkin");  // the preview stays

  Panel().UICarShopSkinCategoryIndex = 0;
  // Steps are clamped: 0 - 1 stays at 0, and 0 + 9 stops at 5, the Writings tab.
  Panel().SetChangeSkinCategory(-1);
  EXPECT_EQ(Panel().UICarShopSkinCategoryIndex, 0);
  Panel().SetChangeSkinCategory(9);
  EXPECT_EQ(Panel().UICarShopSkinCategoryIndex, 5);
  // Only that category's entries show.
  for (engine::Transform* child : Panel().SkinListsParent->transform().Children()) {
    auto* entry = child->gameObject().GetComponent<UIModificationSkinPrefab>();
    // Comparing the two booleans catches both a wrong entry shown and a right one hidden.
    EXPECT_EQ(child->gameObject().activeSelf(), entry->modificationSkinCategory == ModificationSkinCategory::Writings);
  }
}

}  // namespace
