/*
 * Builds a collection from text in two stages. Checks on the whole text come first: its length,
 * its JSON and its shape; a failure there ends the read with an error and no dataset. After that,
 * trouble costs one record or one field, and each loss is noted in dropped or repaired. The
 * catalogue, when one is passed, supplies the substitutes, first for the label and version, then
 * car by car. Records keep the order of the text.
 */
#include "frame/VehicleDatasetText.h"

#include <set>

#include "platform/engine/EnumName.h"
#include "platform/json/Json.h"
#include "platform/json/ReadFieldByField.h"

namespace {

// Null both without a catalogue and for a car it lacks. The result points into the catalogue's own
// list, so it holds while that list is unchanged.
const VehicleData* CatalogueCar(const VehicleDataset* catalogue, VehicleID id) {
  if (!catalogue) return nullptr;
  for (const VehicleData& car : catalogue->VehicleData) {
    if (car.vehicleID == id) return &car;
  }
  return nullptr;
}

// A missing or null member resets inOut to T{}, whatever the caller put there; a member that is
// present but does not read leaves inOut alone and is reported.
template <class T>
void ReadHeadMember(const json::Value& object, const char* name, T& inOut, std::vector<std::string>& problems) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) {
    inOut = T{};
    return;
  }
  // Read into a separate value, so a read that fails halfway cannot leave inOut half changed.
  T read{};
  if (const json::ReadResult r = json::FromJson(*it, read); r) {
    inOut = std::move(read);
  } else {
    problems.push_back(std::string(name) + ": " + r.error);
  }
}

}  // namespace

VehicleDatasetText VehicleDatasetText::Read(std::string_view text, const VehicleDataset* catalogue) {
  VehicleDatasetText result;
  // Checked before parsing, so an overlong text costs no parse. Exactly 4,194,304 bytes still
  // passes.
  if (text.size() > kMaxTextBytes) {
    result.error = "text of " + std::to_string(text.size()) + " bytes is longer than any collection";
    return result;
  }
  const auto value = json::Parse(text);
  if (!value) {
    result.error = "not valid JSON";
    return result;
  }
  if (!value->is_object()) {
    result.error = "not a collection object";
    return result;
  }
  const auto list = value->find("VehicleData");
  if (list == value->end() || !list->is_array()) {
    result.error = "no VehicleData list";
    return result;
  }
  // The label and version, like every field, fall back on the catalogue's when they do not read.
  VehicleDataset set;
  // Has to come before the two head reads, which keep what they find here when a member does not
  // read.
  if (catalogue) {
    set.VehicleDatasetName = catalogue->VehicleDatasetName;
    set.VehicleDatasetVersion = catalogue->VehicleDatasetVersion;
  }
  ReadHeadMember(*value, "VehicleDatasetName", set.VehicleDatasetName, result.repaired);
  ReadHeadMember(*value, "VehicleDatasetVersion", set.VehicleDatasetVersion, result.repaired);
  std::set<VehicleID> seen;
  for (size_t i = 0; i < list->size(); ++i) {
    const json::Value& element = (*list)[i];
    const std::string where = "VehicleData[" + std::to_string(i) + "]";
    VehicleID id{};
    // A record without its id cannot be told from car 0, so it is left out.
    const auto idValue = element.is_object() ? element.find("vehicleID") : element.end();
    if (!element.is_object() || idValue == element.end() || idValue->is_null()) {
      result.dropped.push_back(where + ": no vehicleID");
      continue;
    }
    if (const json::ReadResult r = json::FromJson(*idValue, id); !r) {
      result.dropped.push_back(where + ".vehicleID: " + r.error);
      continue;
    }
    // The first record of an id wins, even when it is damaged and a later one is sound. With ids
    // 3, 5, 3 the last is dropped as VehicleData[2].
    if (!seen.insert(id).second) {
      result.dropped.push_back(where + ": repeated vehicleID " + std::to_string(static_cast<int>(id)));
      continue;
    }
    const VehicleData* known = CatalogueCar(catalogue, id);
    VehicleData car;
    // A sound record reads in one go; only a damaged one is read field by field.
    if (!json::FromJson(element, car)) {
      VehicleData fallback = known ? *known : VehicleData{};
      // The id did read, so it is put into the fallback too; a default record would carry its own.
      fallback.vehicleID = id;
      car = json::ReadFieldByField(element, fallback, result.repaired, where);
    }
    // A negative number reads without error, so this runs after both ways of reading. A price of
    // -500 becomes the catalogue's 12000, or 0 for a car it lacks.
    if (car.VehiclePrice < 0) {
      const int price = known ? known->VehiclePrice : 0;
      result.repaired.push_back(where + ".VehiclePrice: " + std::to_string(car.VehiclePrice) +
                                " is below 0, the catalogue's " + std::to_string(price) + " stands");
      car.VehiclePrice = price;
    }
    set.VehicleData.push_back(std::move(car));
  }
  result.dataset = std::move(set);
  return result;
}
