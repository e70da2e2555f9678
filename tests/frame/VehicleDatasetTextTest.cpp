// Reading stored and downloaded collections that may be damaged.
#include <gtest/gtest.h>

#include <string>

#include "frame/VehicleDatasetText.h"

namespace {

TEST(VehicleDatasetText, ReadsAGoodCollection) {
  const auto r = VehicleDatasetText::Read(
      R"({"VehicleDatasetName": "SortedVehicles", "VehicleDatasetVersion": 7,
          "VehicleData": [{"vehicleID": 3, "isBuy": true}, {"vehicleID": 0}]})");
  ASSERT_TRUE(r.dataset);
  EXPECT_TRUE(r.Clean());
  EXPECT_EQ(r.dataset->VehicleDatasetName, "SortedVehicles");
  EXPECT_EQ(r.dataset->VehicleDatasetVersion, 7);
  ASSERT_EQ(r.dataset->VehicleData.size(), 2u);
  EXPECT_EQ(r.dataset->VehicleData[0].vehicleID, VehicleID{3});
  EXPECT_TRUE(r.dataset->VehicleData[0].isBuy);
}

TEST(VehicleDatasetText, BrokenShapesAreErrors) {
  const char* cases[] = {
      "", "not json", "[1, 2]", "{}", R"({"VehicleData": 5})", R"({"VehicleData": {}})",
      R"({"VehicleDatasetVersion": "seven", "VehicleData": []})",
      R"({"VehicleDatasetVersion": 7.5, "VehicleData": []})",
      R"({"VehicleDatasetName": 3, "VehicleData": []})",
  };
  for (const char* text : cases) {
    const auto r = VehicleDatasetText::Read(text);
    EXPECT_FALSE(r.dataset) << text;
    EXPECT_FALSE(r.error.empty()) << text;
  }
}

TEST(VehicleDatasetText, BadRecordsAreLeftOutAloneWithAReason) {
  const auto r = VehicleDatasetText::Read(
      R"({"VehicleDatasetVersion": 4, "VehicleData": [
          {"vehicleID": 58}, {"vehicleID": -2}, {"vehicleID": 5, "isBuy": true}, {"vehicleID": 5},
          {"isBuy": true}, null, 7, {"vehicleID": 6, "VehiclePrice": "cheap"}, {"vehicleID": 57}]})");
  ASSERT_TRUE(r.dataset);
  EXPECT_FALSE(r.Clean());
  ASSERT_EQ(r.dataset->VehicleData.size(), 2u);
  EXPECT_EQ(r.dataset->VehicleData[0].vehicleID, VehicleID{5});
  EXPECT_TRUE(r.dataset->VehicleData[0].isBuy);  // the first of a repeated id stays
  EXPECT_EQ(r.dataset->VehicleData[1].vehicleID, VehicleID{57});
  ASSERT_EQ(r.dropped.size(), 7u);
  EXPECT_NE(r.dropped[0].find("VehicleData[0].vehicleID"), std::string::npos) << r.dropped[0];
  EXPECT_NE(r.dropped[2].find("repeated vehicleID 5"), std::string::npos) << r.dropped[2];
  EXPECT_NE(r.dropped[6].find("VehicleData[7].VehiclePrice"), std::string::npos) << r.dropped[6];
}

}  // namespace
