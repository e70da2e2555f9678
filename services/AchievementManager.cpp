#include "services/AchievementManager.h"

#include <algorithm>

#include "frame/AppValueEconomy.h"
#include "frame/AppValueNames.h"
#include "frame/BalanceNotice.h"
#include "frame/NotificationManager.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/json/Json.h"
#include "platform/json/ReadFieldByField.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/UnreadableBackups.h"
#include "services/BadgeRule.h"
#include "services/DailyRewardTimeManager.h"
#include "services/PlayfabManager.h"
#include "texts/LanguageManager.h"

engine::Ref<AchievementManager> AchievementManager::Instance;

namespace {

// The backend's user-data key of the badge list.
constexpr std::string_view kBackendKey = "AchievementDataset";

std::string TextAt(const std::vector<std::string>& list, AchievementsID id) {
  const auto index = static_cast<size_t>(id);
  return index < list.size() ? list[index] : std::string();
}

// The stored count: the clock's own is 0 until it has read a date.
int ClaimedDays() {
  const DailyRewardTimeManager* clock = DailyRewardTimeManager::Instance.get();
  const int stored = prefs::PlayerPrefs::GetInt(clock ? clock->DayCountText : std::string("DayCount"));
  return std::max(stored, clock ? clock->DayCount : 0);
}

}  // namespace

std::string_view AchievementName(AchievementsID id) { return engine::EnumName(id); }

void AchievementManager::Awake() {
  ClaimPersistentInstance(Instance, *this);
  // The badges count the balance as it was before each change, refused spends too.
  BalanceNotice::Listen("AchievementManager", [](const BalanceChange& change) {
    if (change.step != BalanceChange::Step::Asked) return;
    if (AchievementManager* badges = Instance.get()) badges->CheckAchievementData();
  });
}

void AchievementManager::Start() {
  // A copy from a later menu load removes itself and loads nothing.
  if (Instance.get() != this) return;
  CheckAndUpdateAchievementDataset();
}

std::string AchievementManager::DatasetKey() const {
  const AppValueNames* values = AppValueNames::Held();
  return values ? values->AchievementDatasetText : std::string("AchievementDataset");
}

bool AchievementManager::ReadDataset(std::string_view text, AchievementDataset& out, int& skipped,
                                     std::string& error, const AchievementDataset* defaults, int* repaired) {
  skipped = 0;
  if (repaired) *repaired = 0;
  if (text.size() > kMaxTextBytes) {
    error = "text of " + std::to_string(text.size()) + " bytes is longer than any badge list";
    return false;
  }
  std::optional<json::Value> value = json::Parse(text);
  if (!value || !value->is_object()) {
    error = value ? "not a JSON object" : "not valid JSON";
    return false;
  }
  AchievementDataset read;
  if (const auto name = value->find("AchievementsName"); name != value->end() && name->is_string()) {
    read.AchievementsName = name->get<std::string>();
  }
  const auto list = value->find("achievements");
  if (list != value->end() && !list->is_null()) {
    if (!list->is_array()) {
      error = "achievements: not a list";
      return false;
    }
    for (size_t i = 0; i < list->size(); ++i) {
      const json::Value& element = (*list)[i];
      Achievements entry;
      if (json::FromJson(element, entry)) {
        read.achievements.push_back(std::move(entry));
        continue;
      }
      // Without its id an entry cannot be told from another badge.
      AchievementsID id{};
      const auto idValue = element.is_object() ? element.find("achievementsID") : element.end();
      const json::ReadResult idRead = idValue == element.end() || idValue->is_null()
                                          ? json::ReadResult{json::ReadStatus::WrongType, "no achievementsID"}
                                          : json::FromJson(*idValue, id);
      if (!idRead) {
        ++skipped;
        if (error.empty()) error = "achievements[" + std::to_string(i) + "]: " + idRead.error;
        continue;
      }
      Achievements fallback;
      if (defaults) {
        for (const Achievements& d : defaults->achievements) {
          if (d.achievementsID == id) {
            fallback = d;
            break;
          }
        }
      }
      fallback.achievementsID = id;
      std::vector<std::string> problems;
      read.achievements.push_back(
          json::ReadFieldByField(element, fallback, problems, "achievements[" + std::to_string(i) + "]"));
      for (const std::string& line : problems) {
        engine::Log::Warning("GetAchievements -> AchievementManager -> stored field read as the default list's: " +
                             line);
      }
      if (repaired) *repaired += static_cast<int>(problems.size());
    }
  }
  out = std::move(read);
  return true;
}

