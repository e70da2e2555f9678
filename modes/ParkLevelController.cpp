/*
 * Keeps the career record, the chosen mode and the level in step between memory, the preferences
 * and the account. Start loads the stored state or creates the first one. SaveParkSystem stores
 * the members and calls GetParkSystem, which derives the season values and mode flags from what is
 * stored. Modes opened for a day are locked again by ExpireDayStamps. The account's record and
 * level arrive in two calls, and the second decides whether they replace the local ones. A
 * successful read replaces parkSystem, so pointers into it must not be kept across a save or a
 * read.
 */
#include "modes/ParkLevelController.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>
#include <utility>

#include "frame/AppValueController.h"
#include "frame/AppValueNames.h"
#include "modes/LevelEndReward.h"
#include "platform/device/LocalClock.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/json/Json.h"
#include "platform/json/ReadFieldByField.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/UnreadableBackups.h"
#include "services/AchievementManager.h"
#include "services/DayStamp.h"

engine::Ref<ParkLevelController> ParkLevelController::Instance;

namespace {

// A record that reads has at least this many categories, and after GetParkSystem
// GameModeCategoryIndex lies below it.
constexpr int kModeCount = 3;

std::string KeyOr(const std::string AppValueNames::*member, const char* fallback) {
  if (const AppValueNames* values = AppValueNames::Held()) return values->*member;
  return fallback;
}

std::string ParkSystemKey() { return KeyOr(&AppValueNames::ParkSystemDataText, "ParkSystemData"); }
std::string CategoryKey() {
  return KeyOr(&AppValueNames::GameModeCategoryIndexText, "GameModeCategoryIndex");
}
std::string LevelKey() { return KeyOr(&AppValueNames::LevelIndexText, "LevelIndex"); }

// Exactly "yyyy-MM-dd"; the day count of that date.
bool ParseDayStamp(const std::string& text, long long& days) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  // stoi would accept a sign or a leading space and throw on text without a number, so each place
  // must hold a digit first. "2024-1-05" already fails on its length.
  for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  const int year = std::stoi(text.substr(0, 4));
  const int month = std::stoi(text.substr(5, 2));
  const int day = std::stoi(text.substr(8, 2));
  return year >= 1 && device::DaysFromCivil(year, month, day, days);
}

}  // namespace

void ParkLevelController::Awake() {
  // A duplicate that does not get the claim is not handed to the menu, and Start ignores it too.
  if (ClaimPersistentInstance(Instance, *this)) MenuCareer::Claim(*this);
}

void ParkLevelController::Start() {
  if (Instance.get() != this || started_) return;
  started_ = true;
  CheckAndUpdateParkSystem();
}

void ParkLevelController::CheckAndUpdateParkSystem() {
  // Judged by the text and not by the key, so a key that holds an empty text also counts as a
  // first run.
  if (!prefs::PlayerPrefs::GetString(ParkSystemKey()).empty()) {
    GetParkSystem();
    return;
  }
  CareerModeActive = true;
  DriftModeActive = false;
  FreeModeActive = false;
  const std::string open(engine::EnumName(ModeActive::Open));
  const std::string locked(engine::EnumName(ModeActive::Locked));
  // Stored before SaveParkSystem, whose read-back sets the three flags from these keys and would
  // otherwise undo the values above.
  prefs::PlayerPrefs::SetString(CareerModeActiveText, open);
  prefs::PlayerPrefs::SetString(DriftModeActiveText, locked);
  prefs::PlayerPrefs::SetString(FreeModeActiveText, locked);
  SaveParkSystem(false);
}

