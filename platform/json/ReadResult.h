#pragma once
#include <string>

namespace json {

enum class ReadStatus {
  Ok,
  BadText,     // not JSON at all
  WrongType,   // a member holds another kind of value than its field (or a fraction for a whole number)
  OutOfRange,  // a number too large for its field, or an enumeration value it does not have
};

// What a read did. On anything but Ok the target was left as it was.
struct ReadResult {
  ReadStatus status = ReadStatus::Ok;
  std::string error;  // where and what, e.g. "VehicleData[2].vehicleID: 58 is not a value of the enumeration"

  bool Ok() const { return status == ReadStatus::Ok; }
  explicit operator bool() const { return Ok(); }
};

}  // namespace json
