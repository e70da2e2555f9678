/*
 * Takes city missions from offer to result in a simulated game and checks the texts, panels, log
 * lines and the car that is in play. A typical case builds a Level, starts it, sets the car's
 * speed or position, runs frames and reads the outcome from the log as "MODE BITTI ->True" or
 * "MODE BITTI ->False". The fixtures build on each other: one enters the city, one adds the view
 * on the player's own car for stories that swap it, one stages collisions. Cases that run several
 * missions end each one and let a second pass, so that the next starts from rest. Waiting times
 * stop just short of a limit and then step just past it, so both sides of the limit are checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "driving/HudNavigationSystemController.h"
#include "frame/VehicleDatasetManager.h"
#include "modes/AIPeopleModeController.h"
#include "modes/CityModeManager.h"
#include "modes/VehicleCollisionHook.h"
#include "platform/physics/Collision.h"
#include "platform/animation/Animator.h"
#include "platform/hud/NavigationSystem.h"
#include "platform/hud/NavigationElement.h"
#include "platform/ui/Image.h"
#include "tests/modes/MissionCityFixture.h"
#include "texts/LanguageManager.h"

namespace {

using mission_city::K;
using mission_city::Level;
using mission_city::MakeLevel;
using S = ModeStoriesList;

// Digits past the format are cut, not rounded: 75.56 shows as 1:15.5 with one decimal. Minutes do
// not roll over into hours, so 3725 seconds are 62 * 60 + 5 and read 62:05. The formats without
// minutes put a colon between the seconds and their fraction, and a format outside the table gives
// "error".
TEST(FloatToTime, EveryFormatOfTheTable) {
  const struct {
    float t;
    const char* format;
    const char* shown;
  } cases[] = {
      {5.25f, "#0:00.000", "0:05.250"},  {75.5f, "#0:00.000", "1:15.500"}, {75.5f, "0:00.000", "1:15.500"},
      {75.56f, "0:00.0", "1:15.5"},      {75.56f, "#0:00.0", "1:15.5"},     {75.56f, "0:00.00", "1:15.56"},
      {75.56f, "#0:00.00", "1:15.56"},   {75.5f, "#0:00", "1:15"},          {75.5f, "#00:00", "01:15"},
      {7.25f, "00.0", "07:2"},           {7.25f, "#0.0", "7:2"},            {7.25f, "00.00", "07:25"},
      {7.25f, "00.000", "07:250"},       {7.25f, "#00.000", "07:250"},      {3725.0f, "#00:00", "62:05"},
      {5.25f, "mm:ss", "error"},         {5.25f, "", "error"},
      // Stored data can be edited: a negative or non-finite time reads as none.
      {-3.0f, "#0:00.000", "0:00.000"},  {std::nanf(""), "#0:00.000", "0:00.000"},
      {std::numeric_limits<float>::infinity(), "#0:00.000", "0:00.000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CityModeManager::FloatToTime(c.t, c.format), c.shown) << c.t << " " << c.format;
  }
}

// A third held as a float is about 0.33333334; stopping at seven significant digits drops the
// eighth, which is only the float's rounding. Whole numbers come without a decimal point.
TEST(GeneralNumber, SevenSignificantDigitsWithoutTrailingZeros) {
  EXPECT_EQ(CityModeManager::GeneralNumber(90), "90");
  EXPECT_EQ(CityModeManager::GeneralNumber(12.5f), "12.5");
  EXPECT_EQ(CityModeManager::GeneralNumber(1.0f / 3.0f), "0.3333333");
}

// GoogleTest runs SetUp before each case, so every mission case begins in a freshly entered city
// with the manager, the screen and the own car at hand.
struct MissionFlowTest : ::testing::Test, mission_city::Fixture {
  void SetUp() override { Enter(); }
  const LanguageManager& texts() { return *LanguageManager::Instance; }
  // The finish marker is the navigation element on the manager's VehicleSpawnPoint object. The
  // object stays; whether the element is enabled tells if a finish is shown.
  hud::NavigationElement* FinishMarker() {
    return manager->VehicleSpawnPoint->GetComponent<hud::NavigationElement>();
  }
};

TEST_F(MissionFlowTest, AnOfferShowsTheLevelsTextsWhichHideAfterTenAndFifteenSeconds) {
  Offer(S::Taxi, MakeLevel(K::Duration));
  EXPECT_TRUE(game.log().Contains("currentIndex->0"));
  EXPECT_TRUE(screen->ModeAcceptBG->activeSelf());
  EXPECT_FALSE(screen->ModeStories->activeSelf());
  EXPECT_EQ(screen->ModeNameText->text, "Taxi");
  EXPECT_EQ(screen->ModeDescriptionText->text, LanguageManager::At(texts().ModeDescriptionTexts, 1, 0));
  EXPECT_EQ(screen->StoryDescriptionText->text, LanguageManager::At(texts().ModeStoryTexts, 1, 0));
  game.RunFor(9.9);
  EXPECT_TRUE(screen->ModeStoryDescriptionText->gameObject().activeSelf());
  game.RunFor(0.2);
  EXPECT_FALSE(screen->ModeStoryDescriptionText->gameObject().activeSelf());
  EXPECT_TRUE(screen->ModeDescriptionText->gameObject().activeSelf());
  game.RunFor(5);
  EXPECT_FALSE(screen->ModeDescriptionText->gameObject().activeSelf());
}

// Until a mission runs, the latest offer counts, so Cinema takes the place of Taxi. Once
// GameModeStartActive is set, a further offer must leave the story, the kind and the hidden accept
// panel as they are.
TEST_F(MissionFlowTest, AnotherSpotsOfferReplacesTheShownOneAndAnOfferDuringAMissionChangesNothing) {
  Offer(S::Taxi, MakeLevel(K::Duration));
  Level other = MakeLevel(K::NotToCrash);
  Offer(S::Cinema, other);
  EXPECT_EQ(manager->selectedModeStoriesList, S::Cinema);
  EXPECT_EQ(screen->ModeNameText->text, "Cinema");
  manager->RequestModeStart();
  // The start is a sequence that needs several frames. The Mafia offer below only proves something
  // when the mission is really running, hence the ASSERT.
  ASSERT_TRUE(game.RunUntil([&] { return manager->GameModeStartActive; }, 5));
  Offer(S::Mafia, MakeLevel(K::ReachSpeed));
  EXPECT_EQ(manager->selectedModeStoriesList, S::Cinema);
  EXPECT_EQ(manager->CurrentMissionKind(), K::NotToCrash);
  EXPECT_FALSE(screen->ModeAcceptBG->activeSelf());
}

// A win and a failure can be reported in one frame. The first result has to stand, or the story
// would advance and then also count as lost.
TEST_F(MissionFlowTest, ADurationWinAdvancesTheStoryOnceEvenWithACrashInTheSameFrame) {
  Level level = MakeLevel(K::Duration);
  // Sixty seconds are more than the case needs and give the target text checked below: 60 is shown
  // as 1:00.000.
  level.modeMissions.MaxTime = 60;
  ASSERT_TRUE(Start(S::Cinema, level));
  // The panels of the kind, and the finish marker on with the route wanted.
  EXPECT_TRUE(manager->ModeTarget1BG->activeSelf());
  EXPECT_TRUE(manager->ModeCurrent1BG->activeSelf());
  EXPECT_FALSE(manager->ModeTarget2BG->activeSelf());
  EXPECT_TRUE(manager->ModeInfoBG->activeSelf());
  EXPECT_TRUE(FinishMarker()->enabled());
  EXPECT_TRUE(manager->GPSActive);
  game.RunFor(1);
  EXPECT_EQ(manager->ModeTarget1Text->text, texts().ModeTargetTimeText + ": 1:00.000");
  // The route object follows the car.
  ASSERT_TRUE(manager->GPSPrefabInScene);
  EXPECT_NEAR(engine::Vector3::Distance(manager->GPSPrefabInScene->transform().position(), car->transform().position()),
              0, 1e-3);
  // Standing at the finish when the frame runs wins the mission; no separate call reports the
  // arrival.
  MoveCar(level.FinishPosition);
  game.RunFrame();
  // The late failure, as a crash would report it. It must be ignored: one result line in the log,
  // and that one a win.
  manager->GameModeFinish(false);
  EXPECT_EQ(Count("MODE BITTI ->"), 1);
  EXPECT_TRUE(game.log().Contains("MODE BITTI ->True"));
  // The level index moves from 0 to 1 exactly once, and the saved entry of the level just won,
  // entry 0, keeps the name of the car that won it.
  EXPECT_EQ(Story(S::Cinema).CurrentModeLevelIndex, 1);
  EXPECT_EQ(Story(S::Cinema).modeRule.saveLevelDatas[0].saveCarName, "StandIn");
  EXPECT_EQ(screen->ModeGameFinishText->text, texts().MissionSuccess);
  EXPECT_FALSE(FinishMarker()->enabled());
  EXPECT_FALSE(manager->ModeTarget1BG->activeSelf());
  // The result text lasts five seconds: still there at 4.9, empty at 5.1.
  game.RunFor(4.9);
  EXPECT_EQ(screen->ModeGameFinishText->text, texts().MissionSuccess);
  game.RunFor(0.2);
  EXPECT_EQ(screen->ModeGameFinishText->text, "");
}

// These kinds are decided by time, speed or pursuit and not by reaching a place, so neither the
// marker nor the route may come on.
TEST_F(MissionFlowTest, TheKindsWithoutAFinishShowNoMarkerAndNoRoute) {
  for (K kind : {K::PoliceTracking, K::ReachSpeed, K::RunForTheSpecifiedTime}) {
    SCOPED_TRACE(static_cast<int>(kind));
    Level level = MakeLevel(kind);
    // One set of limits serves all three kinds. They are set so far off that no mission can end by
    // itself before the marker and the route are checked.
    level.modeMissions.PoliceTrackingTimer = 100;
    level.modeMissions.ReachSpeed = 500;
    level.modeMissions.ReachSpeedMaxTime = 100;
    level.modeMissions.ReachRunForTheSpecifiedTime = 100;
    ASSERT_TRUE(Start(S::Cinema, level));
    EXPECT_FALSE(FinishMarker()->enabled());
    EXPECT_FALSE(manager->GPSActive);
    // Ended by hand, as the limits are out of reach; the next Start needs a manager without a
    // running mission.
    manager->GameModeFinish(true);
    game.RunFor(1);
  }
}

// None of the time limits is set here, so each kind runs with a limit of zero. That has to count
// as time already over, not as no limit at all.
TEST_F(MissionFlowTest, TimeLimitOfZeroFailsInTheFirstRunningFrame) {
  for (K kind : {K::Duration, K::AverageSpeed, K::ReachSpeed, K::SpecialVehicleDelivery, K::TimeToStaySpeed,
                 K::EnterRadar}) {
    SCOPED_TRACE(static_cast<int>(kind));
    // Without this the failure logged for the previous kind would satisfy the check for the
    // current one.
    game.log().Clear();
    Level level = MakeLevel(kind);
    // Only the delivery kind needs a vehicle; setting it for all of them keeps the loop uniform.
    level.modeMissions.SpecialVehicleDeliveryName = VehicleID::ORVANTE_GRANDEZZA_1967;
    ASSERT_TRUE(Start(S::Cinema, level));
    // A delivery car can take some frames to load. The mission can be judged only with a current
    // car, so wait for one before running the deciding frame.
    game.RunUntil([&] { return manager->CurrentCar() != nullptr; }, 2);
    game.RunFrame();
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(game.log().Contains("MODE BITTI ->False"));
    game.RunFor(1);
  }
}

// The limit of 100 seconds is far off, so the failure at the end can come only from arriving with
// an average below 50.
TEST_F(MissionFlowTest, AverageSpeedCountsEveryFrameAndArrivingBelowFailsAtOnce) {
  Level level = MakeLevel(K::AverageSpeed);
  level.modeMissions.ReachAverageSpeed = 50;
  level.modeMissions.ReachAverageSpeedTimer = 100;
  ASSERT_TRUE(Start(S::Cinema, level));
  SetSpeed(60);
  game.RunFor(1);
  SetSpeed(0);  // standing still lowers the average
  game.RunFor(1);
  // One second at 60 and one at 0 average (60 + 0) / 2 = 30.0. If frames at a standstill were left
  // out, the text would still say 60.
  EXPECT_EQ(manager->ModeCurrent2Text->text, texts().ModeCurrentAvarageSpeedText + ": 30.0");
  MoveCar(level.FinishPosition);
  game.RunFrame();
  EXPECT_TRUE(Ended());
  EXPECT_TRUE(game.log().Contains("MODE BITTI ->False"));
}

// The time at speed has to be unbroken. The first 1.5 seconds are lost when the speed drops to 70,
// below the 80 asked for.
TEST_F(MissionFlowTest, StayingAtSpeedNeedsTheTimeWithoutABreak) {
  Level level = MakeLevel(K::TimeToStaySpeed);
  level.modeMissions.ReachTimeToStay = 2;
  level.modeMissions.TimeToStayTargetSpeed = 80;
  level.modeMissions.TimeToStaySpeedMaxTime = 100;
  ASSERT_TRUE(Start(S::Cinema, level));
  SetSpeed(85);
  game.RunFor(1.5);
  SetSpeed(70);
  game.RunFrame();
  // A single frame below the target speed sets the counter back to zero; it is not just paused.
  EXPECT_EQ(manager->TempCurrentReachTimeToStay, 0);
  EXPECT_EQ(manager->ModeCurrent2Text->text, texts().ModeStayTimeText + ": 0/2 sec");
  SetSpeed(85);
  game.RunFor(1.5);
  // Three seconds at speed in total but only 1.5 since the break, so the mission goes on. The next
  // 0.6 make 2.1 unbroken seconds and win it.
  EXPECT_FALSE(Ended());
  game.RunFor(0.6);
  EXPECT_TRUE(Ended());
  EXPECT_TRUE(game.log().Contains("MODE BITTI ->True"));
}

TEST_F(MissionFlowTest, EnterRadarArrivingBelowTheSpeedFailsAtItWins) {
  // The two sides of the limit: 89 is too slow, and exactly 90 already wins.
  for (float speed : {89.0f, 90.0f}) {
    game.log().Clear();
    Level level = MakeLevel(K::EnterRadar);
    level.modeMissions.EnterRadarTargetSpeed = 90;
    level.modeMissions.EnterRadarMaxTime = 100;
    ASSERT_TRUE(Start(S::Cinema, level));
    SetSpeed(speed);
    MoveCar(level.FinishPosition);
    game.RunFrame();
    EXPECT_TRUE(game.log().Contains(speed >= 90 ? "MODE BITTI ->True" : "MODE BITTI ->False")) << speed;
    // Takes the car off the finish; left there, it would be at the goal of the next mission from
    // the start.
    MoveCar({15, 0, 15});
    game.RunFor(1);
  }
}

// GameModeFinish(false) is a request that the manager may turn down: in police tracking a contact
// at or above the minimum speed does not end the mission.
TEST_F(MissionFlowTest, PoliceContactAtTheMinimumSpeedGoesOnBelowItFailsAndTheCarsGo) {
  Level level = MakeLevel(K::PoliceTracking);
  level.modeMissions.NotToCrash = true;
  level.modeMissions.PoliceTrackingTimer = 100;
  level.modeMissions.PoliceTrackingMinSpeed = 60;
  // Each entry names a template and gives a position and a rotation.
  level.modeMissions.policeSpawner = {{"PoliceCar", {55, 0.3f, 15}, {0, 90, 0}}, {"PoliceCar", {75, 0.3f, 15}, {}}};
  ASSERT_TRUE(Start(S::Mafia, level));
  // A reference into the manager's own copy of the level, where the spawned cars are kept. It is
  // read again after the mission has ended, so the level must outlive the mission.
  auto& police = manager->currentSaveLevelDatas->modeMissions.PolicePrefabTemp;
  ASSERT_EQ(police.size(), 2u);
  EXPECT_EQ(police[0]->tag, "Police");
  game.RunFrame();
  // Only the label is compared, since the distance depends on where the cars are in that frame.
  EXPECT_NE(manager->ModeTarget2Text->text.find(texts().ModeTheClosestVehicleDistanceText + ": "), std::string::npos);
  SetSpeed(60);
  manager->GameModeFinish(false);
  EXPECT_FALSE(Ended());
  SetSpeed(59);
  manager->GameModeFinish(false);
  EXPECT_TRUE(Ended());
  // The chasers go with the end of the mission; after one more frame their handles must read as
  // empty.
  game.RunFrame();
  EXPECT_FALSE(police[0]);
  EXPECT_FALSE(police[1]);
}

// Here running out of time is the win, the reverse of the kinds with a time limit: the player has
// held out for the whole second.
TEST_F(MissionFlowTest, PoliceTrackingWithoutPoliceShowsTheFixedInfinityAndIsWonWhenTheTimeRunsOut) {
  Level level = MakeLevel(K::PoliceTracking);
  level.modeMissions.PoliceTrackingTimer = 1;
  ASSERT_TRUE(Start(S::Mafia, level));
  game.RunFrame();
  // With no police car there is no closest distance, so a fixed sign is shown. The bytes are the
  // infinity sign in UTF-8.
  EXPECT_EQ(manager->ModeTarget2Text->text, texts().ModeTheClosestVehicleDistanceText + ": \xE2\x88\x9E");
  game.RunFor(1.1);
  EXPECT_TRUE(game.log().Contains("MODE BITTI ->True"));
}

// Stored levels can hold bad entries. Each one is skipped by itself, so the good one after them
// still appears and the mission still starts.
TEST_F(MissionFlowTest, AMissingOrPathLikeChaserTemplateOrAPoseThatIsNotFiniteIsSkipped) {
  Level level = MakeLevel(K::RunForTheSpecifiedTime);
  level.modeMissions.ReachRunForTheSpecifiedTime = 100;
  const float nan = std::nanf("");
  level.modeMissions.SpecialVehicleSpawner = {{"NoSuchCar", {55, 0.3f, 15}, {}},
                                              {"../Vehicles/_Taxi_Vehicle", {55, 0.3f, 15}, {}},
                                              {"MafiaCar", {nan, 0.3f, 15}, {}},
                                              {"MafiaCar", {65, 0.3f, 15}, {}}};
  ASSERT_TRUE(Start(S::Mafia, level));
  EXPECT_EQ(manager->currentSaveLevelDatas->modeMissions.SpecialVehiclePrefabTemp.size(), 1u);
  // One log line for each skipped entry: the unknown name, the name with a path in it and the
  // position with a NaN.
  EXPECT_EQ(game.log().Count("Missions -> CityModeManager -> "), 3);
}

// The car's forward direction is +z turned by its rotation. East is +x, so a quarter turn must
// give about (1, 0, 0).
TEST_F(MissionFlowTest, AMafiaStartTurnsTheCarEastHalfASecondIn) {
  ASSERT_TRUE(Start(S::Mafia, MakeLevel(K::NotToCrash)));
  const engine::Vector3 forward = car->transform().rotation() * engine::Vector3{0, 0, 1};
  EXPECT_NEAR(forward.x, 1, 1e-4);
  EXPECT_NEAR(forward.z, 0, 1e-4);
}

// The start must not depend on the screen that accepted it: the screen is destroyed in the middle
// of the sequence, and the mission has to begin all the same.
TEST_F(MissionFlowTest, AcceptingThenLosingTheScreenStillStartsTheMission) {
  Offer(S::Cinema, MakeLevel(K::NotToCrash));
  screen->SetAcceptModeStart(true);
  game.RunFor(0.2);
  // The pause: the driving screen goes while the start is under way.
  world().Destroy(&screen->gameObject());
  EXPECT_TRUE(game.RunUntil([&] { return manager->GameModeStartActive; }, 5));
  // The screen that opens again gets the running mission's panels.
  auto& again = mission_city::AddScreen(world());
  // The new screen's panels are taken over while frames run, not inside AddScreen's caller, so
  // give them two frames.
  game.RunFrames(2);
  EXPECT_EQ(manager->ModeInfoBG, again.ModeInfoBG);
  EXPECT_TRUE(again.ModeInfoBG->activeSelf());
}

}  // namespace

namespace {

// Some stories put the player in another car. Own() stays the player's own car, while the
// manager's currentVehicleData.VehiclePrefab is the car in play; the cases compare the two.
struct CarSwapTest : MissionFlowTest {
  engine::GameObject* Own() { return &car->gameObject(); }
};

TEST_F(CarSwapTest, AfterACargoMissionTheOwnCarReappearsWhereTheCargoCarStoodAndTheMinimapFollowsIt) {
  Level level = MakeLevel(K::NotToCrash);
  ASSERT_TRUE(Start(S::Cargo, level));
  // Taken while the mission runs, as the same field points to the own car again after the swap
  // back.
  engine::GameObject* cargo = manager->currentVehicleData.VehiclePrefab.get();
  ASSERT_NE(cargo, nullptr);
  EXPECT_NE(cargo, Own());
  EXPECT_FALSE(Own()->activeSelf());
  // The selected record's name stays, without its record.
  EXPECT_EQ(manager->currentVehicleData.vehicleName,
            VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData[manager->VehicleIndex].VehicleName);
  EXPECT_FALSE(manager->currentVehicleData.vehicleData);
  // Moves the cargo car away from its start, so that the own car's later position shows where it
  // was taken from.
  cargo->transform().SetPosition({65, 0.3f, 15});
  manager->GameModeFinish(false);
  // The swap back comes about half a second after the end: the own car is still hidden at 0.45
  // seconds and back at 0.55.
  game.RunFor(0.45);
  EXPECT_FALSE(Own()->activeSelf());
  game.RunFor(0.1);
  EXPECT_TRUE(Own()->activeSelf());
  EXPECT_EQ(manager->currentVehicleData.VehiclePrefab.get(), Own());
  EXPECT_NEAR(Own()->transform().position().x, 65, 0.01);
  // The minimap has to be handed over too, or it would go on following a car that is about to be
  // removed.
  EXPECT_EQ(HudNavigationSystemController::Instance->navigationSystem->FollowedObject(), Own());
  game.RunFrame();
  EXPECT_EQ(world().Find("_Cargo_Vehicle(Clone)"), nullptr);
}

// The own car's return refreshes the screen within the first second, while the result is still
// showing. That refresh may neither clear the text early nor restart its five seconds.
TEST_F(CarSwapTest, TheResultStaysItsFiveSecondsThroughTheRefreshWhenTheOwnCarComesBack) {
  // Both stories swap the car; one is lost and the other won, so both result texts go through the
  // refresh.
  for (const auto& [story, win] : {std::pair{S::Cargo, false}, std::pair{S::Taxi, true}}) {
    SCOPED_TRACE(static_cast<int>(story));
    ASSERT_TRUE(Start(story, MakeLevel(K::NotToCrash)));
    manager->GameModeFinish(win);
    const std::string result = win ? texts().MissionSuccess : texts().MissionFailed;
    game.RunFor(1);
    ASSERT_TRUE(Own()->activeSelf()) << "the own car is back and the screen refreshed";
    EXPECT_EQ(screen->ModeGameFinishText->text, result);
    EXPECT_TRUE(screen->ModeStories->activeSelf());
    // Together with the second above this is 4.9 seconds after the end, and the next step makes it
    // 5.1.
    game.RunFor(3.9);
    EXPECT_EQ(screen->ModeGameFinishText->text, result);
    game.RunFor(0.2);
    EXPECT_EQ(screen->ModeGameFinishText->text, "");
    // A later refresh must not bring the expired result back.
    screen->UIUpdate();
    EXPECT_EQ(screen->ModeGameFinishText->text, "");
    game.RunFor(1);
  }
}

// Runs the swap without a mission around it, so the story and the level it reads are set by hand.
TEST_F(CarSwapTest, ASwapBackBeforeTheSpecialCarHasLoadedCallsTheLoadOffAndTheOwnCarReturnsWhereItWasParked) {
  manager->selectedModeStoriesList = S::Cargo;
  manager->currentSaveLevelDatas = MakeLevel(K::NotToCrash);
  MoveCar({25, 0.3f, 15});
  // False swaps to the story's car and true swaps back to the own one.
  manager->StartCoroutine(manager->SetModSpecialVehicle(false));
  // No frame has run since the swap began, so the load is still open. Without this check the case
  // could pass with a car that had already arrived.
  ASSERT_TRUE(manager->SpecialLoadPending());
  manager->StartCoroutine(manager->SetModSpecialVehicle(true));
  game.RunFor(1);
  EXPECT_TRUE(Own()->activeSelf());
  EXPECT_EQ(manager->currentVehicleData.VehiclePrefab.get(), Own());
  // No special car ever stood anywhere, so the own car belongs where it was parked, at x = 25.
  EXPECT_NEAR(Own()->transform().position().x, 25, 0.01);
  EXPECT_EQ(world().Find("_Cargo_Vehicle(Clone)"), nullptr);
}

// When the car cannot be made, the player must not be left without one: the mission is driven, and
// can be won, in the own car.
TEST_F(CarSwapTest, ASpecialOrDeliveryCarWithoutATemplateBringsTheOwnCarBackAtOnceAndTheMissionGoesOn) {
  // Takes the template away from the Taxi story; the delivery level fails in another way, through
  // an id that belongs to no vehicle.
  world().resources().Unregister("Vehicles/_Taxi_Vehicle");
  Level delivery = MakeLevel(K::SpecialVehicleDelivery);
  delivery.modeMissions.SpecialVehicleDeliveryName = static_cast<VehicleID>(999);  // edited stored data
  delivery.modeMissions.SpecialVehicleDeliveryNameMaxTime = 100;
  for (auto [story, level] : {std::pair{S::Taxi, MakeLevel(K::NotToCrash)}, std::pair{S::Cinema, delivery}}) {
    SCOPED_TRACE(static_cast<int>(story));
    game.log().Clear();
    ASSERT_TRUE(Start(story, level));
    EXPECT_TRUE(game.log().Contains("SetModSpecialVehicle -> CityModeManager -> "));
    EXPECT_TRUE(Own()->activeSelf());
    EXPECT_EQ(manager->CurrentCar(), car.get());
    MoveCar(level.FinishPosition);
    game.RunFrame();
    EXPECT_TRUE(game.log().Contains("MODE BITTI ->True"));
    // Off the finish before the next mission starts, and then time for the end of this one to play
    // out.
    MoveCar({15, 0.3f, 15});
    game.RunFor(1);
    EXPECT_TRUE(Own()->activeSelf());
  }
}

TEST_F(CarSwapTest, ADeliveryIsDrivenInTheDeliveryCarAndTheOwnCarTakesItsPlaceAtTheEnd) {
  Level level = MakeLevel(K::SpecialVehicleDelivery);
  level.modeMissions.SpecialVehicleDeliveryName = VehicleID::ORVANTE_GRANDEZZA_1967;
  level.modeMissions.SpecialVehicleDeliveryNameMaxTime = 100;
  ASSERT_TRUE(Start(S::Cinema, level));
  engine::GameObject* delivery = manager->currentVehicleData.VehiclePrefab.get();
  ASSERT_NE(delivery, nullptr);
  EXPECT_NE(delivery, Own());
  // The delivery car waits at a spot of its own, near x = 35, and not at the place of the own car.
  EXPECT_NEAR(delivery->transform().position().x, 35, 0.5);
  delivery->transform().SetPosition(level.FinishPosition);
  // The own car is back within two frames here, while after a cargo mission it is still hidden at
  // 0.45 seconds.
  game.RunFrames(2);
  EXPECT_TRUE(game.log().Contains("MODE BITTI ->True"));
  EXPECT_TRUE(Own()->activeSelf());
  EXPECT_NEAR(Own()->transform().position().x, level.FinishPosition.x, 0.5);
}

// The waiting passenger and the one in the taxi are separate objects, each with a set of figures.
// The index chosen for the first has to be passed to the second, or another person would be
// sitting in the car.
TEST_F(CarSwapTest, TheSeatedTaxiFigureIsTheOneThatWalked) {
  auto* waiting = manager->ModeTaxiPeople->GetComponent<AIPeopleModeController>();
  ASSERT_TRUE(Start(S::Taxi, MakeLevel(K::NotToCrash)));
  engine::GameObject* taxi = manager->currentVehicleData.VehiclePrefab.get();
  ASSERT_NE(taxi, nullptr);
  // The argument makes the search include inactive children.
  auto* seated = taxi->GetComponentInChildren<AIPeopleModeController>(true);
  ASSERT_NE(seated, nullptr);
  EXPECT_EQ(seated->RandomChildIndex, waiting->RandomChildIndex);
  EXPECT_TRUE(seated->SitActive);
  // Exactly one figure shows in the taxi, the chosen one, and none is left at the waiting place.
  for (int i = 0; i < seated->transform().childCount(); ++i) {
    EXPECT_EQ(seated->transform().GetChild(i)->gameObject().activeSelf(), i == seated->RandomChildIndex);
    EXPECT_FALSE(waiting->transform().GetChild(i)->gameObject().activeSelf());
  }
  // Boarded, the hidden waiting figure walks no more: it does not follow the taxi.
  EXPECT_FALSE(waiting->WalkActive);
  const engine::Vector3 boarded = waiting->transform().position();
  // Moves the taxi well away and gives the hidden figure two seconds in which it would be seen to
  // follow.
  taxi->transform().SetPosition(taxi->transform().position() + engine::Vector3{0, 0, 30});
  game.RunFor(2);
  EXPECT_EQ(waiting->transform().position(), boarded);
  // Every mission end sets the waiting passenger back, idle at its start.
  manager->GameModeFinish(true);
  EXPECT_TRUE(waiting->IdleActive);
  EXPECT_NEAR(engine::Vector3::Distance(waiting->transform().position(), waiting->StartPos), 0, 1e-4);
}

// The cover hides the change from the walking to the seated figure, so it must be nearly black
// before the walk ends.
TEST_F(CarSwapTest, TheTaxiBoardsBehindTheCoverFadedInWhileThePassengerWalksAndAwayOnceSeated) {
  auto* waiting = manager->ModeTaxiPeople->GetComponent<AIPeopleModeController>();
  Offer(S::Taxi, MakeLevel(K::NotToCrash));
  manager->RequestModeStart();
  ASSERT_TRUE(game.RunUntil([&] { return waiting->WalkActive; }, 3));
  ASSERT_TRUE(screen->LowDeviceFadeBG);
  const ui::Image& cover = *screen->LowDeviceFadeBG;
  // Samples the fade at about 0.1 and 0.9 seconds of the walk; an even fade over one second would
  // stand near those same values.
  game.RunFor(0.1);
  const float early = cover.color.a;
  game.RunFor(0.8);
  // From clear to black within the walk's second.
  EXPECT_LT(early, 0.3f);
  EXPECT_GT(cover.color.a, 0.8f);
  ASSERT_TRUE(game.RunUntil([&] { return manager->GameModeStartActive; }, 3));
  // The fade out may already have begun by now, so the later value is compared with this one and
  // not with full black.
  const float seated = cover.color.a;
  game.RunFor(0.5);
  EXPECT_LT(cover.color.a, seated);
}

// The chosen figure is passed on as a child index, so the two sets must agree in number, names and
// order for the same index to mean the same person.
TEST(PassengerFigures, TheWaitingAndTheSeatedPassengerHoldTheSameFiguresInTheSameOrder) {
  testing_support::GameFixture game;
  engine::GameObject* taxi = game.world().Instantiate(game.world().resources().LoadTemplate("Vehicles/_Taxi_Vehicle"));
  ASSERT_NE(taxi, nullptr);
  const auto city = content::BuildCity(game.world(), content::kTestLotLayout);
  content::BuildModeCity(game.world(), *city);
  auto* seated = taxi->GetComponentInChildren<AIPeopleModeController>(true);
  auto* waiting = CityModeManager::Instance->ModeTaxiPeople->GetComponent<AIPeopleModeController>();
  ASSERT_TRUE(seated && waiting);
  // With a single figure the order could not differ and the loop below would prove nothing.
  ASSERT_GT(waiting->transform().childCount(), 1);
  ASSERT_EQ(seated->transform().childCount(), waiting->transform().childCount());
  for (int i = 0; i < waiting->transform().childCount(); ++i) {
    const engine::GameObject& a = waiting->transform().GetChild(i)->gameObject();
    const engine::GameObject& b = seated->transform().GetChild(i)->gameObject();
    EXPECT_EQ(a.name, b.name);
    EXPECT_NE(a.GetComponent<animation::Animator>(), nullptr);
    EXPECT_NE(b.GetComponent<animation::Animator>(), nullptr);
    // Both wake hidden.
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
  }
}

}  // namespace

namespace {

// Calls the collision hook directly with a built collision, so no physics step can change the
// car's speed or position before the hit is judged.
struct MissionCollisionTest : MissionFlowTest {
  // A hit on an object with that tag, whose root carries the root's tag.
  bool Hit(const char* tag, const char* rootTag) {
    engine::GameObject& other = world().CreateObject("Other");
    other.tag = rootTag;
    engine::GameObject& part = world().CreateObject("Part", &other.transform());
    part.tag = tag;
    physics::Collision collision;
    // The part that was hit and the transform of its root are given separately, because the two
    // carry different tags and the rules look at both.
    collision.gameObject = &part;
    collision.transform = &other.transform();
    // True only if this hit ended a mission that was running. Without a mission the answer is
    // false whatever the hook does.
    const bool before = manager->GameModeStartActive;
    VehicleCollisionHook::OnCollisionEnter(*car, collision);
    return before && !manager->GameModeStartActive;
  }
};

TEST_F(MissionCollisionTest, TheKindsRuleOnAHitAndWithoutALevelNothingIsJudged) {
  // No level before the first offer: the rule is skipped, the car goes on.
  EXPECT_FALSE(manager->currentSaveLevelDatas);
  EXPECT_FALSE(Hit("Untagged", "Untagged"));
  // Duration fails on a plain hit only with notToCrash set, and a NonObstacle part is let off even
  // then. Police tracking fails on police only, and only with the flag; RunForTheSpecifiedTime
  // fails on them without it.
  const struct {
    K kind;
    bool notToCrash;
    const char* tag;
    const char* rootTag;
    bool fails;
  } cases[] = {
      {K::Duration, true, "Untagged", "Untagged", true},     {K::Duration, false, "Untagged", "Untagged", false},
      {K::NotToCrash, true, "NonObstacle", "Untagged", false}, {K::PoliceTracking, true, "Untagged", "Police", true},
      {K::PoliceTracking, false, "Untagged", "Police", false}, {K::PoliceTracking, true, "Untagged", "Untagged", false},
      {K::RunForTheSpecifiedTime, false, "Untagged", "Police", true},
  };
  for (const auto& c : cases) {
    Level level = MakeLevel(c.kind);
    level.modeMissions.NotToCrash = c.notToCrash;
    level.modeMissions.MaxTime = 100;
    // Limits far enough off that only the hit can end the mission.
    level.modeMissions.PoliceTrackingTimer = 100;
    level.modeMissions.ReachRunForTheSpecifiedTime = 100;
    // Contact with the police is forgiven at or above the minimum speed, so the minimum has to lie
    // above the car's speed for the failing rows to fail.
    level.modeMissions.PoliceTrackingMinSpeed = 60;  // the stand-in stands still
    level.modeMissions.RunForTheSpecifiedTimeMinSpeed = 60;
    // Cinema leaves the player in the own car for these kinds, and that is the car Hit passes to
    // the hook.
    ASSERT_TRUE(Start(S::Cinema, level));
    EXPECT_EQ(Hit(c.tag, c.rootTag), c.fails) << static_cast<int>(c.kind) << " " << c.tag << " " << c.rootTag;
    // Ends the missions that survived their hit; for those already over it changes nothing.
    manager->GameModeFinish(true);
    game.RunFor(1);
  }
}

}  // namespace
