// A store that fails at one commit during an action: what the file holds afterwards is the
// state before the action or after it, never a part of it. A full disk keeps failing (what a
// restart then finds is on the file); any other failure is healed at that commit.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "frame/AppValueController.h"
#include "frame/SaveFailureToast.h"
#include "frame/UIManager.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleDatasetText.h"
#include "garage/GarageManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "services/AchievementManager.h"
#include "services/UILuckyWheel.h"
#include "tests/frame/MainMenuFixture.h"

namespace {

using prefs::PlayerPrefs;
using prefs::PreferenceStore;

// What a player would call their progress.
struct Progress {
  int money = 0;
  int gold = 0;
  std::set<int> cars;
  std::set<int> badges;
  friend bool operator==(const Progress&, const Progress&) = default;
};

std::ostream& operator<<(std::ostream& out, const Progress& p) {
  out << "money " << p.money << ", gold " << p.gold << ", cars";
  for (int c : p.cars) out << ' ' << c;
  out << ", badges";
  for (int b : p.badges) out << ' ' << b;
  return out;
}

Progress Read(const PreferenceStore& store) {
  Progress p;
  p.money = store.GetInt("MONEY");
  p.gold = store.GetInt("GOLD");
  if (const auto cars = VehicleDatasetText::Read(store.GetString("VehicleDataset")); cars.dataset) {
    for (const VehicleData& car : cars.dataset->VehicleData) {
      if (car.isBuy) p.cars.insert(static_cast<int>(car.vehicleID));
    }
  }
  AchievementDataset list;
  int skipped = 0;
  std::string error;
  if (AchievementManager::ReadDataset(store.GetString("AchievementDataset"), list, skipped, error)) {
    for (const Achievements& badge : list.achievements) {
      if (badge.isCompleted) p.badges.insert(static_cast<int>(badge.achievementsID));
    }
  }
  return p;
}

class CommitFailureTest : public testing_support::MainMenuFixture {
 protected:
  void SetUp() override {
    auto opened = PreferenceStore::Open(File(), {.commitFault = [this] { return Fault(); }});
    ASSERT_TRUE(opened.store);
    store_ = opened.store;
    store_->DeferCommits(true);
    PlayerPrefs::Use(store_);
    SaveFailureToast::Install();
    MainMenuFixture::SetUp();
    // Enough of both for any purchase, committed before the action.
    for (const char* key : {"MONEY", "GOLD"}) PlayerPrefs::SetInt(key, 5'000'000);
    AppValueController::Instance->MONEY = AppValueController::Instance->GOLD = 5'000'000;
    game.RunFrame();
  }
  void TearDown() override {
    code_ = SQLITE_OK;
    PlayerPrefs::Use(nullptr);
    store_.reset();
  }

  std::filesystem::path File() { return game.harness().dataFolder() / "prefs.sqlite"; }
  // What a restart would read.
  Progress OnFile() {
    auto opened = PreferenceStore::Open(File());
    return opened.store ? Read(*opened.store) : Progress{};
  }
  Progress InMemory() { return Read(*store_); }

  // Commits from now: the n-th fails with `code`, and with `lasting` every later one too.
  void FailAt(int n, int code, bool lasting) {
    commit_ = 0;
    failAt_ = n;
    code_ = code;
    lasting_ = lasting;
  }
  int Fault() {
    ++commit_;
    if (code_ == SQLITE_OK || commit_ < failAt_) return SQLITE_OK;
    if (commit_ == failAt_ || lasting_) return code_;
    return SQLITE_OK;
  }

