/*
 * Puts the game in a room with scripted peers and checks what follows in the room properties, the
 * cars, the voice, the decals and the scenes. Most tests go through the same order: Host, Join,
 * StartMatch, a wait for the map scene, Loaded for the peers, then a wait for GameStartActive. The
 * results are read on two sides, from the game's own singletons and objects and from the event
 * lines that a peer has recorded. The fixtures build on each other: MatchTest gives the steps,
 * StartedMatchTest runs them in its SetUp and adds Ann's car, and GameMasterMatchTest changes the
 * key she joins with. Tests where a peer owns the room skip Host and Join and let that peer create
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "content/MultiplayerContent.h"
#include "frame/SoundManager.h"
#include "frame/UILoading.h"
#include "frame/UIManager.h"
#include "frame/UIPhotonMainMenu.h"
#include "multiplayer/RespawnPointsParent.h"
#include "platform/engine/EnumName.h"
#include "platform/files/Files.h"
#include "platform/files/Folders.h"
#include "platform/files/Jpeg.h"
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
#include "multiplayer/PhotonPlayerNetwork.h"
#include "multiplayer/PhotonPlayerDataSynchronization.h"
#include "multiplayer/PhotonVehicleManager.h"
#include "multiplayer/UIPhotonGamePlay.h"
#include "multiplayer/UIPhotonInRoom.h"
#include "multiplayer/UIPlayerListPrefab.h"
#include "platform/engine/World.h"
#include "platform/json/Json.h"
#include "platform/prefs/PlayerPrefs.h"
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
  // Runs before the SetUp of a derived fixture, so a test body or SetUp starts with a connected
  // game that is in no room yet.
  MatchTest() {
    m.game.LoadMenu();
    m.For(1.0);
    m.ConnectGame("Deniz");
  }

  int Scene() { return m.game.world().scenes().activeSceneBuildIndex(); }
  PhotonOnJoined& joined() { return *PhotonOnJoined::Instance; }

  // Has to come before Join, which reads the room name stored here. The map goes into the room's
  // properties only; StartMatch takes its own map argument, so a test that hosts another map must
  // pass the same number to both.
  std::string Host(const std::string& gm, int map = 2) {
    room_ = m.GameCreatesRoom(4, {{"rm", std::string("Deniz Room")}, {"map", map}, {"gm", gm}});
    return room_;
  }

  // Brings a peer into the hosted room and publishes its player record as JSON under "pd", with
  // the first car of the dataset. The waits let the network carry each step before the next one
  // builds on it. The peer has no position number and no loaded mark afterwards; Loaded gives it
  // both.
  ScriptedRoomPeer& Join(const std::string& name, const std::string& gameMasterKey = {}) {
    ScriptedRoomPeer& peer = m.AddPeer(name, gameMasterKey);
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
    // The line above goes out through the room client, while this one changes the game's own
    // scene. Callers wait until Scene() equals the map before they go on.
    m.game.world().scenes().LoadScene(map);
  }

  // A peer reports the map loaded as the game's clients do.
  static void Loaded(ScriptedRoomPeer& peer, int number) {
    // The number and the loaded mark are published before the call, so they are already on their
    // way when the master is told to look. The call goes to the master alone.
    peer.Publish({{"pNr", number}});
    peer.Publish({{"PlayerLoadedLevel", true}});
    peer.Call(999, "RPC_LoadedGameScene", rooms::CallTarget::Master, {});
  }

  // The list can hold the same badge more than once, so tests take this count before the match and
  // compare the difference instead of a fixed number.
  int Badges(AchievementsID id) {
    const auto& raised = AchievementManager::Instance->raisedAchievements;
    return static_cast<int>(std::count(raised.begin(), raised.end(), id));
  }

  // Null as long as the game has no car of its own, which several tests use as proof that nothing
  // was spawned or that the car is gone.
  engine::GameObject* OwnCar() { return joined().currentVehicleData.VehiclePrefab.get(); }

  testing_support::MatchFixture m;
  // Filled by Host and still empty in tests where a peer creates the room; those join by the name
  // taken from that peer's client.
  std::string room_;
};

// Three members have to load here. The game and Ann alone must not set StartTime; Ben's report is
// the one that does.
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
  // Taken once the test has noticed StartTime, a little after it was really set. That is why the
  // check below asks for 4.8 seconds and not for the full five.
  const double start = m.game.Now();
  ASSERT_TRUE(m.Until([&] { return m.game.log().Contains("OnCountdownTimerIsExpired"); }, 6.0));
  EXPECT_GE(m.game.Now() - start, 4.8);
  ASSERT_TRUE(m.Until([&] { return joined().GameStartActive; }, 10.0));
  m.For(0.3);
  // Ann logs a property change as "room StartTime=" and the value, so a count of one means that
  // this stamp reached her a single time.
  EXPECT_EQ(ann.events().Count("room StartTime=" + std::to_string(*rooms::Find<std::int32_t>(m.client().Room().properties, "StartTime"))), 1);
  EXPECT_EQ(Badges(AchievementsID::BadgeBellicose), before + 1);
  const bool* started = rooms::Find<bool>(m.client().Room().properties, "GameStarted");
  EXPECT_TRUE(started && *started);
  // StartMatch closed the room by setting Open to 0, so an open room at this point shows that the
  // start of the match opened it again.
  EXPECT_TRUE(m.client().Room().open);

  // The car stands at the start of its number and every peer has its copy.
  ASSERT_NE(OwnCar(), nullptr);
  // The map table starts with scene 2: entry 0 belongs to map 2 and entry 1 to map 3, as the late
  // joiner's test uses it. The spawn point is then picked by the position number, which is 0 for
  // the hosting game.
  const auto& points = content::MultiplayerMapTable().at(0).multiplayerSpawnPoints;
  EXPECT_NEAR(OwnCar()->transform().position().x, points.at(0).StartPosition.x, 1.0);
  const int view = OwnCar()->GetComponent<rooms::NetworkView>()->viewID();
  // The peer's log line is built from the view, the resource path and the owner's actor number, so
  // one comparison checks all three.
  EXPECT_TRUE(ann.events().Has("object " + std::to_string(view) + " " +
                              "VehiclesPhoton/" + joined().currentVehicleData.vehicleData.VehiclePhotonResourcesName +
                              " of " + std::to_string(m.client().LocalActor())));
  // DRIFT: the drift preset and every wheel's spring at the top.
  EXPECT_EQ(vehicle::VehicleControllerSettings::BehaviorIndex(), 2);
  // RACE is the counterpart: there the preset index is 0 and the same spring value stays at 0.5.
  for (auto* w : OwnCar()->GetComponent<vehicle::VehicleController>()->Wheels()) {
    EXPECT_FLOAT_EQ(w->wheelCollider()->suspensionSpring.targetPosition, 1);
  }
}


// Shared steps of a started match: the game and Ann, the game numbered 0 and Ann 1.
class StartedMatchTest : public MatchTest {
 protected:
  // Uses ASSERT, so a step that fails here ends the set-up and the test body does not run with a
  // null car or a missing peer.
  void SetUp() override {
    Host("RACE");
    // The server has to know the key before Ann connects with hers. In this fixture annKey is
    // empty, so she joins as an ordinary player although the server knows a key.
    m.server().SetGameMasterKeys({"gm-key"});
    ann = &Join("Ann", annKey);
    StartMatch();
    ASSERT_TRUE(m.Until([&] { return Scene() == 2; }, 3.0));
    // Ann is the only other member, so her report together with the game's own load is enough to
    // start the countdown.
    Loaded(*ann, 1);
    ASSERT_TRUE(m.Until([&] { return joined().GameStartActive; }, 12.0));
    ASSERT_NE(OwnCar(), nullptr);
    // Ann's car at her start.
    const auto& points = content::MultiplayerMapTable().at(0).multiplayerSpawnPoints;
    // Point 1 goes with the number 1 that Ann published in Loaded.
    const auto& p = points.at(1);
    // The spawn table holds Euler angles, but a network pose is seven floats: three for the
    // position, then the quaternion as x, y, z, w.
    const auto q = engine::Quaternion::Euler(p.StartRotation.x, p.StartRotation.y, p.StartRotation.z);
    ann->Instantiate("VehiclesPhoton/" + joined().currentVehicleData.vehicleData.VehiclePhotonResourcesName,
                     {p.StartPosition.x, p.StartPosition.y, p.StartPosition.z, q.x, q.y, q.z, q.w});
    // Ann makes the car on her side; the wait is for the game's copy of it to exist, because the
    // tests work on that copy.
    ASSERT_TRUE(m.Until([&] { return AnnCar() != nullptr; }, 1.0));
    // And dressed in her record's look, whatever order the network brought the two in.
    m.For(0.5);
  }

  // Finds the game's copy of the object Ann made last, so the result changes if a test lets her
  // make another one. A view of 0 means she has none, and the answer is null, as it also is once
  // the copy has been destroyed.
  engine::GameObject* AnnCar() {
    auto* objects = rooms::NetworkObjects::Instance.get();
    return objects && ann->LastObjectView() ? objects->ObjectOf(ann->LastObjectView()) : nullptr;
  }

  ScriptedRoomPeer* ann = nullptr;
  // SetUp reads it when Ann joins, so a derived fixture must set it in its constructor; a later
  // change has no effect.
  std::string annKey;
};

TEST_F(StartedMatchTest, RaceKeepsTheSpringsAndTheLeaverGoesToTheMenuWithItsCarGoneEverywhere) {
  EXPECT_EQ(vehicle::VehicleControllerSettings::BehaviorIndex(), 0);
  for (auto* w : OwnCar()->GetComponent<vehicle::VehicleController>()->Wheels()) {
    EXPECT_FLOAT_EQ(w->wheelCollider()->suspensionSpring.targetPosition, 0.5f);
  }
  // Ann's leave mark changes nothing here.
  ann->Publish({{"PlayerLeave", true}});
  // Longer than the 1.5 seconds between a leave and the exit from the room, so a leave wrongly
  // started by Ann's mark would show in the next two checks.
  m.For(2.0);
  EXPECT_TRUE(m.client().InRoom());
  EXPECT_NE(OwnCar(), nullptr);

  // Read before the leave, since the car and its view are gone by the time Ann's log is searched.
  const int view = OwnCar()->GetComponent<rooms::NetworkView>()->viewID();
  PhotonMultiplayerManager::Instance->SetLeaveRoom();
  ASSERT_TRUE(m.Until([&] { return ann->events().Has("destroyed " + std::to_string(view)); }, 1.0));
  EXPECT_TRUE(m.client().InRoom());  // the room is left 1.5 s later
  // The own car goes first and the room later. Between the two steps the game is still a member,
  // so the other players' cars must still stand.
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
  // Each of the last three texts reverses the state left by the one before, so a call that did
  // nothing would be noticed. "10" counts as off: the text is compared as a whole, and a leading
  // "1" is not enough.
  for (const Case& c : {Case{"1", true}, Case{"0", false}, Case{"1", true}, Case{"10", false}}) {
    ann->Call(annView, "RPC_ModicationHorn", rooms::CallTarget::All, {std::string(c.text)});
    m.For(0.2);
    EXPECT_EQ(annManager->HornPrefab->activeSelf(), c.on) << c.text;
  }

  // The own car's state reaches Ann; Ann's state moves her copy here.
  OwnCar()->GetComponent<vehicle::VehicleController>()->gasInput = 0.6f;
  ASSERT_TRUE(m.Until([&] { return ann->events().Count("stream " + std::to_string(OwnCar()->GetComponent<rooms::NetworkView>()->viewID()) + " from " + std::to_string(m.client().LocalActor()) + " 203") > 0; }, 1.0));
  // Starts from the copy's present state, so the fields that are not under test keep values which
  // already fit this car.
  VehicleStreamState s = CaptureVehicleState(*annCar->GetComponent<vehicle::VehicleController>(), nullptr);
  s.gasInput = 0.9f;
  s.cambers = {-3, -3, 2, 2};
  // The goal lies 5 units along x and the velocity is zero, so it stays put while the copy moves
  // to it. After the second that follows, the copy must be within 0.05 of it.
  s.position = annCar->transform().position() + engine::Vector3{5, 0, 0};
  s.velocity = {0, 0, 0};
  ann->Stream(annView, WriteVehicleState(s));
  m.For(1.0);
  auto* copy = annCar->GetComponent<vehicle::VehicleController>();
  EXPECT_FLOAT_EQ(copy->gasInput, 0.9f);
  EXPECT_TRUE(copy->externalController);
  const auto wheels = copy->Wheels();
  // The cambers sent were -3, -3, 2, 2. Looking at wheel 0 and wheel 3 catches both a single value
  // written to all wheels and a reversed order.
  EXPECT_FLOAT_EQ(wheels.at(0)->camber, -3);
  EXPECT_FLOAT_EQ(wheels.at(3)->camber, 2);
  EXPECT_NEAR(annCar->transform().position().x, s.position.x, 0.05);
}

TEST_F(StartedMatchTest, NameTagsShowEachOwnersNumberAndName) {
  // A car without children gives null before any search is made, and the assertion below then ends
  // the test instead of a crash.
  auto tagOf = [](engine::GameObject* car) {
    return car->transform().Children().empty() ? nullptr : car->GetComponentInChildren<PlayerOverviewPanelCanvas>();
  };
  m.For(0.3);
  PlayerOverviewPanelCanvas* mine = tagOf(OwnCar());
  PlayerOverviewPanelCanvas* anns = tagOf(AnnCar());
  ASSERT_TRUE(mine && anns);
  const auto& sprites = PhotonMultiplayerManager::Instance->PlayerSortSprites;
  // Sprites are indexed by position number, 0 for the game and 1 for Ann. The number 7 published
  // further down counts on the list having no such entry.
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
  // Refreshes add no second marker; a number without a sprite shows none.
  ann->Publish({{"pNr", 7}});
  m.For(0.3);
  EXPECT_EQ(anns->PlayerSpriteColor->sprite, nullptr);
  EXPECT_EQ(anns->PlayerNameText->text, "Ann");
  // The two cars carry different marker types: a NavigationElement on a peer's car, a
  // NavigationPlayer on the own one.
  EXPECT_EQ(AnnCar()->GetComponents<hud::NavigationElement>().size(), 1u);
  EXPECT_EQ(OwnCar()->GetComponents<hud::NavigationPlayer>().size(), 1u);
}

class GameMasterMatchTest : public StartedMatchTest {
 protected:
  // Runs after the MatchTest constructor and before SetUp, which is the last moment at which the
  // key still reaches Ann's join.
  GameMasterMatchTest() { annKey = "gm-key"; }
};

// Ann's tag switches from the plain content to the badge content, so just one of the two is active
// and her name is in the badge's own text. The game connected without a key, so its tag stays
// plain.
TEST_F(GameMasterMatchTest, ThePlayerTheServerMarksWearsTheGameMasterBadge) {
  m.For(0.3);
  auto* anns = AnnCar()->GetComponentInChildren<PlayerOverviewPanelCanvas>();
  ASSERT_NE(anns, nullptr);
  EXPECT_TRUE(anns->PlayerGMSpriteColorContent->activeSelf());
  EXPECT_FALSE(anns->PlayerSpriteColorContent->activeSelf());
  EXPECT_EQ(anns->PlayerGMNameText->text, "Ann");
  EXPECT_TRUE(m.game.log().Contains("NickName 1 ->Ann"));
  auto* mine = OwnCar()->GetComponentInChildren<PlayerOverviewPanelCanvas>();
  ASSERT_NE(mine, nullptr);
  EXPECT_FALSE(mine->PlayerGMSpriteColorContent->activeSelf());
}

TEST_F(StartedMatchTest, PushToTalkSendsOnlyWhileHeldAndAMutedPeerStaysSilent) {
  PhotonMyVoiceManager& voices = *PhotonMyVoiceManager::Instance;
  ASSERT_TRUE(voices.recorder);
  voices.recorder->SetInput("tone");
  // The match's driving screen starts with push-to-talk on.
  ASSERT_TRUE(voices.PushToTalkActive);
  // Earlier frames are not assumed to be zero, so the checks compare with this count.
  const int before = voices.recorder->FramesSent();
  m.For(1.0);
  EXPECT_EQ(voices.recorder->FramesSent(), before);
  voices.ButtonPressForPushToTalk = true;
  m.For(1.0);
  EXPECT_GT(voices.recorder->FramesSent(), before + 40);
  EXPECT_TRUE(m.game.log().Contains("voice: sending"));
  // Returns the speaking mark of the row with that actor number. The driving screen must be up, as
  // it is used without a null check. A missing row gives false too; that the rows exist is shown
  // by the checks that expect true for the same actors.
  auto speakingMark = [](int actor) {
    auto* screen = engine::World::Current().FindObjectOfType<UIPhotonGamePlay>();
    for (engine::Transform* child : screen->PlayerListContent->transform().Children()) {
      auto* row = child->gameObject().GetComponent<UIPlayerListPrefab>();
      if (row->ActorNumber == actor) return row->PlayerSpeakingMark->activeSelf();
    }
    return false;
  };
  EXPECT_TRUE(speakingMark(m.client().LocalActor()));
  EXPECT_FALSE(speakingMark(ann->actor()));
  voices.ButtonPressForPushToTalk = false;
  m.For(0.5);
  EXPECT_TRUE(m.game.log().Contains("voice: stopped"));
  EXPECT_FALSE(speakingMark(m.client().LocalActor()));

  // Ann's tone plays on the speaker of her car.
  voice::VoiceInput tone("tone");
  // One encoder and one tone serve all of Ann's frames, because an Opus encoder carries state from
  // frame to frame and the packets must form one continuous stream.
  voice::VoiceEncoder encoder;
  auto* speaker = AnnCar()->GetComponentInChildren<PhotonPlayerVoiceController>()->SpeakerGameobject->GetComponent<audio::AudioSource>();
  for (int i = 0; i < 20; ++i) {
    ann->Voice(encoder.Encode(tone.NextFrame()));
    m.Frame();
  }
  EXPECT_TRUE(speakingMark(ann->actor()));  // heard as it comes
  m.For(0.5);
  EXPECT_FALSE(speakingMark(ann->actor()));
  // Twenty frames were sent, so more than half of them must have reached the speaker. The level
  // then shows that it was the tone and not silence.
  EXPECT_GT(speaker->StreamFrames(), 10);
  EXPECT_NEAR(speaker->StreamLevel(), 0.17, 0.05);

  // Muted, it is silent; its entry goes when Ann leaves.
  joined().MuteVoicePlayers.push_back(ann->actor());
  // The call applies the mute list to the player's speaker and returns whether the player is now
  // heard: false with the actor in the list, true without. The list therefore has to be changed
  // before the call.
  EXPECT_FALSE(voices.MuteSpecificPlayer(ann->actor()));
  const int heard = speaker->StreamFrames();
  for (int i = 0; i < 10; ++i) {
    ann->Voice(encoder.Encode(tone.NextFrame()));
    m.Frame();
  }
  EXPECT_EQ(speaker->StreamFrames(), heard);
  // What is not heard is not marked as speaking.
  EXPECT_FALSE(speakingMark(ann->actor()));
  joined().MuteVoicePlayers.clear();
  EXPECT_TRUE(voices.MuteSpecificPlayer(ann->actor()));
  for (int i = 0; i < 5; ++i) {
    ann->Voice(encoder.Encode(tone.NextFrame()));
    m.Frame();
  }
  EXPECT_TRUE(speakingMark(ann->actor()));
  // Kept aside because the lookup below still needs the number after Ann has left the room.
  const int annActor = ann->actor();
  ann->client().LeaveRoom();
  m.For(0.5);
  EXPECT_EQ(voices.photonPlayersVoiceControllerDictionary->count(annActor), 0u);
}

// Follows one recorder from the lobby through the load into the match. The tone is fed in
// throughout, so a count of zero means the frames were held back, not that there was nothing to
// send.
TEST_F(MatchTest, TheVoiceStaysInTheLobbyAndTheLoadAndGoesOutInTheMatchByItsRule) {
  PhotonMyVoiceManager& voices = *PhotonMyVoiceManager::Instance;
  ASSERT_TRUE(voices.recorder);
  voices.recorder->SetInput("tone");
  Host("RACE");
  ScriptedRoomPeer& ann = Join("Ann");
  // The run's first lobby: push-to-talk is still off, and nothing is sent.
  ASSERT_FALSE(voices.PushToTalkActive);
  m.For(1.0);
  // Each call flips the setting, so the two turn push-to-talk on and off again and the lobby stays
  // silent in both states. As it is off afterwards, finding it on in the match shows that the
  // match switched it on.
  voices.EnablePushToTalk();
  voices.EnablePushToTalk();
  m.For(0.5);
  EXPECT_EQ(voices.recorder->FramesSent(), 0);
  StartMatch();
  ASSERT_TRUE(m.Until([&] { return Scene() == 2; }, 3.0));
  Loaded(ann, 1);
  // Waited for in two steps, because the set-up flag rises at the end of the countdown and falls
  // again once the match has started. Neither phase may let a frame out.
  ASSERT_TRUE(m.Until([&] { return joined().GameSetupActive; }, 7.0));
  ASSERT_TRUE(m.Until([&] { return joined().GameStartActive && !joined().GameSetupActive; }, 10.0));
  EXPECT_EQ(voices.recorder->FramesSent(), 0);
  EXPECT_FALSE(m.game.log().Contains("voice: sending"));
  // In the match: push-to-talk is on, so only a held talk button sends; switched off, all goes.
  ASSERT_TRUE(voices.PushToTalkActive);
  m.For(0.5);
  EXPECT_EQ(voices.recorder->FramesSent(), 0);
  voices.ButtonPressForPushToTalk = true;
  m.For(0.5);
  const int held = voices.recorder->FramesSent();
  EXPECT_GT(held, 15);
  voices.ButtonPressForPushToTalk = false;
  m.For(0.5);
  // The count in held was read while the button was still down, so one more frame may be counted
  // after the release.
  EXPECT_LE(voices.recorder->FramesSent(), held + 1);
  voices.EnablePushToTalk();
  m.For(0.5);
  EXPECT_GT(voices.recorder->FramesSent(), held + 15);
}

// Cut off while the map loads, or at the countdown's end as the set-up begins: the menu scene
// with its main menu up, no loading screen over it and the sound on, ready for another room.
TEST_F(MatchTest, ACutOffBeforeTheMatchEndsOnTheUsableMainMenu) {
  prefs::PlayerPrefs::SetString("PrivacyConfirm", "Accepted");
  // Both rounds run in the same game, so the second one also shows that the first cut left nothing
  // behind that blocks a new room.
  for (const bool inSetUp : {false, true}) {
    SCOPED_TRACE(inSetUp ? "at the countdown's end" : "while the map loads");
    Host("RACE");
    // The first round's peer stays in the fixture, so the second gets a name of its own.
    ScriptedRoomPeer& ann = Join(inSetUp ? "Ann" : "Ann2");
    // The loading screen of the start-up has to be gone first; otherwise the checks on it below
    // could be looking at that one.
    ASSERT_TRUE(m.Until([] { return !UILoading::Instance->Shown(); }, 30.0));
    ASSERT_TRUE(SoundManager::SoundActive());
    // In the room's lobby, whose start shows the loading screen.
    ASSERT_TRUE(m.Until([] { return !UIManager::Instance->UIAnimationActive; }, 5.0));
    UIManager::Instance->UICreatePrefabs(UIPrefabNames::UIPhotonInRoom);
    ASSERT_TRUE(m.Until([] { return engine::World::Current().FindObjectOfType<UIPhotonInRoom>() != nullptr; }, 5.0));
    // With no main menu at this point, the one found after the cut must have been made after it.
    ASSERT_EQ(engine::World::Current().FindObjectOfType<UIPhotonMainMenu>(), nullptr);
    UILoading::Instance->LoadingActive();
    UILoading::Instance->TargetSliderValue = 0.5f;
    StartMatch();
    ASSERT_TRUE(m.Until([&] { return Scene() == 2; }, 3.0));
    ASSERT_TRUE(UILoading::Instance->Shown());
    if (inSetUp) {
      Loaded(ann, 1);
      ASSERT_TRUE(m.Until([&] { return joined().GameSetupActive; }, 7.0));
      // The set-up turns the sound off, so in this round the later check on SoundActive proves
      // that the cut brought it back.
      ASSERT_FALSE(SoundManager::SoundActive());
    }
    m.CutGame();
    const auto mainMenu = [] {
      auto* menu = engine::World::Current().FindObjectOfType<UIPhotonMainMenu>();
      return engine::SceneManager::GetActiveSceneBuildIndex() == 0 && menu && menu->isActiveAndEnabled();
    };
    // The wait below uses mainMenu alone on purpose. Waiting for this stricter condition would
    // simply outlast a menu that came up under the loading screen, and the check right after it
    // could not notice the overlap.
    const auto mainMenuUp = [&] { return mainMenu() && !UILoading::Instance->Shown(); };
    // The main menu comes once the loading screen has gone, never under it.
    ASSERT_TRUE(m.Until(mainMenu, 60.0));
    EXPECT_FALSE(UILoading::Instance->Shown());
    EXPECT_TRUE(SoundManager::SoundActive());
    EXPECT_FALSE(joined().GameSetupActive);
    EXPECT_FALSE(joined().GameStartActive);
    EXPECT_EQ(OwnCar(), nullptr);
    // Nothing that was still pending when the connection went, such as a load or a popup, may take
    // the menu away later.
    m.For(5.0);
    EXPECT_TRUE(mainMenuUp());
    ann.client().LeaveRoom();
    m.ConnectGame("Deniz");
    ASSERT_TRUE(m.client().IsConnectedAndReady());
  }
}

// The map loads and Ann reports as usual, so the empty mode shows its effect only when the car is
// due. The game then returns to the menu and leaves the room.
TEST_F(MatchTest, AnEmptyModeMakesNoCarAndGoesBackToTheMenu) {
  Host("");
  ScriptedRoomPeer& ann = Join("Ann");
  StartMatch();
  ASSERT_TRUE(m.Until([&] { return Scene() == 2; }, 3.0));
  Loaded(ann, 1);
  ASSERT_TRUE(m.Until([&] { return Scene() == 0; }, 12.0));
  EXPECT_EQ(OwnCar(), nullptr);
  EXPECT_FALSE(joined().GameSetupActive);
  EXPECT_FALSE(m.client().InRoom());
  // Ann's log gets an "object" line for each network object she is told of, so its absence shows
  // that the car was not made and then removed again.
  for (const std::string& line : ann.events().lines) EXPECT_EQ(line.find("object "), std::string::npos) << line;
}

TEST_F(MatchTest, APeerLeavingWhileLoadingDoesNotStopTheStart) {
  Host("RACE");
  ScriptedRoomPeer& ann = Join("Ann");
  ScriptedRoomPeer& ben = Join("Ben");
  StartMatch();
  ASSERT_TRUE(m.Until([&] { return Scene() == 2; }, 3.0));
  Loaded(ann, 1);
  m.For(0.5);
  ben.client().LeaveRoom();  // before it reported
  // No further report comes after Ben's exit, so the exit itself must make the owner count again.
  // The members left, the game and Ann, have both loaded.
  ASSERT_TRUE(m.Until([&] { return m.client().Room().properties.count("StartTime") > 0; }, 1.0));
  ASSERT_TRUE(m.Until([&] { return joined().GameStartActive; }, 10.0));
  EXPECT_NE(OwnCar(), nullptr);
}

TEST_F(MatchTest, AMemberThatNeverLoadsIsRemovedAfterThirtySecondsAndTheRestStart) {
  Host("RACE");
  ScriptedRoomPeer& ann = Join("Ann");
  ScriptedRoomPeer& ben = Join("Ben");  // never loads, nor obeys the kick
  StartMatch();
  ASSERT_TRUE(m.Until([&] { return Scene() == 2; }, 3.0));
  Loaded(ann, 1);
  // Stops short of the 30 seconds, so all three members must still be there and no start may be
  // set.
  m.For(28.0);
  EXPECT_FALSE(m.client().Room().properties.count("StartTime"));
  EXPECT_EQ(m.client().Room().players.size(), 3u);
  ASSERT_TRUE(m.Until([&] { return m.game.log().Contains("Ben DID NOT LOAD IN 30 S"); }, 3.0));
  const auto texts = m.game.harness().VisibleTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Ben DID NOT LOAD IN 30 S"), texts.end());
  // Ann did report, so the time limit must fall on Ben alone.
  EXPECT_FALSE(m.game.log().Contains("Ann DID NOT LOAD"));
  // The server removes the member that stays, and the start goes on without it.
  ASSERT_TRUE(m.Until([&] { return m.client().Room().properties.count("StartTime") > 0; }, 7.0));
  EXPECT_EQ(m.client().Room().players.size(), 2u);
  EXPECT_FALSE(ben.client().InRoom());
  ASSERT_TRUE(m.Until([&] { return joined().GameStartActive; }, 10.0));
  EXPECT_NE(OwnCar(), nullptr);
}

// The game is an ordinary member here and cannot rely on the owner to start. Ann is taken out by
// the server, ownership passes to the game, and the game then sets StartTime itself.
TEST_F(MatchTest, AnOwnerThatNeverLoadsIsRemovedByTheServerAndTheGameStartsTheMatch) {
  ScriptedRoomPeer& ann = m.AddPeer("Ann");  // owns the room, starts, never loads
  m.For(0.2);
  ann.Create(4, {{"rm", std::string("Ann Room")}, {"map", std::int32_t{2}}, {"gm", std::string("RACE")}});
  m.For(0.3);
  m.client().JoinRoom(ann.client().Room().name, "");
  m.For(0.5);
  ASSERT_TRUE(m.client().InRoom());
  // The same two steps as StartMatch, made from the peer's side; the game loads the map because it
  // is told to.
  ann.client().SetRoomOption(rooms::RoomOption::Open, 0);
  ann.client().LoadLevelForAll(2);
  ASSERT_TRUE(m.Until([&] { return Scene() == 2; }, 3.0));
  // Together with the 4 seconds allowed below this spans the 30 second limit: Ann is still in at
  // 27 and must be out by 31.
  m.For(27.0);
  EXPECT_TRUE(ann.client().InRoom());
  EXPECT_FALSE(m.client().Room().properties.count("StartTime"));
  ASSERT_TRUE(m.Until([&] { return !ann.client().InRoom(); }, 4.0));
  ASSERT_TRUE(m.Until([&] { return m.client().IsMaster(); }, 1.0));
  const auto texts = m.game.harness().VisibleTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Ann DID NOT LOAD IN 30 S"), texts.end());
  ASSERT_TRUE(m.Until([&] { return m.client().Room().properties.count("StartTime") > 0; }, 1.0));
  ASSERT_TRUE(m.Until([&] { return joined().GameStartActive; }, 10.0));
  EXPECT_NE(OwnCar(), nullptr);
}

TEST_F(MatchTest, AMemberOutOfTheRoomBeforeTheMatchGoesBackToTheMenu) {
  // Kicked in the map before the start (no car to leave by), or removed while the map loads.
  for (const bool whileLoading : {true, false}) {
    SCOPED_TRACE(whileLoading ? "removed while loading" : "kicked in the map");
    ScriptedRoomPeer& ann = m.AddPeer(whileLoading ? "Ann2" : "Ann");
    m.For(0.2);
    ann.Create(4, {{"rm", std::string("Ann Room")}, {"map", std::int32_t{2}}, {"gm", std::string("RACE")}});
    m.For(0.3);
    m.client().JoinRoom(ann.client().Room().name, "");
    m.For(0.5);
    ASSERT_TRUE(m.client().InRoom());
    ann.client().LoadLevelForAll(2);
    if (whileLoading) {
      // The leave has to fall inside the load. Waiting for the scene, as the other case does,
      // would already be too late.
      ASSERT_TRUE(m.Until([] { return PhotonPlayerNetwork::Instance->LoadingMap(); }, 1.0));
      m.client().LeaveRoom();
    } else {
      ASSERT_TRUE(m.Until([&] { return Scene() == 2; }, 3.0));
      // The call reaches all members and carries the actor number of the one who has to go.
      ann.Call(999, "KickPlayer", rooms::CallTarget::All, {std::int32_t{m.client().LocalActor()}});
    }
    ASSERT_TRUE(m.Until([&] { return !m.client().InRoom(); }, 7.0));
    ASSERT_TRUE(m.Until([&] { return Scene() == 0; }, 5.0));
    // A map load that was still under way at the exit must not replace the menu afterwards.
    m.For(1.0);
    EXPECT_EQ(Scene(), 0);
    ann.client().LeaveRoom();
    m.For(0.5);
  }
}

TEST_F(MatchTest, AMemberOpensOneLoadingScreenForTheMapAndTheOwnersCall) {
  ScriptedRoomPeer& ann = m.AddPeer("Ann");
  m.For(0.2);
  ann.Create(4, {{"rm", std::string("Ann Room")}, {"map", std::int32_t{2}}, {"gm", std::string("RACE")}});
  m.For(0.3);
  m.client().JoinRoom(ann.client().Room().name, "");
  ASSERT_TRUE(m.Until([] { return !UILoading::Instance->UILoadingContainer->activeSelf(); }, 30.0));  // the start-up's is over
  // The counter goes up by one each time the loading screen opens, which makes it usable as a
  // count of openings. Load order and owner's call for the same map must add one between them, not
  // two.
  const int openings = UILoading::Instance->ADSShowIgnoreCounter;
  ann.client().LoadLevelForAll(2);
  ASSERT_TRUE(m.Until([&] { return Scene() == 2; }, 3.0));
  EXPECT_TRUE(UILoading::Instance->UILoadingContainer->activeSelf());
  Loaded(ann, 0);
  ann.Call(999, "RPC_LoadGameOthers", rooms::CallTarget::OthersBuffered, {std::int32_t{2}});
  m.For(1.0);
  EXPECT_TRUE(UILoading::Instance->UILoadingContainer->activeSelf());
  EXPECT_EQ(UILoading::Instance->ADSShowIgnoreCounter, openings + 1);
}

// The match is made to look as if it had been running for a while, and the game then joins from
// outside. It has to learn the map from the room, mark itself loaded and spawn without waiting for
// a countdown to be started.
TEST_F(MatchTest, ALateJoinerLoadsReportsWithoutTheCallAndSpawnsOnceAtItsNumber) {
  // Ann hosts a match that runs already.
  ScriptedRoomPeer& ann = m.AddPeer("Ann");
  m.For(0.2);
  ann.Create(4, {{"rm", std::string("Ann Room")}, {"map", std::int32_t{3}}, {"gm", std::string("RACE")}});
  m.For(0.3);
  ann.Publish({{"pNr", 0}});
  // A bare peer runs no countdown, so Ann writes the properties of a started match herself.
  ann.client().SetRoomProperties({{"GameStarted", true}, {"StartTime", ann.client().ServerTimestamp()}});
  // Buffered, so the call also reaches a player who joins after it was sent.
  ann.Call(999, "RPC_LoadGameOthers", rooms::CallTarget::OthersBuffered, {std::int32_t{3}});
  // Lets the five second countdown that belongs to StartTime run out before the game joins.
  m.For(6.0);
  const int badges = Badges(AchievementsID::BadgeBellicose);
  m.client().JoinRoom(ann.client().Room().name, "");
  ASSERT_TRUE(m.Until([&] { return Scene() == 3; }, 3.0));
  ASSERT_TRUE(m.Until([&] { return joined().GameStartActive && OwnCar() != nullptr; }, 12.0));
  m.For(3.0);
  EXPECT_EQ(Badges(AchievementsID::BadgeBellicose), badges + 1);
  // A late joiner publishes the loaded mark but sends no report to the master, since the start it
  // would ask for has already happened.
  EXPECT_EQ(ann.events().Count("call 999 RPC_LoadedGameScene from " + std::to_string(m.client().LocalActor())), 0);
  const bool* loaded = rooms::Find<bool>(m.client().Player(m.client().LocalActor())->properties, "PlayerLoadedLevel");
  EXPECT_TRUE(loaded && *loaded);
  int cars = 0;
  // Looking backwards from position 0 tests whether the line begins with "object ", and a match
  // adds 1. Ann made no car, so the one line is the joiner's.
  for (const std::string& line : ann.events().lines) cars += line.rfind("object ", 0) == 0;
  EXPECT_EQ(cars, 1);
  // Map 3 is entry 1 of the table. Ann holds number 0, so the joiner takes number 1 and with it
  // the second point.
  const auto& start = content::MultiplayerMapTable().at(1).multiplayerSpawnPoints.at(1);
  EXPECT_NEAR(OwnCar()->transform().position().x, start.StartPosition.x, 1.0);
}

std::string SmallJpeg(int w, int h) {
  files::RgbImage image;
  image.width = w;
  image.height = h;
  // Three bytes for each pixel, all with the same value, so a 32 by 32 picture is 3072 bytes
  // before encoding. The cast comes first so that the whole product is computed as size_t.
  image.pixels.assign(static_cast<std::size_t>(w) * h * 3, 200);
  return *files::EncodeJpeg(image);
}

TEST_F(MatchTest, AnOwnersDecalGoesOutSevenTimesAndAJoinerGetsOneCopy) {
  VehicleDatasetManager& cars = *VehicleDatasetManager::Instance;
  // The decal file is named after the selected car's vehicleID, so the name is derived from the
  // same record the game uses.
  const std::string name(engine::EnumName(cars.currentVehicleDataset.VehicleData.at(static_cast<std::size_t>(cars.GetSelectedVehicleIndex())).vehicleID));
  (void)files::CreateFolder("DecalSavedOutput");
  // The picture and the record must be saved before the match, because the car takes its decal
  // from them when it is made.
  ASSERT_EQ(files::WriteFileAtomic("DecalSavedOutput/Decal_" + name + ".jpg", SmallJpeg(32, 32)), files::Status::Ok);
  cars.SaveModificationColorAdvanced(name, false, false, true, "", {}, "");
  Host("RACE");
  ScriptedRoomPeer& ann = Join("Ann");
  StartMatch();
  ASSERT_TRUE(m.Until([&] { return Scene() == 2; }, 3.0));
  Loaded(ann, 1);
  ASSERT_TRUE(m.Until([&] { return OwnCar() != nullptr; }, 12.0));
  const std::string sent = "call " + std::to_string(OwnCar()->GetComponent<rooms::NetworkView>()->viewID()) +
                           " RPC_GetDecalTexture from " + std::to_string(m.client().LocalActor());
  // Long enough for all the repeats to go out, and the exact count of seven shows that they also
  // end.
  m.For(32.0);
  EXPECT_EQ(ann.events().Count(sent), 7);
  ScriptedRoomPeer& cem = m.AddPeer("Cem");
  m.For(0.2);
  cem.Join(room_);
  m.For(0.5);
  // Cem arrives after the seventh sending and still gets the picture, but once and not seven
  // times.
  EXPECT_EQ(cem.events().Count(sent), 1);
}

TEST_F(StartedMatchTest, APeersDecalIsAppliedOnceASwappedAfterThreeSecondsAndBadOnesKeepTheLook) {
  engine::GameObject* annCar = AnnCar();
  auto* look = annCar->GetComponent<VehicleManager>();
  auto* dressing = annCar->GetComponent<PhotonVehicleManager>();
  const int view = ann->LastObjectView();
  // Reads the material in the car's paint slot. Comparing this pointer before and after a call
  // tells whether the decal was applied.
  const auto body = [&] { return look->CarPaintMeshsExt->sharedMaterials.at(static_cast<std::size_t>(look->CarPaintMeshsExtIndex)); };
  const auto before = body();
  auto send = [&](rooms::RoomValue bytes) {
    ann->Call(view, "RPC_GetDecalTexture", rooms::CallTarget::AllBuffered, {bytes});
    m.For(0.2);
  };
  send(rooms::Bytes{0xFF, 0xD8, 0x00, 0x01});  // not a picture
  EXPECT_EQ(body(), before);
  // A proper picture that can be decoded, so it is turned down for its size alone.
  const std::string big = SmallJpeg(1025, 8);
  send(rooms::Bytes(big.begin(), big.end()));  // wider than a decal
  EXPECT_EQ(body(), before);
  // Refused pictures leave the flag unset, which is why the good one that follows is still
  // accepted.
  EXPECT_FALSE(dressing->DecalLoadedCompleted);

  const std::string good = SmallJpeg(64, 64);
  send(rooms::Bytes(good.begin(), good.end()));
  EXPECT_TRUE(dressing->DecalLoadedCompleted);
  // The decal arrives in two stages: at first the body shows a material that is neither the old
  // one nor currentMat, and some seconds later it shows currentMat.
  const auto shared = body();
  EXPECT_NE(shared, before);
  ASSERT_TRUE(look->currentMat);
  EXPECT_NE(shared, look->currentMat);
  // A second copy in the same cycle is not applied.
  send(rooms::Bytes(good.begin(), good.end()));
  EXPECT_EQ(body(), shared);
  // With the two waits of 0.2 seconds inside send, 3.4 seconds have passed since the good picture,
  // which is beyond the three second swap.
  m.For(3.0);
  EXPECT_EQ(body(), look->currentMat);
}

TEST_F(StartedMatchTest, TheRepairPointIsTheNearestFreeOneToTheCamera) {
  const engine::Vector3 annAt = AnnCar()->transform().position();
  auto& world = m.game.world();
  struct Case {
    const char* what;
    std::vector<engine::Vector3> points;
    engine::Vector3 camera;
    std::optional<std::size_t> expected;  // index into points
  };
  const engine::Vector3 far{annAt.x + 100, annAt.y, annAt.z};
  // Ann's car blocks the points near it. In the first row the camera stands on her car: point 0 is
  // 3 away and taken, points 1 and 2 are 100 and 150 away, so 1 wins. In the row about the camera,
  // the distances from it are 190 and 10, so again 1 wins, although point 0 is nearer to the car.
  const std::vector<Case> cases = {
      {"nearest free", {annAt + engine::Vector3{3, 0, 0}, far, far + engine::Vector3{50, 0, 0}}, annAt, 1},
      {"a point at 10 is free", {annAt + engine::Vector3{10.5f, 0, 0}, far}, annAt, 0},
      {"all taken: the first", {annAt + engine::Vector3{2, 0, 0}, annAt + engine::Vector3{-2, 0, 0}}, far, 0},
      {"a tie: the earlier", {far + engine::Vector3{0, 0, 5}, far + engine::Vector3{0, 0, -5}}, far, 0},
      {"by the camera, not the car", {far, far + engine::Vector3{200, 0, 0}}, far + engine::Vector3{190, 0, 0}, 1},
      {"no points", {}, far, std::nullopt},
  };
  for (const Case& c : cases) {
    // Each case gets its own parent and camera and destroys both at the end, so points of one case
    // cannot be chosen in the next.
    engine::GameObject& parent = world.CreateObject("TestRespawns");
    auto& respawns = parent.AddComponent<RespawnPointsParent>();
    for (const auto& p : c.points) world.CreateObject("p", &parent.transform()).transform().localPosition = p;
    engine::GameObject& camera = world.CreateObject("TestCamera");
    camera.transform().localPosition = c.camera;
    m.Frame();
    const auto got = respawns.GetRespawnPoint(camera.transform());
    // Has to be an assertion, because the expected index is dereferenced below when a point was
    // returned.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
    if (got) {
      EXPECT_EQ(*got, c.points[*c.expected]) << c.what;
    }
    world.Destroy(&parent);
    world.Destroy(&camera);
    m.Frame();
  }
}

TEST_F(StartedMatchTest, ALostConnectionWhileLeavingLoadsTheMenuOnce) {
  PhotonMultiplayerManager::Instance->SetLeaveRoom();
  // Falls between the removal of the car and the exit from the room 1.5 seconds after the leave,
  // so the cut hits a leave that is half done. The call further down then adds a second reason to
  // go to the menu.
  m.For(0.5);
  m.CutGame();
  m.For(0.1);
  PhotonMultiplayerManager::Instance->DisconnectInternetLeaveGamePlay();
  int menuLoads = 0;
  int last = Scene();
  for (int i = 0; i < 400; ++i) {
    m.Frame();
    // Counts the change into scene 0, not the frames spent there, so staying in the menu adds
    // nothing.
    if (Scene() == 0 && last != 0) ++menuLoads;
    last = Scene();
  }
  EXPECT_EQ(menuLoads, 1);
  EXPECT_EQ(Scene(), 0);
}

TEST_F(MatchTest, AMuteMadeBeforeTheCarArrivedSilencesItOnArrival) {
  Host("RACE");
  ScriptedRoomPeer& ann = Join("Ann");
  StartMatch();
  ASSERT_TRUE(m.Until([&] { return Scene() == 2; }, 3.0));
  Loaded(ann, 1);
  ASSERT_TRUE(m.Until([&] { return joined().GameStartActive; }, 12.0));
  PhotonMyVoiceManager& voices = *PhotonMyVoiceManager::Instance;
  joined().MuteVoicePlayers.push_back(ann.actor());
  EXPECT_FALSE(voices.MuteSpecificPlayer(ann.actor()));  // no car yet: the list decides
  EXPECT_FALSE(voices.MuteSpecificPlayer(ann.actor()));  // and stays so, however often asked
  // The car comes after the mute, and the test does not ask for the mute again before checking the
  // speaker. The arriving car must look itself up in the list.
  ann.Instantiate("VehiclesPhoton/" + joined().currentVehicleData.vehicleData.VehiclePhotonResourcesName,
                  {0.f, 0.3f, 0.f, 0.f, 0.f, 0.f, 1.f});
  m.For(0.5);
  engine::GameObject* car = rooms::NetworkObjects::Instance->ObjectOf(ann.LastObjectView());
  ASSERT_NE(car, nullptr);
  auto* speaker = car->GetComponent<PhotonPlayerVoiceController>()->SpeakerGameobject->GetComponent<audio::AudioSource>();
  EXPECT_FALSE(speaker->enabled());
  // Unmuted through the list, it plays again.
  joined().MuteVoicePlayers.clear();
  EXPECT_TRUE(voices.MuteSpecificPlayer(ann.actor()));
  EXPECT_TRUE(speaker->enabled());
}

TEST_F(MatchTest, WithoutANumberTheSetUpSpawnsAtTheFirstStartAfterFiveSeconds) {
  // Ann hosts and never takes a number, so the game's numbering waits on her.
  ScriptedRoomPeer& ann = m.AddPeer("Ann");
  m.For(0.2);
  ann.Create(4, {{"rm", std::string("Ann Room")}, {"map", std::int32_t{2}}, {"gm", std::string("RACE")}});
  m.For(0.3);
  m.client().JoinRoom(ann.client().Room().name, "");
  m.For(0.5);
  ann.client().LoadLevelForAll(2);
  ASSERT_TRUE(m.Until([&] { return Scene() == 2; }, 3.0));
  // The base for the five second check: the set-up waits that long for a number before it falls
  // back to 0.
  const double loadedAt = m.game.Now();
  ASSERT_TRUE(m.Until([&] { return ann.events().Has("call 999 RPC_LoadedGameScene from " + std::to_string(m.client().LocalActor())); }, 1.0));
  // The map shown already is not loaded again, and no other map is loaded for the room.
  int loads = 0;
  // The callback writes to a local variable, so it is removed again below, before the test goes on
  // to the spawn.
  const int hook = m.game.world().scenes().AddSceneLoaded([&loads](int) { ++loads; });
  ann.Call(999, "RPC_LoadGameOthers", rooms::CallTarget::OthersBuffered, {std::int32_t{2}});
  ann.Call(999, "RPC_LoadGameOthers", rooms::CallTarget::OthersBuffered, {std::int32_t{3}});
  m.For(1.0);
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(Scene(), 2);
  m.game.world().scenes().RemoveSceneLoaded(hook);
  // Ann is the owner but runs no countdown, so she sets the stamp that the game's set-up waits
  // for.
  ann.client().SetRoomProperties({{"StartTime", ann.client().ServerTimestamp()}});
  ASSERT_TRUE(m.Until([&] { return OwnCar() != nullptr; }, 12.0));
  EXPECT_GE(m.game.Now() - loadedAt, 5.0);
  EXPECT_EQ(joined().currentVehicleData.MyPositionNumber, 0);
  const auto& start = content::MultiplayerMapTable().at(0).multiplayerSpawnPoints.at(0);
  EXPECT_NEAR(OwnCar()->transform().position().x, start.StartPosition.x, 1.0);
}

TEST_F(StartedMatchTest, OnlyRegisteredNetworkCarsAtFinitePosesAreMade) {
  auto& objects = *rooms::NetworkObjects::Instance;
  // Four objects are tried and three refusals expected. The menu path is stopped by the server and
  // does not reach the game; the unknown car, the NaN position and the pose of three values do,
  // and are counted here.
  const int refused = objects.Refused();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::string car = "VehiclesPhoton/" + joined().currentVehicleData.vehicleData.VehiclePhotonResourcesName;
  // One at a time: the server lets a player have only a car or two.
  for (const auto& [path, pose] : std::vector<std::pair<std::string, rooms::Arguments>>{
           {"UI/MainMenu", {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f}},
           {"VehiclesPhoton/NoSuchCar", {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f}},
           {car, {nan, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f}},
           {car, {0.f, 0.f, 0.f}}}) {
    ann->Instantiate(path, pose);
    m.For(0.2);
    // Frees Ann's place for the next object even though the game made no copy of this one.
    ann->client().Destroy(ann->LastObjectView());
    m.For(0.1);
  }
  // The server lets nothing outside the game's network cars through; the game refuses the rest.
  EXPECT_EQ(objects.Refused(), refused + 3);
}

TEST_F(MatchTest, ANicknameReachesItsTagNeutralised) {
  Host("RACE");
  // The name reaches the game in Ann's usual way, through the published record, and contains an
  // opening rich text tag. No match is started; the car is made straight from the lobby.
  ScriptedRoomPeer& bo = Join("<i>Bo");
  bo.Publish({{"pNr", 1}});
  bo.Instantiate("VehiclesPhoton/" + VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData.at(0).VehiclePhotonResourcesName,
                 {0.f, 0.3f, 0.f, 0.f, 0.f, 0.f, 1.f});
  m.For(0.5);
  engine::GameObject* car = rooms::NetworkObjects::Instance->ObjectOf(bo.LastObjectView());
  ASSERT_NE(car, nullptr);
  auto* tag = car->GetComponentInChildren<PlayerOverviewPanelCanvas>();
  ASSERT_NE(tag, nullptr);
  // Only the opening sign is replaced, by a similar looking character, so "<i>Bo" can no longer
  // begin a tag and is shown as plain text.
  EXPECT_EQ(tag->PlayerNameText->text, "\u2039i>Bo");
}

}  // namespace
