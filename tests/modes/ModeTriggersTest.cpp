/*
 * Checks the objects in the city that react to where the car is: parking spots that offer
 * missions, the indicator checkpoint, no-entry zones and the walking taxi passenger. Corner flags
 * and trigger entries are set or called directly instead of being produced by physics, then frames
 * are run and the result is read from the manager, the screen or the log. Missions are started and
 * finished through the shared city fixture, and a case that starts several has to finish one
 * before the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "modes/AIPeopleModeController.h"
#include "modes/ModeGameFinishSignalTrigger.h"
#include "modes/ModeGameFinishTrigger.h"
#include "modes/ModeTriggerController.h"
#include "content/MissionCarTemplates.h"
#include "platform/physics/BoxCollider.h"
#include "tests/modes/MissionCityFixture.h"

namespace {

using mission_city::K;
using mission_city::Level;
using mission_city::MakeLevel;
using S = ModeStoriesList;

// GoogleTest calls SetUp before each body, so these tests begin with Enter already done and a spot
// in the world to find.
struct SpotTest : ::testing::Test, mission_city::Fixture {
  void SetUp() override { Enter(); }
  ModeTriggerController& Spot() { return *world().FindObjectOfType<ModeTriggerController>(); }
  // Stands in for the contacts of the car's four corners. The flags alone do nothing: the spot
  // acts on them when a frame runs, so each change needs a RunFrame or RunFor after it.
  void Corners(bool fl, bool fr, bool bl, bool br) {
    ModeTriggerController& spot = Spot();
    spot.frontLeft = fl;
    spot.frontRight = fr;
    spot.backLeft = bl;
    spot.backRight = br;
  }
  // Offers are counted by their log line, because the panel can show that an offer stands but not
  // how often it was made.
  int Offers() { return game.log().Count("currentIndex->"); }
  bool OfferShown() { return screen->ModeAcceptBG->activeSelf(); }
};

TEST_F(SpotTest, FourCornersForOneSecondOfferOncePerStayAndABreakRestartsTheCount) {
  ASSERT_EQ(Spot().CurrentModeStories, S::Cargo);
  Corners(true, true, true, true);
  game.RunFrame();  // the count starts
  game.RunFor(0.9);
  EXPECT_EQ(Offers(), 0);
  // One corner out for a single frame must throw away the 0.9 seconds gathered so far.
  Corners(true, true, true, false);
  game.RunFrame();
  Corners(true, true, true, true);
  // Both stretches together make 1.8 seconds, so a count that merely paused would have offered by
  // now. The further 0.2 brings this stretch alone to 1.1 and past the limit.
  game.RunFor(0.9);
  EXPECT_EQ(Offers(), 0);
  game.RunFor(0.2);
  EXPECT_EQ(Offers(), 1);
  EXPECT_TRUE(OfferShown());
  // Three more seconds would be time for further offers if the spot did not remember that this
  // stay has had its own.
  game.RunFor(3);
  EXPECT_EQ(Offers(), 1);
  // Leaving withdraws the offer and arms the spot again.
  Corners(false, true, true, true);
  game.RunFrame();
  EXPECT_FALSE(OfferShown());
  EXPECT_FALSE(Spot().parking);
}

TEST_F(SpotTest, TheCameraOrbitsOnlyWhileNoSpotHasACornerInside) {
  auto* camera = city->camera.get();
  game.RunFrame();
  EXPECT_TRUE(camera->useOrbitInChaseMode);
  EXPECT_TRUE(camera->useOcclusion);
  // A second spot with nothing in it must not undo the first one's answer.
  engine::GameObject& other = world().CreateObject("OtherSpot");
  other.AddComponent<ModeTriggerController>().CurrentModeStories = S::Taxi;
  // A single corner is enough to stop the orbit, unlike an offer, which needs all four.
  Corners(true, false, false, false);
  // Two frames let both spots update after the change, so the result does not hang on which of
  // them runs last.
  game.RunFrames(2);
  EXPECT_FALSE(camera->useOrbitInChaseMode);
  EXPECT_FALSE(camera->useOcclusion);
}

TEST_F(SpotTest, ASpotParkedInDuringAMissionSoundsButOffersNothing) {
  ASSERT_TRUE(Start(S::Cinema, MakeLevel(K::NotToCrash)));
  // Taken after the mission has started, so that an offer line logged on the way there does not
  // count against the spot.
  const int offers = Offers();
  Corners(true, true, true, true);
  game.RunFor(1.2);
  EXPECT_TRUE(Spot().parking);
  EXPECT_EQ(Offers(), offers);
  // Parking in a spot must not replace the story of the running mission.
  EXPECT_EQ(manager->selectedModeStoriesList, S::Cinema);
  EXPECT_FALSE(OfferShown());
}

TEST(LeftOrRight, TheSideOfTheFinishSeenFromTheCar) {
  testing_support::HeadlessWorld h;
  engine::Transform& car = h.world().CreateObject("Car").transform();
  engine::Transform& marker = h.world().CreateObject("Marker").transform();
  // Far from the origin, where the marker's world position says nothing about its side.
  car.SetPosition({1000, 0, -800});
  // The offsets are in world axes and the answer is 1 for right, 0 for left and 2 for neither. At
  // yaw 90 the car faces +x and its right is -z, so an offset of 5, 0, -10 is 5 ahead and 10 to
  // the right, giving 1. With yaw 0 the same offset lies behind the car and gives 2. A marker
  // straight ahead gives 2 as well, whatever its height.
  const struct {
    float yaw;
    engine::Vector3 offset;
    int side;
  } cases[] = {
      {0, {10, 0, 5}, 1},  {0, {-10, 0, 5}, 0}, {0, {0, 3, 10}, 2},   {0, {5, 0, -10}, 2},
      {90, {5, 0, -10}, 1}, {90, {5, 0, 10}, 0}, {180, {-10, 0, -2}, 1},
  };
  for (const auto& c : cases) {
    car.SetRotation(engine::Quaternion::Euler(0, c.yaw, 0));
    marker.SetPosition(car.position() + c.offset);
    EXPECT_EQ(ModeGameFinishSignalTrigger::LeftOrRight(car, marker), c.side) << c.yaw << " " << c.offset.x;
  }
}

struct TrafficRuleTest : SpotTest {
  // Hangs a collider under the car, with the tag as the one difference between bodies, so a test
  // can show that the triggers tell the player by tag.
  physics::Collider& Body(const char* tag) {
    engine::GameObject& body = world().CreateObject("Body", &car->transform());
    body.tag = tag;
    return body.AddComponent<physics::BoxCollider>();
  }
};

TEST_F(TrafficRuleTest, TheCheckpointWantsTheIndicatorOfTheFinishsSide) {
  using vehicle::IndicatorsOn;
  Level level = MakeLevel(K::TrafficRules);
  // The mission kind and this flag are separate fields, and the level is given both.
  level.modeMissions.TrafficRules = true;
  level.FinishPosition = {45, 0, 45};  // to the right of a car facing +z at the spawn
  // Showing both sides at once does not pass as showing the right one, so All fails like Left and
  // Off.
  const struct {
    IndicatorsOn shown;
    bool fails;
  } cases[] = {{IndicatorsOn::Right, false}, {IndicatorsOn::Left, true}, {IndicatorsOn::All, true},
               {IndicatorsOn::Off, true}};
  physics::Collider& body = Body("Player");
  ModeGameFinishSignalTrigger& check = *world().FindObjectOfType<ModeGameFinishSignalTrigger>();
  for (const auto& c : cases) {
    ASSERT_TRUE(Start(S::Cinema, level));
    MoveCar({15, 0.3f, 15});
    // The default rotation faces +z. From 15, 15 the finish at 45, 45 is then 30 ahead and 30 to
    // the right, so Right is the wanted side in each round.
    car->transform().SetRotation({});
    car->indicatorsOn = c.shown;
    check.OnTriggerEnter(body);
    EXPECT_EQ(Ended(), c.fails) << static_cast<int>(c.shown);
    // Run after passed and failed rounds alike. The mission is closed and given a second, so that
    // the next round's Start begins from free driving.
    manager->GameModeFinish(true);
    game.RunFor(1);
  }
  // Straight ahead: nothing is asked of the indicators.
  level.FinishPosition = {15, 0, 95};
  ASSERT_TRUE(Start(S::Cinema, level));
  MoveCar({15, 0.3f, 15});
  car->indicatorsOn = IndicatorsOn::All;
  check.OnTriggerEnter(body);
  EXPECT_FALSE(Ended());
  EXPECT_TRUE(game.log().Contains("UNNECESSARY SIGNAL"));
}

TEST_F(TrafficRuleTest, ANoEntryZoneFailsOnlyARunningTrafficRulesMission) {
  physics::Collider& body = Body("Player");
  ModeGameFinishTrigger& zone = *world().FindObjectOfType<ModeGameFinishTrigger>();
  // With no mission there is no outcome to ask for, so the log is checked for the finishing line
  // instead.
  zone.OnTriggerEnter(body);  // no mission
  EXPECT_FALSE(game.log().Contains("MODE BITTI ->"));
  ASSERT_TRUE(Start(S::Cinema, MakeLevel(K::NotToCrash)));
  zone.OnTriggerEnter(body);
  EXPECT_FALSE(Ended());
  manager->GameModeFinish(true);
  game.RunFor(1);
  Level rules = MakeLevel(K::TrafficRules);
  rules.modeMissions.TrafficRules = true;
  ASSERT_TRUE(Start(S::Cinema, rules));
  // The rules are on and the zone is the same, but this body lacks the player's tag. The next
  // entry differs in the tag alone and does end the mission.
  zone.OnTriggerEnter(Body("Untagged"));
  EXPECT_FALSE(Ended());
  zone.OnTriggerEnter(body);
  EXPECT_TRUE(Ended());
}

TEST_F(TrafficRuleTest, WhileASwappedCarLoadsTheRuleTheRouteObjectAndTheCheckpointWait) {
  // A timed mission that also has the traffic rule, so one level shows both the clock and the
  // checkpoint standing still.
  Level level = MakeLevel(K::Duration);
  level.modeMissions.MaxTime = 0.5f;
  level.modeMissions.TrafficRules = true;
  level.FinishPosition = {45, 0, 45};
  physics::Collider& body = Body("Player");
  ASSERT_TRUE(Start(S::Cinema, level));
  // Kept by value, since the manager's record is emptied next and has to be put back later.
  const CityModeManager::CurrentVehicleData own = manager->currentVehicleData;
  // As while a special car loads: an empty record, no car object.
  manager->currentVehicleData = {};
  ASSERT_TRUE(manager->GPSPrefabInScene);
  const engine::Vector3 route = manager->GPSPrefabInScene->transform().position();
  const float counted = manager->TempCurrentTime;
  MoveCar({15, 0.3f, 15});
  // A full second is twice the 0.5 limit, so the mission would have ended here if the clock still
  // ran without a car.
  game.RunFor(1);
  world().FindObjectOfType<ModeGameFinishSignalTrigger>()->OnTriggerEnter(body);
  EXPECT_FALSE(Ended());
  // Exact equality is meant: the clock must stand still and not just run slower.
  EXPECT_EQ(manager->TempCurrentTime, counted);
  EXPECT_EQ(manager->GPSPrefabInScene->transform().position(), route);
  // The car is back: the rule runs on, and the time runs out.
  manager->currentVehicleData = own;
  // Whatever had been counted before, 0.6 seconds is more than the whole limit, so the mission
  // must now end.
  game.RunFor(0.6);
  EXPECT_TRUE(Ended());
}

TEST(TaxiPassenger, AResetShowsOneFigureIdleAtTheStartAndAWalkKeepsItsHeightAndHidesWithinAMetre) {
  testing_support::HeadlessWorld h;
  engine::GameObject& people = h.world().CreateObject("Passenger");
  people.transform().SetPosition({5, 2, 5});
  content::AddPassengerFigures(people);
  auto& passenger = people.AddComponent<AIPeopleModeController>();
  // The bounds matter for the waits below. The taxi is 4 metres off and the figure hides within
  // one, which at 5 a second takes a little over 0.6 seconds. So 0.3 catches it on the way and 0.8
  // finds it gone.
  EXPECT_GE(passenger.movementSpeed, 5);
  EXPECT_LE(passenger.movementSpeed, 5.5f);
  auto shown = [&] {
    int n = 0;
    for (auto* figure : people.transform().Children()) n += figure->gameObject().activeSelf() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(shown(), 0);
  engine::Transform& taxi = h.world().CreateObject("Taxi").transform();
  // Repeated because each reset has to undo the boarding before it: bring the passenger back to 5,
  // 2, 5, show one figure again and start idle.
  for (int round = 0; round < 3; ++round) {
    taxi.SetPosition({9, 2.5f, 5});  // higher than the passenger stands
    passenger.SetReset();
    EXPECT_EQ(shown(), 1);
    EXPECT_TRUE(people.transform().GetChild(passenger.RandomChildIndex)->gameObject().activeSelf());
    EXPECT_TRUE(passenger.IdleActive);
    EXPECT_FALSE(passenger.WalkActive);
    EXPECT_NEAR(engine::Vector3::Distance(people.transform().position(), {5, 2, 5}), 0, 1e-4);
    EXPECT_EQ(passenger.animator->TriggerHistory().back(), "Idle");
    passenger.WalkActiveAnim(&taxi);
    EXPECT_EQ(passenger.animator->TriggerHistory().back(), "Walk");
    h.RunFor(0.3);
    // The taxi stands half a metre higher, so a walk aimed at its full position would have lifted
    // the passenger.
    EXPECT_NEAR(people.transform().position().y, 2, 1e-4);
    h.RunFor(0.5);
    EXPECT_EQ(shown(), 0);
    // Boarded: the walk is over, so the hidden figure stays where it boarded as the taxi leaves.
    EXPECT_FALSE(passenger.WalkActive);
    const engine::Vector3 boarded = people.transform().position();
    // Moves the taxi far away. A walk that was still active would drag the hidden figure after it
    // during the next second.
    taxi.SetPosition({60, 2.5f, 5});
    h.RunFor(1);
    EXPECT_EQ(people.transform().position(), boarded);
  }
  EXPECT_EQ(h.log().Count("Araçtaki İnsanı Aktif Et"), 3);  // once a boarding
  // A passenger without figures resets without drawing one.
  engine::GameObject& empty = h.world().CreateObject("Empty");
  auto& none = empty.AddComponent<AIPeopleModeController>();
  // With no children there is no index to draw from, yet the state must still become idle.
  none.SetReset();
  EXPECT_TRUE(none.IdleActive);
}

}  // namespace