void ParkLevelController::SaveParkSystem(bool IsUpdate) {
  const std::string text = json::Write(parkSystem);
  prefs::PlayerPrefs::SetString(ParkSystemKey(), text);
  // Category and level must be stored before GetParkSystem, which reads them back: otherwise the
  // old stored values would overwrite the new ones.
  prefs::PlayerPrefs::SetInt(CategoryKey(), GameModeCategoryIndex);
  prefs::PlayerPrefs::SetInt(LevelKey(), LevelIndex);
  // The stored text is a new one, so damage found in it later is logged again.
  unreadableSaid_ = false;
  GetParkSystem();
  if (!IsUpdate) return;
  // Record and level go up as two entries; PlayfabGetDataLevelIndex needs both to take over a
  // career that is further on.
  PlayfabSaveData(KeyOr(&AppValueNames::PlayfabParkSystemDatasetText, "ParkSystemDataset"), text);
  PlayfabSaveData(KeyOr(&AppValueNames::PlayfabParkSystemLevelIndexText, "ParkSystemLevelIndex"),
                  std::to_string(LevelIndex));
}

// `out` is written only on success. A record that does not read whole is rebuilt field by field,
// with `fallback` standing in for what fails and the problems added to `repaired`.
bool ParkLevelController::ReadParkSystem(std::string_view text, ParkSystem& out, std::string& error,
                                         const ParkSystem& fallback, std::vector<std::string>* repaired) {
  if (text.size() > kMaxTextBytes) {
    error = "text of " + std::to_string(text.size()) + " bytes is longer than any career record";
    return false;
  }
  const std::optional<json::Value> value = json::Parse(text);
  if (!value || !value->is_object()) {
    error = value ? "not a JSON object" : "not valid JSON";
    return false;
  }
  ParkSystem read;
  if (!json::FromJson(*value, read)) {
    std::vector<std::string> problems;
    read = json::ReadFieldByField(*value, fallback, problems, "ParkSystemData");
    if (repaired) repaired->insert(repaired->end(), problems.begin(), problems.end());
  }
  // More categories are accepted, fewer are not: PlayfabGetDataLevelIndex takes the first category
  // without asking whether there is one.
  if (read.gameModeCategory.size() < kModeCount) {
    error = "the record has " + std::to_string(read.gameModeCategory.size()) + " mode categories, not " +
            std::to_string(kModeCount);
    return false;
  }
  out = std::move(read);
  return true;
}

// Reads the state back from the preferences, so a changed category or level that was not stored is
// lost. The category is settled before the season values, because the number of levels in a season
// comes from it.
void ParkLevelController::GetParkSystem() {
  const std::string key = ParkSystemKey();
  std::string error;
  ParkSystem read;
  std::vector<std::string> repaired;
  const std::string stored = prefs::PlayerPrefs::GetString(key);
  if (ReadParkSystem(stored, read, error, parkSystem, &repaired)) {
    parkSystem = std::move(read);
    for (const std::string& line : repaired) {
      engine::Log::Error("ParkSystemData field read as the held record's: " + line);
    }
    if (!repaired.empty()) prefs::UnreadableBackups::Keep(kParkSystemDataBackupKey, stored);
  } else {
    // Play on with the record held (the editor record at the first read); the next store
    // replaces the damaged text, so it is kept aside first.
    prefs::UnreadableBackups::Keep(kParkSystemDataBackupKey, stored);
    // Every scene's set-up reads it again: the same damage is said once.
    if (!std::exchange(unreadableSaid_, true)) {
      engine::Log::Error("ParkSystemData does not read, the held career record is kept: " + error);
    }
  }

  GameModeCategoryIndex = prefs::PlayerPrefs::GetInt(CategoryKey(), 0);
  if (GameModeCategoryIndex < 0 || GameModeCategoryIndex >= kModeCount) {
    engine::Log::Error("GameModeCategoryIndex " + std::to_string(GameModeCategoryIndex) +
                       " is not a mode category, the career is used");
    GameModeCategoryIndex = static_cast<int>(GameModeList::CAREER);
    // The corrected index is stored, so the next read does not meet the bad one again.
    prefs::PlayerPrefs::SetInt(CategoryKey(), GameModeCategoryIndex);
  }
  LevelIndex = prefs::PlayerPrefs::GetInt(LevelKey(), 0);
  if (LevelIndex < 0) {
    engine::Log::Error("LevelIndex " + std::to_string(LevelIndex) + " is below the first level, level 0 is used");
    LevelIndex = 0;
    prefs::PlayerPrefs::SetInt(LevelKey(), LevelIndex);
  }

  const int n = LevelCountInSeason();
  // With 10 levels in a season, LevelIndex 23 gives season 2, progress (23 - 20) / 10 = 0.3 and 30
  // percent. Without a season length all three are 0, which also avoids a division by zero.
  SeasonIndex = n > 0 ? LevelIndex / n : 0;
  SeasonProgress = n > 0 ? static_cast<float>(LevelIndex - n * SeasonIndex) / static_cast<float>(n) : 0.0f;
  SeasonPercentiles = SeasonProgress * 100;

  GetModeActive();
  ExpireDayStamps();
  // Read again, because ExpireDayStamps changes the stored flags and not the members.
  GetModeActive();
}

