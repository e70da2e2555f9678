/*
 * Checks how the car collections of two devices are joined. Purchases are united, so neither side
 * loses a car or a part, while looks such as the fitted wheel or the camber need one winner.
 * TakeTheirLooks decides that winner and its answer is handed to the merges as a flag. MergeParts
 * joins one car, with or without a common base; MergeSaved and MergeCurrent go through whole sets,
 * and MergeCurrent also reports which rental stamps must change in the store. The first argument
 * is changed in place and holds the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/CollectionMerge.h"

namespace {

using List = std::vector<std::string>;

VehicleData Car(VehicleID id, bool bought) {
  VehicleData car;
  car.vehicleID = id;
  car.isBuy = bought;
  return car;
}

// Takes the cars by value and moves them in, so a test can pass a temporary list.
VehicleDataset Of(std::vector<VehicleData> cars, int version = 0) {
  VehicleDataset set;
  set.VehicleDatasetVersion = version;
  set.VehicleData = std::move(cars);
  return set;
}

constexpr VehicleID kPico = VehicleID::ALVESSA_PICO_2012;
constexpr VehicleID kTillo = VehicleID::DORVEN_TILLO_2015;

TEST(CollectionMergeTest, TheirLooksOnlyWhenNothingWaitsHereAndTheirCopyIsNotOlder) {
  // The arguments are whether changes wait here, their version and the version here. Equal
  // versions favour their looks, while a waiting change keeps the looks here even against version
  // 9.
  EXPECT_TRUE(CollectionMerge::TakeTheirLooks(false, 4, 4));
  EXPECT_TRUE(CollectionMerge::TakeTheirLooks(false, 5, 4));
  EXPECT_FALSE(CollectionMerge::TakeTheirLooks(false, 3, 4));
  EXPECT_FALSE(CollectionMerge::TakeTheirLooks(true, 9, 4));
}

TEST(CollectionMergeTest, BoughtListsJoinAndLooksComeFromOneSide) {
  for (const bool takeTheirs : {true, false}) {
    SCOPED_TRACE(takeTheirs ? "their looks" : "my looks");
    VehicleData mine = Car(kPico, true);
    mine.modification.BuyedWheelList = {"W1", "W2"};
    mine.modification.BuyedColorList = {"Red_Metal"};
    mine.modification.CurrentWheelName = "W2";
    mine.modification.CamberFrontValue = 1;
    VehicleData theirs = Car(kPico, true);
    theirs.modification.BuyedWheelList = {"W2", "W3"};
    theirs.modification.BuyedColorList = {"Red", "Blue", ""};
    theirs.modification.BuyedNeonList = {"N1"};
    theirs.modification.CurrentWheelName = "W3";
    theirs.modification.CamberFrontValue = 2;

    CollectionMerge::MergeParts(mine, theirs, takeTheirs);
    const Modification& m = mine.modification;
    EXPECT_EQ(m.CurrentWheelName, takeTheirs ? "W3" : "W2");
    EXPECT_EQ(m.CamberFrontValue, takeTheirs ? 2 : 1);
    // The list of the side whose looks win comes first, and the other side's missing entries are
    // added behind it. W2 is on both lists and appears once.
    EXPECT_EQ(m.BuyedWheelList, takeTheirs ? List({"W2", "W3", "W1"}) : List({"W1", "W2", "W3"}));
    EXPECT_EQ(m.BuyedNeonList, List{"N1"});
    // A colour inside a longer listed name counts as listed; an empty one is never added.
    EXPECT_EQ(m.BuyedColorList, takeTheirs ? List({"Red", "Blue", "", "Red_Metal"}) : List({"Red_Metal", "Blue"}));
  }
}

TEST(CollectionMergeTest, WithABaseEachKindOfLookIsTheSidesThatChangedIt) {
  VehicleData base = Car(kPico, true);
  base.modification.BuyedWheelList = {"W1"};
  base.modification.CurrentWheelName = "W1";
  // There: a wheel, the tuning and a decal bought. Here: a spoiler, and a wheel of its own.
  VehicleData theirs = base;
  theirs.modification.BuyedWheelList = {"W1", "W3"};
  theirs.modification.CurrentWheelName = "W3";
  theirs.modification.CamberFrontValue = 4;
  theirs.modification.FrontHeightValue = 0.2f;
  theirs.modification.ColorDecalActive = true;
  VehicleData changedHere = base;
  changedHere.modification.BuyedSpoilerList = {"S1"};
  changedHere.modification.CurrentSpoilerName = "S1";
  changedHere.modification.BuyedWheelList = {"W1", "W2"};
  changedHere.modification.CurrentWheelName = "W2";
  for (const bool takeTheirs : {true, false}) {
    SCOPED_TRACE(takeTheirs ? "their looks win a tie" : "mine win a tie");
    // A new copy for each round, because MergeParts writes its result into it.
    VehicleData mine = changedHere;
    CollectionMerge::MergeParts(mine, theirs, takeTheirs, &base);
    const Modification& m = mine.modification;
    // Camber, height and decal were changed only there, so they come over in both rounds. The
    // spoiler was changed only here and stays for the same reason.
    EXPECT_EQ(m.CamberFrontValue, 4);
    EXPECT_EQ(m.FrontHeightValue, 0.2f);
    EXPECT_TRUE(m.ColorDecalActive);
    EXPECT_EQ(m.CurrentSpoilerName, "S1");
    // Both sides chose a wheel: the looks rule picks, among wheels both now own.
    EXPECT_EQ(m.CurrentWheelName, takeTheirs ? "W3" : "W2");
    // Given the base, the order is the same in both rounds: the list from here first, then W3.
    EXPECT_EQ(m.BuyedWheelList, List({"W1", "W2", "W3"}));
    EXPECT_EQ(m.BuyedSpoilerList, List{"S1"});
  }
  // Nothing changed here since the base: everything of theirs, whatever the looks rule says.
  VehicleData untouched = base;
  // `false` would favour the looks from here, but a side that equals the base has made no choice
  // to defend.
  CollectionMerge::MergeParts(untouched, theirs, false, &base);
  EXPECT_EQ(untouched.modification.CurrentWheelName, "W3");
  EXPECT_EQ(untouched.modification.CamberFrontValue, 4);
  EXPECT_TRUE(untouched.modification.ColorDecalActive);
}

TEST(CollectionMergeTest, SavedCopyKeepsEveryCarOwnedOnEitherSide) {
  // Each side owns one car the other lacks, so a merge that simply took over one side would lose a
  // car.
  VehicleDataset saved = Of({Car(kPico, false), Car(kTillo, true)});
  const VehicleDataset theirs = Of({Car(kPico, true), Car(kTillo, false)});
  CollectionMerge::MergeSaved(saved, theirs, true);
  EXPECT_TRUE(saved.VehicleData[0].isBuy);
  EXPECT_TRUE(saved.VehicleData[1].isBuy);
}

TEST(CollectionMergeTest, OwnershipAndRentalsAcrossDevices) {
  // One device's view of the same car. A rented car has `bought` set too; the rental flag tells it
  // from an owned one.
  struct Side {
    bool bought;
    bool rented;
    const char* stamp;
  };
  struct Case {
    const char* name;
    Side here;
    Side there;
    bool bought;
    bool rented;
    std::string stampAfter;
    // Whether the stored stamp is written, or deleted when the rental ends.
    bool stampChanges;
    bool stampEnds;
  };
  // Real ownership beats a rental, wherever it lies: the car stays bought, the rental flag goes
  // off and the stamp is empty. With a rental on both sides their stamp wins, so d1 becomes d2.
  const Case cases[] = {
      {"owned there only", {false, false, ""}, {true, false, ""}, true, false, "", false, false},
      {"owned nowhere", {false, false, ""}, {false, false, ""}, false, false, "", false, false},
      {"rented here, bought there", {true, true, "d1"}, {true, false, ""}, true, false, "", true, true},
      {"rented there", {false, false, ""}, {true, true, "d2"}, true, true, "d2", true, false},
      {"rented both, their stamp", {true, true, "d1"}, {true, true, "d2"}, true, true, "d2", true, false},
      {"owned here, rented there", {true, false, ""}, {true, true, "d2"}, true, false, "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VehicleData here = Car(kPico, c.here.bought);
    here.RentDriveAdsActive = c.here.rented;
    here.RentDriveAdsDayTime = c.here.stamp;
    VehicleData there = Car(kPico, c.there.bought);
    there.RentDriveAdsActive = c.there.rented;
    there.RentDriveAdsDayTime = c.there.stamp;
    // The second car is not in the other set, and the version here, 3, is higher than their 2.
    VehicleDataset mine = Of({here, Car(kTillo, true)}, 3);

    const auto changes = CollectionMerge::MergeCurrent(mine, Of({there}, 2), false);
    const VehicleData& car = mine.VehicleData[0];
    EXPECT_EQ(car.isBuy, c.bought);
    EXPECT_EQ(car.RentDriveAdsActive, c.rented);
    EXPECT_EQ(car.RentDriveAdsDayTime, c.stampAfter);
    // The merge itself doesn't write the stamps; it returns at most one change for this car, and
    // none where the stamp was already right.
    ASSERT_EQ(changes.size(), c.stampChanges ? 1u : 0u);
    if (c.stampChanges) {
      EXPECT_EQ(changes[0].vehicleID, kPico);
      // A change without a stamp stands for deletion, one with a stamp for the text to write.
      EXPECT_EQ(changes[0].stamp.has_value(), !c.stampEnds);
      if (changes[0].stamp) {
        EXPECT_EQ(*changes[0].stamp, c.stampAfter);
      }
    }
    EXPECT_TRUE(mine.VehicleData[1].isBuy);  // a car absent there is left alone
    EXPECT_EQ(mine.VehicleDatasetVersion, 3);
  }
}

TEST(CollectionMergeTest, VersionStepsToTheHigher) {
  // The sets are empty, so the version must step from 2 to 7 without any car to merge.
  VehicleDataset mine = Of({}, 2);
  CollectionMerge::MergeCurrent(mine, Of({}, 7), true);
  EXPECT_EQ(mine.VehicleDatasetVersion, 7);
}

}  // namespace
