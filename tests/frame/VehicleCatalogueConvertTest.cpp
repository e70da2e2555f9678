// The converter that turns the editor files into the catalogue.
#include <gtest/gtest.h>

#include <string>

#include "frame/VehicleCatalogue.h"

namespace {

// A valid parts text with a single spoiler, passed along by the cases that break just the car
// text, so that their error can come from one side alone.
const char* kParts = R"({"spoilerSystem": {"spoilers": [{"modificationSpoilerID": "Spoiler_3", "PaintMatIndex": 1}]}})";

// Wraps one car object in an otherwise valid car file. The car lands at index 0 of the list, which
// is why the expected error paths below begin with VehicleData[0].
std::string Cars(const std::string& car) {
  return R"({"VehicleSort": ["DORVEN_TILLO_2015"], "SpeedSliderRate": 380,
             "saveVehicleDataset": {"VehicleDatasetName": "Test", "VehicleData": [)" + car + "]}}";
}

TEST(VehicleCatalogueConvert, ReadsEnumerationsByNameAndLeavesTheRestAtDefaults) {
  const auto r = content::ConvertVehicleCatalogue(
      Cars(R"({"vehicleID": "DORVEN_TILLO_2015", "vehicleType": "SUV",
               "modification": {"defaultModificationWheelID": "Wheel_DORVEN_KTZ6", "BuyedWheelList": ["Wheel_DORVEN_KTZ6"]}})"),
      kParts);
  // Stops with the converter's message on failure, because dereferencing an empty catalogue on the
  // next line would be undefined.
  ASSERT_TRUE(r.catalogue) << r.error;
  const auto& c = *r.catalogue;
  ASSERT_EQ(c.VehicleSort.size(), 1u);
  EXPECT_EQ(c.VehicleSort[0], VehicleID::DORVEN_TILLO_2015);
  EXPECT_EQ(c.SpeedSliderRate, 380.0f);
  ASSERT_EQ(c.saveVehicleDataset.VehicleData.size(), 1u);
  const auto& car = c.saveVehicleDataset.VehicleData[0];
  EXPECT_EQ(car.vehicleID, VehicleID::DORVEN_TILLO_2015);
  EXPECT_EQ(car.vehicleType, VehicleCategory::SUV);
  EXPECT_EQ(car.modification.defaultModificationWheelID, ModificationWheelID::Wheel_DORVEN_KTZ6);
  EXPECT_EQ(car.modification.BuyedWheelList, std::vector<std::string>{"Wheel_DORVEN_KTZ6"});
  // The input names neither member, so both must keep the defaults of the record: not owned, price
  // 0.
  EXPECT_FALSE(car.isBuy);
  EXPECT_EQ(car.VehiclePrice, 0);
  ASSERT_EQ(c.defaultModifications.spoilerSystem.spoilers.size(), 1u);
  EXPECT_EQ(c.defaultModifications.spoilerSystem.spoilers[0].modificationSpoilerID, ModificationSpoilerID::Spoiler_3);
  EXPECT_EQ(c.defaultModifications.spoilerSystem.spoilers[0].PaintMatIndex, 1);
}

TEST(VehicleCatalogueConvert, BrokenDataIsAnErrorThatSaysWhere) {
  struct Case {
    std::string cars, parts, fragment;
  };
  // Member names are matched with their exact case: vehicleId is reported as unknown although
  // vehicleID exists. The last two rows show that the message also names the file at fault,
  // cars.json or parts.json.
  const Case cases[] = {
      {Cars(R"({"vehicleID": "NO_SUCH_CAR"})"), kParts, "VehicleData[0].vehicleID"},
      {Cars(R"({"vehicleID": 3})"), kParts, "expected an enumeration name"},
      {Cars(R"({"vehicleId": "DORVEN_TILLO_2015"})"), kParts, "VehicleData[0].vehicleId: unknown member"},
      {Cars(R"({"VehiclePrice": "cheap"})"), kParts, "VehicleData[0].VehiclePrice"},
      {Cars(R"({"modification": {"defaultModificationWheelID": "Wheel_NONE"}})"), kParts, "defaultModificationWheelID"},
      {"{", kParts, "cars.json: not valid JSON"},
      {Cars("{}"), R"({"roofSystems": {"roofs": [{"modificationRoofID": "Roof_9"}]}})", "parts.json: roofSystems.roofs[0]"},
  };
  for (const auto& c : cases) {
    const auto r = content::ConvertVehicleCatalogue(c.cars, c.parts);
    // A failed conversion must not hand out a partly filled catalogue; the error text is searched
    // for the fragment, so wording around it may change.
    EXPECT_FALSE(r.catalogue) << c.fragment;
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
  }
}

}  // namespace
