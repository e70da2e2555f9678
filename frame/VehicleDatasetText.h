#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/VehicleDataset.h"

// A stored or downloaded collection text, read record by record and field by field: a field
// that does not read takes the catalogue's value for that car (or the record default when the
// catalogue lacks the car) and is reported; a record is left out only when it has no usable
// id or repeats one. A negative price is not the car's price: the catalogue's stands. A text
// without the collection's shape, or longer than any collection, is broken.
struct VehicleDatasetText {
  std::optional<VehicleDataset> dataset;  // nothing when the text is broken
  std::string error;                      // why it is broken
  std::vector<std::string> dropped;       // one line per record left out
  std::vector<std::string> repaired;      // one line per field that took the catalogue's value

  bool Clean() const { return dataset.has_value() && dropped.empty() && repaired.empty(); }

  // Far beyond a full collection with every part bought.
  static constexpr size_t kMaxTextBytes = 4u << 20;

  static VehicleDatasetText Read(std::string_view text, const VehicleDataset* catalogue = nullptr);
};
