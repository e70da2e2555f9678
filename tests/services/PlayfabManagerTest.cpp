#include <gtest/gtest.h>

#include "frame/GameSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "frame/AppValueController.h"
#include "frame/AppValuePlayerRecord.h"
#include "frame/UILoading.h"
#include "frame/VehicleDatasetManager.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "platform/device/Device.h"
#include "platform/engine/World.h"
#include "platform/json/Json.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/AchievementManager.h"
#include "services/LoginGameCenterManager.h"
#include "services/PlayfabManager.h"
#include "services/RewardEvent.h"
#include "services/UploadOutbox.h"
#include "tests/services/SignInFixture.h"

namespace {

using prefs::PlayerPrefs;
using Record = AppValuePlayerRecord::PlayerData;

struct PlayfabManagerTest : testing_support::SignInFixture {
  PlayfabManager& manager() { return *PlayfabManager::Instance; }
  AppValueController& values() { return *AppValueController::Instance; }
  int OnlineBadges() {
    int n = 0;
    for (auto id : AchievementManager::Instance->raisedAchievements) n += id == AchievementManager::AchievementsID::BadgeOnline;
    return n;
  }
  // Signs in on the platform at start and lets the backend chain answer.
  void SignedInStart(const std::string& id = "g-1", const std::string& name = "Deniz") {
    SignInAs(id, name);
    Start();
    game.RunFrames(8);
  }
};

TEST_F(PlayfabManagerTest, ASignInLogsInNamesDownloadsConnectsAndRaisesTheOnlineBadge) {
  SignedInStart("g-1", "Deniz");
  const auto logins = backend->RequestsOf(Call::Login);
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].customId, "g-1");
  EXPECT_TRUE(logins[0].createAccount);
  const std::string id = backend->AccountOf("g-1").PlayFabId;
  EXPECT_EQ(manager().MyPlayfabID, id);
  EXPECT_TRUE(values().playerData.LoginActive);

  const auto names = backend->RequestsOf(Call::UpdateDisplayName);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].displayName, "Deniz");
  EXPECT_EQ(backend->AccountOf("g-1").DisplayName, "Deniz");
  const auto downloads = backend->RequestsOf(Call::GetUserData);
  ASSERT_EQ(downloads.size(), 1u);
  EXPECT_EQ(downloads[0].playFabId, id);

  EXPECT_EQ(game.log().Count("ConnectToRegionMaster -> En iyi bölge seçimi"), 1);
  EXPECT_EQ(PhotonMultiplayerManager::Instance->UserID(), id);
  EXPECT_EQ(PhotonMultiplayerManager::Instance->NickName(), "Deniz");
  EXPECT_EQ(OnlineBadges(), 1);
  // The record the sign-in stored reached the backend once the login was there.
  EXPECT_EQ(backend->AccountOf("g-1").UserData["PlayerData"], PlayerPrefs::GetString("PlayerData"));

  EXPECT_TRUE(game.log().Contains("PlayfabManager->OnLoginSuccess->"));
  EXPECT_TRUE(game.log().Contains("PlayfabManager->OnDisplayName->Deniz"));
  EXPECT_TRUE(game.log().Contains("PlayfabManager->SetDataSuccess->"));
  // Neither the platform's nor the backend's player id is written to the log.
  for (const std::string& line : game.log().Lines()) {
    EXPECT_EQ(line.find(id), std::string::npos) << line;
    EXPECT_EQ(line.find("g-1"), std::string::npos) << line;
  }
}

