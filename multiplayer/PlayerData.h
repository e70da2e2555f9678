#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/DefaultModifications.h"
#include "frame/VehicleData.h"
#include "frame/VehicleDataset.h"

// What a player tells the room about itself ("pd"): its name and the whole record of the car
// it drives. TextureByte is never filled; readers ignore it.
struct PlayerData {
  std::string PlayerName;
  VehicleData myVehicleData;
  std::vector<std::uint8_t> TextureByte;

  template <class V>
  void Fields(V& v) {
    v("PlayerName", PlayerName);
    v("myVehicleData", myVehicleData);
    v("TextureByte", TextureByte);
  }
};

// Reading a peer's "pd": the text is another player's, so its names become paths and file
// names only when they are ids this game knows, and its numbers only within the ranges the
// garage itself writes.
struct PlayerDataLimits {
  static constexpr std::size_t kTextBytes = 32 * 1024;
  // The tuning panel's ride-height range.
  static constexpr float kHeightMin = 0.0f;
  static constexpr float kHeightMax = 0.3f;

  const VehicleDataset* catalogue = nullptr;       // the factory records
  const DefaultModifications* parts = nullptr;     // the parts catalogue
  float maxCamber = 10;                            // ModificationTuningMaxAngle
};

// Nothing (with the reason) for text that is too long, not the record, or holds a number
// that is not finite; otherwise the record made safe.
std::optional<PlayerData> ReadPlayerData(std::string_view text, const PlayerDataLimits& limits, std::string* why = nullptr);
