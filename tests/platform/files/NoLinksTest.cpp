// A symbolic link in the data folder never sends the game's files elsewhere.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/Log.h"
#include "platform/files/Files.h"
#include "platform/files/Folders.h"
#include "tests/platform/files/TempFolder.h"

namespace {

using files::Status;

// Sets up two sibling folders: "data", which the file functions use, and "elsewhere", which stands
// for a place outside it that links point to. The destructor body clears the data path before the
// member temp removes the folders.
class NoLinksTest : public ::testing::Test {
 protected:
  NoLinksTest() {
    std::filesystem::create_directories(temp.Path() / "data");
    std::filesystem::create_directories(temp.Path() / "elsewhere");
    files::SetPersistentDataPath(temp.Path() / "data");
  }
  ~NoLinksTest() override { files::SetPersistentDataPath({}); }
  testing_files::TempFolder temp;
};

TEST_F(NoLinksTest, AFolderReplacedByALinkIsNotFollowed) {
  std::filesystem::create_directory_symlink(temp.Path() / "elsewhere", temp.Path() / "data" / "DecalSavedOutput");
  // This file really exists behind the link, so the failed reads and lookups below come from
  // refusing the link, not from a missing file.
  std::ofstream(temp.Path() / "elsewhere" / "Decal_A.jpg") << "theirs";
  engine::LogCapture log;
  EXPECT_EQ(files::WriteFileAtomic("DecalSavedOutput/Decal_B.jpg", "jpeg"), Status::Failed);
  EXPECT_TRUE(log.Contains("symbolic link"));
  EXPECT_FALSE(files::ReadFile("DecalSavedOutput/Decal_A.jpg"));
  EXPECT_FALSE(files::FileExists("DecalSavedOutput/Decal_A.jpg"));
  EXPECT_EQ(files::DeleteFile("DecalSavedOutput/Decal_A.jpg"), Status::NotFound);
  EXPECT_EQ(files::CreateFolder("DecalSavedOutput/inner"), Status::Failed);
  // The link's target is a real folder, yet the link itself does not count as one.
  EXPECT_FALSE(files::FolderExists("DecalSavedOutput"));
  // Nothing reached the folder the link points to.
  EXPECT_FALSE(std::filesystem::exists(temp.Path() / "elsewhere" / "Decal_B.jpg"));
  EXPECT_FALSE(std::filesystem::exists(temp.Path() / "elsewhere" / "inner"));
  std::ifstream in(temp.Path() / "elsewhere" / "Decal_A.jpg");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "theirs");
}

TEST_F(NoLinksTest, AFileReplacedByALinkIsReplacedNotFollowed) {
  std::ofstream(temp.Path() / "elsewhere" / "target") << "theirs";
  std::filesystem::create_symlink(temp.Path() / "elsewhere" / "target", temp.Path() / "data" / "Decal_A.jpg");
  EXPECT_FALSE(files::ReadFile("Decal_A.jpg"));
  // The write succeeds because it puts a new regular file in the place of the link, while the
  // earlier read through the link was refused. The target keeps its old content.
  EXPECT_EQ(files::WriteFileAtomic("Decal_A.jpg", "ours"), Status::Ok);
  EXPECT_FALSE(std::filesystem::is_symlink(temp.Path() / "data" / "Decal_A.jpg"));
  EXPECT_EQ(files::ReadFile("Decal_A.jpg"), "ours");
  std::ifstream in(temp.Path() / "elsewhere" / "target");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "theirs");
}

// Here the link is the data folder itself, not something below it, and the write must fail just
// the same.
TEST_F(NoLinksTest, ADataFolderThatIsALinkIsRefused) {
  std::filesystem::create_directory_symlink(temp.Path() / "elsewhere", temp.Path() / "linked");
  files::SetPersistentDataPath(temp.Path() / "linked");
  EXPECT_EQ(files::WriteFileAtomic("Decal_A.jpg", "jpeg"), Status::Failed);
  EXPECT_FALSE(std::filesystem::exists(temp.Path() / "elsewhere" / "Decal_A.jpg"));
}

}  // namespace
