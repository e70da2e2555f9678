#include "frame/VehicleDatasetText.h"

#include <set>

#include "platform/json/Json.h"

namespace {

// Reads one member into `out` when present and not null; false with the reason otherwise.
template <class T>
bool ReadMember(const json::Value& object, const char* name, T& out, std::string& error) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return true;
  const auto r = json::FromJson(*it, out);
  if (!r) error = std::string(name) + ": " + r.error;
  return r.Ok();
}

}  // namespace

VehicleDatasetText VehicleDatasetText::Read(std::string_view text) {
  VehicleDatasetText result;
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
  VehicleDataset set;
  if (!ReadMember(*value, "VehicleDatasetName", set.VehicleDatasetName, result.error) ||
      !ReadMember(*value, "VehicleDatasetVersion", set.VehicleDatasetVersion, result.error)) {
    return result;
  }
  std::set<VehicleID> seen;
  for (size_t i = 0; i < list->size(); ++i) {
    const json::Value& element = (*list)[i];
    const std::string where = "VehicleData[" + std::to_string(i) + "]";
    // A record without its id cannot be told from car 0, so it is left out too.
    if (!element.is_object() || !element.contains("vehicleID") || element["vehicleID"].is_null()) {
      result.dropped.push_back(where + ": no vehicleID");
      continue;
    }
    VehicleData car;
    if (const auto r = json::FromJson(element, car); !r) {
      result.dropped.push_back(where + "." + r.error);
      continue;
    }
    if (!seen.insert(car.vehicleID).second) {
      result.dropped.push_back(where + ": repeated vehicleID " + std::to_string(static_cast<int>(car.vehicleID)));
      continue;
    }
    set.VehicleData.push_back(std::move(car));
  }
  result.dataset = std::move(set);
  return result;
}
