// The parts panel: category scroller, part lists, previews, purchases, selections, defaults
// and wheel colours on the shown car of the garage.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "garage/UIModificationPartPrefab.h"
#include "garage/UIModificationParts.h"
#include "platform/device/Device.h"
#include "tests/garage/ModificationFixture.h"
#include "texts/LanguageManager.h"

namespace {

using modification_test::ModificationFixture;

// Opens the parts panel on the shown car and reads its list, its buttons and the parts mounted on
// the car. The panel pointer belongs to the open screen, so it must not be used once another
// screen has replaced it.
struct PartsPanelTest : ModificationFixture {
  UIModificationParts* panel = nullptr;

  void OpenPanel() {
    Open(UIPrefabNames::UIModificationParts);
    panel = ScreenComponent<UIModificationParts>();
    ASSERT_NE(panel, nullptr);
  }

  // Destroying is deferred, so after a rebuild the old entries can still hang under the content
  // beside the new ones; those waiting to be destroyed are left out. The names keep the order of
  // the list.
  std::vector<std::string> ListNames() const {
    std::vector<std::string> names;
    for (const engine::Transform* child : panel->PartsListScrollViewContent->transform().Children()) {
      if (!child->gameObject().IsPendingDestroy()) names.push_back(child->gameObject().name);
    }
    return names;
  }
  // The reference lasts until the list is rebuilt, so after a purchase the entry has to be looked
  // up again.
  UIModificationPartPrefab& ListEntry(const std::string& name) const {
    engine::Transform* child = panel->PartsListScrollViewContent->transform().Find(name);
    EXPECT_NE(child, nullptr) << name;
    return *child->gameObject().GetComponent<UIModificationPartPrefab>();
  }
  // The text reads owned/total, as in "1/17"; the default entry is not part of the total.
  std::string Count() const { return panel->TotalPartHaveText->text; }
  bool BuyShown() const { return panel->BuyButton->activeSelf(); }
  bool SelectShown() const { return panel->SelectButton->activeSelf(); }
  // Counts events whose whole name matches, so a repeated one is noticed.
  int Events(const std::string& name) {
    const auto names = game.analytics().DesignEventNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
  // As in ListNames, parts already waiting to be destroyed do not count as mounted. The names end
  // in "(Clone)" because the parts are instantiated from templates.
  static std::vector<std::string> Mounted(const engine::Ref<engine::GameObject>& mount) {
    std::vector<std::string> names;
    for (const engine::Transform* child : mount->transform().Children()) {
      if (!child->gameObject().IsPendingDestroy()) names.push_back(child->gameObject().name);
    }
    return names;
  }
  // One step of the category scroller toward neon, and the frames for the switch and its list.
  void StepUp() {
    // Stepping up lowers the index by one: spoilers are 3, roofs 2, wheels 1 and neon 0.
    ASSERT_TRUE(Press("ScrollUpButton"));
    game.RunFrames(3);
  }
  int CountOf(const std::vector<std::string>& list, const std::string& id) const {
    return static_cast<int>(std::count(list.begin(), list.end(), id));
  }
};

TEST_F(PartsPanelTest, OpeningBuildsTheNearestCategoryAndHoldsTheDetailBiasLowUntilClosed) {
  StartGarage();
  // Set before the panel opens, so that 0.7 is the value the panel has to remember and give back.
  device::Device::SetLodBias(0.7f);
  OpenPanel();
  EXPECT_FLOAT_EQ(device::Device::LodBias(), 0.1f);
  EXPECT_EQ(panel->SelectedPartIndex, 3);
  const auto names = ListNames();
  ASSERT_EQ(names.size(), 18u);
  EXPECT_EQ(names.front(), "Spoiler_Spoiler_1");
  EXPECT_EQ(names.back(), "Spoiler_default");
  // 17 spoilers and the default entry make the 18 entries above.
  EXPECT_EQ(Count(), "0/17");
  EXPECT_FALSE(BuyShown());
  EXPECT_FALSE(SelectShown());
  EXPECT_FALSE(panel->WheelColorSelectParent->activeSelf());

  StepUp();
  EXPECT_EQ(panel->SelectedPartIndex, 2);
  EXPECT_EQ(ListNames().front(), "Roof_Roof_1");
  EXPECT_EQ(Count(), "0/8");

  // Opening another screen closes the panel, and that is what restores the detail bias.
  Open(UIPrefabNames::UIModificationMain);
  EXPECT_FLOAT_EQ(device::Device::LodBias(), 0.7f);
}

TEST_F(PartsPanelTest, ACategorysNameBringsItToTheCentreAndBuildsItsList) {
  StartGarage();
  OpenPanel();
  ASSERT_EQ(panel->SelectedPartIndex, 3);
  const LanguageManager& texts = *LanguageManager::Instance;
  struct Case {
    std::string label;
    int index;
    std::string first;
  };
  // The category buttons are named after their captions, so the labels come from the language
  // texts. The order covers a jump of two, a step of one and a jump across the whole range from 0
  // to 3.
  const Case cases[] = {
      {texts.WheelsText, 1, "Wheel_"},
      {texts.NeonText, 0, "Neon_"},
      {texts.SpoilersText, 3, "Spoiler_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(Press(c.label));
    game.RunFrames(3);
    EXPECT_EQ(panel->SelectedPartIndex, c.index);
    ASSERT_FALSE(ListNames().empty());
    EXPECT_EQ(ListNames().front().rfind(c.first, 0), 0u) << ListNames().front();
    // The wheel colours belong to the wheel category alone and must go again when it is left.
    EXPECT_EQ(panel->WheelColorSelectParent->activeSelf(), c.index == 1);
  }
  // The arrows still step.
  StepUp();
  EXPECT_EQ(panel->SelectedPartIndex, 2);
}

TEST_F(PartsPanelTest, OwnershipIsByWholeIdAndABoughtPartIsNotChargedAgain) {
  StoreShownCar([](Modification& m) {
    // Spoiler_10 contains the text Spoiler_1, so ownership decided by a partial match would also
    // count the first spoiler and show 2/17.
    m.BuyedSpoilerList = {"Spoiler_10"};
    m.CurrentSpoilerName = "";
  });
  StartGarage();
  OpenPanel();
  EXPECT_EQ(Count(), "1/17");
  UIModificationPartPrefab& first = ListEntry("Spoiler_Spoiler_1");
  EXPECT_EQ(first.PricePartText->text, "3500");
  EXPECT_TRUE(first.Info->activeSelf());
  EXPECT_FALSE(first.OwnedText->gameObject().activeSelf());
  UIModificationPartPrefab& tenth = ListEntry("Spoiler_Spoiler_10");
  EXPECT_FALSE(tenth.Info->activeSelf());
  EXPECT_TRUE(tenth.OwnedText->gameObject().activeSelf());

  // 4000 pays the price of 3500 once and leaves 500, too little for a second charge.
  SetMoney(4000);
  ASSERT_TRUE(Press("Spoiler_Spoiler_1"));
  EXPECT_TRUE(BuyShown());
  EXPECT_FALSE(SelectShown());
  EXPECT_EQ(Mounted(Car().SpoilerParent), std::vector<std::string>{"Spoiler_1(Clone)"});
  EXPECT_EQ(Stored().CurrentSpoilerName, "");  // a preview only

  const std::string event = "Counter_Purchased_Vehicles:" + CarID() + "Modification_Spoiler:";
  ASSERT_TRUE(Press("BuyButton"));
  EXPECT_FALSE(Press("BuyButton"));  // the second press before the list is rebuilt
  EXPECT_EQ(Money(), 500);
  EXPECT_EQ(Stored().CurrentSpoilerName, "Spoiler_1");
  // The new part is added behind those already owned.
  EXPECT_EQ(Stored().BuyedSpoilerList, (std::vector<std::string>{"Spoiler_10", "Spoiler_1"}));
  EXPECT_EQ(Entry().vehicleData.modification.CurrentSpoilerName, "Spoiler_1");  // re-linked
  EXPECT_EQ(Events(event), 1);

  game.RunFrames(2);
  EXPECT_EQ(Count(), "2/17");
  EXPECT_TRUE(ListEntry("Spoiler_Spoiler_1").OwnedText->gameObject().activeSelf());
  EXPECT_EQ(ListNames().size(), 18u);

  // The fitted part offers nothing; another owned one is selected for free.
  ASSERT_TRUE(Press("Spoiler_Spoiler_1"));
  EXPECT_FALSE(BuyShown());
  EXPECT_FALSE(SelectShown());
  ASSERT_TRUE(Press("Spoiler_Spoiler_10"));
  EXPECT_FALSE(BuyShown());
  ASSERT_TRUE(SelectShown());
  EXPECT_EQ(panel->SelectText->text, LanguageManager::Instance->SelectText);
  ASSERT_TRUE(Press("SelectButton"));
  EXPECT_EQ(Money(), 500);
  EXPECT_EQ(Stored().CurrentSpoilerName, "Spoiler_10");
  EXPECT_EQ(Stored().BuyedSpoilerList, (std::vector<std::string>{"Spoiler_10", "Spoiler_1"}));
  // Selecting an owned part costs nothing but sends the same event as a purchase, hence the second
  // one.
  EXPECT_EQ(Events(event), 2);
  game.RunFrames(2);
  EXPECT_EQ(Mounted(Car().SpoilerParent), std::vector<std::string>{"Spoiler_10(Clone)"});
}

TEST_F(PartsPanelTest, ARefusedPurchaseChangesNothingAndKeepsThePreviewAndBuy) {
  StartGarage();
  OpenPanel();
  // A copy, because Stored returns a reference to the live record, which would change along with a
  // wrong purchase and hide it.
  const Modification before = Stored();
  SetMoney(100);
  ASSERT_TRUE(Press("Spoiler_Spoiler_3"));
  // The press itself succeeds; it is the purchase that is refused, and the store popup opens
  // instead.
  ASSERT_TRUE(Press("BuyButton"));
  game.RunFor(1);
  ASSERT_NE(Popup(), nullptr);
  EXPECT_NE(Popup()->name.find("UIPopupDirectStore"), std::string::npos);
  EXPECT_EQ(Money(), 100);
  EXPECT_EQ(Stored().CurrentSpoilerName, before.CurrentSpoilerName);
  EXPECT_EQ(Stored().BuyedSpoilerList, before.BuyedSpoilerList);
  EXPECT_TRUE(BuyShown());
  EXPECT_EQ(Mounted(Car().SpoilerParent), std::vector<std::string>{"Spoiler_3(Clone)"});
  EXPECT_EQ(Events("Counter_Purchased_Vehicles:" + CarID() + "Modification_Spoiler:"), 0);
}

TEST_F(PartsPanelTest, APreviewIsGoneOnTheNextCategoryAndWhenThePanelCloses) {
  StartGarage();
  OpenPanel();
  ASSERT_TRUE(Press("Spoiler_Spoiler_2"));
  EXPECT_EQ(Mounted(Car().SpoilerParent).size(), 1u);
  StepUp();
  // No spoiler was fitted on this car, so once the preview is taken off the mount is empty.
  EXPECT_TRUE(Mounted(Car().SpoilerParent).empty());
  ASSERT_TRUE(Press("Roof_Roof_1"));
  EXPECT_EQ(Mounted(Car().RoofParent).size(), 1u);
  Open(UIPrefabNames::UIModificationMain);
  EXPECT_TRUE(Mounted(Car().RoofParent).empty());
  EXPECT_TRUE(Stored().CurrentRoofName.empty());
}

TEST_F(PartsPanelTest, TheDefaultEntryRemovesThePartAtOnceAndKeepsItOwned) {
  StoreShownCar([](Modification& m) {
    m.BuyedSpoilerList = {"Spoiler_4"};
    m.CurrentSpoilerName = "Spoiler_4";
  });
  StartGarage();
  EXPECT_EQ(Mounted(Car().SpoilerParent), std::vector<std::string>{"Spoiler_4(Clone)"});
  OpenPanel();
  ASSERT_TRUE(Press("Spoiler_default"));
  // The default entry is stored on the tap, without Buy or Select: the fitted name becomes empty
  // while the owned list stays, so the part can be fitted again for free.
  EXPECT_EQ(Stored().CurrentSpoilerName, "");
  EXPECT_EQ(Stored().BuyedSpoilerList, std::vector<std::string>{"Spoiler_4"});
  EXPECT_TRUE(Mounted(Car().SpoilerParent).empty());
  EXPECT_EQ(Events("Counter_Purchased_Vehicles:" + CarID() + "Modification_Spoiler:"), 0);
  game.RunFrames(2);
  EXPECT_EQ(Count(), "1/17");
  EXPECT_TRUE(ListEntry("Spoiler_Spoiler_4").OwnedText->gameObject().activeSelf());
}

TEST_F(PartsPanelTest, WheelColoursStoreTheOwnedWheelButOnlyPreviewOneNotOwned) {
  StartGarage();
  OpenPanel();
  // Two steps lead from the spoilers over the roofs to the wheels.
  StepUp();
  StepUp();
  ASSERT_EQ(panel->SelectedPartIndex, 1);
  ASSERT_TRUE(panel->WheelColorSelectParent->activeSelf());
  const std::string fitted = Stored().CurrentWheelName;
  ASSERT_FALSE(fitted.empty());
  const std::string event = "Counter_Purchased_Vehicles:" + CarID() + "Modification_Wheel:";
  SetMoney(100000);

  // At the opening the colour buttons recolour the fitted wheel and store it for free.
  ASSERT_TRUE(Press("WheelColor_2"));
  EXPECT_EQ(Stored().CurrentWheelName, fitted);
  EXPECT_EQ(Stored().wheelColorMaterialIndex, 2);
  EXPECT_EQ(Money(), 100000);
  // Storing a colour sends the wheel event although no money is taken.
  EXPECT_EQ(Events(event), 1);
  game.RunFrames(2);

  // A wheel sold for money that the car does not have: colours only preview; Buy takes the
  // colour chosen last.
  std::string other;
  int price = 0;
  // Takes the first wheel sold for money alone, passing over those offered for an ad or gold, the
  // fitted one and those already owned, so that Buy has to appear for it.
  for (const Wheels& w : VehicleDatasetManager::Instance->defaultModifications.wheelSystem.wheels) {
    const std::string id(engine::EnumName(w.modificationWheelID));
    if (!w.MoneyWheelActive || w.AdWheelActive || w.GoldWheelActive || id == fitted) continue;
    if (CountOf(Stored().BuyedWheelList, id) > 0) continue;
    other = id;
    price = w.PriceMoney;
    break;
  }
  ASSERT_FALSE(other.empty());
  ASSERT_TRUE(Press("Wheel_" + other));
  ASSERT_TRUE(BuyShown());
  ASSERT_TRUE(Press("WheelColor_1"));
  // The record still holds the fitted wheel with colour 2, while the car shows the other wheel in
  // colour 1.
  EXPECT_EQ(Stored().CurrentWheelName, fitted);
  EXPECT_EQ(Stored().wheelColorMaterialIndex, 2);
  EXPECT_EQ(Events(event), 1);
  ASSERT_TRUE(Press("BuyButton"));
  EXPECT_EQ(Money(), 100000 - price);
  EXPECT_EQ(Stored().CurrentWheelName, other);
  EXPECT_EQ(Stored().wheelColorMaterialIndex, 1);
  // Counting the id, not just finding it, would also reveal a wheel entered twice.
  EXPECT_EQ(CountOf(Stored().BuyedWheelList, other), 1);
  game.RunFrames(2);

  // Right after the purchase the colours preview until the wheel's entry is tapped again.
  ASSERT_TRUE(Press("WheelColor_3"));
  EXPECT_EQ(Stored().wheelColorMaterialIndex, 1);
  ASSERT_TRUE(Press("Wheel_" + other));
  ASSERT_TRUE(Press("WheelColor_3"));
  EXPECT_EQ(Stored().wheelColorMaterialIndex, 3);
  // The colour change on the bought wheel is free: the price was taken once.
  EXPECT_EQ(Money(), 100000 - price);
}

}  // namespace
