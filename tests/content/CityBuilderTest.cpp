/*
 * Checks the way from layout text to a standing city. The parser tests feed short inline texts to
 * ParseCityLayout and need no world; the builder tests each get a new game fixture and let
 * BuildCity put the test lot into its world. The City that comes back is the way into the scene
 * tree, where the tests check counts, child order, names and tags. Others run the physics to see
 * that ground and walls hold a body, or ask for an unknown layout and expect a log line and no
 * scenery.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "content/CityBuilder.h"
#include "frame/NotificationManager.h"
#include "frame/UIToastMessageController.h"
#include "modes/ParkTriggerGate.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/GameFixture.h"

namespace {

using content::City;
using content::CityLayout;

TEST(CityLayoutTest, ReadsTheGridPathsAndSettings) {
  // The sign # has two readings: the line "# note" outside the grid is skipped, while "#.." inside
  // it is a row of cells. The path line comes after end because its waypoints refer to cells of
  // the grid.
  const auto layout = content::ParseCityLayout(
      "name Small\ncell 12\norigin -30 6\nspawn-yaw 90\n# note\ngrid\n#..\n@.b\nend\npath 1,0 2,0 1,1\n");
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->name, "Small");
  EXPECT_EQ(layout->cellSize, 12);
  EXPECT_EQ(layout->spawnYaw, 90);
  EXPECT_EQ(layout->width(), 3);
  EXPECT_EQ(layout->height(), 2);
  // Rows count from the first grid line and columns from the left, so column 2 of row 1 is the
  // last sign of "@.b". Column 3 lies outside the width of 3 and reads as the null character.
  EXPECT_EQ(layout->At(2, 1), 'b');
  EXPECT_EQ(layout->At(3, 1), '\0');
  ASSERT_EQ(layout->paths.size(), 1u);
  EXPECT_EQ(layout->paths[0].back(), (CityLayout::Cell{1, 1}));
  // A centre is the origin plus the index and a half times the cell size: x is -30 + 1.5 * 12 =
  // -12, and z is 6 + 0.5 * 12 = 12.
  EXPECT_EQ(content::CellCentre(*layout, 1, 0).x, -12);
  EXPECT_EQ(content::CellCentre(*layout, 1, 0).z, 12);
}

TEST(CityLayoutTest, RefusesBrokenLayouts) {
  // Each text is refused for the fault beside it. Related faults share a message: no spawn and two
  // spawns both give "exactly one spawn", and a waypoint on a block or beyond the grid is "not on
  // a road".
  const struct {
    const char* text;
    const char* fault;
  } cases[] = {
      {"grid\n@x\nend\n", "unknown cell"},
      {"grid\n@..\n..\nend\n", "another width"},
      {"grid\n...\nend\n", "exactly one spawn"},
      {"grid\n@@\nend\n", "exactly one spawn"},
      {"grid\n@.\n", "without end"},
      {"cell 0\ngrid\n@.\nend\n", "cell size"},
      {"cell nan\ngrid\n@.\nend\n", "cell size"},
      {"spawn-yaw x\ngrid\n@.\nend\n", "not a number"},
      {"origin 5\ngrid\n@.\nend\n", "origin needs two numbers"},
      {"origin 5 inf\ngrid\n@.\nend\n", "origin needs two numbers"},
      {"grid\n@#\nend\npath 0,0 1,0\n", "not on a road"},
      {"grid\n@.\nend\npath 0,0 5,0\n", "not on a road"},
      {"grid\n@.\nend\npath 0,0\n", "two waypoints"},
      {"grid\n@.\nend\npath 0;0 1,0\n", "not col,row"},
      {"colour red\n", "unknown line"},
      {"name x\n", "no grid"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(content::ParseCityLayout(c.text, &error)) << c.text;
    // Only a fragment of the message is compared, so its wording may grow as long as the fragment
    // stays in it.
    EXPECT_NE(error.find(c.fault), std::string::npos) << c.text << " -> " << error;
  }
}

class CityBuilderTest : public ::testing::Test {
 protected:
  testing_support::GameFixture game;
  engine::World& world() { return game.world(); }
  City Build() {
    auto city = content::BuildCity(world(), content::kTestLotLayout);
    EXPECT_TRUE(city);
    return *city;
  }
};

TEST_F(CityBuilderTest, TheTestLotHoldsEveryKindOfFeature) {
  const City city = Build();
  ASSERT_TRUE(city.spawnPoint);
  ASSERT_TRUE(city.camera);
  EXPECT_EQ(city.surfaces.size(), 2u);
  EXPECT_EQ(city.bays.size(), 4u);
  EXPECT_EQ(city.targetPoints->transform().childCount(), 4);
  EXPECT_EQ(city.gates.size(), 1u);
  EXPECT_EQ(city.trafficLights.size(), 1u);
  EXPECT_EQ(city.startSpots.size(), 1u);
  EXPECT_EQ(city.zones.size(), 1u);
  EXPECT_EQ(city.checkpoints.size(), 1u);
  EXPECT_EQ(city.borders.size(), 4u);
  EXPECT_EQ(city.pedestrians->transform().childCount(), 2);
  EXPECT_EQ(city.trafficPaths->transform().childCount(), 2);
  EXPECT_EQ(city.trafficPaths->transform().GetChild(0)->childCount(), 6);
  EXPECT_NE(world().FindObjectOfType<NotificationManager>(), nullptr);
  EXPECT_NE(world().FindObjectOfType<UIToastMessageController>(), nullptr);

  // The gate's barrier is the volume's sibling at index 1; the light's lamps are its model's
  // children red, yellow, green, and the red one holds a trigger on the road.
  const engine::Transform& gate = city.gates[0]->transform();
  EXPECT_NE(gate.GetChild(0)->gameObject().GetComponent<physics::BoxCollider>(), nullptr);
  EXPECT_EQ(gate.GetChild(1)->gameObject().name, "CityGateBarrier");
  EXPECT_NE(gate.GetChild(0)->gameObject().GetComponent<ParkTriggerGate>(), nullptr);
  const engine::Transform& model = *city.trafficLights[0]->transform().GetChild(0);
  ASSERT_EQ(model.childCount(), 3);
  EXPECT_EQ(model.GetChild(0)->gameObject().name, "CityLampRed");
  EXPECT_EQ(model.GetChild(2)->gameObject().name, "CityLampGreen");
  const engine::Transform& redTrigger = *model.GetChild(0)->GetChild(0);
  EXPECT_TRUE(redTrigger.gameObject().GetComponent<physics::BoxCollider>()->isTrigger);
  // The trigger hangs under the lamp in the tree but has to lie at road height, so its world
  // position is compared, not its local one.
  EXPECT_NEAR(redTrigger.position().y, 0, 1e-4);

  // What a car drives on, kerbs included, is no obstacle; blocks and walls are.
  auto ground = [](const std::string& name) {
    return name == "CityRoad" || name == "CityLot" || name == "CityPavement" || name == "CityKerb";
  };
  int kerbs = 0;
  // A std::function, because the lambda calls itself by name to walk the whole tree below the
  // root.
  std::function<void(const engine::Transform&)> named = [&](const engine::Transform& t) {
    const engine::GameObject& object = t.gameObject();
    EXPECT_NE(object.name.find("City"), std::string::npos) << object.name;
    kerbs += object.name == "CityKerb";
    if (ground(object.name)) {
      EXPECT_EQ(object.tag, "NonObstacle") << object.name;
    }
    // Walls are found by a part of their name, so every object with Wall in it is held to the
    // rule, whatever the rest of the name.
    if (object.name == "CityBlock" || object.name.find("Wall") != std::string::npos) {
      EXPECT_EQ(object.tag.find("NonObstacle"), std::string::npos) << object.name;
    }
    for (const engine::Transform* child : t.Children()) named(*child);
  };
  named(city.root->transform());
  // Without a kerb in the tree the tag check on kerbs would pass without having looked at one.
  EXPECT_GT(kerbs, 0);
}

TEST_F(CityBuilderTest, ABoxDroppedAtTheSpawnRestsOnTheRoadAndTheWallsHoldIt) {
  const City city = Build();
  auto& box = world().CreateObject("Crate");
  // The crate starts 2 above the spawn so that it has to fall and land. Its centre then settles
  // half a unit up, which puts the road's surface at height 0.
  box.transform().localPosition = city.spawnPoint->transform().position() + engine::Vector3{0, 2, 0};
  box.AddComponent<physics::BoxCollider>();
  auto& body = box.AddComponent<physics::Rigidbody>();
  game.RunFor(2);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);
  // Thrown at the west wall, it stops inside the city.
  body.SetVelocity({-30, 0, 0});
  game.RunFor(2);
  // At 30 a second for 2 seconds an unhindered crate could slide up to 60 westwards; the wall
  // along x = 0 has to stop it first.
  EXPECT_GT(box.transform().position().x, 0);
}

TEST_F(CityBuilderTest, AMissingLayoutBuildsNothingAndSaysSo) {
  EXPECT_FALSE(content::BuildCity(world(), "Nowhere"));
  // A refused build must not leave the scenery root behind, half filled.
  EXPECT_EQ(world().Find("CityScenery"), nullptr);
  bool said = false;
  for (const std::string& line : game.log().Lines()) said |= line.find("cities/Nowhere.txt") != std::string::npos;
  EXPECT_TRUE(said);
}

}  // namespace
