/*
 * Holds the mission record and moves it between memory, the preferences and the backend. Start
 * loads the stored copy, or stores the built-in one on a first run, and renews outdated
 * placements; UpdateModeSystem records a win and stores the result. Stored and downloaded text
 * both pass through ReadModeStories before they can replace the held record. A save ends by
 * reading the text back into modeStories, so references into the record must not be used after it.
 */
#include "modes/ModeStoriesController.h"

#include <algorithm>
#include <utility>

#include "frame/AppValueController.h"
#include "frame/BackendUpload.h"
#include "platform/engine/Log.h"
#include "platform/json/Json.h"
#include "platform/json/ReadFieldByField.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/UnreadableBackups.h"
#include "services/AchievementManager.h"

namespace {

AchievementsID StoryBadge(ModeStoriesList story) {
  switch (story) {
    case ModeStoriesList::Cargo: return AchievementsID::BadgeCarrier;
    case ModeStoriesList::Taxi: return AchievementsID::BadgeVIPTaxi;
    case ModeStoriesList::Cinema: return AchievementsID::BadgeSplendidDriver;
    case ModeStoriesList::Mafia: return AchievementsID::BadgeCartel;
  }
  // Reached only by a number outside the enum; the switch has no default, so a compiler can warn
  // when a new story lacks a badge.
  return AchievementsID::BadgeCarrier;
}

// A won level keeps the car it was won with.
bool AnyLevelWon(const ModeStoriesController::ModeStories& stories) {
  for (const auto& story : stories.modeStoriesCategory) {
    for (const auto& level : story.modeRule.saveLevelDatas) {
      if (!level.saveCarName.empty()) return true;
    }
  }
  return false;
}

}  // namespace

void ModeStoriesController::Awake() {
  if (!ClaimPersistentInstance(Instance, *this)) return;
  // If this object is gone when the download arrives, the reference gives null and the text is
  // dropped.
  engine::Ref<ModeStoriesController> self(*this);
  BackendUpload::TakeDownloaded(PlayfabModeStoriesDataText, [self](const std::string& text) {
    if (ModeStoriesController* live = self.get()) live->PlayfabGetData(text);
  });
}

void ModeStoriesController::PlayfabGetData(const std::string& dataJSON) {
  if (AnyLevelWon(modeStories)) return;
  ModeStories read;
  std::string error;
  if (!ReadModeStories(dataJSON, read, error, modeStories)) {
    engine::Log::Warning("PlayfabGetData -> ModeStoriesController -> the account's mission record does not read: " +
                         error);
    return;
  }
  // A record without a win would bring no progress, so nothing is replaced or stored.
  if (!AnyLevelWon(read)) return;
  engine::Log::Info("PlayfabGetData -> ModeStoriesController -> no mission won here: the account's record is taken");
  // An older game may have stored it: the places are this game's.
  TakePlacements(read, modeStories);
  modeStories = std::move(read);
  SaveModeSystem(false);
}

void ModeStoriesController::Start() {
  if (Instance.get() != this || started_) return;
  started_ = true;
  CheckAndUpdateModeSystem();
}

void ModeStoriesController::CheckAndUpdateModeSystem() {
  // An empty stored text holds no record at all: a first run, which stores the built-in one.
  if (prefs::PlayerPrefs::HasKey(ModeStoriesDataText) && !prefs::PlayerPrefs::GetString(ModeStoriesDataText).empty()) {
    // Copied before GetModeSystem replaces modeStories, since these placements are needed
    // afterwards.
    const ModeStories builtIn = modeStories;
    // A record that does not read returns here too, so neither it nor its version is stored over.
    // With PlacementsVersion 3, a stored 2 goes on to take the placements and a stored 3 stops.
    if (!GetModeSystem() || prefs::PlayerPrefs::GetInt(ModeStoriesPlacementsVersionText, 0) >= PlacementsVersion) return;
    engine::Log::Info("ModeStoriesData placements of version " + std::to_string(PlacementsVersion) +
                      " taken, the stories' progress kept");
    TakePlacements(modeStories, builtIn);
  }
  SaveModeSystem(false);
  // Written after the record: if the program stops in between, the old version remains and the
  // placements are taken again at the next start.
  prefs::PlayerPrefs::SetInt(ModeStoriesPlacementsVersionText, PlacementsVersion);
}

// Matches stories and levels by their place in the arrays, not by name or levelIndex. With 6
// levels in the record and 5 in `from`, the sixth keeps its own placements. The spawner lists are
// replaced whole, so their lengths may change.
void ModeStoriesController::TakePlacements(ModeStories& record, const ModeStories& from) {
  const size_t stories = std::min(record.modeStoriesCategory.size(), from.modeStoriesCategory.size());
  for (size_t s = 0; s < stories; ++s) {
    std::vector<SaveLevelDatas>& levels = record.modeStoriesCategory[s].modeRule.saveLevelDatas;
    const std::vector<SaveLevelDatas>& given = from.modeStoriesCategory[s].modeRule.saveLevelDatas;
    for (size_t l = 0; l < std::min(levels.size(), given.size()); ++l) {
      SaveLevelDatas& level = levels[l];
      level.StartPosition = given[l].StartPosition;
      level.StartRotation = given[l].StartRotation;
      level.FinishPosition = given[l].FinishPosition;
      level.FinishRotation = given[l].FinishRotation;
      level.modeMissions.policeSpawner = given[l].modeMissions.policeSpawner;
      level.modeMissions.SpecialVehicleSpawner = given[l].modeMissions.SpecialVehicleSpawner;
    }
  }
}

