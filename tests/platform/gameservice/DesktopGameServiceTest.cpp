/*
 * Signs in to the desktop game service against an identity file in the headless world's data
 * folder, and checks the id, secret and name it then offers. Answers come through a callback that
 * runs during a frame, so the fixture's SignIn starts the request, runs one frame and returns what
 * arrived. Several services on one file stand for successive runs of the game.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/gameservice/DesktopGameService.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using gameservice::DesktopGameService;

struct DesktopGameServiceTest : ::testing::Test {
  testing_support::HeadlessWorld headless;
  std::filesystem::path file = headless.dataFolder() / "identity.json";

  // Signs in with a fresh service on the file; the answer as delivered.
  std::optional<bool> SignIn(DesktopGameService& service) {
    // Stays empty if the frame delivers nothing, which tells a missing answer from a refusal. The
    // callback writes to this local by reference, so it must run before SignIn returns.
    std::optional<bool> answer;
    service.Authenticate([&answer](bool ok) { answer = ok; });
    EXPECT_FALSE(answer.has_value());  // never inside the call
    headless.RunFrame();
    return answer;
  }
};

TEST_F(DesktopGameServiceTest, TheFirstSignInMakesAnOwnerOnlyIdentityThatLaterRunsReuse) {
  DesktopGameService first(file, "");
  EXPECT_EQ(first.LocalUserId(), "");
  ASSERT_EQ(SignIn(first), true);
  EXPECT_FALSE(first.LocalUserId().empty());
  EXPECT_GE(first.LocalUserSecret().size(), 32u);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600);

  DesktopGameService later(file, "");
  ASSERT_EQ(SignIn(later), true);
  EXPECT_EQ(later.LocalUserId(), first.LocalUserId());
  EXPECT_EQ(later.LocalUserSecret(), first.LocalUserSecret());
  EXPECT_FALSE(headless.log().Contains(first.LocalUserSecret()));
}

TEST_F(DesktopGameServiceTest, AnUnreadableIdentityIsMadeAnewAndAnUnwritableOneFails) {
  for (const char* broken : {"", "not json", R"({"PlayerId":"abc","Secret":"short"})", R"({"PlayerId":5})"}) {
    // Opening the stream truncates the file, so each round replaces the good identity that the
    // round before it wrote.
    std::ofstream(file) << broken;
    DesktopGameService service(file, "");
    ASSERT_EQ(SignIn(service), true) << broken;
    EXPECT_EQ(service.LocalUserId().size(), 32u) << broken;
  }
  // One log line for each of the four broken contents; the empty file counts as broken too.
  EXPECT_EQ(headless.log().Count("a new one is made"), 4);

  // A file where the identity's folder should be.
  const auto blocked = headless.dataFolder() / "blocked";
  std::ofstream(blocked) << "x";
  DesktopGameService service(blocked / "identity.json", "Name");
  EXPECT_EQ(SignIn(service), false);
  EXPECT_EQ(service.LocalUserId(), "");
  EXPECT_EQ(service.LocalUserName(), "");
}

TEST_F(DesktopGameServiceTest, ThePlayerNameSettingIsCleanTextOfAtMostThirtyCharacters) {
  struct Case {
    std::string setting;
    std::string name;
  };
  // The limit counts characters, not bytes: the third setting has 32 characters and keeps three
  // groups of eight plus six, which makes 30.
  const Case cases[] = {
      {"Deniz", "Deniz"},
      {std::string(31, 'a'), std::string(30, 'a')},
      {"Ğğüşİöç Ğğüşİöç Ğğüşİöç Ğğüşİöç!", "Ğğüşİöç Ğğüşİöç Ğğüşİöç Ğğüşİö"},
      {"bad\nname", ""},
      {"tab\tname", ""},
      {"\xC3\x28", ""},
      {"\xE0\x80\xAF", ""},  // overlong
      {"", ""},
  };
  for (const Case& c : cases) {
    DesktopGameService service(file, c.setting);
    ASSERT_EQ(SignIn(service), true);
    EXPECT_EQ(service.LocalUserName(), c.name) << c.setting;
  }
}

}  // namespace
