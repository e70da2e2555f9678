// The stored form of the vehicle records.
#include <gtest/gtest.h>

#include <string>

#include "frame/VehicleCatalogue.h"
#include "frame/VehicleDataset.h"
#include "platform/json/Json.h"

namespace {

// Pins down the JSON text of the vehicle records by writing them with json::Write, reading them
// back with json::Read and looking at single members through json::Parse. Covered are a record
// that lacks members, the number and order of the members written, the form of enumerations and
// colours, the refusal of enumeration values out of range, and a round trip of the built-in
// catalogue. The tests share no state, so their order does not matter.
TEST(VehicleRecordsJson, RecordOlderThanPaintReadsReflectionZeroAndEmptyLists) {
  Modification m;
  // Both members start with other values, so the checks below prove that the read resets what the
  // text lacks.
  m.currentColorReflectionValue = 0.7f;
  m.BuyedSpoilerList = {"Spoiler_2"};
  ASSERT_TRUE(json::Read(R"({"CurrentSpoilerName": "Spoiler_2", "Unknown": 5})", m));
  EXPECT_EQ(m.currentColorReflectionValue, 0.0f);
  EXPECT_TRUE(m.BuyedSpoilerList.empty());
  EXPECT_TRUE(m.BuyedColorList.empty());
  EXPECT_EQ(m.CurrentSpoilerName, "Spoiler_2");
}

TEST(VehicleRecordsJson, WritesEveryMemberInFieldOrderWithEmptyTextsAndLists) {
  const std::string text = json::Write(Modification{});
  const auto value = json::Parse(text);
  ASSERT_TRUE(value);
  ASSERT_EQ(value->size(), 32u);
  // Order shows in the text; the parsed form is kept by key.
  EXPECT_TRUE(text.starts_with(R"({"defaultColorMainColor":{)")) << text.substr(0, 40);
  const size_t last = text.rfind(R"(,"RearHeightValue":)");
  ASSERT_NE(last, std::string::npos);
  // The text searched for is 19 characters long, so the search starts at the value; a quote from
  // there on would open another key.
  EXPECT_EQ(text.find('"', last + 19), std::string::npos) << "a member after RearHeightValue";
  EXPECT_EQ((*value)["OldSkinName"], "");
  EXPECT_EQ((*value)["CurrentSpoilerName"], "");
  EXPECT_TRUE((*value)["BuyedWheelList"].is_array());
  EXPECT_TRUE((*value)["ColorDecalTextureBytes"].is_array());

  Modification back;
  // Set beforehand so that an empty text in the JSON is seen to overwrite, not merely to be
  // skipped.
  back.OldSkinName = "x";
  ASSERT_TRUE(json::Read(text, back));
  EXPECT_EQ(back.OldSkinName, "");
}

TEST(VehicleRecordsJson, EnumerationsAreNumbersAndColoursFourFloats) {
  VehicleData car;
  car.vehicleID = VehicleID{57};
  car.vehicleType = VehicleCategory::SUPERSPORT;
  car.modification.CurrentNeonColor = {1, 0.5f, 0, 1};
  const auto value = json::Parse(json::Write(car));
  ASSERT_TRUE(value);
  EXPECT_EQ((*value)["vehicleID"], 57);
  EXPECT_EQ((*value)["vehicleType"], 5);
  EXPECT_NE(json::Write(car).find(R"("CurrentNeonColor":{"r":1.0,"g":0.5,"b":0.0,"a":1.0})"), std::string::npos);
  VehicleData back;
  ASSERT_TRUE(json::Read(json::Write(car), back));
  EXPECT_EQ(back.vehicleID, VehicleID::KORDANA_VELOCITAR_2024);
  EXPECT_EQ(back.modification.CurrentNeonColor, (engine::Color{1, 0.5f, 0, 1}));
}

TEST(VehicleRecordsJson, EnumerationValuesOutsideTheirRangeAreErrors) {
  struct Case {
    const char* text;
    const char* where;
  };
  // 58 and 6 come right after 57 and 5, which the test above reads back.
  const Case cases[] = {
      {R"({"VehicleData": [{"vehicleID": 58}]})", "VehicleData[0].vehicleID"},
      {R"({"VehicleData": [{"vehicleID": -1}]})", "VehicleData[0].vehicleID"},
      {R"({"VehicleData": [{"vehicleType": 6}]})", "VehicleData[0].vehicleType"},
      {R"({"VehicleData": [{"modification": {"defaultModificationWheelID": 49}}]})", "defaultModificationWheelID"},
  };
  for (const auto& c : cases) {
    VehicleDataset set;
    const auto r = json::Read(c.text, set);
    EXPECT_EQ(r.status, json::ReadStatus::OutOfRange) << c.text;
    EXPECT_NE(r.error.find(c.where), std::string::npos) << r.error;
  }
}

TEST(VehicleRecordsJson, TheWholeCatalogueSurvivesAWriteAndRead) {
  const VehicleDataset& catalogue = content::BuiltInVehicleCatalogue().saveVehicleDataset;
  const std::string text = json::Write(catalogue);
  VehicleDataset back;
  ASSERT_TRUE(json::Read(text, back));
  EXPECT_EQ(back.VehicleData.size(), 58u);
  // Comparing texts covers all written members without an equality operator on the records.
  EXPECT_EQ(json::Write(back), text);
}

}  // namespace
