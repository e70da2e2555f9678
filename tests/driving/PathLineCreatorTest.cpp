/*
 * Checks the arrow line that leads from a route object to the parking spot, on a built test lot
 * with a navigation mesh. SetUp must build the city before the mesh, and Route then creates the
 * line and runs the frame in which it first draws. Tests either place one straight segment through
 * InstantiateWayPoint or rebuild the whole line, then count the active arrows in the pool and read
 * their poses. The last part checks the route template that the game itself instantiates.
 */
#include <string>

#include <gtest/gtest.h>

#include "content/CityBuilder.h"
#include "content/CityParkTemplates.h"
#include "driving/OneShotGPSTrigger.h"
#include "driving/PathLineCreator.h"
#include "garage/OrbitMath.h"
#include "modes/CityManager.h"
#include "modes/CityModeManager.h"
#include "platform/engine/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PoseMath.h"
#include "tests/support/GameFixture.h"

namespace {

// The route line on the test lot: the route object at the car's start, the spot in a far bay.
struct PathLineTest : ::testing::Test {
  testing_support::GameFixture game;
  std::optional<content::City> city;
  CityManager* manager = nullptr;
  engine::GameObject* spot = nullptr;
  engine::GameObject* route = nullptr;
  PathLineCreator* line = nullptr;

  engine::World& world() { return game.world(); }

  void SetUp() override {
    city = content::BuildCity(world(), content::kTestLotLayout);
    ASSERT_TRUE(city);
    ASSERT_TRUE(navigation::NavMesh::Build(world()));
    manager = &world().CreateObject("CityManager").AddComponent<CityManager>();
    manager->SetEnabled(false);  // the spot below, without a set-up that builds a level
    spot = &world().CreateObject("ParkingSpot");
    spot->transform().SetPosition(city->targetPoints->transform().GetChild(0)->position());
    spot->transform().localRotation = engine::Quaternion::Euler(0, 30, 0);
    manager->ParkTriggerControllerInScene = spot;
  }

