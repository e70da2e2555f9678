#include "frame/CollectionMerge.h"

#include <algorithm>
#include <utility>

void CollectionMerge::AppendOnce(std::vector<std::string>& list, std::string_view id) {
  if (std::find(list.begin(), list.end(), id) == list.end()) list.emplace_back(id);
}

void CollectionMerge::AppendColourOnce(std::vector<std::string>& list, std::string_view id) {
  if (id.empty()) return;
  for (const auto& entry : list) {
    if (entry.find(id) != std::string::npos) return;
  }
  list.emplace_back(id);
}

namespace {

void AppendAllOnce(std::vector<std::string>& list, const std::vector<std::string>& theirs) {
  for (const std::string& id : theirs) CollectionMerge::AppendOnce(list, id);
}

}  // namespace

bool CollectionMerge::TakeTheirLooks(bool localPending, int theirVersion, int myVersion) {
  return !localPending && theirVersion >= myVersion;
}

void CollectionMerge::MergeParts(VehicleData& mine, const VehicleData& theirs, bool takeTheirLooks) {
  Modification merged = takeTheirLooks ? theirs.modification : mine.modification;
  const Modification& other = takeTheirLooks ? mine.modification : theirs.modification;
  for (const std::string& colour : other.BuyedColorList) AppendColourOnce(merged.BuyedColorList, colour);
  AppendAllOnce(merged.BuyedWheelList, other.BuyedWheelList);
  AppendAllOnce(merged.BuyedSpoilerList, other.BuyedSpoilerList);
  AppendAllOnce(merged.BuyedRoofList, other.BuyedRoofList);
  AppendAllOnce(merged.BuyedNeonList, other.BuyedNeonList);
  mine.modification = std::move(merged);
}

void CollectionMerge::MergeSaved(VehicleDataset& saved, const VehicleDataset& theirs, bool takeTheirLooks) {
  for (const VehicleData& there : theirs.VehicleData) {
    for (VehicleData& source : saved.VehicleData) {
      if (source.vehicleID != there.vehicleID) continue;
      MergeParts(source, there, takeTheirLooks);
      source.isBuy = source.isBuy || there.isBuy;
    }
  }
}

std::vector<CollectionMerge::RentalChange> CollectionMerge::MergeCurrent(VehicleDataset& mine,
                                                                          const VehicleDataset& theirs,
                                                                          bool takeTheirLooks) {
  std::vector<RentalChange> rentals;
  for (const VehicleData& there : theirs.VehicleData) {
    for (VehicleData& here : mine.VehicleData) {
      if (here.vehicleID != there.vehicleID) continue;
      const bool ownedHere = here.isBuy && !here.RentDriveAdsActive;
      const bool ownedThere = there.isBuy && !there.RentDriveAdsActive;
      MergeParts(here, there, takeTheirLooks);
      if (ownedHere || ownedThere) {
        // Bought for good on either side: a rental ends, or its check would take the car back.
        here.isBuy = true;
        if (here.RentDriveAdsActive) {
          here.RentDriveAdsActive = false;
          here.RentDriveAdsDayTime.clear();
          rentals.push_back({here.vehicleID, std::nullopt});
        }
      } else if (there.RentDriveAdsActive) {
        // A rented car comes back rented, with its stamp, so the next rental check expires it.
        here.isBuy = there.isBuy;
        here.RentDriveAdsActive = true;
        here.RentDriveAdsDayTime = there.RentDriveAdsDayTime;
        rentals.push_back({here.vehicleID, here.RentDriveAdsDayTime});
      }
    }
  }
  // The version steps past the backend's too, so a device that saved in between never
  // outranks the merge.
  mine.VehicleDatasetVersion = std::max(mine.VehicleDatasetVersion, theirs.VehicleDatasetVersion);
  return rentals;
}
