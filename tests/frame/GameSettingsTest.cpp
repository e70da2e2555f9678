/*
 * Checks how named settings are looked up: a text in the override file in the data folder wins,
 * and otherwise the built-in value is returned. The file is rewritten several times within one
 * run, and each lookup afterwards must reflect its present content. A file that cannot be used is
 * ignored as a whole and its problem reported.
 */
#include <gtest/gtest.h>

#include "frame/AppValueController.h"
#include "frame/GameSettings.h"
#include "platform/files/Files.h"
#include "services/PlayfabManager.h"
#include "tests/support/HeadlessWorld.h"

namespace {

TEST(GameSettingsTest, BuiltInValuesWithSingleValuesOverriddenFromTheDataFolder) {
  testing_support::HeadlessWorld h;
  const std::string builtIn = GameSettings::Get("PrivacyLink");
  EXPECT_FALSE(builtIn.empty());
  EXPECT_EQ(GameSettings::Get("NoSuchValue"), "");

  ASSERT_EQ(files::WriteFileAtomic(GameSettings::kOverrideFileName,
                                   R"({"PrivacyLink":"https://example.org/p","PlayfabTitleID":7})"),
            files::Status::Ok);
  EXPECT_EQ(GameSettings::Get("PrivacyLink"), "https://example.org/p");
  EXPECT_EQ(GameSettings::Get("UserAgreementLink"), "https://example.com/terms");
  EXPECT_EQ(GameSettings::Get("PlayfabTitleID"), "CPARK");  // not a text: the built-in value

  // Created while the override is in place, so one link comes from the file and the other from the
  // built-in values.
  auto& holder = h.world().CreateObject("holder").AddComponent<AppValueController>();
  EXPECT_EQ(holder.PrivacyLink, "https://example.org/p");
  EXPECT_EQ(holder.DiscordLink, "https://example.com/community");

  ASSERT_EQ(files::WriteFileAtomic(GameSettings::kOverrideFileName, "{\"PrivacyLink\": \"x\",\n}"), files::Status::Ok);
  EXPECT_EQ(GameSettings::Get("PrivacyLink"), builtIn);
  // rfind from position 0 tests for a prefix, and value_or turns a missing problem into a text
  // that fails the check.
  EXPECT_EQ(GameSettings::OverrideProblem().value_or("").rfind("line 2, column 1: syntax error", 0), 0u);
  EXPECT_TRUE(h.log().Contains("ignored, the defaults are used"));
  EXPECT_FALSE(h.log().Contains("not a JSON object"));

  ASSERT_EQ(files::WriteFileAtomic(GameSettings::kOverrideFileName, "[1]"), files::Status::Ok);
  EXPECT_EQ(GameSettings::OverrideProblem(), "it is not a JSON object");
  ASSERT_EQ(files::DeleteFile(GameSettings::kOverrideFileName), files::Status::Ok);
  EXPECT_EQ(GameSettings::OverrideProblem(), std::nullopt);
}

}  // namespace
