/*
 * Builds small navigation meshes from box colliders and checks sampling, paths and area masks on
 * them. An object takes part by carrying a NavMeshSource beside its collider. Build turns what
 * stands in the world into the mesh that the static queries then use, so ground and blocks come
 * first, then Build, then the queries. One test leaves the building to a scene load, and the last
 * checks that an agent stores a path without moving.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "platform/engine/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using engine::Vector3;
using navigation::NavMesh::AllAreas;
using navigation::NavMeshPath;
using navigation::NavMeshPathStatus;

// Each mask bit is 1 shifted by the area's index, which GetAreaFromName gives as 0, 1 and 2 for
// these names.
constexpr int kWalkable = 1 << 0;
constexpr int kNotWalkable = 1 << 1;
constexpr int kJump = 1 << 2;

class NavMeshTest : public ::testing::Test {
 protected:
  testing_support::HeadlessWorld h;

  // A slab whose top lies at y = 0, centred at (x, z).
  void Ground(const char* name, float x, float z, float sizeX, float sizeZ, const char* area = "Walkable") {
    auto& o = h.world().CreateObject(name);
    // The box is 1 high, so a centre at -0.5 brings its top to y = 0.
    o.transform().localPosition = {x, -0.5f, z};
    o.AddComponent<physics::BoxCollider>().size = {sizeX, 1, sizeZ};
    // An unknown name gives -1, so callers must pass one of the three known ones.
    o.AddComponent<navigation::NavMeshSource>().area = navigation::NavMesh::GetAreaFromName(area);
  }

  // A building standing on the ground: its walls block, its roof is out of reach.
  void Block(float x, float z, float size) {
    auto& o = h.world().CreateObject("CityBlock");
    // A height of 4 centred at y = 2 spans 0 to 4, so the block rests on the slab.
    o.transform().localPosition = {x, 2, z};
    o.AddComponent<physics::BoxCollider>().size = {size, 4, size};
    o.AddComponent<navigation::NavMeshSource>();
  }

  // Call it after the last Ground or Block. The tests assert its result, because queries tell
  // nothing without a mesh.
  bool Build() { return navigation::NavMesh::Build(h.world()); }
};

TEST_F(NavMeshTest, AreasByNameAndNoMeshFindsNothing) {
  EXPECT_EQ(navigation::NavMesh::GetAreaFromName("Walkable"), 0);
  EXPECT_EQ(navigation::NavMesh::GetAreaFromName("Not walkable"), 1);
  EXPECT_EQ(navigation::NavMesh::GetAreaFromName("Jump"), 2);
  EXPECT_EQ(navigation::NavMesh::GetAreaFromName("Road"), -1);

  EXPECT_FALSE(navigation::NavMesh::SamplePosition({0, 0, 0}, 10, AllAreas));
  NavMeshPath path;
  EXPECT_FALSE(navigation::NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

TEST_F(NavMeshTest, SamplingByRadiusAndMask) {
  Ground("Lot", 0, 0, 20, 20);
  // The lot covers x from -10 to 10 and the ramp from 10 to 30, so they touch and differ only in
  // area.
  Ground("Ramp", 20, 0, 20, 20, "Jump");
  ASSERT_TRUE(Build());
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    Vector3 centre;
    float radius;
    int mask;
    bool found;
  };
  // The centre at z = -14 lies 4 beyond the lot's edge at z = -10, so a radius of 1 cannot reach
  // it and 6 can. Zero is a valid radius; negative or infinite ones and a centre that is not a
  // number find nothing.
  const Case cases[] = {
      {"on the lot, radius 0", {0, 0, 0}, 0, AllAreas, true},
      {"on the lot, half a metre above", {0, 0.5f, 0}, 0.5f, AllAreas, true},
      {"high above the lot, radius 0", {0, 3, 0}, 0, AllAreas, false},
      {"beyond the edge, small radius", {0, 0, -14}, 1, AllAreas, false},
      {"beyond the edge, large radius", {0, 0, -14}, 6, AllAreas, true},
      {"on the lot, only the jump area", {-5, 0, 0}, 0.5f, kJump, false},
      {"on the ramp, only the jump area", {20, 0, 0}, 0.5f, kJump, true},
      {"on the ramp, only walkable", {25, 0, 0}, 0.5f, kWalkable, false},
      {"no area at all", {0, 0, 0}, 5, 0, false},
      {"negative radius", {0, 0, 0}, -1, AllAreas, false},
      {"infinite radius", {0, 0, 0}, inf, AllAreas, false},
      {"centre not a number", {nan, 0, 0}, 5, AllAreas, false},
  };
  for (const auto& c : cases) {
    const auto hit = navigation::NavMesh::SamplePosition(c.centre, c.radius, c.mask);
    EXPECT_EQ(hit.has_value(), c.found) << c.what;
    if (hit && c.found) {
      // The slack lets a query with radius 0 report a small distance to the mesh.
      EXPECT_LE(hit->distance, c.radius + 0.25f) << c.what;
    }
  }
  const auto edge = navigation::NavMesh::SamplePosition({0, 0, -14}, 6, AllAreas);
  ASSERT_TRUE(edge);
  EXPECT_NEAR(edge->position.z, -10, 1.2f);  // the lot's edge, less the agent's radius and a cell
  EXPECT_NEAR(edge->position.y, 0, 0.05f);  // on the ground, not a cell above it
  // This is the index of the Jump area, not its mask bit, which is 4.
  EXPECT_EQ(navigation::NavMesh::SamplePosition({20, 0, 0}, 0.5f, AllAreas)->area, 2);
}

TEST_F(NavMeshTest, APathGoesRoundABlock) {
  Ground("Lot", 0, 0, 40, 40);
  // Covers -5 to 5 on both axes, right across the straight line between the two points.
  Block(0, 0, 10);
  ASSERT_TRUE(Build());
  NavMeshPath path;
  ASSERT_TRUE(navigation::NavMesh::CalculatePath({-15, 0, 0}, {15, 0, 0}, AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // A straight path has two corners, so a detour needs at least one more.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().x, -15, 0.5f);
  EXPECT_NEAR(path.corners.back().x, 15, 0.5f);
  // No leg cuts through the block: every corner and every leg's midpoint stays outside it.
  for (size_t i = 0; i < path.corners.size(); ++i) {
    const Vector3& a = path.corners[i];
    // No leg starts at the last corner, so it is paired with itself and its midpoint is the
    // corner.
    const Vector3& b = i + 1 < path.corners.size() ? path.corners[i + 1] : a;
    const Vector3 mid = (a + b) * 0.5f;
    EXPECT_FALSE(std::fabs(mid.x) < 5 && std::fabs(mid.z) < 5) << "leg " << i;
  }

  // A second query reuses the same path and replaces what it held.
  ASSERT_TRUE(navigation::NavMesh::CalculatePath({-15, 0, -15}, {-15, 0, 15}, AllAreas, path));
  // The line at x = -15 runs well clear of the block, whose side is at x = -5, so the path is
  // straight and has only its two ends.
  EXPECT_EQ(path.corners.size(), 2u);
}

TEST_F(NavMeshTest, NoCompletePathAcrossAGapOrOverAnExcludedArea) {
  // West ends at x = -2 and East begins at x = 2.
  Ground("West", -12, 0, 20, 20);
  Ground("East", 12, 0, 20, 20);  // a 4 m gap between them
  ASSERT_TRUE(Build());
  NavMeshPath path;
  navigation::NavMesh::CalculatePath({-15, 0, 0}, {15, 0, 0}, AllAreas, path);
  EXPECT_NE(path.status, NavMeshPathStatus::PathComplete);
  // A partial path is allowed, but it must end on the western side, whose edge is at x = -2.
  if (!path.corners.empty()) {
    EXPECT_LT(path.corners.back().x, -1.5f);
  }

  NavMeshPath offMesh;
  // Both slabs end at z = 10, so a goal at z = 60 is far off the mesh.
  EXPECT_FALSE(navigation::NavMesh::CalculatePath({-15, 0, 0}, {0, 0, 60}, AllAreas, offMesh));
  EXPECT_FALSE(navigation::NavMesh::CalculatePath({-15, 0, 0}, {std::nanf(""), 0, 0}, AllAreas, offMesh));
  EXPECT_TRUE(offMesh.corners.empty());
}

TEST_F(NavMeshTest, TheMaskDecidesWhetherAStripCanBeCrossed) {
  Ground("West", -11, 0, 18, 20);
  // Fills x from -2 to 2 and touches both sides, so only its area can keep a path from crossing.
  Ground("Strip", 0, 0, 4, 20, "Not walkable");
  Ground("East", 11, 0, 18, 20);
  ASSERT_TRUE(Build());
  NavMeshPath path;
  navigation::NavMesh::CalculatePath({-15, 0, 0}, {15, 0, 0}, kWalkable | kNotWalkable | kJump, path);
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // Both ends lie on the western side. This shows that the walkable mask works by itself, so the
  // failure below comes from the strip.
  navigation::NavMesh::CalculatePath({-15, 0, 0}, {-5, 0, 5}, kWalkable, path);
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  navigation::NavMesh::CalculatePath({-15, 0, 0}, {15, 0, 0}, kWalkable, path);
  EXPECT_NE(path.status, NavMeshPathStatus::PathComplete);
}

// Reads the mesh in its Start, as the route line does on its first frame.
class StartProbe final : public engine::Component {
 public:
  // Stays empty until Start has run, which tells a probe that never started from one that found no
  // mesh.
  std::optional<bool> found;
  void Start() override { found = navigation::NavMesh::SamplePosition({0, 0, 0}, 0.5f, AllAreas).has_value(); }
};

TEST_F(NavMeshTest, ASceneLoadBuildsTheMeshBeforeAnyStart) {
  // Nothing here calls Build; the load has to do it before the probe's Start samples the ground.
  h.world().scenes().Register(3, "City", [](engine::World& w) {
    auto& ground = w.CreateObject("CityGround");
    ground.transform().localPosition = {0, -0.5f, 0};
    ground.AddComponent<physics::BoxCollider>().size = {30, 1, 30};
    ground.AddComponent<navigation::NavMeshSource>();
    w.CreateObject("Probe").AddComponent<StartProbe>();
  });
  h.world().scenes().Register(4, "Empty", nullptr);
  engine::SceneManager::LoadScene(3);
  h.RunFrames(3);
  auto* probe = h.world().FindObjectOfType<StartProbe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->found, std::optional<bool>(true));
  EXPECT_TRUE(navigation::NavMesh::HasMesh(h.world()));

  // The next scene has no ground, so it has no mesh.
  engine::SceneManager::LoadScene(4);
  h.RunFrames(3);
  EXPECT_FALSE(navigation::NavMesh::HasMesh(h.world()));
  EXPECT_FALSE(navigation::NavMesh::SamplePosition({0, 0, 0}, 5, AllAreas));
}

TEST_F(NavMeshTest, AnAgentKeepsItsSettingsAndPathAndNeverMoves) {
  Ground("Lot", 0, 0, 40, 40);
  ASSERT_TRUE(Build());
  auto& o = h.world().CreateObject("Route");
  o.transform().localPosition = {-10, 0, 0};
  auto& agent = o.AddComponent<navigation::NavMeshAgent>();
  EXPECT_EQ(agent.areaMask, AllAreas);
  NavMeshPath path;
  ASSERT_TRUE(navigation::NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 10}, agent.areaMask, path));
  EXPECT_TRUE(agent.SetPath(path));
  // An empty path is refused, and the path set before stays in place, as the next line checks.
  EXPECT_FALSE(agent.SetPath(NavMeshPath{}));
  EXPECT_EQ(agent.path().corners.size(), path.corners.size());
  h.RunFrames(10);
  // Ten frames with a path set leave the object exactly where it was placed.
  EXPECT_EQ(o.transform().position(), (Vector3{-10, 0, 0}));
}

}  // namespace
