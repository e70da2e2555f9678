/*
 * Acquires the lock on folders below a fresh temporary folder and checks both the returned holder
 * and the refusal reason and error text of a failed attempt. The first test follows one holder
 * from acquiring to release, and the second puts a symbolic link in the folder's place.
 */
#include "platform/files/DataFolderLock.h"

#include <gtest/gtest.h>

#include "tests/platform/files/TempFolder.h"

namespace {

using files::DataFolderLock;

TEST(DataFolderLockTest, OneHolderAtATimeAndTheLockEndsWithIt) {
  testing_files::TempFolder temp;
  const auto folder = temp.Path() / "new" / "data";
  DataFolderLock::Refusal refusal{};
  std::string error;
  auto first = DataFolderLock::Acquire(folder, refusal, error);
  ASSERT_TRUE(first) << error;
  // Acquire itself made both missing levels, "new" and "data".
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_FALSE(DataFolderLock::Acquire(folder, refusal, error));
  EXPECT_EQ(refusal, DataFolderLock::Refusal::InUse);
  EXPECT_NE(error.find(folder.string()), std::string::npos);
  // Destroying the holder gives the folder up, so the same path can be acquired again.
  first.reset();
  EXPECT_TRUE(DataFolderLock::Acquire(folder, refusal, error)) << error;
  // Nothing is left behind in the folder.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(DataFolderLockTest, AFolderThatIsALinkIsRefused) {
  testing_files::TempFolder temp;
  std::filesystem::create_directory(temp.Path() / "elsewhere");
  std::filesystem::create_directory_symlink(temp.Path() / "elsewhere", temp.Path() / "data");
  DataFolderLock::Refusal refusal{};
  std::string error;
  EXPECT_FALSE(DataFolderLock::Acquire(temp.Path() / "data", refusal, error));
  EXPECT_EQ(refusal, DataFolderLock::Refusal::Unusable);
  EXPECT_NE(error.find("symbolic link"), std::string::npos);
}

}  // namespace