// Builds the result in a local record and moves it to `out` only after the last check, so a false
// return leaves `out` untouched.
bool ModeStoriesController::ReadModeStories(std::string_view text, ModeStories& out, std::string& error,
                                            const ModeStories& fallback, std::vector<std::string>* repaired) {
  if (text.size() > kMaxTextBytes) {
    error = "text of " + std::to_string(text.size()) + " bytes is longer than any mission record";
    return false;
  }
  const std::optional<json::Value> value = json::Parse(text);
  if (!value || !value->is_object()) {
    error = value ? "not a JSON object" : "not valid JSON";
    return false;
  }
  ModeStories read;
  // The result of a failed whole read is discarded and the record is built anew field by field.
  if (!json::FromJson(*value, read)) {
    std::vector<std::string> problems;
    read = json::ReadFieldByField(*value, fallback, problems, "ModeStoriesData");
    if (repaired) repaired->insert(repaired->end(), problems.begin(), problems.end());
  }
  if (read.modeStoriesCategory.size() < static_cast<size_t>(kStoryCount)) {
    error = "the record has " + std::to_string(read.modeStoriesCategory.size()) + " stories, not " +
            std::to_string(kStoryCount);
    return false;
  }
  for (int s = 0; s < kStoryCount; ++s) {
    if (read.modeStoriesCategory[s].modeRule.saveLevelDatas.empty()) {
      error = "story " + std::to_string(s) + " has no levels";
      return false;
    }
  }
  // With 5 levels the valid indices are 0 to 4, so a stored 5 becomes 0. This repair is logged but
  // not added to `repaired`, so it alone causes no backup.
  for (int s = 0; s < kStoryCount; ++s) {
    ModeStoriesCategory& story = read.modeStoriesCategory[s];
    const int count = static_cast<int>(story.modeRule.saveLevelDatas.size());
    if (story.CurrentModeLevelIndex < 0 || story.CurrentModeLevelIndex >= count) {
      engine::Log::Error("ModeStoriesData story " + std::to_string(s) + " level index " +
                         std::to_string(story.CurrentModeLevelIndex) + " is outside its " + std::to_string(count) +
                         " levels, the story starts at level 0");
      story.CurrentModeLevelIndex = 0;
    }
  }
  out = std::move(read);
  return true;
}

bool ModeStoriesController::GetModeSystem() {
  std::string error;
  ModeStories read;
  std::vector<std::string> repaired;
  const std::string stored = prefs::PlayerPrefs::GetString(ModeStoriesDataText);
  if (ReadModeStories(stored, read, error, modeStories, &repaired)) {
    modeStories = std::move(read);
    for (const std::string& line : repaired) {
      engine::Log::Error("ModeStoriesData field read as the held record's: " + line);
    }
    // The text is kept as it was stored, since the next store writes the repaired record over it.
    if (!repaired.empty()) prefs::UnreadableBackups::Keep(kModeStoriesDataBackupKey, stored);
    return true;
  }
  // Play on with the held record (the editor record at the first read); the next store
  // replaces the damaged text, so it is kept aside first.
  prefs::UnreadableBackups::Keep(kModeStoriesDataBackupKey, stored);
  engine::Log::Error("ModeStoriesData does not read, the held mission record is kept: " + error);
  return false;
}

void ModeStoriesController::SaveModeSystem(bool IsUpdate) {
  const std::string text = json::Write(modeStories);
  prefs::PlayerPrefs::SetString(ModeStoriesDataText, text);
  // A successful read-back puts a new record in place, so what is not stored, such as the lists of
  // spawned cars, is not carried over.
  GetModeSystem();
  if (!IsUpdate) return;
  if (AppValueController* values = AppValueController::Instance.get()) {
    values->PlayfabSaveData(PlayfabModeStoriesDataText, text);
  }
}

void ModeStoriesController::UpdateModeSystem(ModeStoriesList modeStoriesList, std::string vehicleName) {
  // Stories are found by their place in the array; a value outside it matches none.
  const int s = static_cast<int>(modeStoriesList);
  auto& stories = modeStories.modeStoriesCategory;
  if (s >= 0 && s < static_cast<int>(stories.size()) && !stories[s].modeRule.saveLevelDatas.empty()) {
    ModeStoriesCategory& story = stories[s];
    std::vector<SaveLevelDatas>& levels = story.modeRule.saveLevelDatas;
    const int count = static_cast<int>(levels.size());
    int i = story.CurrentModeLevelIndex;
    if (i < 0 || i >= count) i = 0;
    // AnyLevelWon recognises a win by this name, so an empty vehicleName would leave the level
    // counted as not won.
    levels[i].saveCarName = vehicleName;
    // With 5 levels, a win at index 3 offers 4 next; a win at 4 earns the story's badge and starts
    // again at 0.
    if (i + 1 < count) {
      story.CurrentModeLevelIndex = i + 1;
    } else {
      if (AchievementManager* badges = AchievementManager::Instance.get()) {
        badges->SetAchievement(StoryBadge(modeStoriesList));
      }
      story.CurrentModeLevelIndex = 0;
    }
  }
  // Comes last, because it replaces the record that `story` and `levels` refer to. It runs even
  // when no story matched.
  SaveModeSystem(true);
}
