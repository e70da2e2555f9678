#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/CityParkTemplates.h"
#include "frame/VehicleCatalogue.h"
#include "modes/CityManager.h"
#include "modes/ParkTriggerController.h"
#include "modes/ParkTriggerGate.h"
#include "modes/RadiusCheckController.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleCamera.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// A spot at the origin, the first catalogue car held kinematic so the test places it, the chase
// camera, and an idle city manager holding the attempt state.
struct ParkingSpotTest : ::testing::Test {
  testing_support::GameFixture game;
  CityManager* city = nullptr;
  vehicle::VehicleCamera* camera = nullptr;
  engine::GameObject* car = nullptr;

  ParkingSpotTest() {
    engine::World& world = game.world();
    city = &world.CreateObject("CityManager").AddComponent<CityManager>();
    city->SetEnabled(false);  // no set-up: the test plays the attempt
    city->DamageActiveFromStartEngine = true;
    camera = &world.CreateObject("CityCamera").AddComponent<vehicle::VehicleCamera>();
  }

  // Where the car stands relative to the spot: the number of corners inside.
  enum class Pose { Away, TwoCorners, ThreeCorners, Inside };

  void PlaceCar(Pose pose) {
    static const Vector3 kAt[] = {{20, 0, 0}, {0, 0, 2.5f}, {0.7f, 0, -0.35f}, {0, 0, 0}};
    const Quaternion turn = pose == Pose::ThreeCorners ? Quaternion::Euler(0, 10, 0) : Quaternion{};
    if (!car) {
      const std::string name =
          content::BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData.front().VehicleResourcesName;
      car = game.world().Instantiate(game.world().resources().LoadTemplate("Vehicles/" + name), kAt[int(pose)], turn);
      car->GetComponent<physics::Rigidbody>()->isKinematic = true;
      return;
    }
    car->transform().SetPosition(kAt[int(pose)]);
    car->transform().SetRotation(turn);
  }

  ParkTriggerController& Spot() {
    engine::GameObject* spot =
        game.world().Instantiate(game.world().resources().LoadTemplate(content::kParkTriggerControllerPath));
    return *spot->GetComponent<ParkTriggerController>();
  }

  static int Corners(const ParkTriggerController& spot) {
    return int{spot.frontLeft} + int{spot.frontRight} + int{spot.backLeft} + int{spot.backRight};
  }
  // Frames until the spot reports; the game time they took.
  double SecondsUntilParked(ParkTriggerController& spot, double limit = 5) {
    const double start = game.Now();
    game.RunUntil([&] { return spot.parking; }, limit);
    return game.Now() - start;
  }
};

TEST_F(ParkingSpotTest, ASpotMadeUnderAParkedCarReportsInItsFirstFramesWithoutCounting) {
  // Placed as the set-up places it: made, then moved and turned onto the level's finish.
  PlaceCar(Pose::Inside);
  const Vector3 finish{40, 0, -25};
  const Quaternion turn = Quaternion::Euler(0, 90, 0);
  car->transform().SetPosition(finish);
  car->transform().SetRotation(turn);
  game.RunFrame();
  ParkTriggerController& spot = Spot();
  spot.transform().SetPosition(finish);
  spot.transform().SetRotation(turn);
  EXPECT_LE(SecondsUntilParked(spot), 2.5 * testing_support::HeadlessWorld::kStep);
  EXPECT_TRUE(spot.parking);
  EXPECT_FALSE(spot.counterActive);
  EXPECT_TRUE(city->GameWin);
}