void AchievementManager::CheckAndUpdateAchievementDataset() {
  const std::string stored = prefs::PlayerPrefs::GetString(DatasetKey());
  if (stored.empty()) {
    SaveAchievementDataset(false);
    return;
  }
  GetAchievements();
}

void AchievementManager::GetAchievements() {
  AchievementDataset read;
  int skipped = 0;
  int repaired = 0;
  std::string error;
  const std::string stored = prefs::PlayerPrefs::GetString(DatasetKey());
  if (!ReadDataset(stored, read, skipped, error, &saveAchievementDataset, &repaired)) {
    // Nothing of it can be used: the run goes on with the default list, and the first
    // completion stores over the text, so it is kept aside first.
    prefs::UnreadableBackups::Keep(kAchievementDatasetBackupKey, stored);
    engine::Log::Warning("GetAchievements -> AchievementManager -> stored badge list unreadable: " + error +
                         "; kept under " + kAchievementDatasetBackupKey);
    currentAchievementDataset = saveAchievementDataset;
    loaded_ = true;
    return;
  }
  if (skipped > 0 || repaired > 0) prefs::UnreadableBackups::Keep(kAchievementDatasetBackupKey, stored);
  if (skipped > 0) {
    engine::Log::Warning("GetAchievements -> AchievementManager -> " + std::to_string(skipped) +
                         " stored badge entries left out: " + error);
  }
  // Stored while completed badges kept counting: they show their target.
  for (Achievements& entry : read.achievements) BadgeRule::HoldAtTarget(entry);
  currentAchievementDataset = std::move(read);
  loaded_ = true;
  SaveAchievementDataset(true);
  CompleteReachedCounts();
}

void AchievementManager::SaveAchievementDataset(bool IsUpdate) {
  const std::string text = json::Write(IsUpdate ? currentAchievementDataset : saveAchievementDataset);
  if (IsUpdate) {
    const AppValueNames* values = AppValueNames::Held();
    PlayfabSaveData(values ? values->PlayfabAchievementDatasetText : std::string(kBackendKey), text);
  }
  const std::string key = DatasetKey();
  prefs::PlayerPrefs::SetString(key, text);
  AchievementDataset read;
  int skipped = 0;
  std::string error;
  // The text is our own; should the store not give it back, the written text still holds.
  if (!ReadDataset(prefs::PlayerPrefs::GetString(key), read, skipped, error)) {
    ReadDataset(text, read, skipped, error);
  }
  currentAchievementDataset = std::move(read);
  loaded_ = true;
}

void AchievementManager::SetAchievement(AchievementsID achievementsID) {
  raisedAchievements.push_back(achievementsID);
  if (!loaded_) return;
  // A step of an open badge is stored too, so its count survives a restart.
  bool stepped = false;
  // By position: a completion replaces the list, and the walk goes on in the new one.
  for (size_t i = 0; i < currentAchievementDataset.achievements.size(); ++i) {
    {
      Achievements& entry = currentAchievementDataset.achievements[i];
      if (entry.achievementsID != achievementsID) continue;
      const int before = entry.AchievementCurrentCounter;
      if (!BadgeRule::Step(entry)) {
        stepped = stepped || (!entry.isCompleted && entry.AchievementCurrentCounter != before);
        continue;
      }
    }
    stepped = false;
    if (!StoreAndPayCompleted(i)) break;
  }
  if (stepped) SaveAchievementDataset(true);
  CheckAchievementData();
}

bool AchievementManager::StoreAndPayCompleted(size_t i) {
  SaveAchievementDataset(true);
  if (i >= currentAchievementDataset.achievements.size()) return false;
  // A copy: paying runs the check, which may replace the list again.
  const Achievements completed = currentAchievementDataset.achievements[i];
  int nth = 0;
  for (size_t j = 0; j < i; ++j) {
    nth += currentAchievementDataset.achievements[j].achievementsID == completed.achievementsID ? 1 : 0;
  }
  SetReward(completed);
  // A completion is paid once per account, on whichever device comes first.
  if (AppValueEconomy::Held()) {
    const BadgeRule::Prize prize = BadgeRule::PrizeOf(completed);
    PlayfabManager::RewardOnce({std::string(RewardEvent::kBadge), RewardEvent::BadgeName(completed.achievementsID, nth),
                                prize.gold ? prize.amount : 0, prize.gold ? 0 : prize.amount});
  }
  if (NotificationManager* banners = NotificationManager::Instance.get()) {
    const LanguageManager* texts = LanguageManager::Instance.get();
    const std::string header = texts ? texts->CongratulationsText + " " +
                                           TextAt(texts->AchievementsNameText, completed.achievementsID)
                                     : std::string(" ");
    const std::string description = texts ? TextAt(texts->AchievementsDescText, completed.achievementsID) : "";
    banners->AddNotification(NotificationType::Badge, 1, header, description);
  }
  return true;
}

