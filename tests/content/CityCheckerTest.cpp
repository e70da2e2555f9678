/*
 * Checks the measuring tool that the other city tests rely on, using the small test lot as a known
 * case. CityChecker answers three questions about a world: whether a point is on the navigation
 * mesh, whether a car's box fits at a pose, and whether a route joins two points. The tests ask
 * for a yes at the spawn, bays and traffic paths, and for a no on blocks and at walls.
 */
#include <gtest/gtest.h>

#include "content/CityBuilder.h"
#include "content/CityChecker.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "tests/support/GameFixture.h"

namespace {

class CityCheckerTest : public ::testing::Test {
 protected:
  testing_support::GameFixture game;
  // Members are initialised in the order they are declared, so the city already stands in the
  // world when the checker is made from it.
  content::City city = *content::BuildCity(game.world(), content::kTestLotLayout);
  content::CityChecker check{game.world()};
  const content::CityLayout layout = *content::LoadCityLayout(content::kTestLotLayout);
};

TEST_F(CityCheckerTest, TheSpawnReachesEveryBayAndEachHasRoomForACar) {
  const engine::Transform& spawn = city.spawnPoint->transform();
  EXPECT_TRUE(check.OnNavMesh(spawn.position()));
  EXPECT_TRUE(check.CarBoxFree(spawn.position(), spawn.rotation()));
  for (const engine::Transform* point : city.targetPoints->transform().Children()) {
    EXPECT_TRUE(check.OnNavMesh(point->position()));
    EXPECT_TRUE(check.PathBetween(spawn.position(), point->position()));
    EXPECT_TRUE(check.CarBoxFree(point->position(), point->rotation()));
  }
}

TEST_F(CityCheckerTest, EveryTrafficPathRunsOnTheMeshFromWaypointToWaypoint) {
  for (const engine::Transform* path : city.trafficPaths->transform().Children()) {
    const auto& points = path->Children();
    // Six waypoints give five legs. Writing i + 1 < size() also keeps an empty path out of the
    // loop, where size() - 1 would wrap round to a huge number.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      EXPECT_TRUE(check.OnNavMesh(points[i]->position())) << path->gameObject().name << " " << i;
      EXPECT_TRUE(check.PathBetween(points[i]->position(), points[i + 1]->position()))
          << path->gameObject().name << " " << i;
    }
  }
}

TEST_F(CityCheckerTest, BlocksWallsAndPavementsAreNoPlaceForACar) {
  const engine::Vector3 block = content::CellCentre(layout, 4, 2);  // '#'
  EXPECT_FALSE(check.OnNavMesh(block));
  EXPECT_FALSE(check.CarBoxFree(block, {}));
  // Half over the west wall.
  EXPECT_FALSE(check.CarBoxFree({0.2f, 0, 15}, {}));
  // Its nose into the block's face, and just clear of it; the body rides over the kerb.
  const engine::Vector3 face = block + engine::Vector3{-5, 0, 0};
  // A yaw of 90 turns the car's length along x, towards the block. At 1.5 from the face the front
  // reaches into it and at 2.5 it does not, so half the car's length must lie between the two.
  EXPECT_FALSE(check.CarBoxFree(face + engine::Vector3{-1.5f, 0, 0}, engine::Quaternion::Euler(0, 90, 0)));
  EXPECT_TRUE(check.CarBoxFree(face + engine::Vector3{-2.5f, 0, 0}, engine::Quaternion::Euler(0, 90, 0)));
  // Two roads with only a block between them still connect round it.
  EXPECT_TRUE(check.PathBetween(content::CellCentre(layout, 1, 3), content::CellCentre(layout, 6, 3)));
}

}  // namespace
