// Reading stored and downloaded collections that may be damaged.
#include <gtest/gtest.h>

#include <string>

#include "frame/VehicleDatasetText.h"

namespace {

// These tests give VehicleDatasetText::Read a JSON text, in some cases with a catalogue, and check
// how much of a damaged collection survives. A text whose overall shape is wrong gives no dataset
// and an error. A bad field is replaced from the catalogue, or from the record's defaults, and
// listed in repaired. A record that cannot be identified is left out and listed in dropped, while
// its neighbours stay. Damage should cost as little as possible, because the records say which
// cars the player owns.
TEST(VehicleDatasetText, ReadsAGoodCollection) {
  const auto r = VehicleDatasetText::Read(
      R"({"VehicleDatasetName": "SortedVehicles", "VehicleDatasetVersion": 7,
          "VehicleData": [{"vehicleID": 3, "isBuy": true}, {"vehicleID": 0}]})");
  ASSERT_TRUE(r.dataset);
  // The second record has nothing but an id and the result is still clean, so a field that is
  // absent is not reported as a repair.
  EXPECT_TRUE(r.Clean());
  EXPECT_EQ(r.dataset->VehicleDatasetName, "SortedVehicles");
  EXPECT_EQ(r.dataset->VehicleDatasetVersion, 7);
  ASSERT_EQ(r.dataset->VehicleData.size(), 2u);
  EXPECT_EQ(r.dataset->VehicleData[0].vehicleID, VehicleID{3});
  EXPECT_TRUE(r.dataset->VehicleData[0].isBuy);
}

TEST(VehicleDatasetText, BrokenShapesAreErrors) {
  // An object without VehicleData is an error as well, because an empty collection in its place
  // would look like a player who owns no cars.
  const char* cases[] = {
      "", "not json", "[1, 2]", "{}", R"({"VehicleData": 5})", R"({"VehicleData": {}})",
  };
  for (const char* text : cases) {
    const auto r = VehicleDatasetText::Read(text);
    EXPECT_FALSE(r.dataset) << text;
    EXPECT_FALSE(r.error.empty()) << text;
  }
  // The text is well-formed JSON, so its length is the one thing wrong with it: the name alone
  // fills kMaxTextBytes and the text around it goes over the limit.
  const auto huge = VehicleDatasetText::Read(
      std::string(R"({"VehicleData": [{"vehicleID": 1, "VehicleName": ")") +
      std::string(VehicleDatasetText::kMaxTextBytes, 'x') + "\"}]}");
  EXPECT_FALSE(huge.dataset);
  EXPECT_NE(huge.error.find("longer than any collection"), std::string::npos) << huge.error;
}

TEST(VehicleDatasetText, ABadLabelOrVersionTakesTheCatalogues) {
  VehicleDataset catalogue;
  catalogue.VehicleDatasetName = "Catalogue";
  catalogue.VehicleDatasetVersion = 2;
  const char* cases[] = {
      R"({"VehicleDatasetVersion": "seven", "VehicleDatasetName": "Mine", "VehicleData": []})",
      R"({"VehicleDatasetVersion": 7.5, "VehicleDatasetName": "Mine", "VehicleData": []})",
      R"({"VehicleDatasetName": 3, "VehicleDatasetVersion": 9, "VehicleData": []})",
  };
  // Only the bad one of the two values is replaced. "seven" and 7.5 both give the catalogue's
  // version 2 beside the text's own name, and the name 3 gives "Catalogue" beside the text's
  // version 9.
  const std::pair<std::string, int> expected[] = {{"Mine", 2}, {"Mine", 2}, {"Catalogue", 9}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto r = VehicleDatasetText::Read(cases[i], &catalogue);
    ASSERT_TRUE(r.dataset) << cases[i];
    EXPECT_FALSE(r.Clean());
    EXPECT_EQ(r.repaired.size(), 1u) << cases[i];
    EXPECT_EQ(r.dataset->VehicleDatasetName, expected[i].first);
    EXPECT_EQ(r.dataset->VehicleDatasetVersion, expected[i].second);
  }
}

TEST(VehicleDatasetText, ABadFieldTakesTheCataloguesValueAndTheCarStaysOwned) {
  VehicleDataset catalogue;
  VehicleData shop;
  shop.vehicleID = VehicleID{6};
  shop.VehiclePrice = 45000;
  // This differs from the text's Spoiler_12 on purpose, so the result shows that good fields are
  // kept when others in the same record are replaced.
  shop.modification.CurrentSpoilerName = "Spoiler_1";
  shop.modification.CamberFrontValue = 1.5f;
  catalogue.VehicleData = {shop};
  // Car 6 has three bad fields: a price that is a number but negative, bytes given as a text, and
  // a camber given as a text. Car 7 has one, an isBuy that is not a boolean.
  const auto r = VehicleDatasetText::Read(
      R"({"VehicleDatasetVersion": 4, "VehicleData": [
          {"vehicleID": 6, "isBuy": true, "VehiclePrice": -45000,
           "modification": {"ColorDecalTextureBytes": "broken", "CamberFrontValue": "left",
                            "CurrentSpoilerName": "Spoiler_12", "BuyedSpoilerList": ["Spoiler_12"]}},
          {"vehicleID": 7, "isBuy": "yes", "VehiclePrice": 900}]})",
      &catalogue);
  ASSERT_TRUE(r.dataset);
  ASSERT_EQ(r.dataset->VehicleData.size(), 2u);
  EXPECT_TRUE(r.dropped.empty());
  const VehicleData& paid = r.dataset->VehicleData[0];
  EXPECT_TRUE(paid.isBuy);
  EXPECT_EQ(paid.VehiclePrice, 45000);
  EXPECT_TRUE(paid.modification.ColorDecalTextureBytes.empty());
  EXPECT_EQ(paid.modification.CamberFrontValue, 1.5f);
  EXPECT_EQ(paid.modification.CurrentSpoilerName, "Spoiler_12");
  EXPECT_EQ(paid.modification.BuyedSpoilerList, std::vector<std::string>{"Spoiler_12"});
  // A car the catalogue lacks falls back on the record's defaults.
  EXPECT_FALSE(r.dataset->VehicleData[1].isBuy);
  EXPECT_EQ(r.dataset->VehicleData[1].VehiclePrice, 900);
  // Three repairs belong to car 6 and one to car 7. Within a record they do not follow the text:
  // the decal bytes are reported first although the price is written before them.
  ASSERT_EQ(r.repaired.size(), 4u);
  EXPECT_NE(r.repaired[0].find("VehicleData[0].modification.ColorDecalTextureBytes"), std::string::npos);
  EXPECT_NE(r.repaired[3].find("VehicleData[1].isBuy"), std::string::npos) << r.repaired[3];
}