void ParkLevelController::GetModeActive() {
  const std::string open(engine::EnumName(ModeActive::Open));
  auto isOpen = [&open](const std::string& key) {
    // Looks for the word inside the stored text; text without it, an empty one included, means
    // closed.
    return prefs::PlayerPrefs::GetString(key).find(open) != std::string::npos;
  };
  CareerModeActive = isOpen(CareerModeActiveText);
  DriftModeActive = isOpen(DriftModeActiveText);
  FreeModeActive = isOpen(FreeModeActiveText);
}

// Checks the day without reading the career again, so a call after midnight can lock a mode while
// the game keeps running.
void ParkLevelController::CheckModeActive() {
  ++CheckModeActiveRuns;
  ExpireDayStamps();
  GetModeActive();
}

// Gives an opened mode the day in its stamp and no longer. A mode without a stamp keeps its stored
// state, and the career mode has no stamp at all.
void ParkLevelController::ExpireDayStamps() {
  const std::string today = TodayDayStamp();
  const std::string locked(engine::EnumName(ModeActive::Locked));
  // Ties each mode's two keys to its end time; the references let one loop write the right member.
  struct Stamp {
    const std::string& timerKey;
    const std::string& activeKey;
    LocalDateTime& nextDay;
  };
  const Stamp stamps[] = {{DriftModeTimerText, DriftModeActiveText, DriftModeNextDay},
                          {FreeModeTimerText, FreeModeActiveText, FreeModeNextDay}};
  for (const Stamp& stamp : stamps) {
    if (!prefs::PlayerPrefs::HasKey(stamp.timerKey)) continue;
    const std::string stored = prefs::PlayerPrefs::GetString(stamp.timerKey);
    long long days = 0;
    if (!ParseDayStamp(stored, days)) {
      engine::Log::Error("ERROR -> CheckModeActive() -> String '" + stored +
                         "' was not recognized as a valid date (yyyy-MM-dd).");
      // One unreadable stamp locks both modes and removes both stamps, so nothing is left for the
      // loop to check.
      prefs::PlayerPrefs::SetString(DriftModeActiveText, locked);
      prefs::PlayerPrefs::SetString(FreeModeActiveText, locked);
      prefs::PlayerPrefs::DeleteKey(DriftModeTimerText);
      prefs::PlayerPrefs::DeleteKey(FreeModeTimerText);
      return;
    }
    // Midnight after the stamped day, in seconds: day 20000 gives 20001 * 86400 = 1728086400. It
    // is set even when the stamp has already expired.
    stamp.nextDay = (days + 1) * 86400;
    // A stamp later than today locks the mode as well, so setting the clock back ends it too.
    if (stored != today) {
      // Locked before the stamp goes: the other way round, a stop in between would leave the mode
      // open with no stamp to end it.
      prefs::PlayerPrefs::SetString(stamp.activeKey, locked);
      prefs::PlayerPrefs::DeleteKey(stamp.timerKey);
    }
  }
}

