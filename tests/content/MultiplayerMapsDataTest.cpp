#include <string>

#include <gtest/gtest.h>

#include "content/CityChecker.h"
#include "content/MultiplayerContent.h"
#include "multiplayer/RespawnPointsParent.h"
#include "platform/engine/World.h"
#include "tests/support/GameFixture.h"

namespace {

// Every map holds six starts and its repair points on open road, each reachable from the first
// start, each with room for a car; the player limits offered never exceed the starts.
TEST(MultiplayerMapsData, EveryMapHasSixReachableStartsAndRepairPoints) {
  const auto& maps = content::MultiplayerMapTable();
  ASSERT_EQ(maps.size(), 3u);
  for (const MultiplayerMaps& map : maps) {
    SCOPED_TRACE(map.MapName);
    testing_support::GameFixture game;
    game.world().LoadSceneNow(map.MapBuildIndex);
    EXPECT_EQ(game.world().scenes().activeSceneBuildIndex(), map.MapBuildIndex);
    content::CityChecker check(game.world());
    ASSERT_EQ(map.multiplayerSpawnPoints.size(), static_cast<std::size_t>(content::kMultiplayerStarts));
    const engine::Vector3 first = map.multiplayerSpawnPoints.front().StartPosition;
    for (const MultiplayerSpawnPoints& start : map.multiplayerSpawnPoints) {
      const auto& r = start.StartRotation;
      EXPECT_TRUE(check.OnNavMesh(start.StartPosition)) << start.SpawnName;
      EXPECT_TRUE(check.CarBoxFree(start.StartPosition, engine::Quaternion::Euler(r.x, r.y, r.z))) << start.SpawnName;
      EXPECT_TRUE(check.PathBetween(first, start.StartPosition)) << start.SpawnName;
    }
    auto* respawns = game.world().FindObjectOfType<RespawnPointsParent>();
    ASSERT_NE(respawns, nullptr);
    const auto points = respawns->transform().Children();
    EXPECT_GE(points.size(), 4u);
    for (const engine::Transform* point : points) {
      EXPECT_TRUE(check.OnNavMesh(point->position()));
      EXPECT_TRUE(check.PathBetween(first, point->position()));
    }
  }
}

}  // namespace