TEST_F(ParkingSpotTest, TheSpotColoursByCornersInsideAndOnlyAFullSecondOfAllFourReports) {
  ParkTriggerController& spot = Spot();
  const auto& colours = spot.uiColorList;
  ASSERT_EQ(colours.size(), 3u);
  struct Case {
    Pose pose;
    int corners;
    size_t colour;
    bool marksShown;  // the arrow and ParkAlan show, the camera may orbit and pull in
  };
  for (const Case& c : {Case{Pose::Away, 0, 0, true}, Case{Pose::TwoCorners, 2, 1, false},
                        Case{Pose::ThreeCorners, 3, 1, false}, Case{Pose::Away, 0, 0, true}}) {
    SCOPED_TRACE(c.corners);
    PlaceCar(c.pose);
    game.RunFor(2);
    EXPECT_EQ(Corners(spot), c.corners);
    EXPECT_FALSE(spot.parking);
    EXPECT_EQ(spot.timer, 1);  // held while not all four are in
    EXPECT_EQ(spot.UIParkArea->color, colours[c.colour]);
    EXPECT_EQ(spot.ParkAreaUpArrow->activeSelf(), c.marksShown);
    EXPECT_EQ(spot.ParkAlan->activeSelf(), c.marksShown);
    EXPECT_EQ(camera->useOrbitInChaseMode, c.marksShown);
    EXPECT_EQ(camera->useOcclusion, c.marksShown);
  }

  // One corner out restarts the second.
  PlaceCar(Pose::Inside);
  game.RunFor(0.6);
  EXPECT_TRUE(spot.counterActive);
  PlaceCar(Pose::ThreeCorners);
  game.RunFor(0.2);
  EXPECT_EQ(spot.timer, 1);
  PlaceCar(Pose::Inside);
  const double took = SecondsUntilParked(spot);
  EXPECT_GE(took, 1.0);
  EXPECT_LT(took, 1.1);
  EXPECT_EQ(spot.UIParkArea->color, colours[2]);
  EXPECT_TRUE(city->GameWin);

  // Reported once: the spot stays silent afterwards, whatever the car does.
  city->GameWin = false;
  PlaceCar(Pose::Away);
  game.RunFor(0.5);
  PlaceCar(Pose::Inside);
  game.RunFor(2);
  EXPECT_FALSE(city->GameWin);
}

TEST_F(ParkingSpotTest, AReportBeforeTheEngineIsSpentAndTheSpotNeverReportsAgain) {
  city->DamageActiveFromStartEngine = false;
  ParkTriggerController& spot = Spot();
  PlaceCar(Pose::Inside);
  game.RunFor(1.5);
  EXPECT_TRUE(spot.parking);
  EXPECT_FALSE(city->GameWin);
  city->DamageActiveFromStartEngine = true;
  game.RunFor(2);
  EXPECT_FALSE(city->GameWin);
}

TEST_F(ParkingSpotTest, WhileTheAttemptHasEndedTheSpotHoldsItsTimerAndAfterAContinueCountsAnew) {
  // The third crash froze the car in the spot under the continue popup.
  ParkTriggerController& spot = Spot();
  PlaceCar(Pose::Inside);
  city->GameEndActive = true;
  game.RunFor(3);
  EXPECT_FALSE(spot.parking);
  EXPECT_FALSE(city->GameWin);
  EXPECT_EQ(spot.timer, 1);
  EXPECT_EQ(spot.UIParkArea->color, spot.uiColorList[2]);

  city->GameEndActive = false;  // the continue's grant
  const double took = SecondsUntilParked(spot);
  EXPECT_GE(took, 1.0);
  EXPECT_LT(took, 1.1);
  EXPECT_TRUE(city->GameWin);
}

TEST_F(ParkingSpotTest, AColliderNamedAfterTwoCornersMarksBothAndOthersNone) {
  ParkTriggerController& spot = Spot();
  auto& both = game.world().CreateObject("FrontLeftTrigger+BackRightTrigger").AddComponent<physics::BoxCollider>();
  auto& other = game.world().CreateObject("FrontBumper").AddComponent<physics::BoxCollider>();
  spot.OnTriggerStay(other);
  EXPECT_EQ(Corners(spot), 0);
  spot.OnTriggerStay(both);
  EXPECT_TRUE(spot.frontLeft && spot.backRight);
  EXPECT_EQ(Corners(spot), 2);
  spot.OnTriggerExit(both);
  EXPECT_EQ(Corners(spot), 0);
}

// A gate: the volume as child 0 of its parent, the barrier's animator as child 1.
struct GateTest : ParkingSpotTest {
  ParkTriggerGate* gate = nullptr;
  animation::Animator* barrier = nullptr;

  GateTest() {
    engine::World& world = game.world();
    engine::GameObject& root = world.CreateObject("Gate");
    root.transform().localPosition = {0, 0, 10};
    engine::GameObject& volume = world.CreateObject("GateVolume", &root.transform());
    auto& box = volume.AddComponent<physics::BoxCollider>();
    box.isTrigger = true;
    box.size = {4, 3, 4};
    box.center = {0, 1.5f, 0};
    gate = &volume.AddComponent<ParkTriggerGate>();
    barrier = &world.CreateObject("GateBarrier", &root.transform()).AddComponent<animation::Animator>();
    barrier->speed = 0;
  }
};

