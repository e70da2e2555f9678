#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/VehicleDataset.h"

// The player's car collection merged with the backend's copy: values in, values out. Every
// car owned and every part bought on either side is kept. With a base (the copy both sides
// last agreed on) each kind of look (paint, skin and decal; wheel; spoiler; roof; neon;
// tuning) is merged on its own: the side that changed it since the base wins, and when both
// did, the side the looks rule picks. Without one, the looks come from one side.
class CollectionMerge {
 public:
  // A bought list names each part once: an id is appended unless an equal entry is there, a
  // colour unless an entry contains it (older records hold colours inside longer names).
  static void AppendOnce(std::vector<std::string>& list, std::string_view id);
  static void AppendColourOnce(std::vector<std::string>& list, std::string_view id);

  // The downloaded looks win unless this device has an upload waiting or the copy is older.
  static bool TakeTheirLooks(bool localPending, int theirVersion, int myVersion);
  // One car of two copies: every part bought on either side kept, the looks (paint, decal,
  // fitted parts, tuning) from one side. Ownership is the caller's.
  static void MergeParts(VehicleData& mine, const VehicleData& theirs, bool takeTheirLooks,
                         const VehicleData* base = nullptr);
  // The catalogue's copy of the collection: parts merged, owned when owned on either side.
  static void MergeSaved(VehicleDataset& saved, const VehicleDataset& theirs, bool takeTheirLooks,
                         const VehicleDataset* base = nullptr);

  // A rental whose stored stamp changes: nullopt ends it (the stamp is deleted).
  struct RentalChange {
    VehicleID vehicleID{};
    std::optional<std::string> stamp;
  };
  // The player's collection. A car bought for good on either side stays bought and its rental
  // ends; a car rented there comes back rented with its stamp. The stamps to store are
  // returned in the order they change. The version steps to the higher of the two.
  static std::vector<RentalChange> MergeCurrent(VehicleDataset& mine, const VehicleDataset& theirs,
                                                bool takeTheirLooks, const VehicleDataset* base = nullptr);
};
