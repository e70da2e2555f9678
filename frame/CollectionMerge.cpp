/*
 * Combines two copies of the player's cars into the local one. MergeSaved and MergeCurrent pair
 * cars by vehicleID, hand each pair to MergeParts and settle ownership by their own rules.
 * MergeParts chooses the looks, then gathers the bought parts of both sides. A car that only their
 * copy holds is skipped, not added, so the local collection must already list it. Nothing is
 * stored here: the rental stamps to write go back to the caller.
 */
#include "frame/CollectionMerge.h"

#include <algorithm>
#include <utility>

void CollectionMerge::AppendOnce(std::vector<std::string>& list, std::string_view id) {
  if (std::find(list.begin(), list.end(), id) == list.end()) list.emplace_back(id);
}

// The search runs one way: with "MatteRed" listed, "Red" is not added, but with "Red" listed,
// "MatteRed" is. An empty id is turned away first, since an empty list would otherwise take it.
void CollectionMerge::AppendColourOnce(std::vector<std::string>& list, std::string_view id) {
  if (id.empty()) return;
  for (const auto& entry : list) {
    if (entry.find(id) != std::string::npos) return;
  }
  list.emplace_back(id);
}

// Equal versions go to the download: 7 against 7 takes theirs, 6 against 7 keeps mine, and a
// waiting upload keeps mine whatever the numbers.
bool CollectionMerge::TakeTheirLooks(bool localPending, int theirVersion, int myVersion) {
  return !localPending && theirVersion >= myVersion;
}

namespace {

// The fields one choice of a kind of look sets together.
enum class LookKind { Colour, Wheel, Spoiler, Roof, Neon, Tuning };
// The merge with a base walks this list, so a kind added to LookKind needs an entry here and a
// case in SameLook and CopyLook. A kind left out here would keep this device's look.
constexpr LookKind kLookKinds[] = {LookKind::Colour, LookKind::Wheel, LookKind::Spoiler,
                                   LookKind::Roof,   LookKind::Neon,  LookKind::Tuning};

bool SameLook(const Modification& a, const Modification& b, LookKind kind) {
  switch (kind) {
    case LookKind::Colour:
      return a.ColorPaintActive == b.ColorPaintActive && a.ColorSkinActive == b.ColorSkinActive &&
             a.ColorDecalActive == b.ColorDecalActive && a.currentColorMainColor == b.currentColorMainColor &&
             a.currentColorOuterColor == b.currentColorOuterColor &&
             a.currentColorReflectionValue == b.currentColorReflectionValue && a.CurrentColorName == b.CurrentColorName &&
             a.OldSkinName == b.OldSkinName;
    case LookKind::Wheel:
      return a.CurrentWheelName == b.CurrentWheelName && a.wheelColorMaterialIndex == b.wheelColorMaterialIndex;
    case LookKind::Spoiler:
      return a.CurrentSpoilerName == b.CurrentSpoilerName && a.CurrentSpoilerMatIndex == b.CurrentSpoilerMatIndex;
    case LookKind::Roof:
      return a.CurrentRoofName == b.CurrentRoofName && a.CurrentRoofMatIndex == b.CurrentRoofMatIndex &&
             a.CurrentRoofDoubleSidedActive == b.CurrentRoofDoubleSidedActive;
    case LookKind::Neon: return a.CurrentNeonName == b.CurrentNeonName && a.CurrentNeonColor == b.CurrentNeonColor;
    case LookKind::Tuning:
      return a.CamberFrontValue == b.CamberFrontValue && a.CamberRearValue == b.CamberRearValue &&
             a.FrontHeightValue == b.FrontHeightValue && a.RearHeightValue == b.RearHeightValue;
  }
  return true;
}

// Must copy the same fields SameLook compares. A field compared but not copied would count as a
// change and yet be lost in the merge.
void CopyLook(Modification& to, const Modification& from, LookKind kind) {
  switch (kind) {
    case LookKind::Colour:
      to.ColorPaintActive = from.ColorPaintActive;
      to.ColorSkinActive = from.ColorSkinActive;
      to.ColorDecalActive = from.ColorDecalActive;
      to.currentColorMainColor = from.currentColorMainColor;
      to.currentColorOuterColor = from.currentColorOuterColor;
      to.currentColorReflectionValue = from.currentColorReflectionValue;
      to.CurrentColorName = from.CurrentColorName;
      to.OldSkinName = from.OldSkinName;
      return;
    case LookKind::Wheel:
      to.CurrentWheelName = from.CurrentWheelName;
      to.wheelColorMaterialIndex = from.wheelColorMaterialIndex;
      return;
    case LookKind::Spoiler:
      to.CurrentSpoilerName = from.CurrentSpoilerName;
      to.CurrentSpoilerMatIndex = from.CurrentSpoilerMatIndex;
      return;
    case LookKind::Roof:
      to.CurrentRoofName = from.CurrentRoofName;
      to.CurrentRoofMatIndex = from.CurrentRoofMatIndex;
      to.CurrentRoofDoubleSidedActive = from.CurrentRoofDoubleSidedActive;
      return;
    case LookKind::Neon:
      to.CurrentNeonName = from.CurrentNeonName;
      to.CurrentNeonColor = from.CurrentNeonColor;
      return;
    case LookKind::Tuning:
      to.CamberFrontValue = from.CamberFrontValue;
      to.CamberRearValue = from.CamberRearValue;
      to.FrontHeightValue = from.FrontHeightValue;
      to.RearHeightValue = from.RearHeightValue;
      return;
  }
}

void AppendAllOnce(std::vector<std::string>& list, const std::vector<std::string>& theirs) {
  for (const std::string& id : theirs) CollectionMerge::AppendOnce(list, id);
}

// Null when there is no set or no such car; MergeParts then treats that one car as having no base.
const VehicleData* CarIn(const VehicleDataset* set, VehicleID id) {
  if (!set) return nullptr;
  for (const VehicleData& car : set->VehicleData) {
    if (car.vehicleID == id) return &car;
  }
  return nullptr;
}

}  // namespace