TEST_F(PlayfabManagerTest, TheRoomTicketComesBeforeTheConnectionAndIsRenewedBeforeItRunsOut) {
  backend->issuesRoomTickets = true;
  backend->roomTicketSeconds = 100;
  SignedInStart("g-1", "Deniz");
  // Asked for once the display name is set; the connection starts with it.
  ASSERT_EQ(backend->RequestsOf(Call::GetRoomTicket).size(), 1u);
  EXPECT_EQ(manager().RoomTicket(), "ticket-1-Deniz");
  EXPECT_EQ(game.log().Count("ConnectToRegionMaster -> En iyi bölge seçimi"), 1);
  // A minute before it runs out a new one is asked for; a failed renewal is tried again.
  backend->Fail(Call::GetRoomTicket);
  game.RunFor(41);
  EXPECT_EQ(backend->RequestsOf(Call::GetRoomTicket).size(), 2u);
  EXPECT_EQ(manager().RoomTicket(), "ticket-1-Deniz");
  EXPECT_TRUE(game.log().Contains("PlayfabManager->RoomTicket->"));
  backend->Succeed(Call::GetRoomTicket);
  game.RunFor(PlayfabManager::kTicketRetrySeconds + 1);
  EXPECT_EQ(backend->RequestsOf(Call::GetRoomTicket).size(), 3u);
  EXPECT_EQ(manager().RoomTicket(), "ticket-2-Deniz");
  // Renewals connect nothing of their own, and no ticket reaches the log.
  EXPECT_EQ(game.log().Count("ConnectToRegionMaster -> En iyi bölge seçimi"), 1);
  EXPECT_FALSE(game.log().Contains("ticket-"));
}

TEST_F(PlayfabManagerTest, TheTitleIdIsAppliedOnlyWhenTheClientHasNone) {
  Start();
  manager().PlayfabTitleID = "AB12C";
  manager().StartPlayfabManager("g-1");
  EXPECT_EQ(backend->TitleId(), "AB12C");
  manager().PlayfabTitleID = "ZZ999";
  manager().StartPlayfabManager("g-1");
  EXPECT_EQ(backend->TitleId(), "AB12C");
  EXPECT_EQ(Count(Call::Login), 2u);
}

// A login that nothing answered says why in the player's language; a refusal keeps the
// backend's own words (above).
TEST_F(PlayfabManagerTest, ALoginThatGotNoAnswerSaysWhyInTheShownLanguage) {
  using Why = backend::BackendError::Unanswered;
  device::Device::SetLanguage(device::SystemLanguage::German);
  backend::BackendError error{"ServiceUnavailable", "Could not establish connection"};
  error.unanswered = Why::Unreachable;
  backend->Fail(Call::Login, error);
  SignedInStart();
  EXPECT_TRUE(game.RunUntil(
      [this] {
        const auto texts = game.harness().VisibleTexts();
        return std::find(texts.begin(), texts.end(), "ANMELDUNG FEHLGESCHLAGEN: DER SERVER IST NICHT ERREICHBAR") !=
               texts.end();
      },
      30));
  EXPECT_TRUE(game.log().Contains("Could not establish connection"));
}

TEST_F(PlayfabManagerTest, ALoginFailureStopsTheChainAndUploadsWaitForALaterSignIn) {
  backend->Fail(Call::Login, {"AccountBanned", "not today"});
  SignedInStart();
  for (const char* money : {"100", "200"}) values().PlayfabSaveData("PelkMoney", money);
  game.RunFrames(3);
  EXPECT_TRUE(game.log().Contains("PlayfabManager->OnLoginFailure->AccountBanned: not today"));
  // The screen says so too, with the reason, once the loading screen has gone.
  EXPECT_TRUE(game.RunUntil(
      [this] {
        const auto texts = game.harness().VisibleTexts();
        return std::find(texts.begin(), texts.end(), "LOGIN FAILED: not today") != texts.end();
      },
      30));
  EXPECT_FALSE(UILoading::Instance->UILoadingContainer->activeInHierarchy());
  EXPECT_FALSE(values().playerData.LoginActive);
  EXPECT_TRUE(manager().MyPlayfabID.empty());
  EXPECT_EQ(Count(Call::UpdateDisplayName), 0u);
  EXPECT_EQ(Count(Call::GetUserData), 0u);
  EXPECT_EQ(Count(Call::UpdateUserData), 0u);
  EXPECT_EQ(game.log().Count("ConnectToRegionMaster -> En iyi bölge seçimi"), 0);
  EXPECT_EQ(OnlineBadges(), 0);

  // The menu's sign-in button, once the backend answers again.
  backend->Succeed(Call::Login);
  LoginGameCenterManager::Instance->AuthenticateGooglePlay();
  game.RunFrames(8);
  // Only the newest value of a key waits.
  EXPECT_EQ(Uploaded("PelkMoney"), (std::vector<std::string>{"200"}));
  EXPECT_EQ(game.log().Count("ConnectToRegionMaster -> En iyi bölge seçimi"), 1);
}