TEST(VehicleDatasetText, ANumberBeyondAnyRangeIsOneBadFieldNotABadCollection) {
  VehicleDataset catalogue;
  VehicleData shop;
  shop.vehicleID = VehicleID{6};
  shop.modification.CamberFrontValue = 1.5f;
  catalogue.VehicleData = {shop};
  // Each value lies beyond the largest double, about 1.8e308. Two say so by their exponent and the
  // last by its digits alone, so looking for an "e" would not be enough to find them.
  for (const char* number : {"1e400", "-1e400", "1" "00000000000000000000000000000000000000000000000000000000000000000"
                                                 "00000000000000000000000000000000000000000000000000000000000000000"
                                                 "00000000000000000000000000000000000000000000000000000000000000000"
                                                 "00000000000000000000000000000000000000000000000000000000000000000"
                                                 "00000000000000000000000000000000000000000000000000000000000000000"}) {
    SCOPED_TRACE(number);
    const auto r = VehicleDatasetText::Read(std::string(R"({"VehicleDatasetVersion": 4, "VehicleData": [
          {"vehicleID": 6, "isBuy": true, "modification": {"CamberFrontValue": )") +
                                                number + R"(, "CurrentSpoilerName": "1e400"}},
          {"vehicleID": 7, "isBuy": true}]})",
                                            &catalogue);
    ASSERT_TRUE(r.dataset);
    ASSERT_EQ(r.dataset->VehicleData.size(), 2u);
    EXPECT_TRUE(r.dataset->VehicleData[0].isBuy);
    // The car after the bad number must survive too, which shows that reading goes on past it.
    EXPECT_TRUE(r.dataset->VehicleData[1].isBuy);
    EXPECT_EQ(r.dataset->VehicleData[0].modification.CamberFrontValue, 1.5f);
    EXPECT_EQ(r.dataset->VehicleData[0].modification.CurrentSpoilerName, "1e400");  // a text stays a text
    ASSERT_EQ(r.repaired.size(), 1u);
    EXPECT_NE(r.repaired[0].find("CamberFrontValue"), std::string::npos) << r.repaired[0];
  }
}

TEST(VehicleDatasetText, BadRecordsAreLeftOutAloneWithAReason) {
  // By position, 0 and 1 have ids out of range, 3 repeats the id of 2, 4 has no id, and 5 and 6
  // are not objects. That makes six dropped and leaves cars 5, 6 and 57; 57 is accepted where 58
  // is not.
  const auto r = VehicleDatasetText::Read(
      R"({"VehicleDatasetVersion": 4, "VehicleData": [
          {"vehicleID": 58}, {"vehicleID": -2}, {"vehicleID": 5, "isBuy": true}, {"vehicleID": 5},
          {"isBuy": true}, null, 7, {"vehicleID": 6, "VehiclePrice": "cheap"}, {"vehicleID": 57}]})");
  ASSERT_TRUE(r.dataset);
  EXPECT_FALSE(r.Clean());
  ASSERT_EQ(r.dataset->VehicleData.size(), 3u);
  EXPECT_EQ(r.dataset->VehicleData[0].vehicleID, VehicleID{5});
  EXPECT_TRUE(r.dataset->VehicleData[0].isBuy);  // the first of a repeated id stays
  // A bad field alone does not cost the record.
  EXPECT_EQ(r.dataset->VehicleData[1].vehicleID, VehicleID{6});
  EXPECT_EQ(r.dataset->VehicleData[2].vehicleID, VehicleID{57});
  ASSERT_EQ(r.dropped.size(), 6u);
  EXPECT_NE(r.dropped[0].find("VehicleData[0].vehicleID"), std::string::npos) << r.dropped[0];
  // The third reason belongs to the record at position 3, since position 2 was kept.
  EXPECT_NE(r.dropped[2].find("repeated vehicleID 5"), std::string::npos) << r.dropped[2];
  ASSERT_EQ(r.repaired.size(), 1u);
  // The path gives the place in the text that was read: the record at position 7 there is at index
  // 1 in the result.
  EXPECT_NE(r.repaired[0].find("VehicleData[7].VehiclePrice"), std::string::npos) << r.repaired[0];
}

}  // namespace
