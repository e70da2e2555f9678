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

  auto& holder = h.world().CreateObject("holder").AddComponent<AppValueController>();
  EXPECT_EQ(holder.PrivacyLink, "https://example.org/p");
  EXPECT_EQ(holder.DiscordLink, "https://example.com/community");

  ASSERT_EQ(files::WriteFileAtomic(GameSettings::kOverrideFileName, "{oops"), files::Status::Ok);
  EXPECT_EQ(GameSettings::Get("PrivacyLink"), builtIn);
  EXPECT_TRUE(h.log().Contains("not a JSON object, ignored"));
}

}  // namespace
