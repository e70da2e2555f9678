// A store that fails at one commit during an action: what the file holds afterwards is the
// state before the action or after it, never a part of it. A full disk keeps failing (what a
// restart then finds is on the file); any other failure is healed at that commit.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "frame/AppValueEconomy.h"
#include "frame/SaveFailureToast.h"
#include "frame/UIManager.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleDatasetText.h"
#include "garage/GarageManager.h"
#include "garage/UIModificationPartPrefab.h"
#include "garage/UIModificationParts.h"
#include "platform/http/HttpClient.h"
#include "platform/http/LocalHttpClient.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "services/AchievementManager.h"
#include "services/DailyRewardTimeManager.h"
#include "services/UIDailyReward.h"
#include "services/UILuckyWheel.h"
#include "tests/frame/MainMenuFixture.h"

namespace {

using prefs::PlayerPrefs;
using prefs::PreferenceStore;

// What a player would call their progress.
struct Progress {
  int money = 0;
  int gold = 0;
  // Sets and maps are ordered by id, so two states compare equal whatever order the cars or badges
  // have in the stored text.
  std::set<int> cars;
  std::set<int> badges;
  // Per owned car: its bought parts and the fitted ones.
  std::map<int, std::string> parts;
  int dayCount = 0;
  std::string dailyReward;
  std::string daySave;
  friend bool operator==(const Progress&, const Progress&) = default;
};

// Lets googletest print a readable state when a comparison of two Progress values fails.
std::ostream& operator<<(std::ostream& out, const Progress& p) {
  out << "money " << p.money << ", gold " << p.gold << ", cars";
  for (int c : p.cars) out << ' ' << c;
  out << ", badges";
  for (int b : p.badges) out << ' ' << b;
  out << ", parts";
  for (const auto& [car, parts] : p.parts) out << "\n  " << car << ": " << parts;
  out << "\nday " << p.dayCount << ' ' << p.dailyReward << ' ' << p.daySave;
  return out;
}

// Folds the bought and fitted parts of one car into one text, for example "wheel [W1 W2 ] W2; ".
// The order of purchase is part of the text, so a reordered list counts as a difference. Spoilers,
// roofs, wheels and neons are compared; other modifications, such as colours, are not.
std::string PartsOf(const Modification& m) {
  std::string out;
  auto add = [&out](const char* kind, const std::vector<std::string>& bought, const std::string& fitted) {
    out.append(kind).append(" [");
    for (const std::string& id : bought) out.append(id).append(" ");
    out.append("] ").append(fitted).append("; ");
  };
  add("spoiler", m.BuyedSpoilerList, m.CurrentSpoilerName);
  add("roof", m.BuyedRoofList, m.CurrentRoofName);
  add("wheel", m.BuyedWheelList, m.CurrentWheelName);
  add("neon", m.BuyedNeonList, m.CurrentNeonName);
  return out;
}

// Works on any store, so the running one and a freshly opened file go through the same reading and
// can be compared. A car or badge text that can't be read adds nothing, which shows up as lost
// progress.
Progress Read(const PreferenceStore& store) {
  Progress p;
  p.money = store.GetInt("MONEY");
  p.gold = store.GetInt("GOLD");
  if (const auto cars = VehicleDatasetText::Read(store.GetString("VehicleDataset")); cars.dataset) {
    for (const VehicleData& car : cars.dataset->VehicleData) {
      // Cars not bought are left out together with their parts, so a change to one of them goes
      // unnoticed here.
      if (!car.isBuy) continue;
      p.cars.insert(static_cast<int>(car.vehicleID));
      p.parts[static_cast<int>(car.vehicleID)] = PartsOf(car.modification);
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
  p.dayCount = store.GetInt("DayCount");
  p.dailyReward = store.GetString("GetDailyReward");
  p.daySave = store.GetString("DaySave");
  return p;
}

// Runs the main menu on a real store file whose commits can be made to fail on demand. OnFile and
// InMemory give the two states the tests compare, and FailAt arms the fault that the store asks
// for through Fault.
class CommitFailureTest : public testing_support::MainMenuFixture {
 protected:
  void SetUp() override {
    // The hook captures `this` and is asked at each commit. No fault is armed yet, so the start of
    // the game is saved normally.
    auto opened = PreferenceStore::Open(File(), {.commitFault = [this] { return Fault(); }});
    ASSERT_TRUE(opened.store);
    store_ = opened.store;
    // Writes wait for a later commit, which is what lets the several writes of one action reach
    // the file together.
    store_->DeferCommits(true);
    // The store is put in place before the base SetUp below starts the menu, so the game reads and
    // writes this file from the start.
    PlayerPrefs::Use(store_);
    SaveFailureToast::Install();
    // The time service answers only when a test says so.
    http::HttpClient::Install(std::make_shared<http::LocalHttpClient>());
    game.UseTimeService();
    MainMenuFixture::SetUp();
    // Enough of both for any purchase, committed before the action.
    for (const char* key : {"MONEY", "GOLD"}) PlayerPrefs::SetInt(key, 5'000'000);
    // The economy object keeps its own money and gold beside the stored ones. Both are set,
    // otherwise a purchase would start from an amount that differs from the file.
    AppValueEconomy::Held()->MONEY = AppValueEconomy::Held()->GOLD = 5'000'000;
    game.RunFrame();
  }
  void TearDown() override {
    // The fault is switched off first, so a commit made while the store closes goes through.
    // PlayerPrefs then lets go of the store before the fixture drops its own reference.
    code_ = SQLITE_OK;
    PlayerPrefs::Use(nullptr);
    store_.reset();
  }

  std::filesystem::path File() { return game.harness().dataFolder() / "prefs.sqlite"; }
  // What a restart would read.
  Progress OnFile() {
    // A second, fault-free store on the same file sees only what was committed, not what the
    // running one still holds. If the file can't be opened the result is an empty Progress, which
    // doesn't match the funded state from SetUp.
    auto opened = PreferenceStore::Open(File());
    return opened.store ? Read(*opened.store) : Progress{};
  }
  Progress InMemory() { return Read(*store_); }

  // Commits from now: the n-th fails with `code`, and with `lasting` every later one too.
  void FailAt(int n, int code, bool lasting) {
    // Counting starts anew, so n is 1 for the next commit. Passing SQLITE_OK disarms the fault
    // whatever n is.
    commit_ = 0;
    failAt_ = n;
    code_ = code;
    lasting_ = lasting;
  }
  int Fault() {
    ++commit_;
    // With n = 2, commit 1 passes and commit 2 gets the code. Commit 3 passes again for a single
    // fault and fails as well for a lasting one.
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
  // A failed ASSERT in this or another action leaves just that function, so the calling test goes
  // on to its own checks.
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
  // Gives the spin up to 20 seconds of game time to finish; the frame after it lets the writes be
  // committed.
  ASSERT_TRUE(game.RunUntil([wheel] { return wheel->SpinWheelActive; }, 20));
  game.RunFrame();
}

void CompleteBadge(testing_support::MainMenuFixture&, testing_support::GameFixture& game) {
  // The next badge that steps on its own, stepped to its end.
  AchievementManager& badges = *AchievementManager::Instance;
  for (const Achievements& badge : badges.currentAchievementDataset.achievements) {
    const int id = static_cast<int>(badge.achievementsID);
    // Passes over badges already completed, two ranges of ids, and targets above 100, which would
    // need too many steps.
    if (badge.isCompleted || (id >= 10 && id <= 14) || id >= 25 || badge.AchievementTargetCounter > 100) continue;
    // Each step stores the list anew, so the counters are read before the first one.
    const AchievementsID which = badge.achievementsID;
    const int from = badge.AchievementCurrentCounter;
    const int to = badge.AchievementTargetCounter;
    // From counter 3 to target 5 this makes two steps. The list the loop walks over may be
    // replaced by the first of them, so `badge` isn't touched again and the break leaves the loop
    // at once.
    for (int i = from; i < to; ++i) badges.SetAchievement(which);
    break;
  }
  game.RunFrame();
}

void BuyPart(testing_support::MainMenuFixture&, testing_support::GameFixture& game) {
  const GarageManager& garage = *GarageManager::Instance;
  // Parts are bought for the car on show, and Progress records parts only for bought cars.
  ASSERT_TRUE(garage.VehicleDataList.at(static_cast<std::size_t>(garage.VehicleIndex)).vehicleData.isBuy);
  UIManager::Instance->UICreatePrefabs(UIPrefabNames::UIModificationParts);
  game.RunFor(1);
  UIModificationParts* panel = engine::FindObjectOfType<UIModificationParts>();
  ASSERT_NE(panel, nullptr);
  // The first part of the list not owned yet.
  bool bought = false;
  for (engine::Transform* child : panel->PartsListScrollViewContent->transform().Children()) {
    const UIModificationPartPrefab* entry = child->gameObject().GetComponent<UIModificationPartPrefab>();
    // Skips children that are no parts, entries already being removed and parts whose owned text
    // shows.
    if (!entry || child->gameObject().IsPendingDestroy() || entry->OwnedText->gameObject().activeSelf()) continue;
    ASSERT_TRUE(game.harness().Press(child->gameObject().name));
    // Choosing an entry and buying it are two presses. If the chosen part offers no BuyButton, the
    // search goes on with the next entry.
    if (game.harness().Press("BuyButton")) {
      bought = true;
      break;
    }
  }
  ASSERT_TRUE(bought) << "no part for sale";
  game.RunFrames(2);
}

// Not part of the action: the time service tells of the day after the stored one.
void ReadNextDay(testing_support::MainMenuFixture&, testing_support::GameFixture& game) {
  // The cast succeeds because SetUp installed this kind of client; it holds requests until they
  // are answered here.
  auto time = std::dynamic_pointer_cast<http::LocalHttpClient>(http::HttpClient::Get());
  ASSERT_TRUE(time);
  if (PlayerPrefs::GetString("DaySave").empty()) PlayerPrefs::SetString("DaySave", "2026-12-01");
  const std::string saved = PlayerPrefs::GetString("DaySave");
  ASSERT_EQ(saved.rfind("2026-12-", 0), 0u) << saved;
  // The day is the text from position 8 on. A saved day 09 gives 10, while 01 gives 2 and gets its
  // zero back. There is no step into another month, so the claims of one test have to fit into the
  // days left.
  const int day = std::stoi(saved.substr(8)) + 1;
  const std::string date = std::string("2026-12-").append(day < 10 ? "0" : "").append(std::to_string(day));
  DailyRewardTimeManager& clock = *DailyRewardTimeManager::Instance;
  // A request that already waits is answered instead of starting a second one, which would stay
  // open.
  if (time->Pending() == 0) clock.StartCoroutine(clock.GetTime());
  game.RunFrame();
  ASSERT_TRUE(time->Answer(http::HttpResponse::Success(std::string(R"({"datetime":")").append(date).append(R"(T09:00:00-05:00"})"))));
  game.RunFrames(2);
  // The service answers with a time and an offset, and only the date part may remain. The reward
  // must be open now, or the claim would have nothing to take.
  ASSERT_EQ(clock.DateTime, date);
  ASSERT_TRUE(clock.DailyRewardActive);
}

void ClaimDailyReward(testing_support::MainMenuFixture&, testing_support::GameFixture& game) {
  UIManager::Instance->UIPopupCreatePrefabs(UIPrefabNames::DailyReward);
  game.RunFor(0.5);
  UIDailyReward* popup = engine::FindObjectOfType<UIDailyReward>();
  ASSERT_NE(popup, nullptr);
  // The next day to claim follows the last one counted: with DayCount 2 it is entry 3. The check
  // below keeps the index inside the list.
  const auto claimable = static_cast<std::size_t>(DailyRewardTimeManager::Instance->DayCount + 1);
  ASSERT_LT(claimable, popup->daySettings.size());
  ASSERT_TRUE(popup->daySettings[claimable].DayButton->Press());
  game.RunFrame();
  // The popup is closed so that the next round opens a new one and doesn't find this one.
  UIManager::Instance->UIPopupDestroyPrefabTransform();
  game.RunFrame();
}

// A row of the table below. `prepare` may be null, in which case the action needs nothing
// beforehand.
struct Action {
  const char* name;
  void (*play)(testing_support::MainMenuFixture&, testing_support::GameFixture&);
  // What must hold before the action, stored before it starts.
  void (*prepare)(testing_support::MainMenuFixture&, testing_support::GameFixture&) = nullptr;
};

const Action kActions[] = {{"car purchase", BuyCar},
                           {"wheel spin", SpinWheel},
                           {"badge reward", CompleteBadge},
                           {"part purchase", BuyPart},
                           {"daily reward claim", ClaimDailyReward, ReadNextDay}};

TEST_F(CommitFailureTest, AFullDiskAtAnyCommitLeavesTheFileBeforeOrAfterTheWholeAction) {
  for (const Action& action : kActions) {
    // An action that needs fewer than n commits never meets the fault, and its file then equals
    // the state after it, which the check also accepts.
    for (int n = 1; n <= 3; ++n) {
      SCOPED_TRACE(std::string(action.name) + ", failing from commit " + std::to_string(n));
      if (action.prepare) action.prepare(*this, game);
      const Progress before = OnFile();
      // Both states must agree at the start; otherwise a leftover from the previous round would be
      // blamed on this action.
      ASSERT_EQ(before, InMemory());
      FailAt(n, SQLITE_FULL, /*lasting=*/true);
      action.play(*this, game);
      const Progress after = InMemory();
      // Without a change, before and after would be equal and the check on the file would prove
      // nothing.
      ASSERT_NE(after, before) << "the action changed nothing";
      // With n = 2 the first commit is on the file and all later ones are refused. Were an action
      // spread over two commits, the file would now hold the price without the goods, or the
      // reverse, and match neither state.
      const Progress kept = OnFile();
      EXPECT_TRUE(kept == before || kept == after) << "on file: " << kept << "\nbefore: " << before
                                                   << "\nafter: " << after;
      // The disk has room again: everything held in memory reaches the file.
      FailAt(0, SQLITE_OK, false);
      // The refused writes are still held in memory, so one successful flush has to bring the file
      // up to date. The next round starts from there.
      ASSERT_EQ(store_->Flush(true), prefs::WriteStatus::Ok);
      EXPECT_EQ(OnFile(), after);
    }
  }
}

TEST_F(CommitFailureTest, AnIoErrorAtAnyCommitKeepsTheFileAndTheNextCommitWritesTheWholeAction) {
  for (const Action& action : kActions) {
    for (int n = 1; n <= 2; ++n) {
      SCOPED_TRACE(std::string(action.name) + ", failing at commit " + std::to_string(n));
      if (action.prepare) action.prepare(*this, game);
      // Just one commit fails. No flush is forced afterwards, so the game's own later commits have
      // to carry the refused writes along.
      FailAt(n, SQLITE_IOERR, /*lasting=*/false);
      action.play(*this, game);
      game.RunFrame();
      EXPECT_EQ(OnFile(), InMemory());
    }
  }
  // An I/O error doesn't mean that the file is damaged, so the store must go on with it and not
  // start over with another one.
  EXPECT_TRUE(game.log().Contains("the store file is kept"));
  EXPECT_FALSE(game.log().Contains("set aside"));
}

TEST_F(CommitFailureTest, AnUnwritableStoreTellsThePlayerOnceAndKeepsEverything) {
  // The words of the text table's toast, then why.
  auto toasts = [this](const std::string& shown = "PROGRESS CANNOT BE SAVED: THE DISK OR FOLDER IS READ-ONLY") {
    int n = 0;
    // Adds 1 for each visible text that equals the wanted one, so two toasts at once would count
    // as 2.
    for (const std::string& text : game.harness().VisibleTexts()) n += text == shown;
    return n;
  };
  FailAt(1, SQLITE_READONLY, /*lasting=*/true);
  // Any small write will do; it gives the next frame something to commit and so brings on the
  // first failure.
  PlayerPrefs::SetInt("SoundIndex", 0);
  game.RunFrame();
  EXPECT_EQ(toasts(), 1);
  BuyCar(*this, game);
  // The toast may still show or may already have gone by now, but a second one must not have
  // joined it.
  EXPECT_LE(toasts(), 1);
  SpinWheel(*this, game);
  EXPECT_EQ(toasts(), 0) << "shown once, not at every failed commit";
  const Progress held = InMemory();
  // Confirms that the purchase and the spin really were refused. Only then does the equality after
  // the flush show that nothing was lost.
  EXPECT_NE(OnFile(), held);
  FailAt(0, SQLITE_OK, false);
  game.RunFrame();
  ASSERT_EQ(store_->Flush(true), prefs::WriteStatus::Ok);
  EXPECT_EQ(OnFile(), held);

  game.RunFor(10);  // the toast goes
  // After a successful commit a new failure is told again, this time with the words for a full
  // disk.
  FailAt(1, SQLITE_FULL, /*lasting=*/true);
  PlayerPrefs::SetInt("SoundIndex", 1);
  game.RunFrame();
  EXPECT_EQ(toasts("PROGRESS CANNOT BE SAVED: THE DISK IS FULL"), 1);
}

}  // namespace
