/*
 * Keeps the player's car collection in memory, in the local store and on the backend, starting
 * from the built-in catalogue. Awake loads or seeds the collection, completes it with the
 * catalogue's new cars and sorts it. After that, the Save methods change records in
 * currentVehicleDataset and end in SaveVehicleDataset, which raises the version, uploads and
 * stores. saveVehicleDataset is the reference side: it seeds a new player and fills gaps in old
 * records. PlayfabGetData merges a downloaded collection into both. Storing may replace the
 * records, so references to them must not be kept across a save.
 */
#include "frame/VehicleDatasetManager.h"

#include <algorithm>
#include <optional>
#include <set>

#include "frame/VehicleCatalogue.h"
#include "frame/AppValueNames.h"
#include "frame/BackendUpload.h"
#include "frame/CollectionMerge.h"
#include "frame/MenuGarage.h"
#include "frame/VehicleDatasetText.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/json/Json.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/UnreadableBackups.h"

engine::Ref<VehicleDatasetManager> VehicleDatasetManager::Instance;

namespace {

using prefs::PlayerPrefs;

// Key names are fields of the configuration holder; its defaults serve while it is absent.
std::string Key(std::string AppValueNames::*field, const char* fallback) {
  // The fallback covers only a missing holder; a held but empty field is used as it stands.
  return AppValueNames::Held() ? (*AppValueNames::Held()).*field : std::string(fallback);
}
std::string DatasetKey() { return Key(&AppValueNames::VehicleDatasetText, "VehicleDataset"); }

void LogError(std::string_view operation, const std::string& detail) {
  engine::Log::Error(std::string(operation) + " -> VehicleDatasetManager -> " + detail);
}

std::string NameOf(VehicleID id) { return std::string(engine::EnumName(id)); }

// A stored text drops a repeated car when read.
bool IdsDistinct(const VehicleDataset& set) {
  // insert reports false in second for an id already present, so the first repeat ends the search.
  // An empty collection counts as distinct.
  std::set<VehicleID> seen;
  for (const VehicleData& car : set.VehicleData) {
    if (!seen.insert(car.vehicleID).second) return false;
  }
  return true;
}

// A reflection of exactly 0 marks a record older than paint, so a paint never stores it.
constexpr float kLowestStoredReflection = 0.001f;

}  // namespace

// Takes its own copies, because the catalogue is shared and constant while a download is merged
// into saveVehicleDataset here. currentVehicleDataset stays unfilled until Awake.
VehicleDatasetManager::VehicleDatasetManager() {
  const content::VehicleCatalogue& catalogue = content::BuiltInVehicleCatalogue();
  VehicleSort = catalogue.VehicleSort;
  saveVehicleDataset = catalogue.saveVehicleDataset;
  defaultModifications = catalogue.defaultModifications;
  SpeedSliderRate = catalogue.SpeedSliderRate;
  AccelerationSliderRate = catalogue.AccelerationSliderRate;
  TorqueSliderRate = catalogue.TorqueSliderRate;
  ControlSliderMaxRate = catalogue.ControlSliderMaxRate;
}

void VehicleDatasetManager::Awake() {
  // A later copy still runs its whole build and stores once more before it goes. The build
  // runs before the copy marks itself for removal, because the engine starts no routine on
  // an object that is already marked: the copy's upload must still go out at once when the
  // login has completed (and ends with the copy when it has not).
  const bool firstManager = !Instance;
  if (firstManager) ClaimPersistentInstance(Instance, *this);
  CheckAndUpdateVehicleDataset();
  if (!firstManager) ClaimPersistentInstance(Instance, *this);
}

// The order matters. The load or seed fills currentVehicleDataset, the update completes it and may
// replace it with what was read back, and the sort comes last so that this replacement cannot undo
// it.
void VehicleDatasetManager::CheckAndUpdateVehicleDataset() {
  if (PlayerPrefs::GetString(DatasetKey()).empty()) {
    SaveVehicleDataset(false);
  } else {
    GetParkSystem();
  }
  UpdateSavedVehicleDataset();
  SortCurrentVehicleDataset();
}

