// The store as the game runs it: writes gathered and committed once per flush, a failing
// file noticed and healed, and the rows of a damaged file saved.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/platform/files/TempFolder.h"

namespace {

using prefs::OpenStatus;
using prefs::PreferenceStore;
using prefs::WriteStatus;

// Opens stores on one file in a temporary folder. Open gives a store that gathers its writes until
// a flush, and Reopen reads the same file through a second store, which shows what has really been
// committed.
class GatheredCommitTest : public ::testing::Test {
 protected:
  std::filesystem::path StorePath() const { return temp.Path() / "prefs.sqlite"; }
  std::filesystem::path Aside(int n) const {
    auto p = StorePath();
    // Appends to the file name itself, giving prefs.sqlite.corrupt-1, where the / operator would
    // have made a subfolder.
    p += ".corrupt-" + std::to_string(n);
    return p;
  }
  std::shared_ptr<PreferenceStore> Open(prefs::OpenOptions options = {}) {
    auto result = PreferenceStore::Open(StorePath(), std::move(options));
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed open is
    // recorded here and the caller gets a null store.
    EXPECT_TRUE(result.store) << result.error;
    if (result.store) result.store->DeferCommits(true);
    return result.store;
  }
  // What another start of the game would read.
  std::shared_ptr<PreferenceStore> Reopen() {
    auto result = PreferenceStore::Open(StorePath());
    // Anything but Ok fails the test, so a file that needed recovery does not pass as a normal
    // one.
    EXPECT_EQ(result.status, OpenStatus::Ok) << result.error;
    return result.store;
  }
  testing_files::TempFolder temp;
};

TEST_F(GatheredCommitTest, WritesAreReadAtOnceAndCommittedTogetherAtTheFlush) {
  auto store = Open();
  // The tests compare with this starting count, so commits made while opening do not matter.
  const long long before = store->Commits();
  ASSERT_EQ(store->SetInt("MONEY", 19000), WriteStatus::Ok);
  ASSERT_EQ(store->SetString("VehicleDataset", "{owned}"), WriteStatus::Ok);
  // The key was never set. Deleting it still succeeds and counts as the third pending write.
  ASSERT_EQ(store->DeleteKey("RentDriveActive_X"), WriteStatus::Ok);
  EXPECT_EQ(store->GetInt("MONEY"), 19000);
  EXPECT_EQ(store->GetString("VehicleDataset"), "{owned}");
  EXPECT_EQ(store->PendingWrites(), 3u);
  EXPECT_EQ(store->Commits(), before);
  // The writing store already answers 19000, but the file must not hold the key before the flush.
  EXPECT_FALSE(Reopen()->HasKey("MONEY"));

  EXPECT_EQ(store->Flush(), WriteStatus::Ok);
  EXPECT_EQ(store->Commits(), before + 1);
  EXPECT_EQ(store->PendingWrites(), 0u);
  EXPECT_EQ(store->Flush(), WriteStatus::Ok);
  // A flush with nothing pending makes no commit.
  EXPECT_EQ(store->Commits(), before + 1);
  auto again = Reopen();
  EXPECT_EQ(again->GetInt("MONEY"), 19000);
  EXPECT_EQ(again->GetString("VehicleDataset"), "{owned}");
}

TEST_F(GatheredCommitTest, AHoldKeepsAnActionTogetherAcrossFlushes) {
  auto store = Open();
  // PlayerPrefs is shared by the whole process, so the test takes its store out again at the end.
  prefs::PlayerPrefs::Use(store);
  {
    prefs::CommitHold hold;
    ASSERT_EQ(prefs::PlayerPrefs::SetInt("MONEY", 250), WriteStatus::Ok);
    // Reports Ok although the hold keeps the write back. The row is still absent from the file on
    // the next line.
    EXPECT_EQ(prefs::PlayerPrefs::Flush(), WriteStatus::Ok);  // a frame ends mid-action
    EXPECT_FALSE(Reopen()->HasKey("MONEY"));
    ASSERT_EQ(prefs::PlayerPrefs::SetInt("GOLD", 40), WriteStatus::Ok);
  }
  // The flush asked for during the hold happens when it ends.
  EXPECT_EQ(store->PendingWrites(), 0u);
  auto again = Reopen();
  EXPECT_EQ(again->GetInt("MONEY"), 250);
  EXPECT_EQ(again->GetInt("GOLD"), 40);
  prefs::PlayerPrefs::Use(nullptr);
}

TEST_F(GatheredCommitTest, AFullDiskOrReadOnlyFileTellsOnceAndLosesNothing) {
  for (int code : {SQLITE_FULL, SQLITE_READONLY}) {
    SCOPED_TRACE(code);
    // Both codes use the same path in the same folder, so each round must start without the
    // previous file. Removing a file that is not there is no error.
    std::filesystem::remove(StorePath());
    int fault = SQLITE_OK;
    // The lambda reads fault by reference, so assigning to the variable turns the failure on and
    // off while the store is open. It is declared before the store and so outlives it.
    auto store = Open({.commitFault = [&] { return fault; }});
    std::vector<WriteStatus> notices;
    store->SetSaveFailureNotice([&](WriteStatus s) { notices.push_back(s); });
    ASSERT_EQ(store->SetInt("MONEY", 1), WriteStatus::Ok);
    ASSERT_EQ(store->Flush(), WriteStatus::Ok);

    fault = code;
    ASSERT_EQ(store->SetInt("MONEY", 2), WriteStatus::Ok);
    EXPECT_NE(store->Flush(), WriteStatus::Ok);
    ASSERT_EQ(store->SetInt("GOLD", 3), WriteStatus::Ok);
    EXPECT_NE(store->Flush(), WriteStatus::Ok);
    EXPECT_NE(store->Flush(true), WriteStatus::Ok);
    // Three flushes have failed by now, and the notice must have come from the first one only.
    EXPECT_EQ(notices.size(), 1u);
    // Reads keep giving the new value while it cannot be saved.
    EXPECT_EQ(store->GetInt("MONEY"), 2);
    EXPECT_FALSE(std::filesystem::exists(Aside(1)));

    fault = SQLITE_OK;
    EXPECT_EQ(store->Flush(true), WriteStatus::Ok);
    // The store is closed before the file is read again, so the values below come from disk.
    store.reset();
    auto again = Reopen();
    EXPECT_EQ(again->GetInt("MONEY"), 2);
    EXPECT_EQ(again->GetInt("GOLD"), 3);
  }
}

// The root page of the key index gets one wrong byte: the table still reads, every write fails.
void DamageKeyIndex(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  int root = 0;
  int pageSize = 0;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'index'", -1, &stmt, nullptr),
            SQLITE_OK);
  // Takes the first index listed, and root stays 0 if there is none, which the check below
  // catches.
  if (sqlite3_step(stmt) == SQLITE_ROW) root = sqlite3_column_int(stmt, 0);
  sqlite3_finalize(stmt);
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &stmt, nullptr), SQLITE_OK);
  if (sqlite3_step(stmt) == SQLITE_ROW) pageSize = sqlite3_column_int(stmt, 0);
  sqlite3_finalize(stmt);
  // SQLite must have let go of the file before its bytes are changed directly.
  sqlite3_close(db);
  // Page 1 holds the file header and the schema. Damage there would make the whole file unreadable
  // instead of just the index.
  ASSERT_GT(root, 1);
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  // Pages are numbered from 1, so page 3 with 4096-byte pages starts at byte 8192. The first byte
  // of an index page gives its type, and the one written here is no valid type.
  file.seekp(static_cast<std::streamoff>(root - 1) * pageSize);
  file.put('\x55');
}

