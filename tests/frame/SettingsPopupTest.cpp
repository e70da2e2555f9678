/*
 * Opens the settings popup in a started game, presses its buttons and checks that the store, the
 * popup, the live controller, quality and sound state, and the analytics events agree. The fixture
 * starts with the consent accepted, Open creates the popup and Press finds a button in the popup
 * shown at that moment. Values written to PlayerPrefs before opening must appear in the popup, and
 * a press must write them back. Other tests cover the way through the credits, closing, and the
 * city scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/SoundManager.h"
#include "frame/UICredits.h"
#include "frame/UIManager.h"
#include "frame/UISetttings.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Device.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vehicle/VehicleControllerSettings.h"
#include "tests/frame/MenuStartHelpers.h"
#include "texts/LanguageManager.h"

namespace {

using menu_start::CountSent;
using menu_start::Popup;
using menu_start::PressIn;
using menu_start::Shows;
using prefs::PlayerPrefs;
using vehicle::MobileControllerType;
using vehicle::VehicleControllerSettings;

struct SettingsPopupTest : ::testing::Test {
  testing_support::GameFixture game;

  // A failed start is fatal here, so the test body does not run on a game that never reached its
  // menu.
  void SetUp() override { ASSERT_TRUE(menu_start::StartAccepted(game)); }

  // Returns null when no popup is shown or it is not the settings. The pointer belongs to the
  // popup just opened, so a test that opens it again must take the new one.
  UISetttings* Open() {
    UIManager::Instance->UIPopupCreatePrefabs(UIPrefabNames::Settings);
    game.RunFor(0.5);
    return Popup() ? Popup()->GetComponent<UISetttings>() : nullptr;
  }
  // Returns whether the button could be pressed, and runs one frame so that the effects, such as a
  // popup closing, are in place when the caller looks.
  bool Press(std::string_view button) {
    const bool pressed = PressIn(Popup(), button);
    game.RunFrame();
    return pressed;
  }
  static const LanguageManager& Texts() { return *LanguageManager::Instance; }
  // Asks for the whole chain of parents, not just the object's own flag; an empty reference counts
  // as not visible.
  static bool Visible(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
  }
  // The four scheme buttons' colours, green (the chosen colour) or white.
  static std::vector<std::string> SchemeColours(const UISetttings& s) {
    // The order matches the stored scheme numbers 0 to 3, so a stored 2 makes the third entry
    // green.
    std::vector<std::string> out;
    for (const auto& image : {s.ArrowButton, s.SlidersButton, s.WheelButton, s.TiltButton}) {
      const engine::Color c = image->color;
      out.push_back(c == s.GreenGUISkin ? "green" : c == engine::Color::White() ? "white" : "other");
    }
    return out;
  }
};

using Colours = std::vector<std::string>;

TEST_F(SettingsPopupTest, OpensShowingTheStoredSettings) {
  // The settings are stored before Open, because the popup takes them over as it opens. The values
  // 2, "0" and 2 here lead to a green wheel button, a hidden sensitivity tick and the high
  // graphics label.
  PlayerPrefs::SetInt("MobileController", 2);
  PlayerPrefs::SetString("AcceleratorSensitivity", "0");
  PlayerPrefs::SetString("MusicIndex", "1");
  PlayerPrefs::SetString("SoundIndex", "01");  // a switch is on when its text contains "1"
  PlayerPrefs::SetInt("QualityIndex", 2);

  UISetttings* settings = Open();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(SchemeColours(*settings), (Colours{"white", "white", "green", "white"}));
  EXPECT_FALSE(Visible(settings->AcceleratorSensitivityCheckmarkBG));
  EXPECT_TRUE(Visible(settings->MusicCheckmarkBG));
  EXPECT_TRUE(Visible(settings->SoundCheckmarkBG));
  EXPECT_EQ(settings->graphicIndex, 2);
  EXPECT_EQ(settings->SetGraphicsText->text, Texts().SetGraphicsHighText);
  for (const std::string* caption : {&Texts().SettingsText, &Texts().ArrowsText, &Texts().TiltText,
                                     &Texts().AcceleratorSensitivityText, &Texts().MusicText,
                                     &Texts().SettingCreditsText}) {
    EXPECT_TRUE(Shows(Popup(), *caption)) << *caption;
  }
  // The menu scene shows the popup with its menu bar.
  EXPECT_TRUE(Visible(settings->UITemplateTopBottomObject));
}

TEST_F(SettingsPopupTest, EachSchemeButtonStoresSetsTheControllerPaintsAndReports) {
  struct Case {
    const char* button;
    int stored;
    MobileControllerType type;
    Colours colours;
    const char* event;
  };
  // The arrow buttons come last, so selecting scheme 0 is a real change back from tilt.
  const Case cases[] = {
      {"SlidersButton", 1, MobileControllerType::Joystick, {"white", "green", "white", "white"},
       "Counter_Button_Settings_Controller:Joystick"},
      {"WheelButton", 2, MobileControllerType::SteeringWheel, {"white", "white", "green", "white"},
       "Counter_Button_Settings_Controller:SteeringWheel"},
      {"TiltButton", 3, MobileControllerType::Gyro, {"white", "white", "white", "green"},
       "Counter_Button_Settings_Controller:Gyro"},
      {"ArrowButton", 0, MobileControllerType::TouchScreen, {"green", "white", "white", "white"},
       "Counter_Button_Settings_Controller:TouchScreen"},
  };
  // One popup serves all four presses, so each press must also turn the previously chosen button
  // white again.
  UISetttings* settings = Open();
  ASSERT_NE(settings, nullptr);
  for (const Case& c : cases) {
    ASSERT_TRUE(Press(c.button)) << c.button;
    EXPECT_EQ(game.store().GetInt("MobileController"), c.stored) << c.button;
    EXPECT_EQ(VehicleControllerSettings::MobileController(), c.type) << c.button;
    EXPECT_EQ(SchemeColours(*settings), c.colours) << c.button;
    // Each scheme is pressed once, so a second event of the same name would mean a double report.
    EXPECT_EQ(CountSent(game, c.event), 1) << c.button;
  }
}

TEST_F(SettingsPopupTest, ASchemeOutsideTheFourIsStoredAndChangesNothingElse) {
  UISetttings* settings = Open();
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(Press("WheelButton"));
  // Counted after the wheel press, which sends an event of its own.
  const int eventsBefore = static_cast<int>(game.analytics().DesignEventNames().size());

  // Called directly, since the four buttons only pass 0 to 3. The number 4 is stored, but the
  // controller, the colours and the events stay as the wheel press left them.
  settings->SetMobileController(4);
  EXPECT_EQ(game.store().GetInt("MobileController"), 4);
  EXPECT_EQ(VehicleControllerSettings::MobileController(), MobileControllerType::SteeringWheel);
  EXPECT_EQ(SchemeColours(*settings), (Colours{"white", "white", "green", "white"}));
  EXPECT_EQ(static_cast<int>(game.analytics().DesignEventNames().size()), eventsBefore);

  // Opened anew with it, the buttons keep their designed colours.
  settings = Open();
  // The pointer now refers to the new popup. With the stored 4 no button is chosen, so none is
  // green.
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(SchemeColours(*settings), (Colours{"white", "white", "white", "white"}));
}

TEST_F(SettingsPopupTest, GraphicsStepsBetweenTheLevelsAndStopsAtBothEnds) {
  PlayerPrefs::SetInt("QualityIndex", 2);
  UISetttings* settings = Open();
  ASSERT_NE(settings, nullptr);
  const std::string up = "Counter_Button_Settings_Graphics:1";
  const std::string down = "Counter_Button_Settings_Graphics:-1";

  // At high, up stays: nothing stored, no quality change, no event.
  device::Device::SetQualityLevel(0);
  // The device level was set to 0 just before, so applying the stored 2 again would be noticed.
  ASSERT_TRUE(Press("GraphicsUpButton"));
  EXPECT_EQ(settings->graphicIndex, 2);
  EXPECT_EQ(settings->SetGraphicsText->text, Texts().SetGraphicsHighText);
  EXPECT_EQ(device::Device::QualityLevel(), 0);
  EXPECT_EQ(CountSent(game, up), 0);

  // The event counts are totals since the start of the test, not per step.
  struct Step {
    const char* button;
    int index;
    const std::string* label;
    int upEvents, downEvents;
  };
  const Step steps[] = {
      {"GraphicsDownButton", 1, &Texts().SetGraphicsMediumText, 0, 1},
      {"GraphicsDownButton", 0, &Texts().SetGraphicsLowText, 0, 2},
      {"GraphicsDownButton", 0, &Texts().SetGraphicsLowText, 0, 2},  // at low: stays
      {"GraphicsUpButton", 1, &Texts().SetGraphicsMediumText, 1, 2},
  };
  for (const Step& s : steps) {
    // Puts the level at 2, which none of the steps stores, to tell an applied level from an
    // untouched one. In the third step the index stays 0, moved is false and the level must still
    // be 2; in the second it goes from 1 to 0 and the level must follow.
    device::Device::SetQualityLevel(2);
    // Read before the press; afterwards the old and new index could no longer be compared.
    const int storedBefore = game.store().GetInt("QualityIndex");
    ASSERT_TRUE(Press(s.button));
    const bool moved = s.index != storedBefore;
    EXPECT_EQ(settings->graphicIndex, s.index);
    EXPECT_EQ(settings->SetGraphicsText->text, *s.label);
    EXPECT_EQ(game.store().GetInt("QualityIndex"), s.index);
    // The quality manager applies the stored level after each change, and only then.
    EXPECT_EQ(device::Device::QualityLevel(), moved ? s.index : 2) << s.button << " to " << s.index;
    EXPECT_EQ(CountSent(game, up), s.upEvents);
    EXPECT_EQ(CountSent(game, down), s.downEvents);
  }
}

TEST_F(SettingsPopupTest, TwoMusicPressesTurnTheMusicOffThenOnWithATrackPlaying) {
  UISetttings* settings = Open();
  ASSERT_NE(settings, nullptr);
  SoundManager& sound = *SoundManager::Instance;
  // The source is dereferenced below, so a missing one has to end the test here.
  ASSERT_TRUE(sound.MusicSource);
  ASSERT_TRUE(Visible(settings->MusicCheckmarkBG));

  ASSERT_TRUE(Press("MusicButton"));
  EXPECT_EQ(game.store().GetString("MusicIndex"), "0");
  EXPECT_FALSE(Visible(settings->MusicCheckmarkBG));
  // Off means the source itself is disabled as well as stopped; switching on must both enable it
  // and start playback again.
  EXPECT_FALSE(sound.MusicSource->enabled());
  EXPECT_FALSE(sound.MusicSource->isPlaying());

  ASSERT_TRUE(Press("MusicButton"));
  EXPECT_EQ(game.store().GetString("MusicIndex"), "1");
  EXPECT_TRUE(Visible(settings->MusicCheckmarkBG));
  EXPECT_TRUE(sound.MusicSource->enabled());
  EXPECT_TRUE(sound.MusicSource->isPlaying());

  // Collects the music events in the order sent, so the comparison proves there were exactly two,
  // off before on.
  std::vector<std::string> music;
  for (const auto& name : game.analytics().DesignEventNames()) {
    if (name.starts_with("Counter_Button_Settings_Music:")) music.push_back(name);
  }
  EXPECT_EQ(music, (std::vector<std::string>{"Counter_Button_Settings_Music:0", "Counter_Button_Settings_Music:1"}));
}

TEST_F(SettingsPopupTest, SensitivityAndSoundSwitchFlipTheirStoredTextTickAndReport) {
  struct Case {
    const char* button;
    const char* key;
    // A pointer to member, so the same loop can look at a different tick in the popup for each
    // switch.
    engine::Ref<engine::GameObject> UISetttings::*tick;
    const char* offEvent;
    const char* onEvent;
  };
  // The sensitivity event has nothing after its colon and is the same for both directions, while
  // the sound event ends in the new state.
  const Case cases[] = {
      {"AcceleratorSensitivityButton", "AcceleratorSensitivity", &UISetttings::AcceleratorSensitivityCheckmarkBG,
       "Counter_Button_Settings_AcceleratorSensitivity:", "Counter_Button_Settings_AcceleratorSensitivity:"},
      {"SoundButton", "SoundIndex", &UISetttings::SoundCheckmarkBG, "Counter_Button_Settings_Sound:0",
       "Counter_Button_Settings_Sound:1"},
  };
  UISetttings* settings = Open();
  ASSERT_NE(settings, nullptr);
  for (const Case& c : cases) {
    // The flip is only meaningful from a known state: both switches must begin as on.
    ASSERT_EQ(game.store().GetString(c.key), "1") << c.key;
    ASSERT_TRUE(Press(c.button));
    EXPECT_EQ(game.store().GetString(c.key), "0") << c.key;
    EXPECT_FALSE(Visible(settings->*c.tick)) << c.key;
    EXPECT_EQ(CountSent(game, c.offEvent), 1) << c.key;
    ASSERT_TRUE(Press(c.button));
    EXPECT_EQ(game.store().GetString(c.key), "1") << c.key;
    EXPECT_TRUE(Visible(settings->*c.tick)) << c.key;
    // After two presses the shared sensitivity name has been sent twice, but the sound's "on" name
    // only once.
    EXPECT_EQ(CountSent(game, c.onEvent), std::string(c.onEvent) == c.offEvent ? 2 : 1) << c.key;
  }
}

// Checks the state other code asks for through SoundActive, not the popup's tick: it must follow
// each press while the popup is still open.
TEST_F(SettingsPopupTest, LaterInterfaceSoundsFollowTheSoundSwitch) {
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(SoundManager::SoundActive());
  ASSERT_TRUE(Press("SoundButton"));
  EXPECT_FALSE(SoundManager::SoundActive());
  ASSERT_TRUE(Press("SoundButton"));
  EXPECT_TRUE(SoundManager::SoundActive());
}

TEST_F(SettingsPopupTest, CreditsBackReopensTheSettingsShowingTheStoredValues) {
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(Press("CreditsButton"));
  game.RunFor(0.5);
  ASSERT_NE(Popup(), nullptr);
  ASSERT_NE(Popup()->GetComponent<UICredits>(), nullptr);
  EXPECT_TRUE(game.Sent("Counter_UI_Start:Credits"));
  for (const std::string* heading :
       {&Texts().CreditsAndCopyrightsText, &Texts().MusicAndSoundFXText, &Texts().GraphicLibraryText}) {
    EXPECT_TRUE(Shows(Popup(), *heading)) << *heading;
  }

  // Changed while the credits are shown, so the reopened settings can only pass by reading the
  // store again, not by showing what they held before.
  PlayerPrefs::SetString("MusicIndex", "0");
  PlayerPrefs::SetInt("QualityIndex", 0);
  ASSERT_TRUE(Press("BackButton"));
  game.RunFor(0.5);
  ASSERT_NE(Popup(), nullptr);
  UISetttings* settings = Popup()->GetComponent<UISetttings>();
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(Visible(settings->MusicCheckmarkBG));
  EXPECT_EQ(settings->SetGraphicsText->text, Texts().SetGraphicsLowText);
  // One event from Open and one from the way back, so returning counts as a full opening.
  EXPECT_EQ(CountSent(game, "Counter_UI_Start:Settings"), 2);
}

TEST_F(SettingsPopupTest, CloseButtonClosesThePopup) {
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(Press("CloseButton"));
  // The frame run inside Press is enough for the popup to be gone.
  EXPECT_EQ(Popup(), nullptr);
}

TEST_F(SettingsPopupTest, InTheCityThePopupShowsWithoutItsMenuBar) {
  // Loads the city through the engine directly, without the loading screen's sequence, and makes
  // sure below that the scene really is active before opening the popup.
  engine::SceneManager::LoadScene(1);
  game.RunFor(0.5);
  ASSERT_EQ(engine::SceneManager::GetActiveSceneBuildIndex(), 1);
  UISetttings* settings = Open();
  ASSERT_NE(settings, nullptr);
  // The bar must exist for the next check to mean that it was switched off and not that it was
  // missing.
  ASSERT_TRUE(settings->UITemplateTopBottomObject);
  // Looks at the bar's own flag, since the popup around it stays visible.
  EXPECT_FALSE(settings->UITemplateTopBottomObject->activeSelf());
  EXPECT_TRUE(Shows(Popup(), Texts().SettingsText));
}

}  // namespace