// Reads the stored collection with the catalogue as reference for damaged fields. A readable one
// is stored again with its version raised, so a stored 7 becomes 8 and is uploaded; an unreadable
// one is replaced by the catalogue without an upload.
void VehicleDatasetManager::GetParkSystem() {
  const std::string key = DatasetKey();
  const std::string stored = PlayerPrefs::GetString(key);
  VehicleDatasetText read = VehicleDatasetText::Read(stored, &saveVehicleDataset);
  // The backup is taken before either save below, since both write to the key the text came from.
  if (!read.Clean()) {
    // Never store over what could not be read: keep it aside first.
    prefs::UnreadableBackups::Keep(kVehicleDatasetBackupKey, stored);
  }
  if (!read.dataset) {
    LogError("GetParkSystem", "stored collection unreadable (" + read.error + "), kept under " +
                                  kVehicleDatasetBackupKey + ", starting from the catalogue");
    SaveVehicleDataset(false);
    return;
  }
  for (const auto& line : read.dropped) {
    LogError("GetParkSystem", "stored record left out (" + line + "), kept under " + kVehicleDatasetBackupKey);
  }
  for (const auto& line : read.repaired) {
    LogError("GetParkSystem", "stored field read as the catalogue's (" + line + "), kept under " +
                                  kVehicleDatasetBackupKey);
  }
  currentVehicleDataset = std::move(*read.dataset);
  SaveVehicleDataset(true);
}

// With IsUpdate the current collection is counted up, uploaded and stored. Without it the
// catalogue's collection is stored as a fresh start: no new version, no upload, and it becomes the
// current one.
void VehicleDatasetManager::SaveVehicleDataset(bool IsUpdate) {
  // The version is raised before the text is written, so the stored and uploaded texts both carry
  // the new number.
  if (IsUpdate) ++currentVehicleDataset.VehicleDatasetVersion;
  const VehicleDataset& source = IsUpdate ? currentVehicleDataset : saveVehicleDataset;
  const json::Written written = json::WriteChecked(source);
  if (IsUpdate) PlayfabSaveData(Key(&AppValueNames::PlayfabVehicleDatasetText, "VehicleDataset"), written.text);
  // Two cases need a real read: text that does not reproduce the records, and repeated cars, which
  // the reader drops. Memory then matches what the next start would load.
  if (!written.readsBack || !IdsDistinct(source)) {
    StoreAndReload(written.text);
    return;
  }
  // The text reads back as these very records, so they are kept instead of read again.
  PlayerPrefs::SetString(DatasetKey(), written.text);
  if (!IsUpdate) currentVehicleDataset = saveVehicleDataset;
}

void VehicleDatasetManager::StoreAndReload(const std::string& text) {
  // A failed write is logged by the store; the collection in memory stays so a later store
  // can try again.
  PlayerPrefs::SetString(DatasetKey(), text);
  VehicleDatasetText read = VehicleDatasetText::Read(text);
  // If the text cannot be read, the records already in memory are kept.
  if (read.dataset) currentVehicleDataset = std::move(*read.dataset);
}