TEST_F(PlayfabManagerTest, ARefusedSignInStaysOnTheStatusLineUntilASignInSucceeds) {
  prefs::PlayerPrefs::SetString("PrivacyConfirm", "Accepted");
  backend->Fail(Call::Login, {"TooManyRequests", "too many new accounts from this address; try again later"});
  SignedInStart();
  const auto statusLine = [this] {
    for (const std::string& text : game.harness().VisibleTexts()) {
      if (text.rfind("NETWORK STATUS = ", 0) == 0) return text;
    }
    return std::string();
  };
  const std::string refused =
      "NETWORK STATUS = <color=red>NOT CONNECTED</color> | LOGIN FAILED: too many new accounts from this address; try "
      "again later";
  EXPECT_TRUE(game.RunUntil([&] { return statusLine() == refused; }, 60)) << statusLine();
  game.RunFor(10);  // a toast goes, the status line keeps it
  EXPECT_EQ(statusLine(), refused);

  backend->Succeed(Call::Login);
  LoginGameCenterManager::Instance->AuthenticateGooglePlay();
  EXPECT_TRUE(game.RunUntil([&] { return statusLine().find("LOGIN FAILED") == std::string::npos; }, 10)) << statusLine();
}

TEST_F(PlayfabManagerTest, MoneyChangedThreeTimesBeforeTheLoginIsUploadedOnceWithTheNewestValue) {
  backend->Fail(Call::Login);
  SignedInStart();
  AppValueController& v = values();
  const int start = v.MONEY;
  for (int amount : {100, 50, -30}) ASSERT_TRUE(v.GameMoneyEconomy(amount));
  game.RunFrames(3);
  EXPECT_TRUE(Uploaded("PelkMoney").empty());
  backend->Succeed(Call::Login);
  manager().StartPlayfabManager("g-1");
  game.RunFrames(6);
  EXPECT_EQ(Uploaded("PelkMoney"), (std::vector<std::string>{std::to_string(start + 120)}));
  // The download did not overwrite the balance changed on this device.
  EXPECT_EQ(v.MONEY, start + 120);
  game.RunFrames(3);
  EXPECT_EQ(Uploaded("PelkMoney").size(), 1u);  // nothing is retried or sent twice
}

TEST_F(PlayfabManagerTest, TheDownloadReplacesOnlyWhatTheBackendHolds) {
  backend->SetTitleId(GameSettings::Get("PlayfabTitleID"));  // the title the login will use
  auto& account = backend->AccountOf("g-1");
  account.UserData["PelkMoney"] = "777";
  account.UserData["PlayerData"] =
      R"({"ID":"remote-id","name":"Remote","DeviceID":"other","LoginActive":false,"AvatarIndex":"4"})";
  PlayerPrefs::SetString("FIRSTRUNAPP", "active");
  PlayerPrefs::SetInt("MONEY", AppValueController::kFirstRunMONEY);  // nothing changed here yet
  PlayerPrefs::SetInt("GOLD", 55);
  SignedInStart("g-1", "Deniz");

  EXPECT_EQ(values().MONEY, 777);
  EXPECT_EQ(PlayerPrefs::GetInt("MONEY"), 777);
  EXPECT_EQ(values().GOLD, 55);
  // The backend's record replaces the one the sign-in has just written, id and name included.
  const Record& held = values().playerData;
  EXPECT_EQ(held.ID, "remote-id");
  EXPECT_EQ(held.name, "Remote");
  EXPECT_EQ(held.AvatarIndex, "4");
  EXPECT_EQ(held.DeviceID, "device-under-test");
  Record stored;
  ASSERT_TRUE(json::Read(PlayerPrefs::GetString("PlayerData"), stored));
  EXPECT_EQ(stored, held);
  // Stored and uploaded again straight away.
  ASSERT_FALSE(Uploaded("PlayerData").empty());
  EXPECT_EQ(Uploaded("PlayerData").back(), PlayerPrefs::GetString("PlayerData"));
}