TEST_F(GateTest, TheBarrierLiftsForThePlayersCarEachTimeItComesAndFallsWhenItLeaves) {
  PlaceCar(Pose::Away);
  // A parked car driven into the volume by nothing is no reason to open.
  engine::GameObject& parked = game.world().CreateObject("ParkedCar");
  parked.transform().localPosition = {0, 0, 30};
  auto& body = parked.AddComponent<physics::Rigidbody>();
  body.isKinematic = true;
  parked.AddComponent<physics::BoxCollider>().size = {2, 1.5f, 4};
  game.RunFor(0.5);
  parked.transform().SetPosition({0, 0.75f, 10});
  game.RunFor(0.5);
  EXPECT_FALSE(gate->openActive);
  EXPECT_FALSE(barrier->GetBool("IsOpen"));
  parked.transform().SetPosition({0, 0.75f, 30});

  for (int entry = 0; entry < 2; ++entry) {
    SCOPED_TRACE(entry);
    car->transform().SetPosition({0, 0, 10});
    game.RunFor(0.5);
    EXPECT_TRUE(gate->openActive);
    EXPECT_TRUE(barrier->GetBool("IsOpen"));
    EXPECT_EQ(barrier->speed, 1);
    car->transform().SetPosition({20, 0, 0});
    game.RunFor(0.5);
    EXPECT_FALSE(gate->openActive);
    EXPECT_FALSE(barrier->GetBool("IsOpen"));
  }
}

// The route object at the origin and a parent of bays at the given distances along x.
struct GeneratorTest : ::testing::Test {
  testing_support::GameFixture game;
  RadiusCheckController* generator = nullptr;
  engine::GameObject* points = nullptr;

  void Build(const std::vector<Vector3>& bays) {
    engine::World& world = game.world();
    engine::GameObject* route = world.Instantiate(world.resources().LoadTemplate(content::kGPSPath));
    generator = route->GetComponent<RadiusCheckController>();
    points = &world.CreateObject(generator->TargetPointsParentName);
    for (size_t i = 0; i < bays.size(); ++i) {
      world.CreateObject("Bay" + std::to_string(i), &points->transform()).transform().localPosition = bays[i];
    }
  }
  std::vector<bool> Shown() const {
    std::vector<bool> out;
    for (const engine::Transform* bay : points->transform().Children()) out.push_back(bay->gameObject().activeSelf());
    return out;
  }
};

TEST_F(GeneratorTest, OnlyBaysStrictlyInsideTheRingAreDrawnAndAnEmptyRingGivesNone) {
  Build({{10, 0, 0}, {0, 0, 100}, {50, 0, 0}, {5, 0, 0}, {150, 0, 0}});
  EXPECT_EQ(generator->RandomSelectTransform(), nullptr);  // the parent is not found yet
  game.RunFrame();
  ASSERT_TRUE(generator->TargetPointsParent);
  for (int draw = 0; draw < 20; ++draw) {
    const engine::Transform* pick = generator->RandomSelectTransform();
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->gameObject().name, "Bay2");
  }
  generator->rangeArea = 10;
  generator->rangeAreaIgnore = 5;
  EXPECT_EQ(generator->RandomSelectTransform(), nullptr);

  // Both bays between the radii come up.
  generator->rangeArea = 200;
  generator->rangeAreaIgnore = 20;
  std::vector<std::string> seen;
  for (int draw = 0; draw < 50; ++draw) seen.push_back(generator->RandomSelectTransform()->gameObject().name);
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Bay2"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Bay4"), seen.end());
}

TEST_F(GeneratorTest, BaysAreHiddenOnceFoundThenShownNearTheCarEverySecond) {
  Build({{50, 0, 0}, {150, 0, 0}, {0, 0, -99}});
  game.RunFrame();  // found
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true}));
  game.RunFrame();  // hidden, then the first pass
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true}));
  generator->transform().SetPosition({150, 0, 0});
  game.RunFor(0.5);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true}));  // not yet a second
  game.RunFor(0.6);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));  // 100 away is outside
}

TEST_F(GeneratorTest, InFrontOnlyShowsBaysInTheCamerasConeOrInsideTheInnerRadius) {
  Build({{0, 0, 50}, {0, 0, -50}, {0, 0, -5}, {60, 0, 50}});
  generator->CheckFrontOnly = true;
  game.RunFrames(2);
  // No camera: the pass stops at once and the bays stay hidden.
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
  game.world().CreateObject("CityCamera").AddComponent<vehicle::VehicleCamera>();  // facing +z
  generator->GetInactiveInRadius();
  // Ahead; behind; behind but within the inner radius; ahead but 50 degrees off the axis.
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true, false}));
}

}  // namespace