// 0 stands for no season length. A missing category and a negative count both give it, so callers
// need only test n > 0 before dividing.
int ParkLevelController::LevelCountInSeason() const {
  const GameModeCategory* category = CurrentCategory();
  return category ? std::max(0, category->modeRule.LevelCountInSeason) : 0;
}

const ParkLevelController::GameModeCategory* ParkLevelController::CurrentCategory() const {
  // Checked against the record's real size and not kModeCount, because this can be called before a
  // record was read and checked.
  if (GameModeCategoryIndex < 0 || GameModeCategoryIndex >= static_cast<int>(parkSystem.gameModeCategory.size())) {
    return nullptr;
  }
  return &parkSystem.gameModeCategory[static_cast<size_t>(GameModeCategoryIndex)];
}

// Rewards come from the first category whichever mode is chosen, unlike the season length, which
// follows CurrentCategory.
const ParkLevelController::ModeRule* ParkLevelController::CareerRule() const {
  if (parkSystem.gameModeCategory.empty()) return nullptr;
  return &parkSystem.gameModeCategory.front().modeRule;
}

int ParkLevelController::GetRewardMoneyLevel(int levelIndex) const {
  const ModeRule* rule = CareerRule();
  if (!rule) return 0;
  return LevelEndReward::LevelMoney(rule->StartRewardMoneyCountLevel, rule->LevelIncreaseCoinCount, rule->LevelMaxMoney,
                                    levelIndex);
}

int ParkLevelController::GetFailRewardMoneyLevel() const {
  const ModeRule* rule = CareerRule();
  return rule ? rule->StartRewardFailedCoinCount : 0;
}

int ParkLevelController::GetRewardGoldSeason(int seasonIndex) const {
  const ModeRule* rule = CareerRule();
  if (!rule) return 0;
  return LevelEndReward::SeasonReward(rule->StartRewardGoldCount, rule->SeasonIncreaseGOLDCount, seasonIndex);
}

int ParkLevelController::GetRewardMoneySeason(int seasonIndex) const {
  const ModeRule* rule = CareerRule();
  if (!rule) return 0;
  return LevelEndReward::SeasonReward(rule->StartRewardMoneyCount, rule->SeasonIncreaseMoneyCount, seasonIndex);
}

void ParkLevelController::SetLevelForSeason(int seasonIndex) {
  const int n = LevelCountInSeason();
  // Moves the level back only. With 10 levels in a season and LevelIndex 34, season 1 gives level
  // 10, season 3 changes nothing because 34 / 10 is 3, and a negative season gives level 0.
  if (n > 0 && seasonIndex < LevelIndex / n) LevelIndex = std::max(0, seasonIndex) * n;
  SaveParkSystem(false);
}

void ParkLevelController::UpdateParkSystem(GameModeList gameModeList, std::string vehicleName,
                                           engine::Vector3 startPos, engine::Vector3 startRot,
                                           engine::Vector3 finishPos, engine::Vector3 finishRot) {
  const int category = static_cast<int>(gameModeList);
  if (category < 0 || category >= static_cast<int>(parkSystem.gameModeCategory.size())) {
    engine::Log::Error("UpdateParkSystem: no mode category " + std::to_string(category));
    return;
  }
  std::vector<SaveLevelDatas>& levels = parkSystem.gameModeCategory[static_cast<size_t>(category)].modeRule.saveLevelDatas;
  SaveLevelDatas level;
  // The count before the append is the new level's number: with 12 levels held, 0 to 11, this one
  // gets 12.
  level.levelIndex = static_cast<int>(levels.size());
  level.saveCarName = std::move(vehicleName);
  level.StartPosition = startPos;
  level.StartRotation = startRot;
  level.FinishPosition = finishPos;
  level.FinishRotation = finishRot;
  levels.push_back(std::move(level));
  // Logged before the save, which replaces the record that `levels` refers to.
  engine::Log::Info("SAVE->" + std::to_string(levels.back().levelIndex));
  SaveParkSystem(true);
}

