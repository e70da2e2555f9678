#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "tests/platform/files/TempFolder.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// A temporary folder so deep that no folder can be made inside it: the harness cannot make
// its data folder there, and must then leave the temporary folder and its files alone.
TEST(HarnessDataFolderTest, WhenNoDataFolderCanBeMadeNothingOfTheTemporaryFolderIsRemoved) {
  testing_files::TempFolder temp;
  ASSERT_FALSE(temp.Path().empty());
  std::filesystem::path deep = temp.Path();
  while (deep.string().size() < 4076) {
    const size_t room = 4080 - deep.string().size();
    deep /= std::string(std::min<size_t>(200, room), 'd');
  }
  ASSERT_LT(deep.string().size(), 4094u);
  std::filesystem::create_directories(deep);
  const auto sentinel = deep / "s";
  std::ofstream(sentinel) << "someone else's";
  ASSERT_TRUE(std::filesystem::exists(sentinel));

  const char* old = std::getenv("TMPDIR");
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  ::setenv("TMPDIR", deep.c_str(), 1);
  { testing_support::HeadlessWorld h; }
  if (saved) {
    ::setenv("TMPDIR", saved->c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  EXPECT_TRUE(std::filesystem::exists(sentinel));
}

}  // namespace
