/*
 * Turns the two JSON texts of the vehicle data into one VehicleCatalogue, or into an error that
 * names the file and the place. ReadFile parses a text and lets EditorReader walk the target type:
 * records hand their members to a Visitor through Fields, and lists and records recurse with a
 * growing path. The first failure is kept in the reader and stops the rest. The compiled-in data
 * takes the same route once and is then held for the life of the program.
 */
#include "frame/VehicleCatalogue.h"

#include <set>
#include <type_traits>

#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "platform/files/EmbeddedAssets.h"
#include "platform/json/Json.h"

namespace content {
namespace {

// The top level of cars.json.
struct CarsFile {
  std::vector<VehicleID> VehicleSort;
  float SpeedSliderRate = 0;
  float AccelerationSliderRate = 0;
  float TorqueSliderRate = 0;
  float ControlSliderMaxRate = 0;
  VehicleDataset saveVehicleDataset;

  // The quoted names are the JSON keys. A member left out here makes its key in the file an
  // unknown member, and so an error.
  template <class V>
  void Fields(V& v) {
    v("VehicleSort", VehicleSort);
    v("SpeedSliderRate", SpeedSliderRate);
    v("AccelerationSliderRate", AccelerationSliderRate);
    v("TorqueSliderRate", TorqueSliderRate);
    v("ControlSliderMaxRate", ControlSliderMaxRate);
    v("saveVehicleDataset", saveVehicleDataset);
  }
};

// Lists read element by element, so lists of enumerations take names; lists of numbers
// (byte arrays) go through the ordinary reader.
template <class T>
struct IsElementList : std::false_type {};
// A list of VehicleID is read element by element, while a list of bytes is not, because bytes are
// arithmetic.
template <class T>
struct IsElementList<std::vector<T>> : std::bool_constant<!std::is_arithmetic_v<T>> {};

// Reads the editor form: like json::Read, but enumerations by name and no unknown members.
class EditorReader {
 public:
  // Empty means no failure so far; the Visitor relies on this to stop after the first one.
  std::string error;

  // Picks one of four readings at compile time: record, named enumeration, element list, or the
  // ordinary JSON reader. The path in where grows with each level, so a failure deep inside can be
  // reported as, for example, VehicleData[3].info.
  template <class T>
  bool ReadValue(const json::Value& v, T& out, const std::string& where) {
    if constexpr (json::Record<T>) {
      if (!v.is_object()) return Fail(where, "expected an object");
      Visitor visitor{*this, v, where, {}};
      out.Fields(visitor);
      // Fields gives no result back, so a failed member shows only through error. Testing it first
      // also keeps the member check below from replacing the real cause.
      if (!error.empty()) return false;
      // By now seen holds each name the type asked for, so a key outside it belongs to no member.
      for (const auto& [key, unused] : v.items()) {
        if (!visitor.seen.count(key)) return Fail(Join(where, key), "unknown member");
      }
      return true;
    } else if constexpr (json::NamedEnum<T>) {
      if (!v.is_string()) return Fail(where, "expected an enumeration name");
      const auto value = engine::EnumFromName<T>(v.get<std::string>());
      if (!value) return Fail(where, "\"" + v.get<std::string>() + "\" is not a value name");
      out = *value;
      return true;
    } else if constexpr (IsElementList<T>::value) {
      if (!v.is_array()) return Fail(where, "expected a list");
      // The list is built aside and moved into out only when complete, so a bad element leaves
      // out's former list whole.
      T list(v.size());
      for (size_t i = 0; i < v.size(); ++i) {
        if (!ReadValue(v[i], list[i], where + "[" + std::to_string(i) + "]")) return false;
      }
      out = std::move(list);
      return true;
    } else {
      if (const auto r = json::FromJson(v, out); !r) return Fail(where, r.error);
      return true;
    }
  }

 private:
  struct Visitor {
    EditorReader& reader;
    const json::Value& in;
    std::string where;
    std::set<std::string, std::less<>> seen;

    template <class M>
    void operator()(std::string_view name, M& member) {
      // The name is noted even when the file lacks it, since seen describes the type and not the
      // data.
      seen.emplace(name);
      if (!reader.error.empty()) return;
      auto it = in.find(name);
      if (it == in.end()) return;  // the type's default, as in stored records
      reader.ReadValue(*it, member, Join(where, name));
    }
  };

  // The top level has an empty path, so its members appear without a leading dot.
  static std::string Join(const std::string& where, std::string_view name) {
    return where.empty() ? std::string(name) : where + "." + std::string(name);
  }
  // Returns false every time, so that callers can record a failure and leave in one statement.
  bool Fail(const std::string& where, std::string_view what) {
    error = where + ": " + std::string(what);
    return false;
  }
};

// Returns an empty string on success. On failure out may already hold some members, so the caller
// must discard it.
template <class T>
std::string ReadFile(std::string_view text, std::string_view file, T& out) {
  const auto parsed = json::Parse(text);
  if (!parsed) return std::string(file) + ": not valid JSON";
  EditorReader reader;
  if (!reader.ReadValue(*parsed, out, "")) return std::string(file) + ": " + reader.error;
  return {};
}

}  // namespace

VehicleCatalogueResult ConvertVehicleCatalogue(std::string_view carsJson, std::string_view partsJson) {
  VehicleCatalogueResult result;
  CarsFile cars;
  DefaultModifications parts;
  result.error = ReadFile(carsJson, "cars.json", cars);
  // The parts text is read only when the cars were good, so error reports one file at a time.
  if (result.error.empty()) result.error = ReadFile(partsJson, "parts.json", parts);
  if (!result.error.empty()) return result;
  // The catalogue is created only after both reads succeeded, so a result carries either a
  // catalogue or an error, not both.
  VehicleCatalogue& catalogue = result.catalogue.emplace();
  catalogue.VehicleSort = std::move(cars.VehicleSort);
  catalogue.SpeedSliderRate = cars.SpeedSliderRate;
  catalogue.AccelerationSliderRate = cars.AccelerationSliderRate;
  catalogue.TorqueSliderRate = cars.TorqueSliderRate;
  catalogue.ControlSliderMaxRate = cars.ControlSliderMaxRate;
  catalogue.saveVehicleDataset = std::move(cars.saveVehicleDataset);
  catalogue.defaultModifications = std::move(parts);
  return result;
}

const VehicleCatalogueResult& BuiltInVehicleCatalogueResult() {
  // The initialiser of a local static runs once, even when several threads call first, so later
  // calls return the same result without converting again.
  static const VehicleCatalogueResult result = [] {
    const auto cars = assets::Find("vehicles/cars.json");
    const auto parts = assets::Find("vehicles/parts.json");
    if (!cars || !parts) return VehicleCatalogueResult{std::nullopt, "vehicles/cars.json or vehicles/parts.json missing"};
    return ConvertVehicleCatalogue(*cars, *parts);
  }();
  return result;
}

const VehicleCatalogue& BuiltInVehicleCatalogue() {
  // Logging inside the initialiser is what limits the error to one line. Callers get a valid
  // reference even then, with empty lists and zero rates.
  static const VehicleCatalogue catalogue = [] {
    const auto& result = BuiltInVehicleCatalogueResult();
    if (!result.catalogue) {
      engine::Log::Error("VehicleCatalogue -> " + result.error);
      return VehicleCatalogue{};
    }
    return *result.catalogue;
  }();
  return catalogue;
}

}  // namespace content