bool ParkLevelController::CheckSeasonReward() {
  // Loads the stored level first, so a LevelIndex that was not saved is not what gets judged.
  GetParkSystem();
  if (!LevelEndReward::SeasonCompleted(LevelIndex, LevelCountInSeason())) return false;
  if (AchievementManager* badges = AchievementManager::Instance.get()) {
    badges->SetAchievement(AchievementsID::BadgeExperienced);
  }
  return true;
}

void ParkLevelController::PlayfabSaveData(std::string KeyID, std::string data) {
  // Without an AppValueController the upload is dropped here; the copy in the preferences is not
  // affected.
  if (AppValueController* values = AppValueController::Instance.get()) {
    values->PlayfabSaveData(std::move(KeyID), std::move(data));
  }
}

// Only keeps the text. It has to arrive before the level, because PlayfabGetDataLevelIndex judges
// the two together.
void ParkLevelController::PlayfabGetData(std::string dataJSON) { accountRecord_ = std::move(dataJSON); }

void ParkLevelController::PlayfabGetDataLevelIndex(std::string dataJSON) {
  // Taken out at once, so whichever way this method ends, no old record is left to be paired with
  // a later level.
  const std::string record = std::exchange(accountRecord_, std::string());
  int account = 0;
  const char* end = dataJSON.data() + dataJSON.size();
  const auto [ptr, ec] = std::from_chars(dataJSON.data(), end, account);
  // from_chars stops at the first character that is not part of the number, so `ptr` must have
  // reached the end: "12" passes, "12a" does not.
  if (dataJSON.empty() || ec != std::errc() || ptr != end || account < 0) {
    engine::Log::Warning("PlayfabGetDataLevelIndex -> ParkLevelController -> the account's level \"" +
                         dataJSON.substr(0, 20) + "\" is not a level; the career here stays");
    return;
  }
  // The career only goes forward: a device behind the account (a store rebuilt after damage,
  // a second device) takes the account's, so no level pays twice.
  if (account == LevelIndex) return;
  if (account < LevelIndex) {
    // The account is behind (another device's older career came last): it gets this one.
    SaveParkSystem(true);
    return;
  }
  // The career's levels are made as the player reaches them and kept in the record, so a level
  // the account's record does not hold cannot be the account's.
  ParkSystem read;
  std::string error;
  if (record.empty() || !ReadParkSystem(record, read, error, parkSystem)) {
    engine::Log::Warning("PlayfabGetDataLevelIndex -> ParkLevelController -> the account's career record " +
                         (record.empty() ? std::string("is missing") : "does not read (" + error + ")") +
                         "; the career here stays");
    return;
  }
  const size_t levels = read.gameModeCategory.front().modeRule.saveLevelDatas.size();
  // Equal is allowed, since the next level to play may not be made yet: with 12 levels, 0 to 11,
  // an account at 12 fits and one at 13 does not.
  if (static_cast<size_t>(account) > levels) {
    engine::Log::Warning("PlayfabGetDataLevelIndex -> ParkLevelController -> the account's level " +
                         std::to_string(account) + " is past the " + std::to_string(levels) +
                         " levels of its record; the career here stays");
    return;
  }
  parkSystem = std::move(read);
  engine::Log::Info("PlayfabGetDataLevelIndex -> ParkLevelController -> level " + std::to_string(LevelIndex) +
                    " here, " + std::to_string(account) + " on the account: the account's is taken");
  // Set before the save, which stores it and works out the season values anew.
  LevelIndex = account;
  // Stored and sent again, so a lower level waiting to be sent never lands over it.
  SaveParkSystem(true);
}
