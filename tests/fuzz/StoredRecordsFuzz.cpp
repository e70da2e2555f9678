// The stored records: what the preference store or the backend hands back is read with the
// same calls and fallbacks the managers use when they wake or download. What a reader accepts
// the game stores again, so the text it writes must read back to the same record: a record
// that does not is lost or changed at the next start, and the entry stops there.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "content/CareerModeTemplates.h"
#include "content/ModeStoriesTemplates.h"
#include "content/StoreAndBadgeTemplates.h"
#include "frame/VehicleCatalogue.h"
#include "frame/AppValuePlayerRecord.h"
#include "frame/VehicleDatasetText.h"
#include "garage/DecalStates.h"
#include "modes/ModeStoriesController.h"
#include "modes/ParkLevelController.h"
#include "multiplayer/PlayerData.h"
#include "platform/json/Json.h"
#include "services/AchievementManager.h"
#include "services/CountedRewards.h"
#include "tests/fuzz/FuzzEntries.h"

namespace fuzz {
namespace {

[[noreturn]] void Fault(const char* what, const std::string& text) {
  std::fprintf(stderr, "%s\nwritten text: %.2000s\n", what, text.c_str());
  std::abort();
}

// `read` gives the record a text reads as, or nothing when it refuses it.
template <class T, class Read>
void ReadsBack(const T& record, Read read) {
  const json::Written written = json::WriteChecked(record);
  if (!written.readsBack) return;  // a value JSON cannot hold; the writer says so itself
  const std::optional<T> again = read(written.text);
  if (!again) Fault("a record the reader accepted is refused when read from the text written for it", written.text);
  if (json::Write(*again) != written.text) Fault("a record read from its own text comes back changed", written.text);
}

}  // namespace

void CarCollection(std::string_view input) {
  static const VehicleDataset& catalogue = content::BuiltInVehicleCatalogue().saveVehicleDataset;
  for (const VehicleDataset* with : {&catalogue, static_cast<const VehicleDataset*>(nullptr)}) {
    const VehicleDatasetText read = VehicleDatasetText::Read(input, with);
    if (!read.dataset) continue;
    ReadsBack(*read.dataset, [with](std::string_view text) { return VehicleDatasetText::Read(text, with).dataset; });
  }
}

void Badges(std::string_view input) {
  static const AchievementDataset defaults = content::DefaultAchievementDataset();
  for (const AchievementDataset* with : {&defaults, static_cast<const AchievementDataset*>(nullptr)}) {
    AchievementDataset read;
    int skipped = 0;
    int repaired = 0;
    std::string error;
    if (!AchievementManager::ReadDataset(input, read, skipped, error, with, &repaired)) continue;
    ReadsBack(read, [with](std::string_view text) -> std::optional<AchievementDataset> {
      AchievementDataset again;
      int skipped = 0;
      int repaired = 0;
      std::string error;
      if (!AchievementManager::ReadDataset(text, again, skipped, error, with, &repaired)) return std::nullopt;
      return again;
    });
  }
  // The account's record of counted rewards is read at the same download as its badge list, and
  // must read back as it was written.
  CountedRewards counted;
  if (counted.Read(input)) {
    const std::string text = counted.Write();
    CountedRewards again;
    if (!again.Read(text) || again.Write() != text) Fault("the counted rewards read from their own text come back changed", text);
  }
}

void CareerRecord(std::string_view input) {
  using ParkSystem = ParkLevelController::ParkSystem;
  static const ParkSystem fallback = content::DefaultParkSystem();
  auto read = [](std::string_view text) -> std::optional<ParkSystem> {
    ParkSystem out;
    std::string error;
    std::vector<std::string> repaired;
    if (!ParkLevelController::ReadParkSystem(text, out, error, fallback, &repaired)) return std::nullopt;
    return out;
  };
  if (const std::optional<ParkSystem> record = read(input)) ReadsBack(*record, read);
}

void MissionRecord(std::string_view input) {
  using ModeStories = ModeStoriesController::ModeStories;
  static const ModeStories fallback = content::DefaultModeStories();
  auto read = [](std::string_view text) -> std::optional<ModeStories> {
    ModeStories out;
    std::string error;
    std::vector<std::string> repaired;
    if (!ModeStoriesController::ReadModeStories(text, out, error, fallback, &repaired)) return std::nullopt;
    return out;
  };
  if (const std::optional<ModeStories> record = read(input)) ReadsBack(*record, read);
}

// The player's own record (stored and downloaded), a peer's "pd" record and the decal
// placements stored beside a car.
void PlayerData(std::string_view input) {
  static const content::VehicleCatalogue& catalogue = content::BuiltInVehicleCatalogue();
  using Own = AppValuePlayerRecord::PlayerData;
  auto readOwn = [](std::string_view text) -> std::optional<Own> {
    Own out;
    if (!json::Read(text, out)) return std::nullopt;
    return out;
  };
  if (const std::optional<Own> own = readOwn(input)) ReadsBack(*own, readOwn);
  PlayerDataLimits limits;
  limits.catalogue = &catalogue.saveVehicleDataset;
  limits.parts = &catalogue.defaultModifications;
  for (const PlayerDataLimits& with : {limits, PlayerDataLimits{}}) {
    auto readPeer = [&with](std::string_view text) { return ReadPlayerData(text, with); };
    if (const std::optional<::PlayerData> peer = readPeer(input)) ReadsBack(*peer, readPeer);
  }
  DecalStates decals;
  (void)json::Read(input, decals);
}

}  // namespace fuzz
