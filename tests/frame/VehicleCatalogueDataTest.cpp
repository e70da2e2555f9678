// Rules of the car and parts catalogues that the collection store, the saves and the applier
// rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "frame/VehicleCatalogue.h"
#include "platform/engine/EnumName.h"

namespace {

using engine::EnumName;

// The tests share this one built-in catalogue by reference and do not modify it, so their order
// does not matter.
const content::VehicleCatalogue& Catalogue() { return content::BuiltInVehicleCatalogue(); }
const std::vector<VehicleData>& Cars() { return Catalogue().saveVehicleDataset.VehicleData; }

// The argument E{} just selects the enumeration by its type; its value plays no part. The names
// keep the order EnumNames yields, and the sortedness check on the wheels depends on that.
template <class E>
std::vector<std::string> AllNames() {
  std::vector<std::string> names;
  for (auto n : EnumNames(E{})) names.emplace_back(n);
  return names;
}

// Pairs (a, b) where a is a substring of b.
std::vector<std::string> ContainedPairs(const std::vector<std::string>& names) {
  // Entries are compared by address, so a name is not matched with itself, yet two equal names at
  // different positions are reported in both directions. For "AB" and "ABC" the result is "AB in
  // ABC".
  std::vector<std::string> found;
  for (const auto& a : names)
    for (const auto& b : names)
      if (&a != &b && b.find(a) != std::string::npos) found.push_back(a + " in " + b);
  return found;
}

// Refuses an empty text and leading, trailing or doubled underscores, then allows just A-Z, 0-9
// and underscore. "A_B2" passes; "_A", "A__B" and "Ab" fail.
bool IsUpperWithUnderscores(const std::string& s) {
  if (s.empty() || s.front() == '_' || s.back() == '_' || s.find("__") != std::string::npos) return false;
  return std::all_of(s.begin(), s.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
}

TEST(VehicleCatalogueData, ConvertsWithoutError) {
  // Goes through the result instead of the catalogue accessor, so a failed conversion shows its
  // message here.
  const auto& result = content::BuiltInVehicleCatalogueResult();
  EXPECT_EQ(result.error, "");
  ASSERT_TRUE(result.catalogue.has_value());
}

TEST(VehicleCatalogueData, CarNamesAreUniqueUpperCaseAndNoneContainsAnother) {
  const auto names = AllNames<VehicleID>();
  // The number of cars is written out here, in the record and sort-order tests below and in the
  // collection tests, so adding a car means changing all of them.
  ASSERT_EQ(names.size(), 58u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 58u);
  for (const auto& n : names) EXPECT_TRUE(IsUpperWithUnderscores(n)) << n;
  EXPECT_EQ(ContainedPairs(names), std::vector<std::string>{});
}

TEST(VehicleCatalogueData, WheelNamesAreSortedAndNoneContainsAnother) {
  const auto names = AllNames<ModificationWheelID>();
  ASSERT_EQ(names.size(), 49u);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 49u);
  EXPECT_EQ(ContainedPairs(names), std::vector<std::string>{});
  int namedAfterACar = 0;
  // Position 6 is the length of "Wheel_"; the rest is tried as a car name. Wheel_ALVESSA_PICO_2012
  // leaves ALVESSA_PICO_2012, which is a car and counts. Wheel_GRUNTHAL_TX9 leaves GRUNTHAL_TX9,
  // which does not, because the car is GRUNTHAL_TX9_2020.
  for (const auto& n : names) {
    ASSERT_EQ(n.rfind("Wheel_", 0), 0u) << n;
    EXPECT_TRUE(IsUpperWithUnderscores(n.substr(6))) << n;
    if (engine::EnumFromName<VehicleID>(n.substr(6))) ++namedAfterACar;
  }
  EXPECT_EQ(namedAfterACar, 41);
}

TEST(VehicleCatalogueData, ColourSpoilerRoofNeonNamesAsTheOwnershipRulesExpect) {
  // Colours keep a containment test, so no colour name may contain another.
  EXPECT_EQ(ContainedPairs(AllNames<ModificationColorID>()), std::vector<std::string>{});
  EXPECT_EQ(ContainedPairs(AllNames<ModificationRoofID>()), std::vector<std::string>{});
  EXPECT_EQ(ContainedPairs(AllNames<ModificationNeonID>()), std::vector<std::string>{});
  EXPECT_EQ(EnumName(ModificationColorID::GoldColor43Paint), "GoldColor43Paint");
  EXPECT_EQ(EnumName(ModificationDecalID::Tattooes_7), "Tattooes_7");
  // Pins the numbers as well as the names: Tattooes_7 comes directly after Writings_33, so a decal
  // inserted earlier in the enumeration shifts both and fails here. The spoiler numbers run one
  // below the digits in their names, so Spoiler_17 is 16.
  EXPECT_EQ(static_cast<int>(ModificationDecalID::Tattooes_7), 124);
  EXPECT_EQ(static_cast<int>(ModificationDecalID::Writings_33), 123);
  EXPECT_EQ(static_cast<int>(ModificationSpoilerID::Spoiler_17), 16);
}

TEST(VehicleCatalogueData, OneRecordPerCarInEnumerationOrderAtVersionZero) {
  const auto& set = Catalogue().saveVehicleDataset;
  // A fresh collection competes with the backend copy by this number: it stays 0.
  EXPECT_EQ(set.VehicleDatasetVersion, 0);
  EXPECT_FALSE(set.VehicleDatasetName.empty());
  // The collection store gives these two labels to collections at run time, so the catalogue has
  // to carry another one to be told apart from them.
  EXPECT_NE(set.VehicleDatasetName, "CheakingVehicleDataSet");
  EXPECT_NE(set.VehicleDatasetName, "SortedVehicles");
  ASSERT_EQ(Cars().size(), 58u);
  // The position of a record equals its enumeration value. The collection tests depend on this
  // when they index a catalogue copy with static_cast<size_t>(id).
  for (size_t i = 0; i < Cars().size(); ++i) EXPECT_EQ(static_cast<size_t>(Cars()[i].vehicleID), i);
}

TEST(VehicleCatalogueData, VehicleSortListsEveryCarOnceWithTheFirstRunCarFirst) {
  const auto& sort = Catalogue().VehicleSort;
  ASSERT_EQ(sort.size(), 58u);
  // 58 entries with 58 distinct values leave no room for a missing or a repeated car.
  EXPECT_EQ(std::set<VehicleID>(sort.begin(), sort.end()).size(), 58u);
  // Position 0 is also what the selection falls back to when the stored car name is unknown, so
  // the car there has to be one the player owns from the start.
  EXPECT_EQ(sort.front(), VehicleID{0});
  ASSERT_FALSE(Cars().empty());
  EXPECT_TRUE(Cars()[0].isBuy);
}

TEST(VehicleCatalogueData, OnlyTheFirstRunCarIsOwned) {
  for (const auto& car : Cars()) EXPECT_EQ(car.isBuy, car.vehicleID == VehicleID{0}) << EnumName(car.vehicleID);
}

TEST(VehicleCatalogueData, EveryCarCanBeShownAndStoredSafely) {
  const auto& parts = Catalogue().defaultModifications;
  // The ids and names that really have a parts entry are gathered first, so each car below is
  // checked against existing parts and not just against valid enumeration values.
  std::set<ModificationWheelID> wheelEntries;
  for (const auto& w : parts.wheelSystem.wheels) wheelEntries.insert(w.modificationWheelID);
  std::set<std::string> colourNames;
  for (const auto& c : parts.colorSystem.colors) colourNames.emplace(EnumName(c.modificationColorID));

  for (const auto& car : Cars()) {
    const auto name = std::string(EnumName(car.vehicleID));
    const auto& m = car.modification;
    SCOPED_TRACE(name);
    // 0 marks a record older than paint and would re-migrate the car at every start.
    EXPECT_GT(m.defaultColorReflectionValue, 0.0f);
    EXPECT_GT(m.currentColorReflectionValue, 0.0f);
    // A car needs a paint mode flag or, without one, a colour name that has a catalogue entry;
    // with neither there would be nothing to paint it with.
    const bool flag = m.ColorPaintActive || m.ColorSkinActive || m.ColorDecalActive;
    EXPECT_TRUE(flag || colourNames.count(m.CurrentColorName)) << "no paint mode";
    // The three modes exclude each other: the sum may be 0, when the named colour applies, or 1.
    EXPECT_LE(int{m.ColorPaintActive} + int{m.ColorSkinActive} + int{m.ColorDecalActive}, 1);
    EXPECT_TRUE(wheelEntries.count(m.defaultModificationWheelID)) << "default wheel has no catalogue entry";
    // The applier's fallback wheel is the catalogue's current wheel.
    EXPECT_EQ(m.CurrentWheelName, EnumName(m.defaultModificationWheelID));
    EXPECT_GT(m.StaticWheelScale, 0.0f);
    EXPECT_GE(m.wheelColorMaterialIndex, 0);
    // The valid indices are 0 to 3 because a wheel colour set holds four materials, which the last
    // test of this file checks.
    EXPECT_LT(m.wheelColorMaterialIndex, 4);
    EXPECT_TRUE(m.ColorDecalTextureBytes.empty());
    // Run-time rental state never comes from the catalogue.
    EXPECT_FALSE(car.RentDriveAdsActive);
    EXPECT_TRUE(car.RentDriveAdsDayTime.empty());
    EXPECT_FALSE(car.VehicleName.empty());
    EXPECT_FALSE(car.VehicleResourcesName.empty());
    EXPECT_FALSE(car.VehiclePhotonResourcesName.empty());
    EXPECT_FALSE(car.VehicleSpriteName.empty());
  }
}

TEST(VehicleCatalogueData, ShopStatisticsFitTheirBars) {
  const auto& c = Catalogue();
  // The rates are divisors below, so they are asserted first; a zero would turn the ratios into
  // infinity or NaN.
  ASSERT_GT(c.SpeedSliderRate, 0.0f);
  ASSERT_GT(c.AccelerationSliderRate, 0.0f);
  ASSERT_GT(c.TorqueSliderRate, 0.0f);
  ASSERT_GT(c.ControlSliderMaxRate, 0.0f);
  for (const auto& car : Cars()) {
    SCOPED_TRACE(std::string(EnumName(car.vehicleID)));
    EXPECT_GT(car.info.Speed, 0.0f);
    // The quotient is the filled share of the bar and may not pass 1. With a rate of 380, a speed
    // of 190 gives 0.5 and a speed of 400 would give about 1.05 and fail.
    EXPECT_LE(car.info.Speed / c.SpeedSliderRate, 1.0f);
    EXPECT_LE(car.info.Acceleration / c.AccelerationSliderRate, 1.0f);
    EXPECT_LE(car.info.Torque / c.TorqueSliderRate, 1.0f);
    EXPECT_LE(car.info.Control / c.ControlSliderMaxRate, 1.0f);
  }
}

TEST(VehicleCatalogueData, RosterSpreadsOverTheCategoriesWithAFirstCarAtHand) {
  // One counter for each category. The at() call below throws on a category value above 5 instead
  // of writing past the end, so a seventh category needs a larger vector here.
  std::vector<int> perCategory(6, 0);
  int affordableAtStart = 0;
  int cheapestSupersport = 0;
  for (const auto& car : Cars()) {
    ++perCategory.at(static_cast<size_t>(car.vehicleType));
    // Cars owned from the start and cars given just for rewarded ads are exempt from the price
    // rules that follow.
    const bool forSale = !car.isBuy && !car.OnlyRewardAds;
    if (forSale) {
      EXPECT_GT(car.VehiclePrice, 0) << EnumName(car.vehicleID);
    }
    // The first-run balance is 20000 money and no gold.
    if (forSale && !car.BuyWithGold && car.VehiclePrice <= 20000) ++affordableAtStart;
    // Zero means that no such car has been seen yet, since std::min with 0 would otherwise stick
    // at 0. Prices of 700000 and then 600000 leave 600000. If no supersport car is sold for money
    // the value stays 0 and the final check fails.
    if (car.vehicleType == VehicleCategory::SUPERSPORT && !car.BuyWithGold && forSale)
      cheapestSupersport = cheapestSupersport == 0 ? car.VehiclePrice : std::min(cheapestSupersport, car.VehiclePrice);
  }
  for (int n : perCategory) EXPECT_GE(n, 5);
  EXPECT_GE(affordableAtStart, 1);
  EXPECT_GE(cheapestSupersport, 500000);
}

TEST(VehicleCatalogueData, PartsCatalogueHasAnEntryPerPart) {
  const auto& p = Catalogue().defaultModifications;
  // Reads the id member of each entry, named by a pointer to member, as a number. Comparing the
  // whole list with range(n) checks the count, the order, gaps and repeats in one go: range(3) is
  // 0, 1, 2.
  auto ids = [](const auto& list, auto member) {
    std::vector<int> out;
    for (const auto& e : list) out.push_back(static_cast<int>(e.*member));
    return out;
  };
  auto range = [](int n) {
    std::vector<int> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out[static_cast<size_t>(i)] = i;
    return out;
  };
  EXPECT_EQ(ids(p.colorSystem.colors, &Colors::modificationColorID), range(54));
  EXPECT_EQ(ids(p.colorSystem.decals, &Decals::modificationDecalID), range(130));
  EXPECT_EQ(ids(p.wheelSystem.wheels, &Wheels::modificationWheelID), range(49));
  EXPECT_EQ(ids(p.spoilerSystem.spoilers, &Spoilers::modificationSpoilerID), range(17));
  EXPECT_EQ(ids(p.roofSystems.roofs, &Roofs::modificationRoofID), range(8));
  EXPECT_EQ(ids(p.neonSystems.neons, &Neons::modificationNeonID), range(8));
  // The flag and the "_Double" in the name must agree in both directions.
  for (const auto& r : p.roofSystems.roofs)
    EXPECT_EQ(r.DoubleSidedActive, EnumName(r.modificationRoofID).find("_Double") != std::string_view::npos);
  EXPECT_FALSE(p.colorSystem.CustomColorSolidPaintMatResourcesName.empty());
  EXPECT_FALSE(p.colorSystem.CustomSkinAndDecalPaintMatResourcesName.empty());
  EXPECT_FALSE(p.colorSystem.CustomSkinPaintMatResourcesName.empty());
}

TEST(VehicleCatalogueData, EveryPartIsFreeOrHasOneWayToGetIt) {
  const auto& p = Catalogue().defaultModifications;
  // Exactly one flag may be set: {false, true, false} passes, while no flag or two flags fail. A
  // part with none could not be obtained, and one with two would have competing ways.
  auto one = [](std::initializer_list<bool> flags) { return std::count(flags.begin(), flags.end(), true) == 1; };
  for (const auto& c : p.colorSystem.colors) {
    EXPECT_TRUE(one({c.FreeColorActive, c.AdColorActive, c.GoldColorActive})) << EnumName(c.modificationColorID);
    // A price is required just for the currency whose flag is set; the others may stay 0.
    if (c.GoldColorActive) {
      EXPECT_GT(c.PriceGold, 0);
    }
  }
  for (const auto& d : p.colorSystem.decals) {
    EXPECT_TRUE(one({d.FreeColorActive, d.AdColorActive, d.GoldColorActive, d.MoneyWheelActive}));
    if (d.GoldColorActive) {
      EXPECT_GT(d.PriceGold, 0);
    }
    if (d.MoneyWheelActive) {
      EXPECT_GT(d.PriceMoney, 0);
    }
  }
  for (const auto& w : p.wheelSystem.wheels) {
    EXPECT_TRUE(one({w.FreeWheelActive, w.AdWheelActive, w.GoldWheelActive, w.MoneyWheelActive}));
    if (w.GoldWheelActive) {
      EXPECT_GT(w.PriceGold, 0);
    }
    if (w.MoneyWheelActive) {
      EXPECT_GT(w.PriceMoney, 0);
    }
  }
  // For spoilers, roofs and neons the flags alone are checked, not the prices.
  for (const auto& s : p.spoilerSystem.spoilers) {
    EXPECT_TRUE(one({s.FreeSpoilerActive, s.AdSpoilerActive, s.GoldSpoilerActive, s.MoneySpoilerActive}));
  }
  for (const auto& r : p.roofSystems.roofs) {
    EXPECT_TRUE(one({r.FreeRoofActive, r.AdRoofActive, r.GoldRoofActive, r.MoneyRoofActive}));
  }
  for (const auto& n : p.neonSystems.neons) {
    EXPECT_TRUE(one({n.FreeNeonActive, n.AdNeonActive, n.GoldNeonActive, n.MoneyNeonActive}));
  }
}

TEST(VehicleCatalogueData, WheelColourSetsHaveFourMaterialsOfTheirOwnSet) {
  const auto& sets = Catalogue().defaultModifications.wheelSystem.wheelColorSets.wheelsSetMaterials;
  ASSERT_EQ(sets.size(), 3u);
  for (size_t s = 0; s < sets.size(); ++s) {
    // Sets sit at the position of their enumeration value, so a set can be fetched by index.
    EXPECT_EQ(static_cast<size_t>(sets[s].wheelColorMaterialSets), s);
    ASSERT_EQ(sets[s].wheelsColors.size(), 4u);
    const auto setName = std::string(EnumName(sets[s].wheelColorMaterialSets));
    for (const auto& c : sets[s].wheelsColors) {
      const auto material = std::string(EnumName(c.wheelColorMaterialNames));
      // A material is named like its set, or like the set plus an underscore and a suffix. The
      // underscore matters: for a set "X", "X" and "X_1" pass but "X1" belongs elsewhere.
      EXPECT_TRUE(material == setName || material.rfind(setName + "_", 0) == 0) << material;
    }
  }
}

}  // namespace