TEST_F(PlayfabManagerTest, AnOlderCollectionOnTheBackendIsOverwrittenWithANewVersion) {
  // No date: no rental check stores the collection meanwhile.
  game.UseTimeService();
  backend->SetTitleId(GameSettings::Get("PlayfabTitleID"));
  Start();
  const std::string local = PlayerPrefs::GetString("VehicleDataset");
  nlohmann::json older = nlohmann::json::parse(local, nullptr, false);
  ASSERT_TRUE(older.is_object());
  const int version = older["VehicleDatasetVersion"].get<int>();
  older["VehicleDatasetVersion"] = version - 1;
  backend->AccountOf("g-1").UserData["VehicleDataset"] = older.dump();
  manager().StartPlayfabManager("g-1");
  game.RunFrames(4);
  const auto uploads = Uploaded("VehicleDataset");
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(uploads[0])["VehicleDatasetVersion"].get<int>(), version + 1);
  EXPECT_EQ(uploads[0], PlayerPrefs::GetString("VehicleDataset"));
}

TEST_F(PlayfabManagerTest, ADownloadWithoutADataMapAppliesNothing) {
  backend->replyWithoutDataMap = true;
  PlayerPrefs::SetString("FIRSTRUNAPP", "active");
  PlayerPrefs::SetInt("MONEY", 4321);
  SignedInStart();
  EXPECT_TRUE(game.log().Contains("PlayfabManager->UserDataSuccess->DATA YOK"));
  EXPECT_EQ(values().MONEY, 4321);
  EXPECT_EQ(values().playerData.name, "Deniz");
}

TEST_F(PlayfabManagerTest, FailuresAfterTheLoginAreLoggedAndTriedAgainWithABackoff) {
  Start();
  const std::string error = "PlayfabManager->ErrorPlayfab->Overloaded: try later";
  // No display name: no room connection and no badge, but the download still runs.
  backend->Fail(Call::UpdateDisplayName, {"Overloaded", "try later"});
  manager().StartPlayfabManager("g-1");
  game.RunFrames(3);
  EXPECT_EQ(game.log().Count(error), 1);
  EXPECT_TRUE(values().playerData.LoginActive);
  EXPECT_EQ(Count(Call::GetUserData), 1u);
  EXPECT_EQ(game.log().Count("ConnectToRegionMaster -> En iyi bölge seçimi"), 0);
  EXPECT_EQ(OnlineBadges(), 0);

  // A failed download applies nothing and holds the uploads back until a later one works;
  // the display name and what follows it still go ahead.
  backend->Succeed(Call::UpdateDisplayName);
  backend->Fail(Call::GetUserData, {"Overloaded", "try later"});
  manager().StartPlayfabManager("g-1");
  game.RunFrames(3);
  EXPECT_EQ(game.log().Count(error), 2);
  EXPECT_EQ(Count(Call::GetUserData), 2u);
  EXPECT_EQ(game.log().Count("ConnectToRegionMaster -> En iyi bölge seçimi"), 1);
  const size_t before = Count(Call::UpdateUserData);
  values().PlayfabSaveData("PelkMoney", "5");
  game.RunFrames(3);
  EXPECT_EQ(Count(Call::UpdateUserData), before);
  backend->Succeed(Call::GetUserData);
  game.RunFor(1.5);
  EXPECT_EQ(Count(Call::GetUserData), 3u);
  EXPECT_EQ(Count(Call::UpdateUserData), before + 1);

  // A failed upload stays in the outbox and goes again after a growing wait, until it is
  // acknowledged; then nothing more is sent.
  backend->Fail(Call::UpdateUserData, {"Overloaded", "try later"});
  values().PlayfabSaveData("PelkMoney", "6");
  game.RunFrames(5);
  EXPECT_EQ(Count(Call::UpdateUserData), before + 2);
  EXPECT_EQ(game.log().Count(error), 3);
  game.RunFor(0.5);
  EXPECT_EQ(Count(Call::UpdateUserData), before + 2);
  game.RunFor(1);
  EXPECT_EQ(Count(Call::UpdateUserData), before + 3);
  game.RunFor(1);
  EXPECT_EQ(Count(Call::UpdateUserData), before + 3);  // the second wait is two seconds
  backend->Succeed(Call::UpdateUserData);
  game.RunFor(1.5);
  EXPECT_EQ(Count(Call::UpdateUserData), before + 4);
  EXPECT_EQ(Uploaded("PelkMoney").back(), "6");
  game.RunFor(5);
  EXPECT_EQ(Count(Call::UpdateUserData), before + 4);
}

