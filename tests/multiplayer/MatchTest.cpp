#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/MultiplayerContent.h"
#include "frame/VehicleDatasetManager.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "multiplayer/PhotonMyVoiceManager.h"
#include "multiplayer/PhotonPlayerVoiceController.h"
#include "multiplayer/PlayerOverviewPanelCanvas.h"
#include "multiplayer/VehicleStateStream.h"
#include "platform/audio/AudioSource.h"
#include "platform/hud/NavigationElement.h"
#include "platform/hud/NavigationPlayer.h"
#include "platform/voice/OpusCodec.h"
#include "platform/voice/VoiceInput.h"
#include "multiplayer/PhotonOnJoined.h"
#include "multiplayer/PhotonPlayerController.h"
#include "multiplayer/PhotonPlayerDataSynchronization.h"
#include "multiplayer/PhotonVehicleManager.h"
#include "platform/engine/World.h"
#include "platform/json/Json.h"
#include "platform/physics/WheelCollider.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/rooms/NetworkView.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleControllerSettings.h"
#include "services/AchievementManager.h"
#include "tests/support/MatchFixture.h"

namespace {

using testing_rooms::ScriptedRoomPeer;

// The game hosts a room with bare peers as the other players.
class MatchTest : public ::testing::Test {
 protected:
  MatchTest() {
    m.game.LoadMenu();
    m.For(1.0);
    m.ConnectGame("Deniz");
  }

  int Scene() { return m.game.world().scenes().activeSceneBuildIndex(); }
  PhotonOnJoined& joined() { return *PhotonOnJoined::Instance; }

  std::string Host(const std::string& gm, int map = 2) {
    room_ = m.GameCreatesRoom(4, {{"rm", std::string("Deniz Room")}, {"map", map}, {"gm", gm}});
    return room_;
  }

  ScriptedRoomPeer& Join(const std::string& name) {
    ScriptedRoomPeer& peer = m.AddPeer(name);
    m.For(0.2);
    peer.Join(room_);
    m.For(0.3);
    PlayerData record;
    record.PlayerName = name;
    record.myVehicleData = VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData.at(0);
    peer.Publish({{"pd", json::Write(record)}});
    m.For(0.2);
    return peer;
  }

  // The owner's start: the room closes and every client loads the map.
  void StartMatch(int map = 2) {
    m.client().SetRoomOption(rooms::RoomOption::Open, 0);
    m.client().LoadLevelForAll(map);
    m.game.world().scenes().LoadScene(map);
  }

  // A peer reports the map loaded as the game's clients do.
  static void Loaded(ScriptedRoomPeer& peer, int number) {
    peer.Publish({{"pNr", number}});
    peer.Publish({{"PlayerLoadedLevel", true}});
    peer.Call(999, "RPC_LoadedGameScene", rooms::CallTarget::Master, {});
  }

  int Badges(AchievementsID id) {
    const auto& raised = AchievementManager::Instance->raisedAchievements;
    return static_cast<int>(std::count(raised.begin(), raised.end(), id));
  }

  engine::GameObject* OwnCar() { return joined().currentVehicleData.VehiclePrefab.get(); }

  testing_support::MatchFixture m;
  std::string room_;
};

TEST_F(MatchTest, TheLastLoaderStartsOneCountdownAndEveryoneSetsUpFiveSecondsLater) {
  Host("DRIFT");
  ScriptedRoomPeer& ann = Join("Ann");
  ScriptedRoomPeer& ben = Join("Ben");
  StartMatch();
  ASSERT_TRUE(m.Until([&] { return Scene() == 2; }, 3.0));
  Loaded(ann, 1);
  m.For(1.0);
  EXPECT_FALSE(m.client().Room().properties.count("StartTime"));  // Ben has not loaded
  const int before = Badges(AchievementsID::BadgeBellicose);
  Loaded(ben, 2);
  ASSERT_TRUE(m.Until([&] { return m.client().Room().properties.count("StartTime") > 0; }, 1.0));
  const double start = m.game.Now();
  ASSERT_TRUE(m.Until([&] { return m.game.log().Contains("OnCountdownTimerIsExpired"); }, 6.0));
  EXPECT_GE(m.game.Now() - start, 4.8);
  ASSERT_TRUE(m.Until([&] { return joined().GameStartActive; }, 10.0));
  m.For(0.3);
  EXPECT_EQ(ann.events().Count("room StartTime=" + std::to_string(*rooms::Find<std::int32_t>(m.client().Room().properties, "StartTime"))), 1);
  EXPECT_EQ(Badges(AchievementsID::BadgeBellicose), before + 1);
  const bool* started = rooms::Find<bool>(m.client().Room().properties, "GameStarted");
  EXPECT_TRUE(started && *started);
  EXPECT_TRUE(m.client().Room().open);

  // The car stands at the start of its number and every peer has its copy.
  ASSERT_NE(OwnCar(), nullptr);
  const auto& points = content::MultiplayerMapTable().at(0).multiplayerSpawnPoints;
  EXPECT_NEAR(OwnCar()->transform().position().x, points.at(0).StartPosition.x, 1.0);
  const int view = OwnCar()->GetComponent<rooms::NetworkView>()->viewID();
  EXPECT_TRUE(ann.events().Has("object " + std::to_string(view) + " " +
                              "VehiclesPhoton/" + joined().currentVehicleData.vehicleData.VehiclePhotonResourcesName +
                              " of " + std::to_string(m.client().LocalActor())));
  // DRIFT: the drift preset and every wheel's spring at the top.
  EXPECT_EQ(vehicle::VehicleControllerSettings::BehaviorIndex(), 2);
  for (auto* w : OwnCar()->GetComponent<vehicle::VehicleController>()->Wheels()) {
    EXPECT_FLOAT_EQ(w->wheelCollider()->suspensionSpring.targetPosition, 1);
  }
}

}  // namespace

