#pragma once
#include <string>
#include <vector>

#include "frame/VehicleData.h"

// The player's car collection, stored as one JSON text.
struct VehicleDataset {
  std::string VehicleDatasetName;
  // Save counter: one more on every store that is also uploaded.
  int VehicleDatasetVersion = 0;
  std::vector<::VehicleData> VehicleData;

  template <class V>
  void Fields(V& v) {
    v("VehicleDatasetName", VehicleDatasetName);
    v("VehicleDatasetVersion", VehicleDatasetVersion);
    v("VehicleData", VehicleData);
  }
};