void AchievementManager::CompleteReachedCounts() {
  // By position: each completion replaces the list.
  for (size_t i = 0; i < currentAchievementDataset.achievements.size(); ++i) {
    Achievements& entry = currentAchievementDataset.achievements[i];
    if (BadgeRule::IsDerived(entry.achievementsID) || !BadgeRule::Complete(entry)) continue;
    if (!StoreAndPayCompleted(i)) break;
  }
}

void AchievementManager::SetReward(const Achievements& achievements) {
  AppValueEconomy* values = AppValueEconomy::Held();
  if (!values) return;
  const BadgeRule::Prize prize = BadgeRule::PrizeOf(achievements);
  if (prize.gold) {
    values->GameGoldEconomy(prize.amount);
  } else {
    values->GameMoneyEconomy(prize.amount);
  }
}

bool AchievementManager::FinalBadgeDue() const { return BadgeRule::FinalBadgeDue(currentAchievementDataset.achievements); }

void AchievementManager::CheckAchievementData() {
  const AppValueEconomy* values = AppValueEconomy::Held();
  checkedBalances.push_back(values ? CheckedBalances{values->MONEY, values->GOLD} : CheckedBalances{});
  if (!loaded_) return;

  // Once due, the final badge steps until it completes. The steps run here in a loop rather
  // than through the check that ends each step, and the steps that cannot complete it are
  // taken at once, so a large target neither nests calls nor takes long.
  if (!finalBadgeStepping_) {
    finalBadgeStepping_ = true;
    while (FinalBadgeDue()) {
      BadgeRule::StepFinalBadgeToItsLast(currentAchievementDataset.achievements);
      SetAchievement(AchievementsID::BadgeInvincible);
    }
    finalBadgeStepping_ = false;
  }
  CompleteReachedCounts();
  DerivedBadges();
}

void AchievementManager::DerivedBadges() {
  for (size_t i = 0; i < currentAchievementDataset.achievements.size(); ++i) {
    Achievements& entry = currentAchievementDataset.achievements[i];
    const AppValueEconomy* values = AppValueEconomy::Held();
    const std::optional<int> mirrored = BadgeRule::DerivedCounter(entry.achievementsID, values ? values->MONEY : 0,
                                                                  values ? values->GOLD : 0, ClaimedDays());
    if (!mirrored) continue;
    // The claimed days count down only when a claim is taken back: a completed badge keeps its count.
    if (entry.achievementsID == AchievementsID::BadgeStable && entry.isCompleted &&
        *mirrored < entry.AchievementCurrentCounter) {
      continue;
    }
    entry.AchievementCurrentCounter = *mirrored;
    if (BadgeRule::Reached(entry)) {
      SetAchievement(entry.achievementsID);
    }
  }
}

void AchievementManager::PlayfabSaveData(std::string KeyID, std::string data) {
  StartCoroutine(PlayfabManager::SetUserData(std::move(KeyID), std::move(data)));
}

void AchievementManager::PlayfabGetData(std::string dataJSON) {
  if (!loaded_) return;
  AchievementDataset account;
  int skipped = 0;
  std::string error;
  if (!ReadDataset(dataJSON, account, skipped, error, &saveAchievementDataset)) {
    engine::Log::Warning("PlayfabGetData -> AchievementManager -> the account's badge list does not read: " + error);
    return;
  }
  const BadgeRule::Taken taken = BadgeRule::TakeAccountProgress(currentAchievementDataset.achievements, account.achievements);
  if (taken.changed) engine::Log::Info("PlayfabGetData -> AchievementManager -> the account's badge progress is taken");
  // Stored and sent at once: a shorter list waiting here never lands over the account's, and
  // an account behind this device gets what it lacks.
  if (taken.changed || taken.aheadOfAccount) SaveAchievementDataset(true);
  if (taken.changed) CheckAchievementData();
}
