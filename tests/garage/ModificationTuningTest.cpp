// The tuning panel: slider set-up and fills, previews, the paid save, the free reset and the
// restore of the saved tuning.
#include <gtest/gtest.h>

#include <string>

#include "garage/UIModificationTuning.h"
#include "tests/garage/ModificationFixture.h"

namespace {

using modification_test::ModificationFixture;

// The panel pointer stays null until OpenPanel fills it, so a test calls StartGarage and then
// OpenPanel before it touches a slider. It points at a component of the open screen and is not
// owned here; the last test stops using it once another screen is opened.
struct TuningPanelTest : ModificationFixture {
  UIModificationTuning* panel = nullptr;

  // The saved values differ from each other and from the 0 and 0.1 that a reset stores, so swapped
  // front and rear values, or a reset in place of a restore, would fail a check.
  void SetUp() override {
    StoreShownCar([](Modification& m) {
      m.CamberFrontValue = 2;
      m.CamberRearValue = -3;
      m.FrontHeightValue = 0.15f;
      m.RearHeightValue = 0.2f;
    });
  }
  void OpenPanel() {
    Open(UIPrefabNames::UIModificationTuning);
    panel = ScreenComponent<UIModificationTuning>();
    ASSERT_NE(panel, nullptr);
  }
  std::string Event() const { return "Counter_Purchased_Vehicles:" + CarID() + "Modification_Tuning:"; }
  // Reads the car in the scene, not the stored record, which is how a preview is told apart from a
  // save.
  static float FrontHeightOnCar() { return Car().wheelColliders.front()->suspensionDistance; }
  static void ExpectStored(float front, float rear, float frontHeight, float rearHeight) {
    EXPECT_FLOAT_EQ(Stored().CamberFrontValue, front);
    EXPECT_FLOAT_EQ(Stored().CamberRearValue, rear);
    EXPECT_FLOAT_EQ(Stored().FrontHeightValue, frontHeight);
    EXPECT_FLOAT_EQ(Stored().RearHeightValue, rearHeight);
  }
};

TEST_F(TuningPanelTest, OpeningShowsTheSavedValuesAndBuyStoresThemAgainForThePrice) {
  StartGarage();
  OpenPanel();
  EXPECT_FLOAT_EQ(panel->CamberFrontSlider->value(), 2);
  EXPECT_FLOAT_EQ(panel->CamberRearSlider->value(), -3);
  EXPECT_FLOAT_EQ(panel->FrontHeightSlider->value(), 0.15f);
  EXPECT_FLOAT_EQ(panel->RearHeightSlider->value(), 0.2f);
  EXPECT_FLOAT_EQ(panel->CamberFrontSlider->minValue(), -10);
  EXPECT_FLOAT_EQ(panel->CamberFrontSlider->maxValue(), 10);
  EXPECT_EQ(panel->PriceMoneyColorText->text, "10000");
  EXPECT_TRUE(panel->BuyButton->activeSelf());
  EXPECT_FLOAT_EQ(FrontHeightOnCar(), 0.15f);

  // 12000 less the price of 10000 leaves the 2000 checked below; a second charge could not go
  // unnoticed.
  SetMoney(12000);
  ASSERT_TRUE(Press("BuyButton"));
  EXPECT_FALSE(Press("BuyButton"));  // hidden by the save: one press, one charge
  EXPECT_EQ(Money(), 2000);
  ExpectStored(2, -3, 0.15f, 0.2f);
  EXPECT_FALSE(panel->BuyButton->activeSelf());
  EXPECT_TRUE(game.Sent(Event()));
}

TEST_F(TuningPanelTest, CamberFillsGrowFromTheMiddle) {
  StartGarage();
  OpenPanel();
  struct Case {
    float value;
    float fill;
  };
  // The fill is (value + 10) / 20 over the slider range of -10 to 10: 5 gives 15 / 20 = 0.75 and
  // -5 gives 5 / 20 = 0.25.
  for (const Case c : {Case{5, 0.75f}, Case{-10, 0}, Case{0, 0.5f}, Case{10, 1}, Case{-5, 0.25f}}) {
    SCOPED_TRACE(c.value);
    panel->CamberFrontSlider->SetValue(c.value);
    EXPECT_FLOAT_EQ(panel->CamberFrontFillBG->fillAmount(), c.fill);
  }
}

TEST_F(TuningPanelTest, ARefusedPurchaseStoresNothingAndKeepsThePreview) {
  StartGarage();
  OpenPanel();
  SetMoney(50);
  panel->FrontHeightSlider->SetValue(0.25f);
  // The press itself succeeds because the button is active. The refusal shows in the popup, looked
  // for after a second of running, and in the unchanged money and record.
  ASSERT_TRUE(Press("BuyButton"));
  game.RunFor(1);
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(Money(), 50);
  ExpectStored(2, -3, 0.15f, 0.2f);
  EXPECT_TRUE(panel->BuyButton->activeSelf());
  EXPECT_FLOAT_EQ(FrontHeightOnCar(), 0.25f);
  EXPECT_FALSE(game.Sent(Event()));
}

TEST_F(TuningPanelTest, ResetStoresTheStandardValuesForFree) {
  StartGarage();
  OpenPanel();
  // With no money at all, a reset that went through the price would be refused.
  SetMoney(0);
  ASSERT_TRUE(Press("ResetButton"));
  ExpectStored(0, 0, 0.1f, 0.1f);
  EXPECT_EQ(Money(), 0);
  EXPECT_FALSE(panel->BuyButton->activeSelf());
  EXPECT_TRUE(game.Sent(Event()));
  EXPECT_FLOAT_EQ(FrontHeightOnCar(), 0.1f);
}

TEST_F(TuningPanelTest, AnUnboughtPreviewIsGoneWhenThePanelCloses) {
  StartGarage();
  OpenPanel();
  panel->FrontHeightSlider->SetValue(0.3f);
  EXPECT_FLOAT_EQ(FrontHeightOnCar(), 0.3f);
  // A height of 0 puts the lowest distance on the car.
  panel->FrontHeightSlider->SetValue(0);
  EXPECT_FLOAT_EQ(FrontHeightOnCar(), 0.05f);
  // Opening another screen closes the panel. The car must return to the stored 0.15, not to either
  // previewed height.
  Open(UIPrefabNames::UIModificationMain);
  EXPECT_FLOAT_EQ(FrontHeightOnCar(), 0.15f);
  ExpectStored(2, -3, 0.15f, 0.2f);
}

}  // namespace
