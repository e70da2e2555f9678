/*
 * Checks the static PlayerPrefs calls first without a store, then over an in-memory one, and last
 * where the default store file is put. PlayerPrefs::Use sets state shared by all callers, so a
 * test installs what it needs and the fixture takes it out again, which keeps one test's keys from
 * reaching the next.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/files/Files.h"
#include "tests/platform/files/TempFolder.h"

namespace {

using prefs::PlayerPrefs;
using prefs::PreferenceStore;
using prefs::WriteStatus;

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void TearDown() override { PlayerPrefs::Use(nullptr); }
};

TEST_F(PlayerPrefsTest, WithoutAStoreReadsGiveDefaultsAndWritesFail) {
  PlayerPrefs::Use(nullptr);
  engine::LogCapture log;
  EXPECT_EQ(PlayerPrefs::GetInt("MONEY", 20000), 20000);
  EXPECT_EQ(PlayerPrefs::GetString("Language", "EN"), "EN");
  EXPECT_FALSE(PlayerPrefs::HasKey("MONEY"));
  EXPECT_EQ(PlayerPrefs::SetInt("MONEY", 1), WriteStatus::NoStore);
  prefs::Batch b;
  b.SetString("a", "b");
  EXPECT_EQ(PlayerPrefs::Commit(b), WriteStatus::NoStore);
  // Two lines for the two refused writes, SetInt and Commit; the reads that fell back to defaults
  // must not add to the count.
  EXPECT_EQ(log.Count("no store installed"), 2);
  EXPECT_TRUE(PlayerPrefs::Keys().empty());
}

TEST_F(PlayerPrefsTest, TalksToTheInstalledStore) {
  auto store = PreferenceStore::OpenMemory();
  PlayerPrefs::Use(store);
  EXPECT_EQ(PlayerPrefs::SetInt("MONEY", 5), WriteStatus::Ok);
  EXPECT_EQ(PlayerPrefs::SetFloat("Volume", 0.25f), WriteStatus::Ok);
  EXPECT_EQ(PlayerPrefs::SetString("FIRSTRUNAPP", "active"), WriteStatus::Ok);
  EXPECT_EQ(store->GetInt("MONEY"), 5);
  EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.25f);
  EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"FIRSTRUNAPP", "MONEY", "Volume"}));
  EXPECT_EQ(PlayerPrefs::DeleteKey("MONEY"), WriteStatus::Ok);
  prefs::Batch b;
  // DeleteAll is queued first, so it clears FIRSTRUNAPP and Volume but not the Language set after
  // it.
  b.DeleteAll().SetString("Language", "TR");
  EXPECT_EQ(PlayerPrefs::Commit(b), WriteStatus::Ok);
  EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"Language"}));
  EXPECT_EQ(PlayerPrefs::Current(), store);
}

TEST_F(PlayerPrefsTest, TheDefaultStoreFileLivesInTheDataFolder) {
  testing_files::TempFolder temp;
  files::SetPersistentDataPath(temp.Path() / "data");
  auto result = PreferenceStore::OpenInDataFolder();
  // The path is global, so it is cleared before the ASSERT below, which would leave the test early
  // on failure.
  files::SetPersistentDataPath({});
  ASSERT_TRUE(result.store);
  EXPECT_EQ(result.store->SetInt("MONEY", 1), WriteStatus::Ok);
  EXPECT_TRUE(std::filesystem::exists(temp.Path() / "data" / "prefs.sqlite"));
}

}  // namespace