// Brings an older collection up to the catalogue in two passes: records without paint get the
// factory look, then cars the player lacks are appended. The result is stored locally under the
// same version, without an upload.
void VehicleDatasetManager::UpdateSavedVehicleDataset() {
  // The work is done on a copy, so currentVehicleDataset stays whole until StoreAndReload replaces
  // it.
  std::vector<VehicleData> merged = currentVehicleDataset.VehicleData;
  for (VehicleData& car : merged) {
    for (const VehicleData& source : saveVehicleDataset.VehicleData) {
      if (source.vehicleID != car.vehicleID) continue;
      Modification& m = car.modification;
      // A value other than 0 means the car has been painted or already filled in, so the player's
      // choice is left alone.
      if (m.currentColorReflectionValue != 0) continue;
      // Written before paint existed: take the factory look, heights and wheel.
      const Modification& d = source.modification;
      m.defaultColorMainColor = d.defaultColorMainColor;
      m.defaultColorOuterColor = d.defaultColorOuterColor;
      m.defaultColorReflectionValue = d.defaultColorReflectionValue;
      // The current look comes from the catalogue's default fields, not its current ones, so the
      // car begins in factory paint.
      m.currentColorMainColor = d.defaultColorMainColor;
      m.currentColorOuterColor = d.defaultColorOuterColor;
      m.currentColorReflectionValue = d.defaultColorReflectionValue;
      m.FrontHeightValue = 0.1f;
      m.RearHeightValue = 0.1f;
      m.CurrentWheelName = std::string(engine::EnumName(d.defaultModificationWheelID));
      // The factory wheel is also entered as bought, so the player can return to it after fitting
      // another.
      m.BuyedWheelList.push_back(m.CurrentWheelName);
      m.wheelColorMaterialIndex = 0;
    }
  }
  for (const VehicleData& source : saveVehicleDataset.VehicleData) {
    // The search covers merged as it grows, so an id listed twice in the catalogue is added only
    // once.
    const bool known = std::any_of(merged.begin(), merged.end(),
                                   [&](const VehicleData& car) { return car.vehicleID == source.vehicleID; });
    if (known) continue;
    engine::Log::Info("currentVehicleDataset->isHaveNewCar->" + NameOf(source.vehicleID));
    merged.push_back(source);
  }
  VehicleDataset next;
  next.VehicleDatasetName = "CheakingVehicleDataSet";
  next.VehicleDatasetVersion = currentVehicleDataset.VehicleDatasetVersion;
  // resize would pad a shorter list with empty cars; taking the smaller size means it can only
  // cut, down to the catalogue's count.
  merged.resize(std::min(merged.size(), saveVehicleDataset.VehicleData.size()));
  next.VehicleData = std::move(merged);
  const std::string text = json::Write(next);
  engine::Log::Info("currentVehicleDataset->" + currentVehicleDataset.VehicleDatasetName);
  StoreAndReload(text);
}

// Reorders the records in memory by VehicleSort. With the order C, A and the records A, B, C the
// result is C, A, B. Nothing is stored here; the new order reaches the store with the next save.
// Positions handed out as vehicle indices refer to this order.
void VehicleDatasetManager::SortCurrentVehicleDataset() {
  std::vector<VehicleData>& records = currentVehicleDataset.VehicleData;
  // A moved record still has its id, so these flags are what keep it from being taken again as an
  // emptied car.
  std::vector<bool> placed(records.size(), false);
  VehicleDataset sorted;
  sorted.VehicleDatasetName = "SortedVehicles";
  sorted.VehicleDatasetVersion = currentVehicleDataset.VehicleDatasetVersion;
  std::vector<VehicleID> listed;
  for (VehicleID id : VehicleSort) {
    // An id repeated in the display order has had its records placed already, so it is passed
    // over.
    if (std::find(listed.begin(), listed.end(), id) != listed.end()) continue;
    listed.push_back(id);
    for (size_t i = 0; i < records.size(); ++i) {
      if (!placed[i] && records[i].vehicleID == id) {
        sorted.VehicleData.push_back(std::move(records[i]));
        placed[i] = true;
      }
    }
  }
  // A car the display order forgets goes last rather than leaving a hole.
  for (size_t i = 0; i < records.size(); ++i) {
    if (!placed[i]) sorted.VehicleData.push_back(std::move(records[i]));
  }
  currentVehicleDataset = std::move(sorted);
}

// Starts the upload as a routine of this component and returns at once; callers learn nothing here
// about how it ended.
void VehicleDatasetManager::PlayfabSaveData(std::string KeyID, std::string data) {
  StartCoroutine(BackendUpload::SetUserData(std::move(KeyID), std::move(data)));
}

