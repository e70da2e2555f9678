#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/VehicleDataset.h"

// A stored or downloaded collection text, read record by record: one bad record (an id
// outside the enumeration, a repeated id, a wrong type) is left out alone instead of
// failing the whole collection; a text without the collection's shape is broken.
struct VehicleDatasetText {
  std::optional<VehicleDataset> dataset;  // nothing when the text is broken
  std::string error;                      // why it is broken
  std::vector<std::string> dropped;       // one line per record left out

  bool Clean() const { return dataset.has_value() && dropped.empty(); }

  static VehicleDatasetText Read(std::string_view text);
};
