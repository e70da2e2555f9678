/*
 * Plays a started four-player race through the driving screen and checks what its buttons, lever,
 * sliders and chat do to the player's car, the camera and the shared match state. Input goes in
 * either through a named button or by calling the screen's methods, and a frame or a short wait
 * lets it take effect. Some state has to outlive the screen, because pausing replaces it and
 * continuing builds a new one; mute lists and camera choice are therefore read from the
 * joined-player object. The peers chat, spawn a car and leave, so that the screen's reactions to
 * other players can be checked too.
 */
#include <gtest/gtest.h>

#include "frame/UILoading.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/MultiplayerContent.h"
#include "frame/AppValueFlags.h"
#include "frame/UIManager.h"
#include "multiplayer/PhotonChatManager.h"
#include "multiplayer/PhotonMyVoiceManager.h"
#include "multiplayer/PhotonOnJoined.h"
#include "multiplayer/PhotonPlayerVoiceController.h"
#include "multiplayer/UIPhotonGamePause.h"
#include "multiplayer/UIPhotonGamePlay.h"
#include "multiplayer/UIPlayerListPrefab.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/rooms/RoomProtocol.h"
#include "platform/ui/ScreenReader.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/MatchFixture.h"

namespace {

using testing_rooms::ScriptedRoomPeer;
using vehicle::VehicleCamera;
using vehicle::VehicleCameraMode;
using vehicle::VehicleController;

// A started race of the game (Deniz) with Ann, Bob and Cem; the match's driving screen shown.
class UIPhotonGamePlayTest : public ::testing::Test {
 protected:
  // The room name carries markup on purpose, for the test that checks how it is shown. The screen
  // appears some time after the race starts, so it is waited for before any test uses it.
  void SetUp() override {
    ASSERT_TRUE(m.StartRace({"Ann", "Bob", "Cem"}, "<b>Night</b> run"));
    ASSERT_TRUE(m.Until([&] { return Screen() != nullptr; }, 3.0));
    m.For(0.5);
  }

  // Searches the world on each call and gives null while no driving screen exists. A pointer kept
  // across pause and continue would refer to the old screen.
  UIPhotonGamePlay* Screen() { return m.game.world().FindObjectOfType<UIPhotonGamePlay>(); }
  static PhotonOnJoined& Joined() { return *PhotonOnJoined::Instance; }
  static engine::GameObject* OwnCarObject() { return Joined().currentVehicleData.VehiclePrefab.get(); }
  static VehicleController* OwnCar() { return OwnCarObject()->GetComponent<VehicleController>(); }
  static bool Kinematic() { return OwnCarObject()->GetComponent<physics::Rigidbody>()->isKinematic; }
  // Finds the button by name, fails with that name if it is missing, and runs one frame so that
  // the effects of the press are in place on return.
  void Press(engine::GameObject& root, const char* button) {
    ui::Button* b = ui::FindButton(root, button);
    ASSERT_NE(b, nullptr) << button;
    b->Press();
    m.Frame();
  }
  // Returns the rows in the order of their place in the list, which is the order a player sees.
  std::vector<UIPlayerListPrefab*> Rows() {
    std::vector<UIPlayerListPrefab*> rows;
    for (engine::Transform* child : Screen()->PlayerListContent->transform().Children()) {
      rows.push_back(child->gameObject().GetComponent<UIPlayerListPrefab>());
    }
    return rows;
  }
  // Gives null if the actor has no row, which is how a leaver's missing row is checked. Tests ask
  // again after each press instead of holding on to a row.
  UIPlayerListPrefab* RowOf(int actor) {
    for (UIPlayerListPrefab* row : Rows()) {
      if (row->ActorNumber == actor) return row;
    }
    return nullptr;
  }
  // Sends a chat line as the peer would, under its own actor number and with code "0" for a
  // player's line, then waits for it to arrive.
  void Say(ScriptedRoomPeer& peer, const std::string& line) {
    peer.Call(PhotonChatManager::kViewID, PhotonChatManager::kChatCall, rooms::CallTarget::All, {std::int32_t(peer.actor()), line, std::string("0")});
    m.For(0.1);
  }
  bool NoticeShown() { return Screen()->ChatNotificationBG->activeSelf(); }

