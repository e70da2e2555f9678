#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "services/Achievements.h"
#include "services/AchievementsID.h"

// The badges. Keeps the list as JSON under "AchievementDataset" (preference store and
// backend), steps badges by id, mirrors the balance and day badges, pays each completed
// badge once and queues its banner. A persistent manager: the first copy lives for the run.
class AchievementManager : public engine::Component {
 public:
  using AchievementsID = ::AchievementsID;

  static engine::Ref<AchievementManager> Instance;

  // The list a player without a stored list starts from (template data).
  AchievementDataset saveAchievementDataset;
  // The live list. Every store replaces it, so fetch it through Instance at each use and
  // keep no reference to it or its entries.
  AchievementDataset currentAchievementDataset;

  // Every id raised since the manager woke, in order.
  std::vector<AchievementsID> raisedAchievements;
  // The held balances each badge check read, in order: what the balance badges count.
  struct CheckedBalances {
    int MONEY = 0;
    int GOLD = 0;
    friend bool operator==(const CheckedBalances&, const CheckedBalances&) = default;
  };
  std::vector<CheckedBalances> checkedBalances;

  void Awake() override;
  void Start() override;

  // One step of every entry with that id; a completion stores, uploads, pays and queues
  // the banner. Ends with the check.
  void SetAchievement(AchievementsID achievementsID);
  // The final badge and the badges mirrored from the balances and the claimed days.
  void CheckAchievementData();
  // IsUpdate: store the live list and upload it; otherwise store the default list only.
  // Either way the live list is read back from the stored text.
  void SaveAchievementDataset(bool IsUpdate);
  void CheckAndUpdateAchievementDataset();
  void GetAchievements();
  void SetReward(const Achievements& achievements);
  void PlayfabSaveData(std::string KeyID, std::string data);
  // The account's copy of the badges: what was completed or counted there is taken (no
  // reward is paid for it), and the list is stored and sent again when it changed.
  void PlayfabGetData(std::string dataJSON);

  // True once the list was loaded; before that steps and checks do nothing.
  bool loaded() const { return loaded_; }

  // Where stored lists that cannot be read whole are kept before they are stored over.
  static constexpr const char* kAchievementDatasetBackupKey = "AchievementDatasetBackup";
  // Far beyond any badge list.
  static constexpr size_t kMaxTextBytes = 1u << 20;

  // Reads a stored list. An entry without a usable id (one this game does not have) is left
  // out and counted in `skipped`; a field that does not read takes the value of the default
  // list's entry of that id and is counted in `repaired`. False, with `error`, when the text
  // holds no list at all.
  static bool ReadDataset(std::string_view text, AchievementDataset& out, int& skipped, std::string& error,
                          const AchievementDataset* defaults = nullptr, int* repaired = nullptr);

 private:
  // Stores the list with the badge at position i just completed, pays it once per account and
  // queues its banner; false when the stored list no longer reaches that far.
  bool StoreAndPayCompleted(size_t i);
  // Every counting badge whose count reached its target completes (a count taken from the
  // account or a stored list).
  void CompleteReachedCounts();
  bool FinalBadgeDue() const;
  void DerivedBadges();
  std::string DatasetKey() const;

  bool loaded_ = false;
  bool finalBadgeStepping_ = false;
};

// The id's name ("BadgeOnline"), "" for an unassigned number.
std::string_view AchievementName(AchievementsID id);