TEST_F(GatheredCommitTest, ADamagedIndexIsHealedByTheNextCommitAndThePurchaseSurvives) {
  {
    auto store = Open();
    for (int i = 0; i < 20; ++i) ASSERT_EQ(store->SetInt("Key" + std::to_string(i), i), WriteStatus::Ok);
    ASSERT_EQ(store->SetInt("MONEY", 20000), WriteStatus::Ok);
    ASSERT_EQ(store->Flush(), WriteStatus::Ok);
  }
  DamageKeyIndex(StorePath());

  auto store = Open();
  // The value comes from the table, which is intact, so the store opens and reads as usual. The
  // damage shows only when something is written.
  ASSERT_EQ(store->GetInt("MONEY"), 20000);
  int notices = 0;
  store->SetSaveFailureNotice([&](WriteStatus) { ++notices; });
  engine::LogCapture log;
  // A purchase: the money and the car in one action.
  ASSERT_EQ(store->SetInt("MONEY", 5000), WriteStatus::Ok);
  ASSERT_EQ(store->SetString("VehicleDataset", "{bought}"), WriteStatus::Ok);
  // The flush itself has to notice the damage, set the old file aside, build a new one and commit
  // the purchase, all without a failure notice.
  EXPECT_EQ(store->Flush(), WriteStatus::Ok);
  EXPECT_TRUE(log.Contains("set aside as"));
  EXPECT_EQ(notices, 0);
  EXPECT_TRUE(std::filesystem::exists(Aside(1)));
  // A further write shows that the store goes on working with the new file.
  ASSERT_EQ(store->SetInt("GOLD", 7), WriteStatus::Ok);
  EXPECT_EQ(store->Flush(), WriteStatus::Ok);
  store.reset();

  auto again = Reopen();
  EXPECT_EQ(again->GetInt("MONEY"), 5000);
  EXPECT_EQ(again->GetString("VehicleDataset"), "{bought}");
  EXPECT_EQ(again->GetInt("GOLD"), 7);
  // This row was not part of the purchase, so it can only have been carried over from the damaged
  // file.
  EXPECT_EQ(again->GetInt("Key19"), 19);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(StorePath().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  // For a sound database integrity_check returns a single row with this text. Otherwise the rows
  // describe the problems.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST_F(GatheredCommitTest, AnIoErrorKeepsTheFileTellsOnceAndRetriesAtTheNextCommit) {
  // The last two are extended forms of the first, so a comparison with plain SQLITE_IOERR alone
  // would not match them.
  for (int code : {SQLITE_IOERR, SQLITE_IOERR_WRITE, SQLITE_IOERR_FSYNC}) {
    SCOPED_TRACE(code);
    std::filesystem::remove(StorePath());
    int fault = SQLITE_OK;
    auto store = Open({.commitFault = [&] { return fault; }});
    int notices = 0;
    store->SetSaveFailureNotice([&](WriteStatus) { ++notices; });
    // Written once before the fault and never again, to show that older rows survive the failed
    // commits.
    ASSERT_EQ(store->SetInt("LevelIndex", 12), WriteStatus::Ok);
    ASSERT_EQ(store->SetInt("MONEY", 100), WriteStatus::Ok);
    ASSERT_EQ(store->Flush(), WriteStatus::Ok);

    fault = code;
    ASSERT_EQ(store->SetInt("MONEY", 900), WriteStatus::Ok);
    EXPECT_NE(store->Flush(), WriteStatus::Ok);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(store->GetInt("MONEY"), 900);
    // Tried again at the next flush, without new writes; nothing is ever set aside.
    EXPECT_NE(store->Flush(), WriteStatus::Ok);
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(std::filesystem::exists(Aside(1)));
    {
      // A start now (the game killed while the disk fails) finds everything committed so far.
      auto meanwhile = PreferenceStore::Open(StorePath());
      ASSERT_TRUE(meanwhile.store);
      EXPECT_EQ(meanwhile.status, prefs::OpenStatus::Ok);
      EXPECT_EQ(meanwhile.store->GetInt("LevelIndex"), 12);
      // The 900 exists only in the running store, so a second start still sees the last committed
      // amount.
      EXPECT_EQ(meanwhile.store->GetInt("MONEY"), 100);
    }

    fault = SQLITE_OK;
    ASSERT_EQ(store->SetInt("GOLD", 1), WriteStatus::Ok);
    // One successful commit carries both the 900 left from the failed flushes and the new GOLD
    // row.
    EXPECT_EQ(store->Flush(), WriteStatus::Ok);
    EXPECT_EQ(notices, 1);
    store.reset();
    auto again = Reopen();
    EXPECT_EQ(again->GetInt("LevelIndex"), 12);
    EXPECT_EQ(again->GetInt("MONEY"), 900);
    EXPECT_EQ(again->GetInt("GOLD"), 1);
  }
}

TEST_F(GatheredCommitTest, ATruncatedStoreKeepsItsReadableRows) {
  // 400 rows of 300 characters come to about 120 kB, spread over many pages, so cutting the file
  // in half loses some rows and leaves others whole.
  const std::string filler(300, 'x');
  {
    auto store = Open();
    for (int i = 0; i < 400; ++i) ASSERT_EQ(store->SetString("Row" + std::to_string(i), filler), WriteStatus::Ok);
    ASSERT_EQ(store->Flush(), WriteStatus::Ok);
  }
  const auto size = std::filesystem::file_size(StorePath());
  std::filesystem::resize_file(StorePath(), size / 2);

  engine::LogCapture log;
  auto result = PreferenceStore::Open(StorePath());
  ASSERT_EQ(result.status, OpenStatus::Recovered) << result.error;
  const size_t kept = result.store->Keys().size();
  // The exact number depends on how the pages are laid out, so the test only asks that many rows,
  // but not all, come back.
  EXPECT_GT(kept, 100u);
  EXPECT_LT(kept, 400u);
  EXPECT_EQ(result.store->GetString("Row0"), filler);
  EXPECT_TRUE(log.Contains("rows of the unreadable store saved")) << testing::PrintToString(log.Lines());
  EXPECT_TRUE(std::filesystem::exists(Aside(1)));
  result.store.reset();
  // Reopen demands Ok, so the recovery must have been written to disk and must not be needed a
  // second time.
  EXPECT_EQ(Reopen()->Keys().size(), kept);
}

}  // namespace
