#include <gtest/gtest.h>

#include <string>

#include "app/DataFolderHint.h"
#include "tests/platform/files/TempFolder.h"

namespace {

// Whatever stops the game at start, the line says what and how to get on; the disk's state
// comes before the folder's, since making a folder writable does not help a full disk.
TEST(DataFolderHintTest, EachCauseSaysWhatToDo) {
  struct Case {
    const char* name;
    app::DataFolderFacts facts;
    const char* hint;
  };
  const Case cases[] = {
      {"read-only disk", {true, 0, false}, "the disk it is on is read-only: choose another folder with --data-dir DIR"},
      {"full disk", {false, 4096, true}, "the disk is full: free some space, or choose another folder with --data-dir DIR"},
      {"full disk, folder read-only too", {false, 0, false}, "the disk is full: free some space, or choose another"},
      {"read-only folder",
       {false, 1ull << 30, false},
       "the folder is read-only for you: make it writable, or choose another folder with --data-dir DIR"},
      {"free space unknown", {false, std::nullopt, true}, "choose another folder with --data-dir DIR"},
      {"nothing found wrong", {false, 1ull << 30, true}, "choose another folder with --data-dir DIR"},
      {"system folder", {false, std::nullopt, false, true}, "it is a system folder, not on a disk: choose another"},
  };
  for (const Case& c : cases) EXPECT_EQ(app::DataFolderHint(c.facts).rfind(c.hint, 0), 0u) << c.name;
}

TEST(DataFolderHintTest, AFolderNotMadeYetIsJudgedByTheFolderItWouldGoIn) {
  testing_files::TempFolder folder;
  const app::DataFolderFacts facts = app::LookAtDataFolder(folder.Path() / "not" / "yet");
  EXPECT_FALSE(facts.readOnlyDisk);
  EXPECT_TRUE(facts.writable);
  ASSERT_TRUE(facts.freeBytes.has_value());
  EXPECT_GT(*facts.freeBytes, 0u);
}

// /proc has no blocks and so no free ones: that is no full disk.
TEST(DataFolderHintTest, AFolderUnderProcIsASystemFolderNotAFullDisk) {
  const app::DataFolderFacts facts = app::LookAtDataFolder("/proc/carpark");
  EXPECT_TRUE(facts.systemFolder);
  EXPECT_EQ(app::DataFolderHint(facts).find("full"), std::string::npos) << app::DataFolderHint(facts);
}

}  // namespace
