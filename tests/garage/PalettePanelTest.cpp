/*
 * Taps colour swatches on the palette screen and checks which button each kind of colour offers:
 * watch a video, buy with gold, or select when already owned. A tap previews the colour on the
 * body; the record changes after the grant, the purchase or the selection. Swatches are reached
 * through their position in the catalogue, so a test names a colour by its id and the fixture
 * turns that into an object name. The screen must be open before a swatch or button is looked up.
 */
#include <gtest/gtest.h>

#include "frame/AppValueFlags.h"
#include "garage/UIModificationColor.h"
#include "garage/UIModificationColorPrefab.h"
#include "services/AdsManager.h"
#include "tests/garage/PaintPanelFixture.h"

namespace {

using paint_panel_test::PaintPanelFixture;

struct PalettePanelTest : PaintPanelFixture {
  UIModificationColor& Palette() { return *ScreenComponent<UIModificationColor>(); }

  // Returns the position in the built-in catalogue. An unknown id records a failure and yields 0,
  // so the test runs on with the first colour and the message names the missing id.
  static int IndexOf(std::string_view id) {
    const auto& colors = content::BuiltInVehicleCatalogue().defaultModifications.colorSystem.colors;
    for (size_t i = 0; i < colors.size(); ++i) {
      if (engine::EnumName(colors[i].modificationColorID) == id) return static_cast<int>(i);
    }
    ADD_FAILURE() << id << " is not in the catalogue";
    return 0;
  }
  UIModificationColorPrefab& Swatch(std::string_view id) {
    // Swatch objects are named by catalogue position: a colour at index 4 is looked up as
    // "ColorPalette4". The order of the swatches must therefore match the catalogue.
    engine::Transform* t = Palette().ColorPaletteParent->transform().Find("ColorPalette" + std::to_string(IndexOf(id)));
    EXPECT_NE(t, nullptr);
    return *t->gameObject().GetComponent<UIModificationColorPrefab>();
  }
  bool FrameShown(std::string_view id) { return Swatch(id).SelectBG->gameObject().activeSelf(); }
  bool Shown(const engine::Ref<ui::Button>& b) { return b->gameObject().activeSelf(); }
};

TEST_F(PalettePanelTest, TheStoredColourIsFramedAndTappingOthersOffersTheirWay) {
  // The red colour is both current and owned, while the gold one is owned but not current. That
  // gives the later taps one colour of each situation.
  StoreShownCar([](Modification& m) {
    m.CurrentColorName = "FreeColorRedPaint";
    m.BuyedColorList = {"FreeColorRedPaint", "GoldColor9Paint"};
  });
  StartGarage();
  // With no gold, the owned gold colour at the end can be applied only if selecting it costs
  // nothing.
  SetGold(0);
  Open(UIPrefabNames::ModificationColor);
  ASSERT_TRUE(ScreenComponent<UIModificationColor>());
  EXPECT_TRUE(AppValueFlags::Held()->ScreenHeightLimit);
  EXPECT_TRUE(FrameShown("FreeColorRedPaint"));
  EXPECT_FALSE(FrameShown("FreeColorBluePaint"));
  EXPECT_FALSE(Shown(Palette().BuyButton) || Shown(Palette().WatchAdsButton) || Shown(Palette().SelectButton));

  // The current colour: no orange frame, no button.
  ASSERT_TRUE(Swatch("FreeColorRedPaint").SetButton->Press());
  EXPECT_FALSE(Shown(Palette().BuyButton) || Shown(Palette().WatchAdsButton) || Shown(Palette().SelectButton));

  // A video colour asks for the palette's video; its grant applies the colour.
  ASSERT_TRUE(Swatch("AdColorBlueGreenPaint").SetButton->Press());
  // The colour is on the car before any video is watched; the press below merely notes which
  // reward is wanted.
  EXPECT_EQ(Body()->name, "AdColorBlueGreenPaint");
  ASSERT_TRUE(Shown(Palette().WatchAdsButton));
  ASSERT_TRUE(Palette().WatchAdsButton->Press());
  EXPECT_EQ(AdsManager::Instance->whichRewardSelect, "rewardedModificationColor");
  EXPECT_TRUE(game.log().Contains("BuyAdColor->AdColorBlueGreenPaint"));
  // Called directly in place of a finished video. It stores the colour last tapped, so it must
  // follow the swatch tap above.
  Palette().SaveAndUIUpdateColorForVehicle();
  EXPECT_EQ(Stored().CurrentColorName, "AdColorBlueGreenPaint");
  EXPECT_TRUE(game.Sent("ModificationColor:" + CarID() + ":AdColorBlueGreenPaint"));
  EXPECT_TRUE(FrameShown("AdColorBlueGreenPaint"));

  // An owned gold colour: Select only, for nothing.
  ASSERT_TRUE(Swatch("GoldColor9Paint").SetButton->Press());
  EXPECT_FALSE(Shown(Palette().BuyButton));
  ASSERT_TRUE(Shown(Palette().SelectButton));
  ASSERT_TRUE(Palette().SelectButton->Press());
  EXPECT_EQ(Gold(), 0);
  EXPECT_EQ(Stored().CurrentColorName, "GoldColor9Paint");
}

TEST_F(PalettePanelTest, LeavingAfterAPreviewPutsTheStoredColourBack) {
  StoreShownCar([](Modification& m) { m.CurrentColorName = "FreeColorRedPaint"; });
  StartGarage();
  Open(UIPrefabNames::ModificationColor);
  ASSERT_TRUE(Swatch("FreeColorBluePaint").SetButton->Press());
  EXPECT_EQ(Body()->name, "FreeColorBluePaint");
  // The frame also appears on a colour that was merely tapped, so it does not prove that the
  // colour is stored. The record is checked separately at the end.
  EXPECT_TRUE(Swatch("FreeColorBluePaint").SelectBG->gameObject().activeSelf());
  Open(UIPrefabNames::MainMenu);
  EXPECT_EQ(Body()->name, "FreeColorRedPaint");
  // The flag was set while the palette was open in the test above, and leaving the screen must
  // clear it for other screens.
  EXPECT_FALSE(AppValueFlags::Held()->ScreenHeightLimit);
  EXPECT_EQ(Stored().CurrentColorName, "FreeColorRedPaint");
}

TEST_F(PalettePanelTest, EachGoldColourShowsAndChargesItsOwnPrice) {
  StartGarage();
  SetGold(1000);
  Open(UIPrefabNames::ModificationColor);
  const auto& colors = VehicleDatasetManager::Instance->defaultModifications.colorSystem.colors;
  // Two gold colours of different prices, tapped in catalogue order and back again.
  std::vector<const Colors*> gold;
  for (const Colors& c : colors) {
    // Takes the first gold colour and then the next one whose price differs: with prices 100, 100,
    // 250 it keeps the first and third. The pointers refer into the catalogue's own list, which
    // must not change while they are used.
    if (c.GoldColorActive && (gold.empty() || gold.front()->PriceGold != c.PriceGold)) gold.push_back(&c);
    if (gold.size() == 2) break;
  }
  ASSERT_EQ(gold.size(), 2u);
  // Going back to the first colour catches a price left over from the previous tap. It also leaves
  // the first colour chosen, so its price is the one charged below.
  for (const Colors* c : {gold[0], gold[1], gold[0]}) {
    const std::string id(engine::EnumName(c->modificationColorID));
    SCOPED_TRACE(id);
    ASSERT_TRUE(Swatch(id).SetButton->Press());
    ASSERT_TRUE(Shown(Palette().BuyButton));
    EXPECT_EQ(Palette().PriceColorText->text, std::to_string(c->PriceGold));
  }
  ASSERT_TRUE(Palette().BuyButton->Press());
  EXPECT_EQ(Gold(), 1000 - gold[0]->PriceGold);
}

}  // namespace