TEST_F(PlayfabManagerTest, ASecondSignInRunsTheWholeChainAgain) {
  SignedInStart();
  LoginGameCenterManager::Instance->AuthenticateGooglePlay();
  // The login, the display name, the room ticket, then the connection.
  game.RunFrames(4);
  EXPECT_EQ(Count(Call::Login), 2u);
  EXPECT_EQ(Count(Call::UpdateDisplayName), 2u);
  EXPECT_EQ(Count(Call::GetUserData), 2u);
  EXPECT_EQ(game.log().Count("ConnectToRegionMaster -> En iyi bölge seçimi"), 2);
}

TEST_F(PlayfabManagerTest, AnAnswerArrivingAfterTheManagerIsGoneIsDropped) {
  Start();
  // Asked during a frame whose end removes the manager; the answer comes in the next frame.
  PlayfabManager* live = &manager();
  engine::World* world = &game.world();
  world->mainThread().Post([live, world] {
    live->StartPlayfabManager("g-1");
    world->Destroy(&live->gameObject());
  });
  game.RunFrames(3);
  EXPECT_EQ(Count(Call::Login), 1u);
  EXPECT_FALSE(PlayfabManager::Instance);
  EXPECT_FALSE(game.log().Contains("PlayfabManager->OnLoginSuccess->"));
}

TEST_F(PlayfabManagerTest, AnOfflineChangeSurvivesTheDownloadAndTheSessionStaysLoggedIn) {
  backend->SetTitleId(GameSettings::Get("PlayfabTitleID"));
  auto& account = backend->AccountOf("g-1");
  account.UserData["PelkMoney"] = "777";
  account.UserData["PlayerData"] =
      R"({"ID":"g-1","name":"Remote","DeviceID":"other","LoginActive":false,"AvatarIndex":"4"})";
  backend->Fail(Call::Login);
  SignedInStart();
  AppValueController& v = values();
  ASSERT_TRUE(v.GameMoneyEconomy(50));  // offline
  const int local = v.MONEY;
  backend->Succeed(Call::Login);
  manager().StartPlayfabManager("g-1");
  game.RunFrames(8);

  // The change made here goes on top of the account's balance, and is sent after the download.
  const int merged = 777 + (local - AppValueController::kFirstRunMONEY);
  EXPECT_EQ(v.MONEY, merged);
  EXPECT_EQ(account.UserData["PelkMoney"], std::to_string(merged));
  EXPECT_EQ(v.playerData.name, "Remote");        // unchanged here: the download applies
  EXPECT_TRUE(v.playerData.LoginActive);        // the session's, not the stored false
  const auto& requests = backend->Requests();
  std::size_t download = requests.size(), firstUpload = requests.size();
  for (std::size_t i = 0; i < requests.size(); ++i) {
    if (requests[i].call == Call::GetUserData && download == requests.size()) download = i;
    if (requests[i].call == Call::UpdateUserData && firstUpload == requests.size()) firstUpload = i;
  }
  EXPECT_LT(download, firstUpload);

  // A later save goes out in a later frame than the one that stored it, once.
  const std::size_t before = Uploaded("PelkMoney").size();
  ASSERT_TRUE(v.GameMoneyEconomy(1));
  EXPECT_EQ(Uploaded("PelkMoney").size(), before);
  game.RunFrames(3);
  EXPECT_EQ(Uploaded("PelkMoney").size(), before + 1);
  EXPECT_EQ(Uploaded("PelkMoney").back(), std::to_string(merged + 1));
}

