// The backend's SQLite file holds every account: the owner's alone, new or left by an older run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend/BackendStore.h"
#include "tests/platform/files/TempFolder.h"

namespace {

unsigned Mode(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

TEST(SqliteBackendStoreFileTest, TheFileAndItsJournalAreTheOwnersAlone) {
  testing_files::TempFolder folder;
  const std::filesystem::path file = folder.Path() / "backend" / "backend.sqlite";
  for (const bool older : {false, true}) {
    SCOPED_TRACE(older ? "an older file open to all" : "a new file");
    if (older) {
      ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
      ASSERT_EQ(Mode(file), 0644u);
    }
    std::string error;
    const std::unique_ptr<backend::BackendStore> store = backend::BackendStore::Open(file.string(), error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(Mode(file), 0600u);
    // Written in WAL mode: the journal beside it while the store is open.
    const std::filesystem::path journal = file.string() + "-wal";
    ASSERT_TRUE(std::filesystem::exists(journal));
    EXPECT_EQ(Mode(journal), 0600u);
  }
}

}  // namespace