// Merges a downloaded collection in three steps: read it, settle whose looks win and what the
// common base is, then merge into the reference and the current collection. An unreadable download
// returns before anything is changed. The merged result is saved as an update, so it gets a new
// version and is uploaded again.
void VehicleDatasetManager::PlayfabGetData(std::string_view dataJSON, bool localPending,
                                           std::optional<std::string_view> baseJSON) {
  VehicleDatasetText read = VehicleDatasetText::Read(dataJSON, &saveVehicleDataset);
  if (!read.dataset) {
    LogError("PlayfabGetData", "downloaded collection ignored (" + read.error + ")");
    return;
  }
  for (const auto& line : read.dropped) LogError("PlayfabGetData", "downloaded record left out (" + line + ")");
  for (const auto& line : read.repaired) LogError("PlayfabGetData", "downloaded field read as the catalogue's (" + line + ")");
  const VehicleDataset& remote = *read.dataset;
  // Decided before the merges and the save, while the local version is still the one the download
  // has to be compared with.
  const bool takeTheirLooks =
      CollectionMerge::TakeTheirLooks(localPending, remote.VehicleDatasetVersion, currentVehicleDataset.VehicleDatasetVersion);
  // What both sides last agreed on; a device that never heard from the backend (or lost what
  // it heard with a damaged store) started from the catalogue.
  std::optional<VehicleDataset> base;
  if (baseJSON) {
    VehicleDatasetText baseRead = VehicleDatasetText::Read(*baseJSON, &saveVehicleDataset);
    // A base that cannot be read is treated like a missing one and falls through to the catalogue.
    if (baseRead.dataset) base = std::move(*baseRead.dataset);
  }
  // The compiled-in catalogue is used rather than the member of the same name, because an earlier
  // download may already have been merged into that member.
  if (!base) base = content::BuiltInVehicleCatalogue().saveVehicleDataset;
  CollectionMerge::MergeSaved(saveVehicleDataset, remote, takeTheirLooks, &*base);
  const std::string rentKey = Key(&AppValueNames::RentDriveLocalName, "RentDriveActive_");
  for (const CollectionMerge::RentalChange& rental :
       CollectionMerge::MergeCurrent(currentVehicleDataset, remote, takeTheirLooks, &*base)) {
    // A stamp means the rental is to be written and no stamp that it is to be removed. Each car
    // has its own key, the prefix followed by the car's name.
    if (rental.stamp) {
      PlayerPrefs::SetString(rentKey + NameOf(rental.vehicleID), *rental.stamp);
    } else {
      PlayerPrefs::DeleteKey(rentKey + NameOf(rental.vehicleID));
    }
  }
  // Stored at once: the next menu load's copy would otherwise store the old stored collection.
  SaveVehicleDataset(true);
  // The store replaced every record, so the garage takes them again.
  if (MenuGarage* garage = MenuGarage::Live()) garage->RelinkVehicleDataAfterMerge();
}

// The chosen car is remembered by name, since its position can move when cars are added or sorted.
// If it moved from position 3 to 5, this returns 5 and stores 5 again. An unknown or absent name
// gives position 0.
int VehicleDatasetManager::GetSelectedVehicleIndex() {
  const std::string name = PlayerPrefs::GetString(Key(&AppValueNames::SelectedVehicleName, "SelectedVehicleName"));
  int index = 0;
  if (const std::optional<VehicleID> id = engine::EnumFromName<VehicleID>(name)) {
    const auto& records = currentVehicleDataset.VehicleData;
    for (size_t i = 0; i < records.size(); ++i) {
      if (records[i].vehicleID == *id) {
        index = static_cast<int>(i);
        break;
      }
    }
  }
  PlayerPrefs::SetInt(Key(&AppValueNames::SelectedVehicleIndex, "SelectedVehicleIndex"), index);
  return index;
}