TEST_F(PlayfabManagerTest, ABalanceChangedElsewhereAfterTheDownloadIsAddedToNotWrittenOver) {
  backend->SetTitleId(GameSettings::Get("PlayfabTitleID"));
  auto& account = backend->AccountOf("g-1");
  account.UserData["PelkMoney"] = "777";
  SignedInStart();
  AppValueController& v = values();
  ASSERT_EQ(v.MONEY, 777);
  const std::size_t uploadsBefore = Count(Call::UpdateUserData);

  // Another device's upload lands after this one's download.
  ASSERT_TRUE(v.GameMoneyEconomy(50));
  account.UserData["PelkMoney"] = "900";
  game.RunFrames(8);

  const auto uploads = backend->RequestsOf(Call::UpdateUserData);
  ASSERT_GE(uploads.size(), uploadsBefore + 2);
  const auto& refused = uploads[uploadsBefore];
  EXPECT_EQ(refused.data.at("PelkMoney"), "827");
  EXPECT_EQ(refused.ifUnchanged.at("PelkMoney"), std::optional<std::string>("777"));
  EXPECT_EQ(uploads.back().data.at("PelkMoney"), "950");
  EXPECT_EQ(uploads.back().ifUnchanged.at("PelkMoney"), std::optional<std::string>("900"));
  EXPECT_EQ(account.UserData["PelkMoney"], "950");
  EXPECT_EQ(v.MONEY, 950);
  EXPECT_EQ(PlayerPrefs::GetInt("MONEY"), 950);

  // The next change expects what this device wrote, and gold what the server holds.
  const auto gold = account.UserData.find("RozoZiru");
  const std::optional<std::string> goldHeld =
      gold == account.UserData.end() ? std::nullopt : std::optional<std::string>(gold->second);
  ASSERT_TRUE(v.GameMoneyEconomy(5));
  ASSERT_TRUE(v.GameGoldEconomy(2));
  game.RunFrames(3);
  EXPECT_EQ(backend->RequestsOf(Call::UpdateUserData).back().ifUnchanged,
            (backend::BackendClient::ExpectedValues{{"PelkMoney", "950"}, {"RozoZiru", goldHeld}}));
  EXPECT_EQ(account.UserData["PelkMoney"], "955");
}

TEST_F(PlayfabManagerTest, AServerBalanceThatDoesNotReadIsReplacedWithoutConflictingForEver) {
  backend->SetTitleId(GameSettings::Get("PlayfabTitleID"));
  auto& account = backend->AccountOf("g-1");
  account.UserData["PelkMoney"] = "-500";
  account.UserData["RozoZiru"] = "lots";
  SignedInStart();
  AppValueController& v = values();
  ASSERT_TRUE(v.GameMoneyEconomy(50));
  ASSERT_TRUE(v.GameGoldEconomy(1));
  const std::size_t before = Count(Call::UpdateUserData);
  game.RunFrames(8);
  EXPECT_EQ(Count(Call::UpdateUserData), before + 1);
  EXPECT_EQ(account.UserData["PelkMoney"], std::to_string(v.MONEY));
  EXPECT_EQ(account.UserData["RozoZiru"], std::to_string(v.GOLD));
}