  // Pool size and target are set before the frame runs, because the line builds its pool and first
  // path from them. A zero position means the car's start, so the world origin can't be asked for.
  // The result is also kept in route and line for the other helpers.
  PathLineCreator& Route(int poolSize = 20, engine::Vector3 at = {}) {
    route = &world().CreateObject("Route");
    route->transform().SetPosition(at == engine::Vector3{} ? city->spawnPoint->transform().position() : at);
    route->AddComponent<navigation::NavMeshAgent>();
    line = &route->AddComponent<PathLineCreator>();
    line->PoolSize = poolSize;
    line->TargetPoint = spot;
    game.RunFrame();
    return *line;
  }
  int Shown() const {
    int n = 0;
    for (const auto& arrow : line->PathCreatedObjectList) n += arrow->activeSelf() ? 1 : 0;
    return n;
  }
  // At least one arrow must be showing, since the result is dereferenced without a check. It
  // relies on the list being in path order, so that the last active arrow is the one at the end.
  engine::GameObject& LastShown() const {
    engine::GameObject* last = nullptr;
    for (const auto& arrow : line->PathCreatedObjectList) {
      if (arrow->activeSelf()) last = arrow.get();
    }
    return *last;
  }
};

TEST_F(PathLineTest, ASegmentGetsAnArrowPerTenMetresRoundedToEven) {
  PathLineCreator& l = Route();
  struct Case {
    float length;
    int arrows;
  } const cases[] = {{25, 2}, {35, 4}, {15, 2}, {4.9f, 0}};
  // Length over ten is rounded with halves going to the even number: 2.5 gives 2, 3.5 gives 4, 1.5
  // gives 2 and 0.49 gives 0. Clearing first sets the arrow count back, so each case starts from
  // zero.
  for (const Case c : cases) {
    l.ClearPathWayPrevious();
    l.InstantiateWayPoint({0, 0, 0}, {c.length, 0, 0});
    EXPECT_EQ(l.PoolSizeTemp, c.arrows) << c.length << " m";
    for (int k = 1; k <= c.arrows; ++k) {
      // Arrows sit a tenth of the segment further on than an even split, capped at its end. Two
      // arrows on 25 m get 0.6 and 1.0, which is 15 m and 25 m.
      const float t = std::min(1.0f, 0.1f + static_cast<float>(k) / static_cast<float>(c.arrows));
      EXPECT_NEAR(l.PathCreatedObjectList[k - 1]->transform().position().x, c.length * t, 1e-3) << c.length;
    }
  }
  // Ten or more arrows: the last two share the end point and the one before them keeps a
  // usable heading.
  l.ClearPathWayPrevious();
  l.InstantiateWayPoint({0, 0, 0}, {100, 0, 0});
  ASSERT_EQ(l.PoolSizeTemp, 10);
  // With ten arrows the ninth gets 0.1 + 0.9 = 1 and the tenth is capped from 1.1 to 1, so both
  // stand at 100 m. A direction taken between them would have zero length, hence the check for
  // finite rotations.
  EXPECT_EQ(l.PathCreatedObjectList[8]->transform().position(), l.PathCreatedObjectList[9]->transform().position());
  for (const auto& arrow : l.PathCreatedObjectList) EXPECT_TRUE(physics::IsFinite(arrow->transform().rotation()));
  EXPECT_NEAR(orbit_math::EulerAngles(l.PathCreatedObjectList[0]->transform().rotation()).x, 90, 0.5f);
}

TEST_F(PathLineTest, TheLineFollowsTheMeshAndItsLastArrowSitsOnTheSpotWithItsHeading) {
  Route(5);
  // The small pool of five runs out on this route, and the end arrow must still reach the spot.
  ASSERT_EQ(Shown(), 5) << "a route longer than the pool";
  const engine::Vector3 at = LastShown().transform().position();
  EXPECT_NEAR(at.x, spot->transform().position().x, 1e-3);
  EXPECT_NEAR(at.z, spot->transform().position().z, 1e-3);
  const engine::Vector3 forward = LastShown().transform().rotation() * engine::Vector3{0, 0, 1};
  // The angle of the forward vector from +z towards +x, turned from radians into degrees. It must
  // match the 30 degrees given to the spot in SetUp.
  EXPECT_NEAR(std::atan2(forward.x, forward.z) * 57.29578f, 30, 1) << "the spot's heading";
}

TEST_F(PathLineTest, NearTheSpotTheLineFreezesAfterFiveSeconds) {
  const engine::Vector3 near = spot->transform().position() + engine::Vector3{0, 0, -40};
  Route(20, near);
  ASSERT_GT(Shown(), 0);
  const engine::Vector3 before = line->PathCreatedObjectList[0]->transform().position();
  // Moving 10 m sideways from 40 m away leaves about 41 m to the spot, so the route stays inside
  // the 50 m within which the line freezes. Only the elapsed time differs between the two moves.
  route->transform().SetPosition(near + engine::Vector3{-10, 0, 0});
  game.RunFor(1);
  const engine::Vector3 moved = line->PathCreatedObjectList[0]->transform().position();
  EXPECT_NE(moved, before) << "rebuilt during the first 5 s";
  game.RunFor(5);
  const engine::Vector3 settled = line->PathCreatedObjectList[0]->transform().position();
  route->transform().SetPosition(near);
  game.RunFor(1.5);
  EXPECT_EQ(line->PathCreatedObjectList[0]->transform().position(), settled) << "frozen within 50 m";
}

TEST_F(PathLineTest, NoLineWithoutATargetOrOutsideTheCareerOrMissions) {
  Route();
  ASSERT_GT(Shown(), 0);
  line->TargetPoint = nullptr;
  // A zero position counts as no target, so both the object and the position have to be cleared.
  line->TargetPosition = {};
  line->SearchTargetBestPath();
  EXPECT_EQ(Shown(), 0);

  line->TargetPoint = spot;
  for (int category : {1, 2}) {
    manager->gameModeCategoryIndex = category;
    // With the old arrows cleared, arrows seen a second later could only come from a rebuild in
    // this category.
    line->ClearPathWayPrevious();
    game.RunFor(1);
    EXPECT_EQ(Shown(), 0) << "category " << category;
  }
}

TEST_F(PathLineTest, ARebuildWithoutArrowsOrWithoutTheSpotLeavesTheEndAlone) {
  // At the spot: no segment is long enough for an arrow.
  Route(20, spot->transform().position() + engine::Vector3{0, 0, -3});
  line->SearchTargetBestPath();
  EXPECT_EQ(Shown(), 0);

  // The spot gone between set-ups while a volume asks for the line to the nearest mesh point.
  route->transform().SetPosition(city->spawnPoint->transform().position());
  line->TargetPosition = spot->transform().position();
  line->TargetPoint = nullptr;
  manager->ParkTriggerControllerInScene = nullptr;
  line->SearchTargetBestPath();
  EXPECT_GT(Shown(), 0);
}

TEST_F(PathLineTest, TheVolumeRebuildsOnEveryEntryOfAPlayerTaggedCollider) {
  Route();
  // The trigger gets its route from the manager, not from a reference of its own.
  manager->GPSPrefabInScene = route;
  engine::GameObject& volume = world().CreateObject("GPSVolume");
  volume.AddComponent<physics::BoxCollider>().isTrigger = true;
  auto& trigger = volume.AddComponent<OneShotGPSTrigger>();
  engine::GameObject& body = world().CreateObject("Body");
  auto& collider = body.AddComponent<physics::BoxCollider>();
  for (const char* tag : {"Untagged", "Player", "MyPlayer"}) {
    body.tag = tag;
    line->ClearPathWayPrevious();
    // Called directly, so no physics step or overlap is needed. The line is cleared before each
    // entry, so arrows after the second tagged entry show that the trigger hasn't used itself up.
    trigger.OnTriggerEnter(collider);
    EXPECT_EQ(Shown() > 0, std::string(tag) != "Untagged") << tag;
  }
}

}  // namespace

namespace {

TEST(RouteObjectTemplateTest, CarriesTheLineWithAStoppedAgentAndAPoolOfTwentyArrows) {
  testing_support::GameFixture game;
  engine::GameObject* route = game.world().Instantiate(game.world().resources().LoadTemplate(content::kGPSPath));
  ASSERT_NE(route, nullptr);
  auto* line = route->GetComponent<PathLineCreator>();
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(line->PathCreatePrefab);
  game.RunFrame();
  EXPECT_TRUE(line->PoolActive);
  EXPECT_EQ(line->PathCreatedObjectList.size(), 20u);
  EXPECT_TRUE(line->navMeshAgent->isStopped);
  EXPECT_FLOAT_EQ(line->navMeshAgent->stoppingDistance, 10);
  EXPECT_FALSE(line->FirstCreatePathActive);
  // The flag is still false after one frame and turns true once the line's first five seconds are
  // over.
  game.RunFor(5.1);
  EXPECT_TRUE(line->FirstCreatePathActive);
}

}  // namespace
