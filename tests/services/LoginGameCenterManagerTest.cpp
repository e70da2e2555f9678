/*
 * Drives the platform sign-in against a fake platform and backend, and checks what an outcome
 * leaves in the player record, the preferences, the analytics calls and the backend requests. A
 * test that wants a success names the player with SignInAs; without that, attempts fail. Start
 * then makes the first attempt, and game time has to be advanced for the retry and for the steps
 * that follow an answer. The record in memory and its stored copy are read apart, because a failed
 * sign-in can change the first and leave the second as it was.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/AppValuePlayerRecord.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "platform/ads/AdClient.h"
#include "platform/ads/LocalAdClient.h"
#include "platform/analytics/RecordingAnalyticsClient.h"
#include "platform/files/Files.h"
#include "platform/json/Json.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/LoginGameCenterManager.h"
#include "tests/services/SignInFixture.h"
#include "texts/LanguageManager.h"

namespace {

using prefs::PlayerPrefs;
using Record = AppValuePlayerRecord::PlayerData;

struct LoginGameCenterManagerTest : testing_support::SignInFixture {
  LoginGameCenterManager& login() { return *LoginGameCenterManager::Instance; }
  Record& record() { return AppValuePlayerRecord::Held()->playerData; }
  // Parses the stored text anew on every call, so a difference from record() means a change that
  // was not saved. A failed parse marks the test as failed but lets it run on.
  Record Stored() {
    Record r;
    EXPECT_TRUE(json::Read(PlayerPrefs::GetString("PlayerData"), r));
    return r;
  }
  // Gives the latest id sent, or an empty string when none has been sent yet.
  std::string LastCustomUserId() {
    const auto calls = game.analytics().Of<analytics::CustomUserIdCall>();
    return calls.empty() ? std::string() : calls.back().id;
  }
};

TEST_F(LoginGameCenterManagerTest, AFirstAttemptThatSucceedsIsTheOnlyOne) {
  SignInAs("g-42", "Deniz");
  Start();
  // Twelve seconds reach well past the five at which a second try would come, so a count of one
  // shows that success ends the retries.
  game.RunFor(12);
  EXPECT_EQ(platform->Authentications(), 1);
  EXPECT_EQ(login().tryLogin, 1);
  EXPECT_TRUE(login().loginSuccessful);
  EXPECT_EQ(game.log().Count("Authentication successful"), 1);
  // The service is set up once: default configuration, debug log off unless set, activated.
  EXPECT_EQ(platform->Initializations(), 1);
  EXPECT_EQ(platform->Configuration(), gameservice::ClientConfiguration::Default());
  EXPECT_FALSE(platform->DebugLogEnabled());
  EXPECT_EQ(platform->Activations(), 1);

  EXPECT_EQ(Stored().ID, "g-42");
  EXPECT_EQ(Stored().name, "Deniz");
  const auto logins = backend->RequestsOf(Call::Login);
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].customId, "g-42");
  // The analytics id is built from the device and the player's name, not from the platform id
  // g-42.
  EXPECT_EQ(LastCustomUserId(), "device-under-test-Deniz");
}

TEST_F(LoginGameCenterManagerTest, TwoFailedStartAttemptsFiveSecondsApartLeaveAGeneratedName) {
  Start();
  EXPECT_EQ(platform->Authentications(), 1);
  // The first attempt is made by Start itself; 4.9 s is still inside the five-second gap, and the
  // next 0.2 s crosses it.
  game.RunFor(4.9);
  EXPECT_EQ(platform->Authentications(), 1);
  game.RunFor(0.2);
  EXPECT_EQ(platform->Authentications(), 2);
  // Time enough for several more gaps: the start-up gives up after its second try.
  game.RunFor(20);
  EXPECT_EQ(platform->Authentications(), 2);
  EXPECT_EQ(login().tryLogin, 2);
  EXPECT_FALSE(login().loginSuccessful);
  EXPECT_EQ(game.log().Count("Authentication failed"), 2);
  EXPECT_EQ(platform->Initializations(), 1);

  const std::string word = LanguageManager::Instance->DriverText;
  // An empty word would let the prefix check below pass for any name.
  ASSERT_FALSE(word.empty());
  const std::string name = record().name;
  // A search from position 0 backwards can match at the start alone, so this tests for a prefix.
  ASSERT_EQ(name.rfind(word, 0), 0u) << name;
  const int number = std::stoi(name.substr(word.size()));
  EXPECT_GE(number, 1000);
  EXPECT_LE(number, 9998);
  // std::stoi ignores what follows the digits, so the length is what proves that the number ends
  // the name.
  EXPECT_EQ(name.size(), word.size() + 4);
  EXPECT_FALSE(record().LoginActive);
  EXPECT_EQ(Stored().name, "");  // lives in memory only
  EXPECT_EQ(LastCustomUserId(), "device-under-test-" + name);
  // Offline: no backend login, no room connection.
  EXPECT_TRUE(backend->Requests().empty());
  EXPECT_EQ(game.log().Count("ConnectToRegionMaster -> En iyi bölge seçimi"), 0);
}

TEST_F(LoginGameCenterManagerTest, AFailedAttemptKeepsANameTheRecordAlreadyHas) {
  // LoginActive is stored as true so that the false below can only come from the failed attempt,
  // which must leave the name alone.
  PlayerPrefs::SetString("PlayerData", R"({"ID":"","name":"Ayla","DeviceID":"x","LoginActive":true,"AvatarIndex":"1"})");
  Start();
  game.RunFrames(2);
  EXPECT_EQ(record().name, "Ayla");
  EXPECT_FALSE(record().LoginActive);
}

TEST_F(LoginGameCenterManagerTest, TheMenuButtonSignsInAfterFailuresAtStart) {
  Start();
  // Six seconds cover both start attempts, at 0 s and 5 s, so the button makes the third.
  game.RunFor(6);
  ASSERT_EQ(platform->Authentications(), 2);
  SignInAs("g-7", "Mert");
  login().AuthenticateGooglePlay();
  game.RunFrames(4);
  EXPECT_TRUE(login().loginSuccessful);
  EXPECT_EQ(platform->Initializations(), 1);  // held from the first attempt
  EXPECT_EQ(record().ID, "g-7");
  EXPECT_EQ(record().name, "Mert");  // replaces the generated name
  EXPECT_EQ(Stored().ID, "g-7");
  EXPECT_EQ(Stored().name, "Mert");
  const auto logins = backend->RequestsOf(Call::Login);
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].customId, "g-7");
  // The failed attempts opened no connection, so the one counted here belongs to the button's
  // sign-in.
  EXPECT_EQ(game.log().Count("ConnectToRegionMaster -> En iyi bölge seçimi"), 1);
  EXPECT_EQ(PhotonMultiplayerManager::Instance->NickName(), "Mert");
  EXPECT_EQ(LastCustomUserId(), "device-under-test-Mert");
  // The ad client takes the platform's id as its user id.
  const auto adClient = std::dynamic_pointer_cast<ads::LocalAdClient>(ads::AdClient::Installed());
  ASSERT_TRUE(adClient);
  EXPECT_EQ(adClient->UserId(), "g-7");
}

TEST_F(LoginGameCenterManagerTest, TheServiceDebugLogIsASetting) {
  // Has to be written before Start, because the service is set up with the first attempt and then
  // kept.
  ASSERT_EQ(files::WriteFileAtomic("settings.json", R"({"GameServiceDebugLog":"on"})"), files::Status::Ok);
  SignInAs("g-42", "Deniz");
  Start();
  game.RunFrames(2);
  EXPECT_TRUE(platform->DebugLogEnabled());
}

TEST_F(LoginGameCenterManagerTest, ASlowFirstAnswerGivesOneAttemptAndOneChain) {
  SignInAs("g-42", "Deniz");
  // Keeps the platform's answer back until AnswerHeld, which leaves the first attempt pending.
  platform->holdAnswers = true;
  Start();
  game.RunFor(6);  // the start-up's second try comes while the first is pending
  login().AuthenticateGooglePlay();  // and so does the menu button
  // The retry and the button are dropped while an answer is pending, not queued; otherwise the
  // login and the room connection would run more than once.
  EXPECT_EQ(platform->Authentications(), 1);
  platform->AnswerHeld();
  game.RunFor(1);
  EXPECT_TRUE(login().loginSuccessful);
  EXPECT_EQ(backend->RequestsOf(Call::Login).size(), 1u);
  EXPECT_EQ(backend->RequestsOf(Call::GetUserData).size(), 1u);
  EXPECT_EQ(game.log().Count("ConnectToRegionMaster -> En iyi bölge seçimi"), 1);
  // Once answered, the button may try again.
  login().AuthenticateGooglePlay();
  EXPECT_EQ(platform->Authentications(), 2);
}

TEST_F(LoginGameCenterManagerTest, ASuccessWithoutAnIdIsAFailure) {
  // The id is what the backend login carries, so a name without one is not enough to sign in.
  SignInAs("", "Deniz");
  Start();
  game.RunFor(6);
  EXPECT_FALSE(login().loginSuccessful);
  EXPECT_EQ(game.log().Count("Authentication successful"), 0);
  // The empty id counts as a failure both times: it neither ends the retries nor starts the
  // backend chain.
  EXPECT_EQ(game.log().Count("Authentication failed"), 2);
  EXPECT_TRUE(backend->Requests().empty());
  EXPECT_FALSE(record().LoginActive);
}

TEST_F(LoginGameCenterManagerTest, ASuccessWithoutANameKeepsTheRecordsNameElseGeneratesOne) {
  PlayerPrefs::SetString("PlayerData", R"({"ID":"","name":"Ayla","DeviceID":"x","LoginActive":false,"AvatarIndex":"1"})");
  // With an id the sign-in succeeds, and just the name has to come from elsewhere.
  SignInAs("d-1", "");
  Start();
  game.RunFrames(3);
  EXPECT_EQ(Stored().name, "Ayla");
  ASSERT_EQ(backend->RequestsOf(Call::UpdateDisplayName).size(), 1u);
  EXPECT_EQ(backend->RequestsOf(Call::UpdateDisplayName)[0].displayName, "Ayla");
}

}  // namespace