void CollectionMerge::MergeParts(VehicleData& mine, const VehicleData& theirs, bool takeTheirLooks,
                                 const VehicleData* base) {
  // With a base the start is this device's modification, and single looks are copied over it
  // below. Without one, the looks of one side are taken whole.
  Modification merged = takeTheirLooks && !base ? theirs.modification : mine.modification;
  if (base) {
    for (const LookKind kind : kLookKinds) {
      const bool changedHere = !SameLook(mine.modification, base->modification, kind);
      const bool changedThere = !SameLook(theirs.modification, base->modification, kind);
      // A new wheel here and a new neon there keeps both. If both sides changed the wheel, theirs
      // is taken only when takeTheirLooks is set. A look changed only here is never overwritten.
      if (changedThere && (!changedHere || takeTheirLooks)) CopyLook(merged, theirs.modification, kind);
    }
  }
  // Every part bought on either side, whichever side the looks came from.
  for (const Modification* side : {static_cast<const Modification*>(&mine.modification), &theirs.modification}) {
    for (const std::string& colour : side->BuyedColorList) AppendColourOnce(merged.BuyedColorList, colour);
    AppendAllOnce(merged.BuyedWheelList, side->BuyedWheelList);
    AppendAllOnce(merged.BuyedSpoilerList, side->BuyedSpoilerList);
    AppendAllOnce(merged.BuyedRoofList, side->BuyedRoofList);
    AppendAllOnce(merged.BuyedNeonList, side->BuyedNeonList);
  }
  // Assigned last because the loop above still reads this side's own lists; writing earlier could
  // lose parts bought only here.
  mine.modification = std::move(merged);
}

void CollectionMerge::MergeSaved(VehicleDataset& saved, const VehicleDataset& theirs, bool takeTheirLooks,
                                 const VehicleDataset* base) {
  for (const VehicleData& there : theirs.VehicleData) {
    for (VehicleData& source : saved.VehicleData) {
      if (source.vehicleID != there.vehicleID) continue;
      MergeParts(source, there, takeTheirLooks, CarIn(base, there.vehicleID));
      source.isBuy = source.isBuy || there.isBuy;
    }
  }
}

std::vector<CollectionMerge::RentalChange> CollectionMerge::MergeCurrent(VehicleDataset& mine,
                                                                          const VehicleDataset& theirs,
                                                                          bool takeTheirLooks,
                                                                          const VehicleDataset* base) {
  std::vector<RentalChange> rentals;
  for (const VehicleData& there : theirs.VehicleData) {
    for (VehicleData& here : mine.VehicleData) {
      if (here.vehicleID != there.vehicleID) continue;
      // isBuy can be set on a rented car too, so owned for good means bought with no rental
      // running. With isBuy and a rental here and a plain isBuy there, the car becomes owned and
      // the rental ends.
      const bool ownedHere = here.isBuy && !here.RentDriveAdsActive;
      const bool ownedThere = there.isBuy && !there.RentDriveAdsActive;
      MergeParts(here, there, takeTheirLooks, CarIn(base, there.vehicleID));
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
        // Their stamp replaces one already held here. When neither side owns the car and theirs
        // has no rental, no branch runs and a rental here goes on.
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