// Shared steps of a started match: the game and Ann, the game numbered 0 and Ann 1.
class StartedMatchTest : public MatchTest {
 protected:
  void SetUp() override {
    Host("RACE");
    ann = &Join("Ann");
    StartMatch();
    ASSERT_TRUE(m.Until([&] { return Scene() == 2; }, 3.0));
    Loaded(*ann, 1);
    ASSERT_TRUE(m.Until([&] { return joined().GameStartActive; }, 12.0));
    ASSERT_NE(OwnCar(), nullptr);
    // Ann's car at her start.
    const auto& points = content::MultiplayerMapTable().at(0).multiplayerSpawnPoints;
    const auto& p = points.at(1);
    const auto q = engine::Quaternion::Euler(p.StartRotation.x, p.StartRotation.y, p.StartRotation.z);
    ann->Instantiate("VehiclesPhoton/" + joined().currentVehicleData.vehicleData.VehiclePhotonResourcesName,
                     {p.StartPosition.x, p.StartPosition.y, p.StartPosition.z, q.x, q.y, q.z, q.w});
    ASSERT_TRUE(m.Until([&] { return AnnCar() != nullptr; }, 1.0));
  }

  engine::GameObject* AnnCar() {
    auto* objects = rooms::NetworkObjects::Instance.get();
    return objects && ann->LastObjectView() ? objects->ObjectOf(ann->LastObjectView()) : nullptr;
  }

  ScriptedRoomPeer* ann = nullptr;
};

TEST_F(StartedMatchTest, RaceKeepsTheSpringsAndTheLeaverGoesToTheMenuWithItsCarGoneEverywhere) {
  EXPECT_EQ(vehicle::VehicleControllerSettings::BehaviorIndex(), 0);
  for (auto* w : OwnCar()->GetComponent<vehicle::VehicleController>()->Wheels()) {
    EXPECT_FLOAT_EQ(w->wheelCollider()->suspensionSpring.targetPosition, 0.5f);
  }
  // Ann's leave mark changes nothing here.
  ann->Publish({{"PlayerLeave", true}});
  m.For(2.0);
  EXPECT_TRUE(m.client().InRoom());
  EXPECT_NE(OwnCar(), nullptr);

  const int view = OwnCar()->GetComponent<rooms::NetworkView>()->viewID();
  PhotonMultiplayerManager::Instance->SetLeaveRoom();
  ASSERT_TRUE(m.Until([&] { return ann->events().Has("destroyed " + std::to_string(view)); }, 1.0));
  EXPECT_TRUE(m.client().InRoom());  // the room is left 1.5 s later
  EXPECT_NE(AnnCar(), nullptr);
  ASSERT_TRUE(m.Until([&] { return Scene() == 0; }, 6.0));
  EXPECT_FALSE(m.client().InRoom());
  EXPECT_FALSE(joined().GameStartActive);
  EXPECT_TRUE(joined().MuteVoicePlayers.empty());
}