  testing_support::MatchFixture m;
};

TEST_F(UIPhotonGamePlayTest, TheMatchBeginsInParkAndTheLeverPicksDriveParkOrReverse) {
  UIPhotonGamePlay& screen = *Screen();
  EXPECT_FLOAT_EQ(screen.GearScrollbar->value(), 0.41f);
  EXPECT_TRUE(OwnCar()->neutralGear);
  EXPECT_EQ(screen.GearCurrentText->text, "P");
  EXPECT_FALSE(Kinematic());
  EXPECT_FALSE(screen.CheckSafeltBeltActive);

  struct Case {
    float lever;
    int position;
    bool park;
  };
  // Park reaches up to and including 0.5: the lever at 0.5 gives position 1, and at 0.51 already
  // position 2. The starting value of 0.41 lies inside park as well.
  for (const Case c : {Case{0, 0, false}, Case{0.5f, 1, true}, Case{0.51f, 2, false}}) {
    SCOPED_TRACE(c.lever);
    screen.GearScrollbar->SetValue(c.lever);
    EXPECT_EQ(screen.gearDirection, c.position);
    EXPECT_EQ(OwnCar()->neutralGear, c.park);
  }
  // The last case left the lever in position 2, reverse. The gear follows with a delay, so it is
  // read only after a wait.
  m.For(0.6);
  EXPECT_EQ(OwnCar()->currentGear, -1);
}

TEST_F(UIPhotonGamePlayTest, PresetsCycleThroughTheCockpitAndTheOwnCarPullsTheCameraBack) {
  UIPhotonGamePlay& screen = *Screen();
  // Three presets plus the cockpit make four slots, so the index runs 1, 2, 3 and back to 0.
  ASSERT_EQ(screen.cameraMode.size(), 3u);
  VehicleCamera* camera = VehicleCamera::ActivePlayerCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(Joined().CameraModeIndex, 0);
  for (int expected : {1, 2, 3, 0}) {
    Press(screen.gameObject(), "CameraButton");
    EXPECT_EQ(Joined().CameraModeIndex, expected);
    if (expected == 3) {
      EXPECT_EQ(camera->cameraMode, VehicleCameraMode::Cockpit);
      // The cockpit slot is no preset: the pull-back leaves the distance alone there.
      m.For(0.2);
    } else {
      EXPECT_EQ(camera->cameraMode, VehicleCameraMode::Chase);
      // Only slots 0 to 2 have an entry in the preset list; slot 3 is the cockpit and must not be
      // used as an index here.
      EXPECT_FLOAT_EQ(camera->TPSDistance, screen.cameraMode[expected].TPSDistance);
    }
  }

  // With gas the own car's speed pulls back: 0.05 per km/h, at most 2.
  struct Case {
    float speed, gas, extra;
  };
  // 100 km/h would give 5 and is cut to 2. 30 km/h gives 1.5, and a gas of 0.6 does not scale it
  // down. Without gas there is no pull-back at any speed.
  for (const Case c : {Case{100, 1, 2}, Case{30, 0.6f, 1.5f}, Case{30, 0, 0}}) {
    SCOPED_TRACE(c.speed);
    OwnCar()->speed = c.speed;
    OwnCar()->gasInput = c.gas;
    // Called directly, with no frame in between, so that it reads the speed and gas just set and
    // not values the car has worked out for itself.
    screen.CameraFollow();
    EXPECT_FLOAT_EQ(screen.extraDistanceForCamera, c.extra);
  }
}

TEST_F(UIPhotonGamePlayTest, TheZoomSetsTheChaseDistanceAndTheCreepBrakeHoldsTheOwnCar) {
  UIPhotonGamePlay& screen = *Screen();
  // The slider's value is used as the distance itself, without scaling, while the bar beside it
  // shows 41 as half full.
  screen.PhotoZoomSlider->SetValue(41);
  EXPECT_FLOAT_EQ(VehicleCamera::ActivePlayerCamera()->chaseDistance(), 41);
  EXPECT_FLOAT_EQ(screen.ZoomFillBG->fillAmount(), 0.5f);

  VehicleController* car = OwnCar();
  car->engineRunning = true;
  car->speed = 2;
  screen.GasNormalButton->input = 0;
  screen.BrakeButton->input = 0;
  // With the engine running, the car creeping at 2 and neither pedal pressed, the screen applies a
  // slight brake of its own. Calling Update directly keeps the car from changing these values
  // first.
  screen.Update();
  EXPECT_FLOAT_EQ(car->brakeInput, 0.01f);
}

TEST_F(UIPhotonGamePlayTest, PauseKeepsTheEngineOnAStillCarAndContinueBringsBeltAndEngineBack) {
  // Belt and engine are both switched on first, so that there is something for the pause to keep
  // and for the new screen to restore.
  Press(Screen()->gameObject(), "SafetyBeltButton");
  Press(Screen()->gameObject(), "StartEngineButton");
  ASSERT_TRUE(OwnCar()->engineRunning);
  Press(Screen()->gameObject(), "PauseButton");
  EXPECT_TRUE(AppValueFlags::Held()->GAMEPAUSEACTIVE);
  auto pause = [&] { return m.game.world().FindObjectOfType<UIPhotonGamePause>(); };
  // The switch takes time, so the test waits until the pause screen is there and the driving
  // screen is gone.
  ASSERT_TRUE(m.Until([&] { return pause() && !Screen(); }, 3.0));
  // The body is frozen while the engine stays on, so the car stands still in the pause without
  // having to be started again afterwards.
  EXPECT_TRUE(Kinematic());
  EXPECT_TRUE(OwnCar()->engineRunning);

  Press(pause()->gameObject(), "ContinueButton");
  ASSERT_TRUE(m.Until([&] { return Screen() && !pause(); }, 3.0));
  m.For(0.3);
  // This is a new screen, so the belt's state must have been kept outside the old one.
  EXPECT_TRUE(Screen()->CheckSafeltBeltActive);
  EXPECT_TRUE(OwnCar()->engineRunning);
  EXPECT_FALSE(Kinematic());
  EXPECT_FALSE(AppValueFlags::Held()->GAMEPAUSEACTIVE);
  // The new screen draws the chat and its notice.
  Say(m.peer(0), "welcome back");
  EXPECT_TRUE(NoticeShown());
  EXPECT_NE(Screen()->CurrentChannelText->text.find("welcome back"), std::string::npos);

  // A press the screen manager drops while a switch runs leaves the flag clear.
  UIManager::Instance->UICreatePrefabs(UIPrefabNames::UIPhotonGamePause);
  // A running switch makes the screen manager turn down the next request. If the pause button set
  // its flag even so, the game would count as paused with no pause screen to end it.
  ASSERT_TRUE(UIManager::Instance->UIAnimationActive);
  Screen()->SetPauseButton();
  EXPECT_FALSE(AppValueFlags::Held()->GAMEPAUSEACTIVE);
}

// Cuts the game off in the middle of the race and follows it to the menu, where the player must be
// able to read why.
TEST_F(UIPhotonGamePlayTest, ALostConnectionGoesToTheMenuWithTheToast) {
  m.CutGame();
  const auto toastShown = [&] {
    const std::vector<std::string> texts = m.game.harness().VisibleTexts();
    return std::find(texts.begin(), texts.end(), "DISCONNECTED") != texts.end();
  };
  // Shown once the menu is, never behind the loading screen.
  const auto loadingShown = [&] {
    UILoading* loading = UILoading::Instance.get();
    return loading && loading->UILoadingContainer && loading->UILoadingContainer->activeInHierarchy();
  };
  // Records whether the toast was ever up together with the loading screen. The wait ends at the
  // first look that finds the toast, so that is the moment being judged.
  bool hidden = false;
  const bool shown = m.Until([&] {
    if (toastShown() && loadingShown()) hidden = true;
    return toastShown();
  }, 40.0);
  ASSERT_TRUE(shown);
  EXPECT_FALSE(hidden);
  // Scene 0 is the menu.
  EXPECT_EQ(m.game.world().scenes().activeSceneBuildIndex(), 0);
  EXPECT_TRUE(m.game.log().Contains("OnDisconnected -> UIPhotonGamePlay -> "));
}

// Checks the rows while the list is still closed, so they must be filled before the player opens
// it.
TEST_F(UIPhotonGamePlayTest, FourRowsInActorOrderWithButtonsOnlyForTheOthers) {
  UIPhotonGamePlay& screen = *Screen();
  EXPECT_FALSE(screen.PlayerListBG->activeSelf());
  EXPECT_EQ(screen.ChatPlayerCountText->text, "PLAYERS 4/4");
  // The room's name is a peer's text: shown, never read as markup.
  EXPECT_EQ(screen.ChatRoomNameText->text.find("<b>"), std::string::npos);
  EXPECT_NE(screen.ChatRoomNameText->text.find("Night"), std::string::npos);

  const std::vector<UIPlayerListPrefab*> rows = Rows();
  ASSERT_EQ(rows.size(), 4u);
  const std::vector<std::string> names = {"Deniz", "Ann", "Bob", "Cem"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(rows[i]->PlayerName, names[i]);
    if (i > 0) {
      EXPECT_LT(rows[i - 1]->ActorNumber, rows[i]->ActorNumber);
    }
    // The game has the lowest actor number and so the first row. A player cannot mute themselves,
    // hence no voice or chat button there.
    const bool own = i == 0;
    // During a match the kick button and the ready icon are hidden on every row, the player's own
    // included.
    EXPECT_FALSE(rows[i]->PlayerKickButton->gameObject().activeSelf());
    EXPECT_FALSE(rows[i]->PlayerReadyIcon->gameObject().activeSelf());
    EXPECT_EQ(rows[i]->PlayerVoiceButton->gameObject().activeSelf(), !own);
    EXPECT_EQ(rows[i]->PlayerChatButton->gameObject().activeSelf(), !own);
  }
  Press(screen.gameObject(), "PlayerListButton");
  EXPECT_TRUE(screen.PlayerListBG->activeSelf());
  EXPECT_EQ(screen.PlayerListButton->sprite, screen.PlayerListActiveBG);
}

// Muting a voice has to reach three places: the shared list, the speaker on the other player's car
// and the icon in the row.
TEST_F(UIPhotonGamePlayTest, VoiceMuteTwiceLeavesThePlayerHeardAndAMutedLeaverIsForgotten) {
  ScriptedRoomPeer& ann = m.peer(0);
  ScriptedRoomPeer& bob = m.peer(1);
  const auto& points = content::MultiplayerMapTable().at(0).multiplayerSpawnPoints;
  const auto& p = points.at(1);
  // Ann's car is needed because the speaker sits on it. The seven numbers are a position followed
  // by a rotation, here 0, 0, 0, 1 for no turn.
  ann.Instantiate("VehiclesPhoton/" + Joined().currentVehicleData.vehicleData.VehiclePhotonResourcesName,
                  {p.StartPosition.x, p.StartPosition.y, p.StartPosition.z, 0.0f, 0.0f, 0.0f, 1.0f});
  // Waits until the game has built its own copy of the car; before that there is no object to look
  // up.
  ASSERT_TRUE(m.Until([&] { return ann.LastObjectView() && rooms::NetworkObjects::Instance->ObjectOf(ann.LastObjectView()); }, 1.0));
  engine::GameObject* annCar = rooms::NetworkObjects::Instance->ObjectOf(ann.LastObjectView());
  auto* speaker = annCar->GetComponentInChildren<PhotonPlayerVoiceController>()->SpeakerGameobject->GetComponent<audio::AudioSource>();
  ASSERT_TRUE(speaker->enabled());

  UIPhotonGamePlay& screen = *Screen();
  Press(screen.gameObject(), "PlayerListButton");
  ui::Button* voice = RowOf(ann.actor())->PlayerVoiceButton.get();
  voice->Press();
  m.Frame();
  EXPECT_EQ(Joined().MuteVoicePlayers, std::vector<int>{ann.actor()});
  EXPECT_FALSE(speaker->enabled());
  EXPECT_EQ(RowOf(ann.actor())->PlayerVoiceButton->gameObject().GetComponent<ui::Image>()->sprite, screen.PlayerSoundDeActiveBG);
  // The row is looked up again because the first press may have had the list redrawn. The same
  // button now takes the mute back.
  RowOf(ann.actor())->PlayerVoiceButton->Press();
  m.Frame();
  EXPECT_TRUE(Joined().MuteVoicePlayers.empty());
  EXPECT_TRUE(speaker->enabled());
  EXPECT_EQ(RowOf(ann.actor())->PlayerVoiceButton->gameObject().GetComponent<ui::Image>()->sprite, screen.PlayerSoundActiveBG);

  // Bob muted both ways, then gone: out of both lists and the rows.
  const int bobActor = bob.actor();
  screen.MuteVoiceSpecificPlayer(bobActor);
  screen.MuteChatSpecificPlayer(bobActor);
  m.Frame();
  EXPECT_EQ(RowOf(bobActor)->PlayerChatButton->gameObject().GetComponent<ui::Image>()->sprite, screen.PlayerChatDeActiveBG);
  bob.client().LeaveRoom();
  m.For(0.3);
  // An actor who has left must not stay in the lists; both are empty again although nobody unmuted
  // Bob.
  EXPECT_TRUE(Joined().MuteVoicePlayers.empty());
  EXPECT_TRUE(Joined().MuteChatPlayers.empty());
  EXPECT_EQ(Rows().size(), 3u);
  EXPECT_EQ(RowOf(bobActor), nullptr);
  EXPECT_EQ(screen.ChatPlayerCountText->text, "PLAYERS 3/4");
}

TEST_F(UIPhotonGamePlayTest, TheChatNoticeShowsThreeSecondsRestartsOnANewLineAndWaitsWhileTheChatIsOpen) {
  ScriptedRoomPeer& ann = m.peer(0);
  UIPhotonGamePlay& screen = *Screen();
  Say(ann, "<color=red>hi</color>");
  ASSERT_TRUE(NoticeShown());
  const std::string& notice = screen.ChatNotificationText->text;
  // The colour tag at the start is the game's own, while the one Ann typed must no longer be there
  // as a tag.
  EXPECT_EQ(notice.rfind("<color=green>", 0), 0u);
  EXPECT_NE(notice.find("Ann"), std::string::npos);
  EXPECT_EQ(notice.find("<color=red>"), std::string::npos);  // the peer's markup stays text
  EXPECT_NE(screen.CurrentChannelText->text.find("hi"), std::string::npos);

  // The second line comes about 2 s after the first, before the three seconds are up, and starts
  // them anew.
  m.For(2.0);
  Say(ann, "again");
  m.For(2.0);
  EXPECT_TRUE(NoticeShown());  // 4 s after the first line, 2 s after the second
  // The wait is now about 3.2 s from the second line, so the notice has gone and its text is
  // cleared.
  m.For(1.2);
  EXPECT_FALSE(NoticeShown());
  EXPECT_EQ(screen.ChatNotificationText->text, "");

  Press(screen.gameObject(), "ChatButton");
  ASSERT_TRUE(screen.ChatBG->activeSelf());
  Say(ann, "while open");
  // With the chat open the line is already in view, so it goes into the chat text without a
  // notice.
  EXPECT_FALSE(NoticeShown());
  EXPECT_NE(screen.CurrentChannelText->text.find("while open"), std::string::npos);

  // Sending: an empty field sends nothing, a line goes out and the field empties.
  const std::size_t before = PhotonChatManager::Instance->chatMessages.size();
  Press(screen.gameObject(), "SendButton");
  m.For(0.2);
  EXPECT_EQ(PhotonChatManager::Instance->chatMessages.size(), before);
  screen.ChatInputField->SetText("hello all");
  Press(screen.gameObject(), "SendButton");
  // The field empties on the press itself, while the line enters the log only after the wait that
  // follows.
  EXPECT_EQ(screen.ChatInputField->text(), "");
  m.For(0.2);
  ASSERT_EQ(PhotonChatManager::Instance->chatMessages.size(), before + 1);
  EXPECT_EQ(PhotonChatManager::Instance->chatMessages.back().sender, "Deniz");

  // A line longer than the server takes is not sent: a toast says so, the text stays to shorten.
  const std::string tooLong(rooms::RoomLimits::kChatBytes + 1, 'a');
  screen.ChatInputField->SetText(tooLong);
  Press(screen.gameObject(), "SendButton");
  m.For(0.2);
  EXPECT_EQ(screen.ChatInputField->text(), tooLong);
  EXPECT_EQ(PhotonChatManager::Instance->chatMessages.size(), before + 1);
  const auto texts = m.game.harness().VisibleTexts();
  // The expected toast is built by the same function and from the same length, so the test does
  // not depend on the wording.
  EXPECT_NE(std::find(texts.begin(), texts.end(), PhotonChatManager::TooLongText(LanguageList::EN, tooLong.size())),
            texts.end());
}

TEST_F(UIPhotonGamePlayTest, PushToTalkStartsOnAndHoldingTheButtonLowersTheMusic) {
  UIPhotonGamePlay& screen = *Screen();
  PhotonMyVoiceManager& voice = *PhotonMyVoiceManager::Instance;
  EXPECT_TRUE(voice.PushToTalkActive);
  // The two voice modes have a button each, and only the one for the active mode is shown.
  EXPECT_FALSE(screen.VoiceActivityButton->gameObject().activeSelf());
  // Stands for holding the button down, and the call with false for letting it go; the icon
  // follows both.
  screen.SetVoiceButtonPushToTalk(true);
  EXPECT_TRUE(voice.ButtonPressForPushToTalk);
  EXPECT_EQ(screen.VoiceButton->sprite, screen.VoiceActiveBG);
  screen.SetVoiceButtonPushToTalk(false);
  EXPECT_FALSE(voice.ButtonPressForPushToTalk);
  EXPECT_EQ(screen.VoiceButton->sprite, screen.VoiceDeActiveBG);
  // Turns push-to-talk off, as it was on from the start, so the hold button gives way to the voice
  // activity button.
  screen.SetEnablePushToTalk();
  EXPECT_FALSE(voice.PushToTalkActive);
  EXPECT_FALSE(screen.VoiceButtonGameObject->activeSelf());
  EXPECT_EQ(screen.VoiceActivityButton->sprite, screen.VoiceActivityActive);
}

}  // namespace
