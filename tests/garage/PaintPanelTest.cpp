/*
 * Drives the paint screen from a prepared customization through preview, purchase, reset and
 * leaving. Picker changes reach the car's body material at once, while the stored record changes
 * on a purchase or a reset. The tests therefore compare the body, the record and the money
 * separately. A car with a decal adds a confirmation popup between the buy call and the charge.
 * The record has to be stored before the garage starts, and the screen opened before the panel is
 * used.
 */
#include <gtest/gtest.h>

#include "garage/UIModificationColorV2.h"
#include "platform/ui/HSVPicker.h"
#include "tests/garage/PaintPanelFixture.h"

namespace {

using paint_panel_test::PaintPanelFixture;
using engine::Color;

struct PaintPanelTest : PaintPanelFixture {
  // Looks the component up on each call and dereferences it, so the paint screen must be open.
  // After leaving, a test asks ScreenComponent directly, where a null result can be checked.
  UIModificationColorV2& Panel() { return *ScreenComponent<UIModificationColorV2>(); }
  bool BuyShown() { return Panel().BuyButton->activeSelf(); }
};

// The two colours differ in every channel but alpha, so a main and outer mix-up would show.
constexpr Color kStoredMain{0.2f, 0.4f, 0.6f, 1};
constexpr Color kStoredOuter{0.9f, 0.1f, 0.1f, 1};

TEST_F(PaintPanelTest, ASkinnedCarOpensOnItsStoredPaintAndKeepsTheSkinUntilTheFirstChange) {
  StoreShownCar([](Modification& m) {
    m.ColorPaintActive = false;
    m.ColorSkinActive = true;
    m.CurrentColorName = "GoldColor9Paint";
    m.currentColorMainColor = kStoredMain;
    m.currentColorOuterColor = kStoredOuter;
    m.currentColorReflectionValue = 0.3f;
  });
  StartGarage();
  Open(UIPrefabNames::UIModificationColorV2);
  ASSERT_TRUE(ScreenComponent<UIModificationColorV2>());
  EXPECT_EQ(Panel().MainColorPicker->CurrentColor(), kStoredMain);
  EXPECT_EQ(Panel().OuterColorPicker->CurrentColor(), kStoredOuter);
  EXPECT_FLOAT_EQ(Panel().ReflectionSlider->value(), 0.3f);
  EXPECT_EQ(Panel().PriceMoneyColorText->text, "10000");
  // Opening fills the pickers from the record but must not count as a change: the body keeps the
  // skin material and no purchase is offered.
  EXPECT_EQ(Body()->name, "CarPaintSkin");
  EXPECT_FALSE(BuyShown());

  const Color picked{0, 1, 0, 1};
  Panel().MainColorPicker->AssignColor(picked);
  EXPECT_TRUE(BuyShown());
  EXPECT_EQ(Body()->name, "CarPaintSolid");
  EXPECT_EQ(Body()->GetColor("_Color"), picked);
  // Changing the main colour also brings in the untouched outer colour, taken from the record,
  // because the whole material is swapped from skin to solid paint.
  EXPECT_EQ(Body()->GetColor("_OuterColor"), kStoredOuter);
  EXPECT_TRUE(Stored().ColorSkinActive);  // a preview stores nothing

  // Leaving without buying shows the car as saved.
  Open(UIPrefabNames::MainMenu);
  EXPECT_EQ(ScreenComponent<UIModificationColorV2>(), nullptr);
  EXPECT_EQ(Body()->name, "CarPaintSkin");
}

TEST_F(PaintPanelTest, BuyOverADecalAsksAndOnlyTheAcceptChargesAndRemovesTheDecal) {
  StoreShownCar([this](Modification& m) { StoreDecal(m); });
  StartGarage();
  // StoreDecal only sets the flags in the record. The image and the state value are written here
  // under names built from the car's id, so that their removal can be checked.
  WriteDecalFiles();
  SetMoney(15000);
  Open(UIPrefabNames::UIModificationColorV2);
  Panel().MainColorPicker->AssignColor({1, 0, 0, 1});

  // With a decal in the record this call opens the popup and charges nothing yet. The decline must
  // leave the money, flag, file and offered purchase as they were, so the same call can be
  // repeated below.
  Panel().SetBuyButton();
  ASSERT_TRUE(Popup());
  EXPECT_TRUE(PressPopup("DeclineButton"));
  game.RunFrame();
  EXPECT_EQ(Money(), 15000);
  EXPECT_TRUE(Stored().ColorDecalActive);
  EXPECT_TRUE(files::FileExists(DecalFile()));
  EXPECT_TRUE(BuyShown());

  Panel().SetBuyButton();
  ASSERT_TRUE(PressPopup("AcceptButton"));
  game.RunFrame();
  // One charge across both attempts: 15000 - 10000 = 5000. Had the declined attempt charged too,
  // the money would not have covered the second.
  EXPECT_EQ(Money(), 5000);
  EXPECT_TRUE(Stored().ColorPaintActive);
  EXPECT_FALSE(Stored().ColorDecalActive);
  EXPECT_EQ(Stored().currentColorMainColor, (Color{1, 0, 0, 1}));
  EXPECT_FALSE(files::FileExists(DecalFile()));
  EXPECT_FALSE(prefs::PlayerPrefs::HasKey(StatesKey()));
  EXPECT_TRUE(game.log().Contains("DECAL DELETED ->"));
  EXPECT_FALSE(BuyShown());
  EXPECT_TRUE(game.Sent("Counter_Purchased_Vehicles:" + CarID() + "Modification_Color:"));
  // The garage entry holds the stored record again.
  EXPECT_TRUE(Entry().vehicleData.modification.ColorPaintActive);
}

TEST_F(PaintPanelTest, BuyOnASkinnedCarClearsTheSkinWithoutAsking) {
  StoreShownCar([](Modification& m) {
    m.ColorPaintActive = false;
    m.ColorSkinActive = true;
    m.CurrentColorName = "GoldColor9Paint";
    m.OldSkinName = "GoldColor3Paint";
  });
  StartGarage();
  // Exactly the price, so the purchase must accept equality and end at 0.
  SetMoney(10000);
  Open(UIPrefabNames::UIModificationColorV2);
  Panel().SetBuyButton();
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_EQ(Money(), 0);
  EXPECT_TRUE(Stored().ColorPaintActive);
  EXPECT_FALSE(Stored().ColorSkinActive);
  EXPECT_EQ(Stored().OldSkinName, "");
  // No decal files were written in this test; the purchase still completes and logs this line.
  EXPECT_TRUE(game.log().Contains("DECAL PATH TANIMSIZ"));
}

TEST_F(PaintPanelTest, ShortMoneyChargesAndStoresNothing) {
  StartGarage();
  // One short of the 10000 price, the nearest amount that must be refused.
  SetMoney(9999);
  Open(UIPrefabNames::UIModificationColorV2);
  // Taken before the attempt and compared after it, to show that the refused purchase did not move
  // the dataset on to another version.
  const int version = VehicleDatasetManager::Instance->currentVehicleDataset.VehicleDatasetVersion;
  Panel().OuterColorPicker->AssignColor({0, 0, 1, 1});
  Panel().SetBuyButton();
  game.RunFor(1);
  EXPECT_EQ(Money(), 9999);
  EXPECT_EQ(VehicleDatasetManager::Instance->currentVehicleDataset.VehicleDatasetVersion, version);
  EXPECT_TRUE(BuyShown());
  // The refusal leaves the preview on the car, matching the buy button that is still shown.
  EXPECT_EQ(Body()->GetColor("_OuterColor"), (Color{0, 0, 1, 1}));
}

TEST_F(PaintPanelTest, ResetStoresTheFactoryColoursForFreeAndLeavesThePickers) {
  StoreShownCar([](Modification& m) {
    m.ColorPaintActive = false;
    m.ColorSkinActive = true;
    m.CurrentColorName = "GoldColor9Paint";
  });
  StartGarage();
  SetMoney(500);
  Open(UIPrefabNames::UIModificationColorV2);
  // Copied before the reset, since the reset rewrites the stored record. The default colours in
  // this copy are the values expected afterwards.
  const Modification factory = Stored();
  const Color pickerBefore = Panel().MainColorPicker->CurrentColor();
  Panel().SetResetButton(true);
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_EQ(Money(), 500);
  EXPECT_TRUE(Stored().ColorPaintActive);
  EXPECT_FALSE(Stored().ColorSkinActive);
  EXPECT_EQ(Stored().currentColorMainColor, factory.defaultColorMainColor);
  EXPECT_EQ(Stored().currentColorOuterColor, factory.defaultColorOuterColor);
  // The record and the body take the factory colours while the picker keeps its earlier one, so
  // after a reset the picker need not match the car.
  EXPECT_EQ(Panel().MainColorPicker->CurrentColor(), pickerBefore);
  EXPECT_EQ(Body()->name, "CarPaintSolid");
  EXPECT_EQ(Body()->GetColor("_Color"), factory.defaultColorMainColor);
  EXPECT_TRUE(game.Sent("Counter_Purchased_Vehicles:" + CarID() + "Modification_Color:"));
}

TEST_F(PaintPanelTest, TheOpenSectionGrowsAndFadesInWhileTheOthersClose) {
  StartGarage();
  Open(UIPrefabNames::UIModificationColorV2);
  auto& sections = Panel().accordions;
  ASSERT_EQ(sections.size(), 3u);
  Panel().SetAccordions(1);
  // Gives the animation time to settle. The tolerances allow for values that approach their
  // targets without landing on them exactly.
  game.RunFor(1.2);
  EXPECT_NEAR(sections[1].layoutElementButton->preferredHeight, sections[1].MaxPreferedHeight, 0.5f);
  EXPECT_NEAR(sections[0].layoutElementButton->preferredHeight, sections[0].MinPreferedHeight, 0.5f);
  ASSERT_FALSE(sections[0].AlphaImagesList.empty());
  EXPECT_NEAR(sections[0].AlphaImagesList[0]->color.a, 0.0f, 0.01f);
  EXPECT_NEAR(sections[1].AlphaImagesList[0]->color.a, 1.0f, 0.01f);
}

}  // namespace