bool VehicleDatasetManager::SetSelectedVehicleIndex(int vehicleIndex) {
  const auto& records = currentVehicleDataset.VehicleData;
  // The sign is tested first, because a negative number cast to size_t would become a huge
  // position.
  if (vehicleIndex < 0 || static_cast<size_t>(vehicleIndex) >= records.size()) {
    LogError("SetSelectedVehicleIndex", "no car at position " + std::to_string(vehicleIndex));
    return false;
  }
  // Both forms are stored: the name is what GetSelectedVehicleIndex searches by, and the position
  // serves readers of the index key.
  PlayerPrefs::SetString(Key(&AppValueNames::SelectedVehicleName, "SelectedVehicleName"),
                         NameOf(records[static_cast<size_t>(vehicleIndex)].vehicleID));
  PlayerPrefs::SetInt(Key(&AppValueNames::SelectedVehicleIndex, "SelectedVehicleIndex"), vehicleIndex);
  return true;
}

// Marks a car for a test drive in this object's fields only. The stored selection stays untouched,
// so the player's own choice survives.
bool VehicleDatasetManager::SetSelectRewardVideoVehicleIndex(int vehicleIndex) {
  const auto& records = currentVehicleDataset.VehicleData;
  if (vehicleIndex < 0 || static_cast<size_t>(vehicleIndex) >= records.size()) {
    LogError("SetSelectRewardVideoVehicleIndex", "no car at position " + std::to_string(vehicleIndex));
    return false;
  }
  TestVehicleName = NameOf(records[static_cast<size_t>(vehicleIndex)].vehicleID);
  TestVehicleIndex = vehicleIndex;
  TestVehicleDriveActive = true;
  return true;
}

// Answers whether a part is fitted or in the given bought list on a record of this car. The member
// pointers choose the list and the fitted field, so one search serves all part kinds; a null
// fitted skips that test. With containment, an entry RedMatte answers for Red, but an entry Red
// does not answer for RedMatte.
bool VehicleDatasetManager::Owns(std::string_view operation, std::string_view vehicleID, std::string_view part,
                                 std::vector<std::string> Modification::*list, bool containment,
                                 std::string Modification::*fitted) const {
  const std::optional<VehicleID> id = engine::EnumFromName<VehicleID>(vehicleID);
  if (!id) {
    LogError(operation, "unknown car \"" + std::string(vehicleID) + "\"");
    return false;
  }
  // An empty part would match a car with nothing fitted, and under containment every entry, so it
  // is refused first.
  if (part.empty()) return false;
  for (const VehicleData& car : currentVehicleDataset.VehicleData) {
    if (car.vehicleID != *id) continue;
    if (fitted && car.modification.*fitted == part) return true;
    for (const std::string& entry : car.modification.*list) {
      if (containment ? entry.find(part) != std::string::npos : entry == part) return true;
    }
  }
  return false;
}

bool VehicleDatasetManager::CheckModificationColorBuyed(std::string_view vehicleID,
                                                        std::string_view modificationColorID) const {
  // Colours are the one kind matched by containment, and the colour now worn is not consulted;
  // only the bought list counts.
  return Owns("CheckModificationColorBuyed", vehicleID, modificationColorID, &Modification::BuyedColorList, true);
}

bool VehicleDatasetManager::CheckModificationSpoilerBuyed(std::string_view vehicleID,
                                                          std::string_view modificationSpoilerID) const {
  return Owns("CheckModificationSpoilerBuyed", vehicleID, modificationSpoilerID, &Modification::BuyedSpoilerList,
              false, &Modification::CurrentSpoilerName);
}

bool VehicleDatasetManager::CheckModificationRoofBuyed(std::string_view vehicleID,
                                                       std::string_view modificationRoofID) const {
  return Owns("CheckModificationRoofBuyed", vehicleID, modificationRoofID, &Modification::BuyedRoofList, false,
              &Modification::CurrentRoofName);
}

bool VehicleDatasetManager::CheckModificationWheelBuyed(std::string_view vehicleID,
                                                        std::string_view modificationWheelID) const {
  return Owns("CheckModificationWheelBuyed", vehicleID, modificationWheelID, &Modification::BuyedWheelList, false,
              &Modification::CurrentWheelName);
}

bool VehicleDatasetManager::CheckModificationNeonBuyed(std::string_view vehicleID,
                                                       std::string_view modificationNeonID) const {
  return Owns("CheckModificationNeonBuyed", vehicleID, modificationNeonID, &Modification::BuyedNeonList, false,
              &Modification::CurrentNeonName);
}

