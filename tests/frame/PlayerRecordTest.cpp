#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/AppValueController.h"
#include "frame/AppValuePlayerRecord.h"
#include "platform/backend/BackendClient.h"
#include "platform/backend/LocalBackendClient.h"
#include "platform/device/Device.h"
#include "platform/json/Json.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/LoginGameCenterManager.h"
#include "services/PlayfabManager.h"
#include "tests/support/GameFixture.h"

namespace {

using prefs::PlayerPrefs;
using Record = AppValuePlayerRecord::PlayerData;
using testing_support::GameFixture;

Record Stored() {
  Record r;
  EXPECT_TRUE(json::Read(PlayerPrefs::GetString("PlayerData"), r));
  return r;
}

std::vector<std::string> UploadsOf(const std::string& key) {
  std::vector<std::string> out;
  for (const auto& upload : PlayfabManager::Instance->sentUserData) {
    if (upload.keyID == key) out.push_back(upload.data);
  }
  return out;
}

// The menu scene started: every manager is made and has started.
struct PlayerRecordTest : ::testing::Test {
  GameFixture game;
  PlayerRecordTest() { backend::BackendClient::Install(std::make_shared<backend::LocalBackendClient>()); }
  ~PlayerRecordTest() override { backend::BackendClient::Install(nullptr); }
  void Start() {
    game.LoadMenu();
    game.RunFrame();
  }
  // The backend login answers in the next frame; the pending uploads go out in it.
  void Login() {
    PlayfabManager::Instance->StartPlayfabManager("PF-1");
    game.RunFrame();
  }
};

TEST_F(PlayerRecordTest, AFirstStartStoresTheRecordWithThisDeviceAndUploadsItOnceLoggedIn) {
  Start();
  EXPECT_EQ(Stored().DeviceID, "device-under-test");
  game.RunFrames(5);
  EXPECT_TRUE(PlayfabManager::Instance->sentUserData.empty());
  Login();
  game.RunFrames(4);  // after the download's answer
  ASSERT_EQ(UploadsOf("PlayerData").size(), 1u);
  EXPECT_EQ(UploadsOf("PlayerData")[0], PlayerPrefs::GetString("PlayerData"));
  game.RunFrames(5);
  EXPECT_TRUE(game.log().Contains("PlayfabManager->SetDataSuccess->"));
  EXPECT_EQ(UploadsOf("PlayerData").size(), 1u);  // sent once
}

TEST_F(PlayerRecordTest, ARecordWithoutAvatarComesBackWithZeroStoredAndUploaded) {
  PlayerPrefs::SetString("PlayerData", R"({"ID":"g-7","name":"Ayla","DeviceID":"old","LoginActive":true,"Extra":1})");
  Start();
  const Record held = AppValuePlayerRecord::Held()->playerData;
  EXPECT_EQ(held.ID, "g-7");
  EXPECT_EQ(held.name, "Ayla");
  EXPECT_TRUE(held.LoginActive);
  EXPECT_EQ(held.AvatarIndex, "0");
  EXPECT_EQ(held.DeviceID, "device-under-test");
  EXPECT_EQ(Stored(), held);
  Login();
  game.RunFrames(4);
  // The corrected copy and the save of the start step wait as one: the newest, as stored.
  const auto uploads = UploadsOf("PlayerData");
  ASSERT_EQ(uploads.size(), 1u);
  Record corrected;
  ASSERT_TRUE(json::Read(uploads[0], corrected));
  EXPECT_EQ(corrected.AvatarIndex, "0");
  EXPECT_EQ(uploads[0], PlayerPrefs::GetString("PlayerData"));

  // A held avatar does not stand in for a stored record that lacks one: the repair is written.
  AppValueController::Instance->playerData.AvatarIndex = "4";
  PlayerPrefs::SetString("PlayerData", R"({"ID":"g-7","name":"Ayla","DeviceID":"old","LoginActive":true,"AvatarIndex":""})");
  AppValueController::Instance->PlayerDataGet();
  EXPECT_EQ(AppValuePlayerRecord::Held()->playerData.AvatarIndex, "0");
  EXPECT_EQ(Stored().AvatarIndex, "0");
  EXPECT_EQ(Stored().DeviceID, "old");  // stamped at the next save, not by a read
}

TEST_F(PlayerRecordTest, AStoredRecordThatDoesNotParseKeepsTheHeldRecordAndIsLogged) {
  for (const char* text : {"{broken", "[1,2]", R"({"name":5})", R"({"LoginActive":"yes"})", "null"}) {
    GameFixture fresh;
    PlayerPrefs::SetString("PlayerData", text);
    fresh.LoadMenu();
    fresh.RunFrame();
    EXPECT_TRUE(fresh.log().Contains("stored player record ignored")) << text;
    // The start step stored the held record over it; put the bad text back.
    PlayerPrefs::SetString("PlayerData", text);
    AppValueController& values = *AppValueController::Instance;
    values.playerData.name = "held";
    values.PlayerDataGet();
    EXPECT_EQ(values.playerData.name, "held") << text;
    EXPECT_TRUE(fresh.log().Contains("stored player record ignored")) << text;
  }
}

TEST_F(PlayerRecordTest, TheBackendCopyReplacesTheLocalRecordIsStampedStoredAndUploaded) {
  PlayerPrefs::SetString("PlayerData", R"({"ID":"local","name":"Local","DeviceID":"x","LoginActive":false,"AvatarIndex":"3"})");
  Start();
  Login();
  const size_t before = UploadsOf("PlayerData").size();
  AppValueController::Instance->PlayfabGetPlayerData(
      R"({"ID":"remote","name":"Remote","DeviceID":"other-phone","LoginActive":true,"AvatarIndex":"5"})");
  const Record held = AppValuePlayerRecord::Held()->playerData;
  EXPECT_EQ(held.ID, "remote");
  EXPECT_EQ(held.name, "Remote");
  EXPECT_EQ(held.AvatarIndex, "5");
  EXPECT_EQ(held.DeviceID, "device-under-test");
  EXPECT_EQ(Stored(), held);
  // Committed at the end of the next frame and sent after it, with the online badge that the
  // room ticket's answer raised meanwhile.
  game.RunFrames(3);
  ASSERT_EQ(UploadsOf("PlayerData").size(), before + 1);
  EXPECT_EQ(UploadsOf("PlayerData").back(), PlayerPrefs::GetString("PlayerData"));

  // A download that does not parse changes nothing and sends nothing.
  AppValueController::Instance->PlayfabGetPlayerData("{\"ID\":");
  EXPECT_EQ(AppValuePlayerRecord::Held()->playerData, held);
  game.RunFrames(2);
  EXPECT_EQ(UploadsOf("PlayerData").size(), before + 1);
  EXPECT_TRUE(game.log().Contains("downloaded player record ignored"));
}

TEST_F(PlayerRecordTest, AnEmptyDeviceIdIsStampedAsUnknown) {
  device::Device::SetUniqueIdentifier("");
  Start();
  EXPECT_EQ(Stored().DeviceID, "unknown");
}

TEST_F(PlayerRecordTest, TheSignInFillsTheRecordAndSavesIt) {
  Start();
  LoginGameCenterManager::Instance->SuccessfulAuthentication("g-42", "Deniz");
  EXPECT_EQ(Stored().ID, "g-42");
  EXPECT_EQ(Stored().name, "Deniz");
  EXPECT_FALSE(Stored().LoginActive);  // only the backend login sets it
}

TEST_F(PlayerRecordTest, TheDownloadHandsEachKeyToItsOwnerAndSkipsBadBalances) {
  Start();
  // What a platform sign-in does before the login: its record write is no player change.
  PlayfabManager::Instance->ForgetLocalChange("PlayerData");
  Login();
  PlayfabManager::Instance->GetUserDataSuccess(std::map<std::string, std::string>{
      {"PelkMoney", "5000"},
      {"RozoZiru", "12abc"},
      {"PlayerData", R"({"ID":"remote","name":"Remote","LoginActive":true,"AvatarIndex":"2"})"},
  });
  AppValueController& values = *AppValueController::Instance;
  EXPECT_EQ(values.MONEY, 5000);
  EXPECT_EQ(PlayerPrefs::GetInt("MONEY"), 5000);
  EXPECT_EQ(values.GOLD, 0);
  EXPECT_EQ(PlayerPrefs::GetInt("GOLD"), 0);
  EXPECT_TRUE(game.log().Contains("is not a number"));
  EXPECT_EQ(values.playerData.name, "Remote");

  PlayfabManager::Instance->GetUserDataSuccess(std::nullopt);
  EXPECT_TRUE(game.log().Contains("PlayfabManager->UserDataSuccess->DATA YOK"));
}

TEST_F(PlayerRecordTest, UploadsWaitForTheLoginAndOnlyTheNewestIsSentOnce) {
  Start();
  for (const char* money : {"100", "200", "300"}) AppValueController::Instance->PlayfabSaveData("PelkMoney", money);
  game.RunFrames(3);
  EXPECT_TRUE(UploadsOf("PelkMoney").empty());
  Login();
  game.RunFrames(4);
  EXPECT_EQ(UploadsOf("PelkMoney"), (std::vector<std::string>{"300"}));
}

}  // namespace
