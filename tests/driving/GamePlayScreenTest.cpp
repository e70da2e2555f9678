/*
 * Opens the driving screen from its template and checks its wiring, its first-level tutorial, the
 * crash pulse, the music level and the mission panel. What the screen shows depends on the manager
 * in the world, so a test sets up a CityManager or a CityModeManager before calling Open. The
 * tutorial also depends on two stored preferences: the mark that it is done, and
 * AcceleratorSensitivity, which picks the gas pedal. Steps already taken live in the screen object
 * and are lost when it is replaced, while the mark outlasts it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "content/GamePlayTemplates.h"
#include "driving/UIGamePlay.h"
#include "driving/UIGamePlayTutorial.h"
#include "frame/SoundManager.h"
#include "frame/UIManager.h"
#include "modes/CityManager.h"
#include "modes/CityModeManager.h"
#include "modes/ParkLevelController.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/ScreenReader.h"
#include "platform/ui/Slider.h"
#include "tests/frame/MenuStartHelpers.h"

namespace {

using menu_start::Screen;

// The driving screen as the screen manager opens it from its template, over a started game.
struct GamePlayScreenTest : ::testing::Test {
  testing_support::GameFixture game;

  void SetUp() override { ASSERT_TRUE(menu_start::StartAccepted(game)); }

  // Each call replaces the current screen, so pointers taken from an earlier one must be fetched
  // again. Gives null when the screen on show is not the driving screen.
  UIGamePlay* Open() {
    UIManager::Instance->UICreatePrefabs(UIPrefabNames::GamePlay);
    game.RunFor(1);  // the old screen's outro, then this one's intro
    engine::GameObject* screen = Screen();
    return screen ? screen->GetComponent<UIGamePlay>() : nullptr;
  }
  // The manager is created on the first call and only rewritten on later ones, so a table of cases
  // can reuse it. The defaults describe the first career level, which is the one that starts the
  // tutorial.
  CityManager& ParkingCity(int category = 0, int level = 0, bool immortal = false) {
    if (!CityManager::Instance) game.world().CreateObject("CityManager").AddComponent<CityManager>();
    CityManager& city = *CityManager::Instance;
    city.gameModeCategoryIndex = category;
    city.levelIndex = level;
    city.ImmortalActive = immortal;
    return city;
  }
  // An empty reference counts as not shown, so callers need no null check of their own.
  static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }
};

// Brings components and plain objects to one type for the tables below. An empty reference becomes
// null, so the test can report the field by name.
template <class T>
engine::GameObject* ObjectOf(const engine::Ref<T>& ref) {
  return ref ? &ref->gameObject() : nullptr;
}
// Chosen over the template for references to a GameObject, because a non-template overload wins on
// an equal match; the object is already what is wanted.
engine::GameObject* ObjectOf(const engine::Ref<engine::GameObject>& ref) { return ref.get(); }

TEST_F(GamePlayScreenTest, EveryWidgetStandsUnderTheNameOfItsField) {
  UIGamePlay* screen = Open();
  ASSERT_NE(screen, nullptr);
  const UIGamePlay& s = *screen;
  // Pairs each field with the name its object must carry, so a field bound to the wrong widget
  // fails as well as an unbound one.
  const std::vector<std::pair<const char*, engine::GameObject*>> fields = {
      {"TargetDistanceText", ObjectOf(s.TargetDistanceText)}, {"KMText", ObjectOf(s.KMText)},
      {"GearText", ObjectOf(s.GearText)}, {"TargetDistanceMetreText", ObjectOf(s.TargetDistanceMetreText)},
      {"SpeedKMText", ObjectOf(s.SpeedKMText)}, {"CrashCountText", ObjectOf(s.CrashCountText)},
      {"SeasonProgressText", ObjectOf(s.SeasonProgressText)}, {"SeasonText", ObjectOf(s.SeasonText)},
      {"GearCurrentText", ObjectOf(s.GearCurrentText)}, {"FPSText", ObjectOf(s.FPSText)},
      {"RightLightIcon", ObjectOf(s.RightLightIcon)}, {"HazardLightIcon", ObjectOf(s.HazardLightIcon)},
      {"LeftLightIcon", ObjectOf(s.LeftLightIcon)}, {"SafetyBeltIcon", ObjectOf(s.SafetyBeltIcon)},
      {"StartEngineIcon", ObjectOf(s.StartEngineIcon)}, {"LowDeviceFadeBG", ObjectOf(s.LowDeviceFadeBG)},
      {"LowDeviceDonClickAnything", ObjectOf(s.LowDeviceDonClickAnything)},
      {"GasNormalButton", ObjectOf(s.GasNormalButton)}, {"GasGradualButton", ObjectOf(s.GasGradualButton)},
      {"BrakeButton", ObjectOf(s.BrakeButton)}, {"handbrakeButton", ObjectOf(s.handbrakeButton)},
      {"BrakeTiltButton", ObjectOf(s.BrakeTiltButton)}, {"RightButton", ObjectOf(s.RightButton)},
      {"LeftButton", ObjectOf(s.LeftButton)}, {"SteeringWheel", ObjectOf(s.SteeringWheel)},
      {"Joystick", ObjectOf(s.Joystick)}, {"GearScrollbar", ObjectOf(s.GearScrollbar)},
      {"NormalMode", ObjectOf(s.NormalMode)}, {"HideMode", ObjectOf(s.HideMode)},
      {"PhotoMode", ObjectOf(s.PhotoMode)}, {"PhotoSelectBG", ObjectOf(s.PhotoSelectBG)},
      {"PhotoZoomText", ObjectOf(s.PhotoZoomText)}, {"PhotoZoomSlider", ObjectOf(s.PhotoZoomSlider)},
      {"ZoomFillBG", ObjectOf(s.ZoomFillBG)}, {"RPMNeedle", ObjectOf(s.RPMNeedle)},
      {"StartEngineButton", ObjectOf(s.StartEngineButton)}, {"SafetyBeltButton", ObjectOf(s.SafetyBeltButton)},
      {"SafetyBeltIconAnimation", ObjectOf(s.SafetyBeltIconAnimation)},
      {"StartEngineIconAnimation", ObjectOf(s.StartEngineIconAnimation)}, {"TopBG", ObjectOf(s.TopBG)},
      {"TopModeBG", ObjectOf(s.TopModeBG)}, {"ModeAcceptBG", ObjectOf(s.ModeAcceptBG)},
      {"ModeStories", ObjectOf(s.ModeStories)}, {"ModeTarget1BG", ObjectOf(s.ModeTarget1BG)},
      {"ModeCurrent1BG", ObjectOf(s.ModeCurrent1BG)}, {"ModeTarget2BG", ObjectOf(s.ModeTarget2BG)},
      {"ModeCurrent2BG", ObjectOf(s.ModeCurrent2BG)}, {"ModeInfoBG", ObjectOf(s.ModeInfoBG)},
      {"StoryDescriptionText", ObjectOf(s.StoryDescriptionText)}, {"RejectText", ObjectOf(s.RejectText)},
      {"AcceptText", ObjectOf(s.AcceptText)}, {"ModeNameText", ObjectOf(s.ModeNameText)},
      {"ModeDescriptionText", ObjectOf(s.ModeDescriptionText)},
      {"ModeStoryDescriptionText", ObjectOf(s.ModeStoryDescriptionText)},
      {"ModeGameFinishText", ObjectOf(s.ModeGameFinishText)},
  };
  for (const auto& [name, object] : fields) {
    // Stops at the first unbound field, since the next line reads the object's name.
    ASSERT_NE(object, nullptr) << name;
    EXPECT_EQ(object->name, name);
  }
  ASSERT_TRUE(s.LightBG);
  EXPECT_EQ(s.LightBG->gameObject().name, "LightButton");  // the lights button's own background
  ASSERT_TRUE(s.parkGearControl);
  // Both must refer to the same scrollbar; otherwise moving the screen's lever would not reach the
  // gear control.
  EXPECT_EQ(s.parkGearControl->gearScrollbar.get(), s.GearScrollbar.get());
  // The slider is what allows a partial push on the gradual pedal.
  EXPECT_NE(s.GasGradualButton->gameObject().GetComponent<ui::Slider>(), nullptr);
  EXPECT_NE(s.SafetyBeltButton->GetComponent<audio::AudioSource>(), nullptr);
  EXPECT_FLOAT_EQ(s.PhotoZoomSlider->minValue(), 7);
  EXPECT_FLOAT_EQ(s.PhotoZoomSlider->maxValue(), 75);
  // The mission rules write into each row's first child.
  EXPECT_NE(s.ModeTarget1BG->transform().GetChild(0)->gameObject().GetComponent<ui::Text>(), nullptr);
  // Some of these have no field on the screen, so their name is the only handle the tests have on
  // them.
  for (const char* button : {"SafetyBeltButton", "StartEngineButton", "LightButton", "LeftLightButton",
                             "RightLightButton", "HazardLightButton", "HornButton", "MusicButton", "PauseButton",
                             "CameraButton"}) {
    EXPECT_NE(ui::FindButton({Screen()}, button), nullptr) << button;
  }

  const auto* tutorial = Screen()->GetComponent<UIGamePlayTutorial>();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_FALSE(tutorial->TutorialSaveName.empty());
  ASSERT_EQ(tutorial->tutorialSteps.size(), 4u);
  // The order is that of starting to drive: belt, engine, gear, gas. The last step points at the
  // gradual pedal, which is why the tutorial has to switch that pedal on.
  const engine::GameObject* focus[] = {ObjectOf(s.SafetyBeltButton), ObjectOf(s.StartEngineButton),
                                       ObjectOf(s.GearScrollbar), ObjectOf(s.GasGradualButton)};
  for (int i = 0; i < 4; ++i) {
    // The value of the step's enum must equal its place in the list, so reordering either one
    // alone fails here.
    EXPECT_EQ(static_cast<int>(tutorial->tutorialSteps[static_cast<size_t>(i)].TutorialStepName), i);
    EXPECT_EQ(tutorial->tutorialSteps[static_cast<size_t>(i)].UIObjectToFocus.get(), focus[i]);
  }
  // Outside the parking city the distance readout and the career panel are hidden.
  EXPECT_FALSE(s.TargetDistanceMetreText->gameObject().activeInHierarchy());
  EXPECT_FALSE(Shown(s.TopBG));
}

TEST_F(GamePlayScreenTest, TheTutorialShowsOnlyOnTheFirstCareerLevelWithoutTheMark) {
  struct Case {
    const char* name;
    bool parkingCity;
    int category, level;
    bool immortal, marked, shows;
  };
  // The tutorial needs all of these at once: a parking city, category 0, level 0, not immortal and
  // no mark. The cases after the first each break at least one of them; the fresh test drive
  // differs from career level 0 only by being immortal.
  const Case cases[] = {
      {"career level 0", true, 0, 0, false, false, true},
      {"career level 1", true, 0, 1, false, false, false},
      {"free drive", true, 2, 0, true, false, false},
      {"drift", true, 1, 0, true, false, false},
      {"test drive on a fresh scene", true, 0, 0, true, false, false},
      {"already done", true, 0, 0, false, true, false},
      {"mission city", false, 0, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one game and its preferences, so both are reset each time. Without this the
    // "1" left by the first case would make the later ones fail.
    prefs::PlayerPrefs::SetString("AcceleratorSensitivity", "0");
    prefs::PlayerPrefs::DeleteKey(content::kGamePlayTutorialSaveName);
    if (c.marked) prefs::PlayerPrefs::SetString(content::kGamePlayTutorialSaveName, content::kGamePlayTutorialSaveName);
    if (c.parkingCity) {
      ParkingCity(c.category, c.level, c.immortal);
    } else if (CityManager* city = CityManager::Instance.get()) {
      // The parking city is removed so that only the mission manager is left. This case stands
      // last because nothing takes the CityModeManager away again.
      game.world().Destroy(&city->gameObject());
      game.world().CreateObject("CityModeManager").AddComponent<CityModeManager>();
    }
    UIGamePlay* screen = Open();
    ASSERT_NE(screen, nullptr);
    const auto& tutorial = *screen->gameObject().GetComponent<UIGamePlayTutorial>();
    EXPECT_EQ(tutorial.TutorialActive, c.shows);
    EXPECT_EQ(Shown(tutorial.TutorialBG), c.shows);
    EXPECT_EQ(Shown(tutorial.TutorialArrowBG), c.shows);
    // The tutorial's gas pedal is the gradual one, and the choice stays.
    EXPECT_EQ(prefs::PlayerPrefs::GetString("AcceleratorSensitivity"), c.shows ? "1" : "0");
    // The pedal follows the preference: "1" shows the gradual one, and "0" leaves it hidden.
    EXPECT_EQ(screen->GasGradualButton->gameObject().activeInHierarchy(), c.shows);
  }
}

TEST_F(GamePlayScreenTest, TheTutorialStepsOnePerUseStoresTheMarkAtTheEndAndNothingWhenLeftMidway) {
  ParkingCity();
  UIGamePlay* screen = Open();
  ASSERT_NE(screen, nullptr);
  auto* tutorial = screen->gameObject().GetComponent<UIGamePlayTutorial>();
  ASSERT_TRUE(tutorial->TutorialActive);
  // The belt is lifted above the dark, the arrow on it.
  EXPECT_EQ(screen->SafetyBeltButton->transform().parent(), &screen->transform());
  EXPECT_EQ(tutorial->TutorialArrowBG->transform().parent(), &screen->SafetyBeltButton->transform());

  ASSERT_TRUE(menu_start::PressIn(Screen(), "SafetyBeltButton"));
  EXPECT_TRUE(tutorial->tutorialSteps[0].isComplete);
  EXPECT_FALSE(tutorial->tutorialSteps[1].isComplete);
  // The arrow moves to the next step's control within the same press; no frame is run between.
  EXPECT_EQ(tutorial->TutorialArrowBG->transform().parent(), &screen->StartEngineButton->transform());

  // Left midway: nothing stored, and the next attempt starts at the belt again.
  screen = Open();
  ASSERT_NE(screen, nullptr);
  tutorial = screen->gameObject().GetComponent<UIGamePlayTutorial>();
  // A key that is not stored reads as an empty string.
  EXPECT_EQ(prefs::PlayerPrefs::GetString(content::kGamePlayTutorialSaveName), "");
  ASSERT_TRUE(tutorial->TutorialActive);
  EXPECT_FALSE(tutorial->tutorialSteps[0].isComplete);

  // The dark covers every other control: neither the engine nor the pedals nor the pause can
  // be reached on the belt's step, and nothing is ticked off by them.
  for (const char* covered : {"StartEngineButton", "PauseButton", "CameraButton"}) {
    // PressIn gives false for a covered control, so here a refused press is the expected result.
    EXPECT_FALSE(menu_start::PressIn(Screen(), covered)) << covered;
  }
  // The pedal is worked by pointer events and not pressed as a button, so its cover is asked for
  // directly.
  EXPECT_TRUE(ui::CoveredInTree(screen->GasGradualButton->gameObject()));
  EXPECT_FALSE(ui::CoveredInTree(*screen->SafetyBeltButton));
  EXPECT_FALSE(tutorial->tutorialSteps[0].isComplete);
  // Each step's control, lifted above the dark in turn, moves on by exactly one step.
  ASSERT_TRUE(menu_start::PressIn(Screen(), "SafetyBeltButton"));
  EXPECT_TRUE(tutorial->tutorialSteps[0].isComplete);
  EXPECT_FALSE(tutorial->tutorialSteps[1].isComplete);
  // Once its step is done, the belt goes back under the dark, so a second press cannot tick off
  // the engine's step.
  EXPECT_TRUE(ui::CoveredInTree(*screen->SafetyBeltButton));
  ASSERT_TRUE(menu_start::PressIn(Screen(), "StartEngineButton"));
  EXPECT_TRUE(tutorial->tutorialSteps[1].isComplete);
  // The lever and the pedal report to the tutorial through the pointer-down of their event
  // triggers. The third of four steps leaves the tutorial active; the fourth ends it.
  screen->GearScrollbar->gameObject().GetComponent<ui::EventTrigger>()->PointerDown();
  EXPECT_TRUE(tutorial->TutorialActive);
  screen->GasGradualButton->gameObject().GetComponent<ui::EventTrigger>()->PointerDown();
  EXPECT_FALSE(tutorial->TutorialActive);
  EXPECT_TRUE(tutorial->TutorialAllStepsCompleted);
  EXPECT_FALSE(Shown(tutorial->TutorialBG));
  EXPECT_FALSE(Shown(tutorial->TutorialArrowBG));
  // The save name serves as both key and value, so a test that wants the tutorial skipped stores
  // it the same way.
  EXPECT_EQ(prefs::PlayerPrefs::GetString(content::kGamePlayTutorialSaveName), content::kGamePlayTutorialSaveName);
  tutorial->TutorialStepCompleted();  // after the last step: nothing
  EXPECT_FALSE(tutorial->TutorialActive);

  // Done once: a later first level, with the gradual pedal turned off, keeps it off.
  prefs::PlayerPrefs::SetString("AcceleratorSensitivity", "0");
  screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->gameObject().GetComponent<UIGamePlayTutorial>()->TutorialActive);
  EXPECT_EQ(prefs::PlayerPrefs::GetString("AcceleratorSensitivity"), "0");
}

TEST_F(GamePlayScreenTest, ATutorialWithoutStepsStoresTheMarkAtOnce) {
  ParkingCity();
  UIGamePlay* screen = Open();
  ASSERT_NE(screen, nullptr);
  // Clears the mark so that its presence afterwards can only come from the check called below.
  prefs::PlayerPrefs::DeleteKey(content::kGamePlayTutorialSaveName);
  auto& tutorial = *screen->gameObject().GetComponent<UIGamePlayTutorial>();
  tutorial.tutorialSteps.clear();
  // Runs the opening check again, now on an empty list. With no step to complete, the end would
  // not be reached through the controls, so the check itself has to store the mark and hide the
  // dark.
  tutorial.TutorialCheckFromUIAnimator();
  EXPECT_EQ(prefs::PlayerPrefs::GetString(content::kGamePlayTutorialSaveName), content::kGamePlayTutorialSaveName);
  EXPECT_FALSE(tutorial.TutorialActive);
  EXPECT_FALSE(Shown(tutorial.TutorialBG));
}

TEST_F(GamePlayScreenTest, TheCrashPulseGrowsToOneAndAHalfAndBackAndEndsAtOnceWithoutItsText) {
  UIGamePlay* screen = Open();
  ASSERT_NE(screen, nullptr);
  engine::Transform& text = screen->CrashCountText->transform();
  UIManager::Instance->UIUpdateGamePlayForUIAnimation();
  float largest = 1;
  bool red = false;
  // Sampled frame by frame, since the peak and the colour last only part of the pulse. The highest
  // sample may fall just beside the peak, hence 1.45 as the lower bound, while 1.5 may be reached
  // but not passed.
  for (int i = 0; i < 180; ++i) {
    game.RunFrame();
    largest = std::max(largest, text.localScale.x);
    // White has a green value of 1, so a value below 0.5 means the colour has moved more than
    // halfway away from it.
    red = red || screen->CrashCountText->color.g < 0.5f;
  }
  EXPECT_GT(largest, 1.45f);
  EXPECT_LE(largest, 1.5f);
  EXPECT_TRUE(red);
  // Compared exactly: the pulse must end on the resting values themselves, or small remainders
  // could add up over many crashes.
  EXPECT_EQ(text.localScale, (engine::Vector3{1, 1, 1}));
  EXPECT_EQ(text.localRotation, engine::Quaternion::Identity());
  EXPECT_EQ(screen->CrashCountText->color, engine::Color::White());

  // Only the screen's field is emptied. The text object lives on, so the reference above stays
  // valid and shows that the pulse left it alone.
  screen->CrashCountText = nullptr;
  UIManager::Instance->UIUpdateGamePlayForUIAnimation();
  game.RunFor(1);
  EXPECT_EQ(text.localScale, (engine::Vector3{1, 1, 1}));
}

TEST_F(GamePlayScreenTest, MusicIsLowWhileTheScreenShowsAndBackASecondAfterTheEngineStarts) {
  // Free drive, so no tutorial covers the belt and engine controls.
  ParkingCity(2, 0, true);
  SoundManager& sound = *SoundManager::Instance;
  const SoundManager::MusicList& track = sound.musicLists[static_cast<size_t>(sound.MusicIndex)];
  // With equal volumes the checks below could not tell low from normal.
  ASSERT_NE(track.musicLowVolume, track.musicVolume);
  UIGamePlay* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_FLOAT_EQ(sound.MusicSource->volume, track.musicLowVolume);
  // The black fade lifts over about 3.3 s.
  EXPECT_TRUE(screen->LowDeviceFadeBG->gameObject().activeInHierarchy());
  // Open has already run one second, so the fade is under way but still more than half dark.
  EXPECT_GT(screen->LowDeviceFadeBG->color.a, 0.5f);
  // The belt comes first, because the engine does not start without it.
  screen->SetSafetyBeltButton();
  screen->SetStartEngineButton();
  // The volume is read at about 0.9 and 1.1 seconds after the engine starts, on either side of the
  // one-second delay.
  game.RunFor(0.9);
  EXPECT_FLOAT_EQ(sound.MusicSource->volume, track.musicLowVolume);
  game.RunFor(0.2);
  EXPECT_FLOAT_EQ(sound.MusicSource->volume, track.musicVolume);
  // About 4.6 seconds have passed since the screen was asked for, well beyond the fade, and the
  // object that holds off clicks must be gone with it.
  game.RunFor(2.5);
  EXPECT_LT(screen->LowDeviceFadeBG->color.a, 0.01f);
  EXPECT_FALSE(screen->LowDeviceDonClickAnything->activeSelf());
}

TEST_F(GamePlayScreenTest, InTheMissionCityTheCareerPanelHidesTheProgressShowsAndAnAcceptStartsTheMission) {
  ParkLevelController::Instance->SeasonPercentiles = 40;
  // The manager, its story and its mission are in place before Open, so the screen comes up in the
  // mission city.
  auto& missions = game.world().CreateObject("CityModeManager").AddComponent<CityModeManager>();
  missions.selectedModeStoriesList = ModeStoriesList::Cinema;
  missions.currentSaveLevelDatas.emplace().modeMissions.modeMissionList = ModeMissionList::NotToCrash;
  UIGamePlay* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(Shown(screen->TopBG));
  // The percent sign comes first and a whole number has no decimals: 40 reads "%40".
  EXPECT_EQ(screen->SeasonProgressText->text, "%40");
  EXPECT_FALSE(screen->TargetDistanceText->gameObject().activeInHierarchy());

  screen->ModeAcceptBG->SetActive(true);
  ASSERT_TRUE(menu_start::PressIn(Screen(), "RejectButton"));
  EXPECT_FALSE(Shown(screen->ModeAcceptBG));
  // Accepting takes effect with a delay, so a reject is given a full second to show that no
  // mission starts late.
  game.RunFor(1);
  EXPECT_FALSE(missions.GameModeStartActive);
  // The reject closed the panel, so it is switched on again to try the other answer on the same
  // screen.
  screen->ModeAcceptBG->SetActive(true);
  ASSERT_TRUE(menu_start::PressIn(Screen(), "AcceptButton"));
  EXPECT_FALSE(Shown(screen->ModeAcceptBG));
  EXPECT_TRUE(game.RunUntil([&] { return missions.GameModeStartActive; }, 2));
}

}  // namespace