// Answers from the reference collection, not the player's, so a wheel the player has just fitted
// does not show up here. Part of a name is enough, and the first car whose name contains it wins.
std::string VehicleDatasetManager::GetVehicleCurrentWheel(std::string_view VehicleID) const {
  // An empty text is contained in every name and would answer with the first car's wheel.
  if (VehicleID.empty()) return {};
  for (const VehicleData& source : saveVehicleDataset.VehicleData) {
    if (engine::EnumName(source.vehicleID).find(VehicleID) != std::string_view::npos) {
      return source.modification.CurrentWheelName;
    }
  }
  return {};
}

namespace {

// The part a car wore stays owned when it changes: an older record's list may lack it.
void KeepFitted(std::vector<std::string>& bought, const std::string& fitted) {
  if (!fitted.empty()) CollectionMerge::AppendOnce(bought, fitted);
}

}  // namespace

// Applies a change to the records of one car and then saves once. An unknown name is logged and
// changes nothing, but the save still runs, so the version rises and an upload starts. The change
// runs before this returns, which is why the callers' lambdas may capture by reference.
template <class F>
void VehicleDatasetManager::ForEachRecord(std::string_view operation, std::string_view vehicleID, F&& change) {
  if (const std::optional<VehicleID> id = engine::EnumFromName<VehicleID>(vehicleID)) {
    for (VehicleData& car : currentVehicleDataset.VehicleData) {
      if (car.vehicleID == *id) change(car.modification);
    }
  } else {
    LogError(operation, "unknown car \"" + std::string(vehicleID) + "\"");
  }
  SaveVehicleDataset(true);
}

void VehicleDatasetManager::SaveModificationColor(std::string_view vehicleID, std::string_view modificationColorID) {
  ForEachRecord("SaveModificationColor", vehicleID, [&](Modification& m) {
    m.CurrentColorName = std::string(modificationColorID);
    CollectionMerge::AppendColourOnce(m.BuyedColorList, modificationColorID);
  });
}

// Stores one of three looks. Paint wins over skin and skin over decal, so UIColor and UISkins both
// true are stored as paint. With all three false the record keeps its look, although ForEachRecord
// still saves.
void VehicleDatasetManager::SaveModificationColorAdvanced(std::string_view vehicleID, bool UIColor, bool UISkins,
                                                          bool UIDecal, std::string_view modificationSkinID,
                                                          std::vector<std::uint8_t> modificationDecalTextureBytes,
                                                          std::string_view oldSkinNameTemp) {
  engine::Log::Info("SaveModificationColorAdvanced->");
  // The paint values are not passed in: they are taken from the working properties in
  // defaultModifications, which must be set before this call.
  const ColorShaderProperties& working = defaultModifications.colorSystem.currentColorShaderProperties;
  ForEachRecord("SaveModificationColorAdvanced", vehicleID, [&](Modification& m) {
    if (!UIColor && !UISkins && !UIDecal) return;
    m.ColorPaintActive = UIColor;
    m.ColorSkinActive = !UIColor && UISkins;
    // At least one flag is true past the check above, so neither paint nor skin can only mean
    // decal.
    m.ColorDecalActive = !UIColor && !UISkins;
    // Copied rather than moved, because the lambda runs once per matching record. The bytes are
    // replaced whichever look is active.
    m.ColorDecalTextureBytes = modificationDecalTextureBytes;
    if (UIColor) {
      m.currentColorMainColor = working.ShaderMainColor;
      m.currentColorOuterColor = working.ShaderOuterColor;
      // A reflection of 0 is stored as 0.001, while 0.4 stays 0.4. With a plain 0,
      // UpdateSavedVehicleDataset would take the car for an unpainted one at the next start and
      // put the factory look back.
      m.currentColorReflectionValue = std::max(working.ShaderReflectionValue, kLowestStoredReflection);
    } else if (UISkins) {
      m.CurrentColorName = std::string(modificationSkinID);
      CollectionMerge::AppendColourOnce(m.BuyedColorList, modificationSkinID);
    }
    m.OldSkinName = std::string(oldSkinNameTemp);
  });
}