  std::shared_ptr<PreferenceStore> store_;
  int commit_ = 0;
  int failAt_ = 0;
  int code_ = SQLITE_OK;
  bool lasting_ = false;
};

// The actions, each played as a player would, until it is over.
void BuyCar(testing_support::MainMenuFixture& fixture, testing_support::GameFixture& game) {
  UIManager::Instance->UICreatePrefabs(UIPrefabNames::CarShop);
  game.RunFor(1);
  // Browse to the next car that is for sale.
  for (int i = 0; i < 60 && !game.harness().Press("BuyButton"); ++i) {
    ASSERT_TRUE(game.harness().Press("NextVehicleButton"));
    game.RunFrame();
  }
  game.RunFrame();
  ASSERT_TRUE(game.harness().Press("AcceptButton"));
  game.RunFor(1);
  (void)fixture;
}

void SpinWheel(testing_support::MainMenuFixture&, testing_support::GameFixture& game) {
  UIManager::Instance->UIPopupCreatePrefabs(UIPrefabNames::LuckyWheel);
  game.RunFor(0.5);
  UILuckyWheel* wheel = engine::FindObjectOfType<UILuckyWheel>();
  ASSERT_NE(wheel, nullptr);
  wheel->SpinStart(false);
  ASSERT_TRUE(game.RunUntil([wheel] { return wheel->SpinWheelActive; }, 20));
  game.RunFrame();
}

void CompleteBadge(testing_support::MainMenuFixture&, testing_support::GameFixture& game) {
  // The next badge that steps on its own, stepped to its end.
  AchievementManager& badges = *AchievementManager::Instance;
  for (const Achievements& badge : badges.currentAchievementDataset.achievements) {
    const int id = static_cast<int>(badge.achievementsID);
    if (badge.isCompleted || (id >= 10 && id <= 14) || id >= 25 || badge.AchievementTargetCounter > 100) continue;
    const AchievementsID which = badge.achievementsID;
    for (int i = badge.AchievementCurrentCounter; i < badge.AchievementTargetCounter; ++i) badges.SetAchievement(which);
    break;
  }
  game.RunFrame();
}

struct Action {
  const char* name;
  void (*play)(testing_support::MainMenuFixture&, testing_support::GameFixture&);
};

const Action kActions[] = {{"car purchase", BuyCar}, {"wheel spin", SpinWheel}, {"badge reward", CompleteBadge}};

TEST_F(CommitFailureTest, AFullDiskAtAnyCommitLeavesTheFileBeforeOrAfterTheWholeAction) {
  for (const Action& action : kActions) {
    for (int n = 1; n <= 3; ++n) {
      SCOPED_TRACE(std::string(action.name) + ", failing from commit " + std::to_string(n));
      const Progress before = OnFile();
      ASSERT_EQ(before, InMemory());
      FailAt(n, SQLITE_FULL, /*lasting=*/true);
      action.play(*this, game);
      const Progress after = InMemory();
      ASSERT_NE(after, before) << "the action changed nothing";
      const Progress kept = OnFile();
      EXPECT_TRUE(kept == before || kept == after) << "on file: " << kept << "\nbefore: " << before
                                                   << "\nafter: " << after;
      // The disk has room again: everything held in memory reaches the file.
      FailAt(0, SQLITE_OK, false);
      ASSERT_EQ(store_->Flush(true), prefs::WriteStatus::Ok);
      EXPECT_EQ(OnFile(), after);
    }
  }
}

TEST_F(CommitFailureTest, AFailingFileAtAnyCommitIsHealedWithTheWholeAction) {
  for (const Action& action : kActions) {
    for (int n = 1; n <= 2; ++n) {
      SCOPED_TRACE(std::string(action.name) + ", failing at commit " + std::to_string(n));
      FailAt(n, SQLITE_IOERR, /*lasting=*/false);
      action.play(*this, game);
      game.RunFrame();
      EXPECT_EQ(OnFile(), InMemory());
    }
  }
  EXPECT_TRUE(game.log().Contains("every value written into a fresh store"));
}

TEST_F(CommitFailureTest, AnUnwritableStoreTellsThePlayerOnceAndKeepsEverything) {
  auto toasts = [this] {
    int n = 0;
    for (const std::string& text : game.harness().VisibleTexts()) n += text == "PROGRESS CANNOT BE SAVED";
    return n;
  };
  FailAt(1, SQLITE_READONLY, /*lasting=*/true);
  PlayerPrefs::SetInt("SoundIndex", 0);
  game.RunFrame();
  EXPECT_EQ(toasts(), 1);
  BuyCar(*this, game);
  EXPECT_LE(toasts(), 1);
  SpinWheel(*this, game);
  EXPECT_EQ(toasts(), 0) << "shown once, not at every failed commit";
  const Progress held = InMemory();
  EXPECT_NE(OnFile(), held);
  FailAt(0, SQLITE_OK, false);
  game.RunFrame();
  ASSERT_EQ(store_->Flush(true), prefs::WriteStatus::Ok);
  EXPECT_EQ(OnFile(), held);
}

}  // namespace
