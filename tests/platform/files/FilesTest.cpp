/*
 * Exercises the file functions that work on paths relative to one process-wide data folder: where
 * that folder lies, which relative paths are accepted, and what writing, reading and deleting
 * report. The fixture points the data folder into a temporary one before each of its tests and
 * clears the choice afterwards. The environment test runs without the fixture, because a chosen
 * folder would hide the variables it sets.
 */
#include "platform/files/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/engine/Log.h"
#include "tests/platform/files/TempFolder.h"

namespace {

using files::Status;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override { files::SetPersistentDataPath(temp.Path() / "data"); }
  void TearDown() override { files::SetPersistentDataPath({}); }
  // The names are sorted because directory_iterator gives no fixed order, and the tests compare
  // whole lists.
  std::vector<std::string> Names(const std::filesystem::path& folder) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  testing_files::TempFolder temp;
};

// Sets an environment variable for one scope and puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied at once, since a later setenv may invalidate the pointer getenv
    // returned. A variable that was not set leaves old_ empty, and the destructor then unsets it
    // again.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PersistentDataPathTest, FollowsTheEnvironmentUnlessAFolderIsChosen) {
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
    ScopedEnv home("HOME", "/home/p");
    EXPECT_EQ(files::PersistentDataPath(), "/xdg/data/carpark");
    files::SetPersistentDataPath("/chosen");
    EXPECT_EQ(files::PersistentDataPath(), "/chosen");
    // An empty path withdraws the choice, and the environment decides again.
    files::SetPersistentDataPath({});
    EXPECT_EQ(files::PersistentDataPath(), "/xdg/data/carpark");
  }
  {
    // A relative XDG_DATA_HOME is passed over and the folder under HOME is used instead.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/not/allowed");
    ScopedEnv home("HOME", "/home/p");
    EXPECT_EQ(files::PersistentDataPath(), "/home/p/.local/share/carpark");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_TRUE(files::PersistentDataPath().is_absolute());
  }
}

TEST_F(FilesTest, PathsThatLeaveTheDataFolderAreRefused) {
  // The explicit length 3 keeps the zero byte inside the last string; built from the literal alone
  // it would end after "a".
  for (const std::string& path : std::vector<std::string>{"", "/etc/passwd", "../outside", "a/../../outside", "a/..", "..", ".", "./a",
                           "a//b", "a/", "a\\..\\b", std::string("a\0b", 3)}) {
    SCOPED_TRACE(path);
    engine::LogCapture log;
    EXPECT_EQ(files::WriteFileAtomic(path, "x"), Status::BadPath);
    EXPECT_TRUE(log.Contains("path refused"));
    EXPECT_FALSE(files::ReadFile(path));
    EXPECT_EQ(files::DeleteFile(path), Status::BadPath);
    EXPECT_FALSE(files::FileExists(path));
    EXPECT_FALSE(files::ResolveDataPath(path));
  }
  EXPECT_FALSE(std::filesystem::exists(temp.Path() / "outside"));
  // Dots are refused only as a whole path component, so names that merely begin with or contain
  // ".." resolve normally.
  for (const char* path : {"Decal_CAR_2020.jpg", "sub/folder/file", "..hidden", "a..b"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(files::ResolveDataPath(path), temp.Path() / "data" / path);
  }
}

TEST_F(FilesTest, WriteReplaceReadAndDelete) {
  // The length 8 counts both zero bytes, so a read or write that stopped at a zero would fail the
  // comparison.
  const std::string bytes("\xff\xd8\0jpeg\0", 8);
  ASSERT_EQ(files::WriteFileAtomic("Decal_A.jpg", "old"), Status::Ok);
  ASSERT_EQ(files::WriteFileAtomic("Decal_A.jpg", bytes), Status::Ok);
  EXPECT_EQ(files::ReadFile("Decal_A.jpg"), bytes);
  EXPECT_TRUE(files::FileExists("Decal_A.jpg"));
  ASSERT_EQ(files::WriteFileAtomic("nested/deeper/empty", ""), Status::Ok);
  EXPECT_EQ(files::ReadFile("nested/deeper/empty"), "");
  // No temporary file is left beside the target.
  EXPECT_EQ(Names(temp.Path() / "data"), (std::vector<std::string>{"Decal_A.jpg", "nested"}));

  EXPECT_EQ(files::DeleteFile("Decal_A.jpg"), Status::Ok);
  EXPECT_FALSE(files::FileExists("Decal_A.jpg"));
  EXPECT_FALSE(files::ReadFile("Decal_A.jpg"));
  EXPECT_EQ(files::DeleteFile("Decal_A.jpg"), Status::NotFound);
  EXPECT_EQ(files::DeleteFile("nested"), Status::NotFound);  // folders are not files
}

TEST_F(FilesTest, AFailedWriteIsReportedAndLeavesWhatWasThere) {
  // The target is taken by a folder: the rename fails after the bytes were written.
  std::filesystem::create_directories(temp.Path() / "data" / "busy");
  std::ofstream(temp.Path() / "data" / "busy" / "inside") << "kept";
  engine::LogCapture log;
  EXPECT_EQ(files::WriteFileAtomic("busy", "new"), Status::Failed);
  EXPECT_TRUE(log.Contains("Files: writing \"busy\" failed"));
  EXPECT_EQ(files::ReadFile("busy/inside"), "kept");
  // The list holds "busy" alone, so the failed write also took its temporary file away.
  EXPECT_EQ(Names(temp.Path() / "data"), std::vector<std::string>{"busy"});

  // A file stands where a folder is needed.
  ASSERT_EQ(files::WriteFileAtomic("plain", "old"), Status::Ok);
  EXPECT_EQ(files::WriteFileAtomic("plain/child", "new"), Status::Failed);
  EXPECT_EQ(files::ReadFile("plain"), "old");
}

}  // namespace