// Overwrites all four values as given, without limits, so callers must pass the unchanged ones
// too. FrontHeightValue and RearHeightValue are the fields an older record gets as 0.1.
void VehicleDatasetManager::SaveModificationTuning(std::string_view vehicleID, float CamberFrontValue,
                                                   float CamberRearValue, float FrontHeightValue,
                                                   float RearHeightValue) {
  ForEachRecord("SaveModificationTuning", vehicleID, [&](Modification& m) {
    m.CamberFrontValue = CamberFrontValue;
    m.CamberRearValue = CamberRearValue;
    m.FrontHeightValue = FrontHeightValue;
    m.RearHeightValue = RearHeightValue;
  });
}

void VehicleDatasetManager::SaveModificationSpoiler(std::string_view vehicleID, std::string_view modificationSpoilerID,
                                                    int SpoilerMatIndex) {
  ForEachRecord("SaveModificationSpoiler", vehicleID, [&](Modification& m) {
    // Must run before the name is overwritten, or the spoiler being taken off could be lost to the
    // player.
    KeepFitted(m.BuyedSpoilerList, m.CurrentSpoilerName);
    m.CurrentSpoilerName = std::string(modificationSpoilerID);
    // An empty id takes the spoiler off. The return leaves only the lambda, so the removal is
    // still saved, and the material index stays as it was.
    if (modificationSpoilerID.empty()) return;
    m.CurrentSpoilerMatIndex = SpoilerMatIndex;
    CollectionMerge::AppendOnce(m.BuyedSpoilerList, modificationSpoilerID);
  });
}

void VehicleDatasetManager::SaveModificationRoof(std::string_view vehicleID, std::string_view modificationID,
                                                 int MatIndex, bool doubleSided) {
  ForEachRecord("SaveModificationRoof", vehicleID, [&](Modification& m) {
    KeepFitted(m.BuyedRoofList, m.CurrentRoofName);
    m.CurrentRoofName = std::string(modificationID);
    // As with the spoiler, an empty id removes the part; its material and double-sided settings
    // stay, and no empty name enters the bought list.
    if (modificationID.empty()) return;
    m.CurrentRoofMatIndex = MatIndex;
    m.CurrentRoofDoubleSidedActive = doubleSided;
    CollectionMerge::AppendOnce(m.BuyedRoofList, modificationID);
  });
}

void VehicleDatasetManager::SaveModificationWheel(std::string_view vehicleID, std::string_view modificationID,
                                                  int MatIndex) {
  ForEachRecord("SaveModificationWheel", vehicleID, [&](Modification& m) {
    KeepFitted(m.BuyedWheelList, m.CurrentWheelName);
    // A car is not left without wheels: an empty id goes back to the record's own default wheel
    // instead of clearing the name. The material index is not reset with it.
    if (modificationID.empty()) {
      m.CurrentWheelName = std::string(engine::EnumName(m.defaultModificationWheelID));
      return;
    }
    m.CurrentWheelName = std::string(modificationID);
    m.wheelColorMaterialIndex = MatIndex;
    CollectionMerge::AppendOnce(m.BuyedWheelList, modificationID);
  });
}

void VehicleDatasetManager::SaveModificationNeon(std::string_view vehicleID, std::string_view modificationID,
                                                 engine::Color neonColor) {
  ForEachRecord("SaveModificationNeon", vehicleID, [&](Modification& m) {
    // The outgoing neon is added to the bought list first, so switching from one to another keeps
    // both owned.
    KeepFitted(m.BuyedNeonList, m.CurrentNeonName);
    m.CurrentNeonName = std::string(modificationID);
    // Switching the neon off keeps the last colour in the record, since only a named neon writes
    // CurrentNeonColor.
    if (modificationID.empty()) return;
    m.CurrentNeonColor = neonColor;
    CollectionMerge::AppendOnce(m.BuyedNeonList, modificationID);
  });
}