// A level won here while offline, and the account as the download finds it: the level is taken
// back only when another device's payment of it had been counted first.
TEST(RewardEventSettleTest, AnEventPaidHereIsTakenBackOnlyWhenAnotherDevicesPaymentCameFirst) {
  using Call = backend::LocalBackendClient::Call;
  struct Case {
    const char* what;
    std::optional<std::string> counted;  // the account's CountedRewards
    std::string levelIndex;              // the account's career level, "" for none
    bool markCoversIt;                   // this device's own upload of it landed, its answer lost
    bool takenBack;
    // The store and the mark as a game from before runs were named wrote them.
    bool unnamedRuns = false;
  };
  const Case cases[] = {
      {"counted by another device", R"({"Level":[[0,0]]})", "1", false, true},
      {"counted by this device's own upload", R"({"Level":[[0,0]]})", "1", true, false},
      {"counted by this device's own upload, under a mark from before runs were named", R"({"Level":[[0,0]]})", "1",
       true, false, true},
      {"not counted yet", R"({"Level":[[1,3]]})", "4", false, false},
      {"an account from before events were counted, its career past the level", std::nullopt, "1", false, true},
      {"an account from before events were counted, its career at the level", std::nullopt, "0", false, false},
      {"a record that does not read, the career past the level", "{", "1", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto backend = std::make_shared<backend::LocalBackendClient>();
    auto platform = std::make_shared<gameservice::LocalGameService>();
    {
      testing_support::GameFixture game;
      backend::BackendClient::Install(backend);
      gameservice::GameService::Install(platform);
      backend->SetTitleId(GameSettings::Get("PlayfabTitleID"));
      backend->Fail(Call::Login);
      platform->authenticationSucceeds = true;
      platform->userId = "g-1";
      platform->userName = "Deniz";
      game.LoadMenu();
      game.RunFrames(8);
      AppValueController& v = *AppValueController::Instance;
      // Paid offline, the level's outbox entry after its balance.
      ASSERT_TRUE(v.GameMoneyEconomy(1300));
      PlayfabManager::RewardOnce({std::string(RewardEvent::kLevel), "0", 0, 1300});
      game.RunFrames(2);
      const auto waiting = UploadOutbox::Find("Reward:Level:0");
      ASSERT_TRUE(waiting);

      auto& account = backend->AccountOf("g-1");
      const int accountMoney = AppValueController::kFirstRunMONEY + 1300;
      account.UserData["PelkMoney"] = std::to_string(accountMoney);
      if (c.counted) account.UserData["CountedRewards"] = *c.counted;
      if (!c.levelIndex.empty()) account.UserData["ParkSystemLevelIndex"] = c.levelIndex;
      if (c.markCoversIt) {
        // With the balance it came with: the account holds this device's 1,300 once.
        if (c.unnamedRuns) {
          PlayerPrefs::DeleteKey("OutboxRuns");
          account.UserData[UploadOutbox::MarkKey()] = std::to_string(UploadOutbox::Entries().back().order);
        } else {
          account.UserData[UploadOutbox::MarkKey()] = UploadOutbox::MarkAfter(OutboxMark{}, UploadOutbox::Entries());
        }
      }
      backend->Succeed(Call::Login);
      PlayfabManager::Instance->StartPlayfabManager("g-1");
      game.RunFrames(8);

      EXPECT_FALSE(UploadOutbox::Find("Reward:Level:0"));
      // What the account held of this device's own is dropped with a line saying what it was.
      EXPECT_EQ(game.log().Contains("PelkMoney " + std::to_string(accountMoney) +
                                    " of this device is on the account already: not applied again"),
                c.markCoversIt);
      EXPECT_EQ(game.log().Contains("Level 0 was counted with this device's own upload: its 1300 money and 0 gold are "
                                    "on the account already"),
                c.markCoversIt);
      const int expected = c.takenBack || c.markCoversIt ? accountMoney : accountMoney + 1300;
      EXPECT_EQ(v.MONEY, expected);
      EXPECT_EQ(account.UserData["PelkMoney"], std::to_string(expected));
      // Counted on the account; one whose career shows it done needs no record of it.
      CountedRewards counted;
      const bool recorded = counted.Read(account.UserData["CountedRewards"]);
      EXPECT_TRUE(recorded || c.takenBack);
      EXPECT_TRUE(!recorded || counted.Has(RewardEvent::kLevel, "0"));
    }
    backend::BackendClient::Install(nullptr);
    gameservice::GameService::Install(nullptr);
  }
}

}  // namespace