TEST_F(StartedMatchTest, HornAndStateTravelFromTheOwnerOnly) {
  engine::GameObject* annCar = AnnCar();
  auto* annManager = annCar->GetComponent<VehicleManager>();
  const int annView = ann->LastObjectView();
  struct Case {
    const char* text;
    bool on;
  };
  for (const Case& c : {Case{"1", true}, Case{"0", false}, Case{"1", true}, Case{"10", false}}) {
    ann->Call(annView, "RPC_ModicationHorn", rooms::CallTarget::All, {std::string(c.text)});
    m.For(0.2);
    EXPECT_EQ(annManager->HornPrefab->activeSelf(), c.on) << c.text;
  }

  // The own car's state reaches Ann; Ann's state moves her copy here.
  OwnCar()->GetComponent<vehicle::VehicleController>()->gasInput = 0.6f;
  ASSERT_TRUE(m.Until([&] { return ann->events().Count("stream " + std::to_string(OwnCar()->GetComponent<rooms::NetworkView>()->viewID()) + " from " + std::to_string(m.client().LocalActor()) + " 203") > 0; }, 1.0));
  VehicleStreamState s = CaptureVehicleState(*annCar->GetComponent<vehicle::VehicleController>(), nullptr);
  s.gasInput = 0.9f;
  s.cambers = {-3, -3, 2, 2};
  s.position = annCar->transform().position() + engine::Vector3{5, 0, 0};
  s.velocity = {0, 0, 0};
  ann->Stream(annView, WriteVehicleState(s));
  m.For(1.0);
  auto* copy = annCar->GetComponent<vehicle::VehicleController>();
  EXPECT_FLOAT_EQ(copy->gasInput, 0.9f);
  EXPECT_TRUE(copy->externalController);
  const auto wheels = copy->Wheels();
  EXPECT_FLOAT_EQ(wheels.at(0)->camber, -3);
  EXPECT_FLOAT_EQ(wheels.at(3)->camber, 2);
  EXPECT_NEAR(annCar->transform().position().x, s.position.x, 0.05);
}

TEST_F(StartedMatchTest, NameTagsShowEachOwnersNumberAndName) {
  auto tagOf = [](engine::GameObject* car) {
    return car->transform().Children().empty() ? nullptr : car->GetComponentInChildren<PlayerOverviewPanelCanvas>();
  };
  m.For(0.3);
  PlayerOverviewPanelCanvas* mine = tagOf(OwnCar());
  PlayerOverviewPanelCanvas* anns = tagOf(AnnCar());
  ASSERT_TRUE(mine && anns);
  const auto& sprites = PhotonMultiplayerManager::Instance->PlayerSortSprites;
  ASSERT_GE(sprites.size(), 6u);
  EXPECT_EQ(mine->PlayerSpriteColor->SpriteName(), sprites[0]);
  EXPECT_EQ(anns->PlayerSpriteColor->SpriteName(), sprites[1]);
  EXPECT_EQ(anns->PlayerNameText->text, "Ann");
  EXPECT_TRUE(anns->PlayerSpriteColorContent->activeSelf());
  EXPECT_FALSE(anns->PlayerGMSpriteColorContent->activeSelf());
  // A listed nickname without the server's mark keeps the plain tag.
  anns->GMNameList = {"Ann"};
  anns->SetPlayerData();
  EXPECT_FALSE(anns->PlayerGMSpriteColorContent->activeSelf());
  // Refreshes add no second marker.
  ann->Publish({{"pNr", 1}});
  m.For(0.3);
  EXPECT_EQ(AnnCar()->GetComponents<hud::NavigationElement>().size(), 1u);
  EXPECT_EQ(OwnCar()->GetComponents<hud::NavigationPlayer>().size(), 1u);
}

TEST_F(StartedMatchTest, PushToTalkSendsOnlyWhileHeldAndAMutedPeerStaysSilent) {
  PhotonMyVoiceManager& voices = *PhotonMyVoiceManager::Instance;
  ASSERT_TRUE(voices.recorder);
  voices.recorder->SetInput("tone");
  voices.EnablePushToTalk();
  ASSERT_TRUE(voices.PushToTalkActive);
  const int before = voices.recorder->FramesSent();
  m.For(1.0);
  EXPECT_EQ(voices.recorder->FramesSent(), before);
  voices.ButtonPressForPushToTalk = true;
  m.For(1.0);
  EXPECT_GT(voices.recorder->FramesSent(), before + 40);

  // Ann's tone plays on the speaker of her car.
  voice::VoiceInput tone("tone");
  voice::VoiceEncoder encoder;
  auto* speaker = AnnCar()->GetComponentInChildren<PhotonPlayerVoiceController>()->SpeakerGameobject->GetComponent<audio::AudioSource>();
  for (int i = 0; i < 20; ++i) {
    ann->Voice(encoder.Encode(tone.NextFrame()));
    m.Frame();
  }
  m.For(0.2);
  EXPECT_GT(speaker->StreamFrames(), 10);
  EXPECT_NEAR(speaker->StreamLevel(), 0.17, 0.05);

  // Muted, it is silent; its entry goes when Ann leaves.
  joined().MuteVoicePlayers.push_back(ann->actor());
  EXPECT_FALSE(voices.MuteSpecificPlayer(ann->actor()));
  const int heard = speaker->StreamFrames();
  for (int i = 0; i < 10; ++i) {
    ann->Voice(encoder.Encode(tone.NextFrame()));
    m.Frame();
  }
  EXPECT_EQ(speaker->StreamFrames(), heard);
  const int annActor = ann->actor();
  ann->client().LeaveRoom();
  m.For(0.5);
  EXPECT_EQ(voices.photonPlayersVoiceControllerDictionary->count(annActor), 0u);
}
