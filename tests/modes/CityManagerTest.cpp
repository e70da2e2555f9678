/*
 * Plays the parking city through a running game: each test writes a career or a test drive, loads
 * the city scene, waits for its set-up and then checks the objects built, the log, the saved
 * values and the analytics calls. The set-up takes its mode and level from the stored career, so
 * that has to be written before the city is entered or restarted. One fixture holds the shared
 * helpers, a second adds parameters for levels made on demand, and a third enters the city
 * beforehand and feeds collisions to the crash rule. Tests shape the level list in place, by
 * cutting or padding it, to reach a given level without playing up to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "content/CityBuilder.h"
#include "driving/PathLineCreator.h"
#include "frame/AppValueSceneLoad.h"
#include "frame/UIManager.h"
#include "frame/VehicleDatasetManager.h"
#include "modes/CityBorderTrigger.h"
#include "modes/CityManager.h"
#include "modes/CityPeopleTrigger.h"
#include "modes/ParkLevelController.h"
#include "modes/RadiusCheckController.h"
#include "modes/VehicleCollisionHook.h"
#include "platform/analytics/RecordingAnalyticsClient.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/EnumName.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleControllerSettings.h"
#include "services/AchievementManager.h"
#include "services/RewardEvent.h"
#include "services/UploadOutbox.h"
#include "tests/frame/MenuStartHelpers.h"

namespace {

using Career = ParkLevelController;
using prefs::PlayerPrefs;
using menu_start::Popup;
using menu_start::Screen;

// The game started, then the parking city loaded with the career as the test stores it.
struct CityManagerTest : ::testing::Test {
  testing_support::GameFixture game;

  // A fatal failure here makes gtest skip the test body, so the helpers that dereference the
  // singletons run only after an accepted start.
  void SetUp() override { ASSERT_TRUE(menu_start::StartAccepted(game)); }

  Career& Holder() { return *Career::Instance; }
  // Hands out the live list, not a copy: edits change what the career holds in memory, and a
  // resize can invalidate references to its entries. Call Store afterwards so that the edit is
  // saved together with the mode and level.
  std::vector<Career::SaveLevelDatas>& Levels(int category = 0) {
    return Holder().parkSystem.gameModeCategory[static_cast<size_t>(category)].modeRule.saveLevelDatas;
  }
  // Stores the career with that mode and level.
  void Store(int category, int level) {
    Holder().GameModeCategoryIndex = category;
    Holder().LevelIndex = level;
    Holder().SaveParkSystem(false);
  }
  // Uses EXPECT because gtest's ASSERT macros need a function returning void. The returned
  // reference belongs to the loaded scene, so it must not be used once another scene has replaced
  // the city.
  CityManager& EnterCity() {
    AppValueSceneLoad::Held()->LoadScene(AppValueSceneLoad::Held()->SceneCityIndex);
    // Up once its first set-up has spawned the car and ended.
    EXPECT_TRUE(game.RunUntil(
        [] {
          // Read anew on each poll, since the instance appears only some frames after the load.
          // The car check stops a city that has not spawned anything yet from passing as ready
          // just because its set-up flag is down.
          const CityManager* city = CityManager::Instance.get();
          return city && city->currentVehicleData.VehiclePrefab && !city->GameSetupActive();
        },
        30));
    return *CityManager::Instance;
  }
  // Runs a set-up again and waits for its end.
  void Restart(CityManager& city) {
    // The same CityManager is kept, so references to it stay good across a restart. A timeout in
    // the ASSERT below leaves only this helper; the calling test goes on.
    city.RestartGame();
    ASSERT_TRUE(game.RunUntil([&] { return !city.GameSetupActive(); }, 30));
  }
  engine::GameObject& Car(CityManager& city) { return *city.currentVehicleData.VehiclePrefab; }
  PathLineCreator& Line(CityManager& city) { return *city.GPSPrefabInScene->GetComponent<PathLineCreator>(); }
  RadiusCheckController& Generator(CityManager& city) {
    return *city.GPSPrefabInScene->GetComponent<RadiusCheckController>();
  }
  int ParkedCars() {
    int n = 0;
    // Each match adds 1 through the bool. Only root objects are looked at, and cars already marked
    // for destruction are left out, so the count doesn't depend on when the engine really removes
    // them.
    for (engine::GameObject* root : game.world().Roots()) n += root->tag == "ObstacleCar" && !root->IsPendingDestroy();
    return n;
  }
  // Returns the list by value, so a test may remove points while looping over it; pointers kept
  // from an earlier call go stale then. The parent object has to exist, though it may have no
  // children.
  std::vector<engine::Transform*> TargetPoints() {
    return game.world().Find(content::kCityTargetPointsName)->transform().Children();
  }
  bool IsTargetPoint(const engine::Vector3& at) {
    for (engine::Transform* point : TargetPoints()) {
      // Compared by distance with a centimetre of slack, so small float differences between the
      // stored spot and the point do not matter.
      if (engine::Vector3::Distance(point->position(), at) < 0.01f) return true;
    }
    return false;
  }
  std::vector<analytics::ProgressionEventCall> Progressions() {
    return game.analytics().Of<analytics::ProgressionEventCall>();
  }
  // The attempt as it stands once the engine was started.
  void EngineStarted(CityManager& city) { city.DamageActiveFromStartEngine = true; }
  int Money() { return PlayerPrefs::GetInt("MONEY"); }
  // A resource event of that currency and amount was sent (badge rewards may come beside it).
  bool Earned(const std::string& currency, int amount) {
    for (const auto& call : game.analytics().Of<analytics::ResourceEventCall>()) {
      // The call holds a float. The amounts used here are whole numbers far below 2^24, which a
      // float holds exactly, so plain equality works.
      if (call.currency == currency && call.amount == static_cast<float>(amount)) return true;
    }
    return false;
  }
  int Gold() { return PlayerPrefs::GetInt("GOLD"); }
};

TEST_F(CityManagerTest, AStoredLevelPlaysAsStoredWithItsSpotRouteTargetAndObstacles) {
  Store(0, 1);
  CityManager& city = EnterCity();
  // Index 1 is the second entry of the list. The reference stays valid because a level that is
  // already stored adds nothing to the list.
  const Career::SaveLevelDatas& stored = Levels()[1];
  EXPECT_TRUE(game.log().Contains("LEVEL ->1"));
  // A generated level logs this text with its index, so its absence shows that the stored entry
  // was used.
  EXPECT_FALSE(game.log().Contains("SAVE->"));
  EXPECT_EQ(city.currentSaveLevelData.FinishPosition, stored.FinishPosition);
  ASSERT_TRUE(city.ParkTriggerControllerInScene);
  EXPECT_EQ(city.ParkTriggerControllerInScene->transform().position(), stored.FinishPosition);
  EXPECT_TRUE(game.log().Contains("ICINDE->(12.00, 0.00, 5.00)"));
  // This spot lies on the mesh, so the route line follows the trigger object itself and not just a
  // position.
  EXPECT_EQ(Line(city).TargetPoint, city.ParkTriggerControllerInScene);
  EXPECT_EQ(ParkedCars(), static_cast<int>(stored.obstacles.size()));
  EXPECT_TRUE(game.log().Contains("isDone-->True"));
  // Spawned at the start raised by one metre, then settled on its wheels.
  const engine::Vector3 at = Car(city).transform().position();
  EXPECT_NEAR(at.x, stored.StartPosition.x, 0.3f);
  EXPECT_NEAR(at.z, stored.StartPosition.z, 0.3f);
  EXPECT_FALSE(city.ImmortalActive);
  ASSERT_NE(Screen(), nullptr);
  EXPECT_NE(Screen()->name.find("GamePlay"), std::string::npos);
  ASSERT_FALSE(Progressions().empty());
  const analytics::ProgressionEventCall start{analytics::ProgressionStatus::Start, "CAREER", "S_0", "L_1"};
  // Only the last event is compared, because starting the game may have sent others before it.
  EXPECT_EQ(Progressions().back(), start);
}

// Levels past the stored list are made from the one before, once, and then played from the store.
struct LevelCase {
  // Becomes the suffix of the test's name, so it must be unique and made of characters gtest
  // allows there.
  const char* name;
  int stored;  // levels kept of the editor's three
  int level;
  // Indices expected to be generated, in ascending order, each at least 1 because it is compared
  // with the entry before it.
  std::vector<int> made;
};
struct GeneratedLevelTest : CityManagerTest, ::testing::WithParamInterface<LevelCase> {};

TEST_P(GeneratedLevelTest, AreMadeInOrderFromThePreviousSpotAndKept) {
  const LevelCase& c = GetParam();
  // Cuts the list down to the wanted length. With 0 the career holds no level at all, and the
  // set-up has to bring back the first one itself.
  Levels().resize(static_cast<size_t>(c.stored));
  Store(0, c.level);
  CityManager& city = EnterCity();
  const auto& levels = Levels();
  // Every gap up to the asked level is filled, not just the level played: with 3 stored and level
  // 5 asked, entries 3, 4 and 5 are made and the list ends at 6.
  ASSERT_EQ(levels.size(), static_cast<size_t>(c.level) + 1);
  for (int index : c.made) {
    SCOPED_TRACE(index);
    EXPECT_TRUE(game.log().Contains("SAVE->" + std::to_string(index)));
    const Career::SaveLevelDatas& made = levels[static_cast<size_t>(index)];
    const Career::SaveLevelDatas& before = levels[static_cast<size_t>(index) - 1];
    EXPECT_EQ(made.levelIndex, index);
    // The next level starts where the last one parked, one metre higher so that the car drops onto
    // its wheels.
    EXPECT_EQ(made.StartPosition, (before.FinishPosition + engine::Vector3{0, 1, 0}));
    EXPECT_EQ(made.StartRotation, before.FinishRotation);
    EXPECT_TRUE(IsTargetPoint(made.FinishPosition));
    // Drawn in the ring round the spot before, though the first set-up has no route object yet.
    const float d = engine::Vector3::Distance(made.FinishPosition, before.FinishPosition);
    // Both radii follow the index of the level being made, not the one being played. For index 4
    // the spot lies between 40 and 400 from spot 3, even when level 5 was asked for.
    EXPECT_GT(d, std::min(10.0f * static_cast<float>(index), 200.0f));
    EXPECT_LT(d, 100.0f * static_cast<float>(index));
    EXPECT_TRUE(made.obstacles.empty());
    EXPECT_EQ(made.saveCarName, city.currentVehicleData.vehicleName);
  }
  if (c.stored == 0) {
    EXPECT_EQ(levels[0].obstacles.size(), 2u);  // the editor's first level, parked cars and all
  }
  EXPECT_TRUE(game.log().Contains("LEVEL ->" + std::to_string(c.level)));
  EXPECT_EQ(PlayerPrefs::GetInt("LevelIndex"), c.level);
  EXPECT_EQ(city.ParkTriggerControllerInScene->transform().position(), levels.back().FinishPosition);
  // Played again from the store: nothing is made anew.
  const engine::Vector3 finish = levels.back().FinishPosition;
  game.log().Clear();
  Restart(city);
  EXPECT_FALSE(game.log().Contains("SAVE->"));
  EXPECT_EQ(city.ParkTriggerControllerInScene->transform().position(), finish);
}

INSTANTIATE_TEST_SUITE_P(CityManager, GeneratedLevelTest,
                         ::testing::Values(LevelCase{"TheListsLength", 3, 3, {3}},
                                           LevelCase{"ThreePastTheList", 3, 5, {3, 4, 5}},
                                           LevelCase{"AnEmptyList", 0, 1, {1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CityManagerTest, TheRingGrowsWithTheLevelAndItsInnerRadiusStopsAt200) {
  CityManager& city = EnterCity();
  RadiusCheckController& generator = Generator(city);
  // The outer radius is 100 times the level and the inner one 10 times, held at 200: level 19
  // gives 190, level 20 reaches 200 and level 30 stays there instead of going to 300.
  for (auto [level, outer, inner] : {std::tuple{5, 500.0f, 50.0f}, {19, 1900.0f, 190.0f}, {20, 2000.0f, 200.0f},
                                     {30, 3000.0f, 200.0f}}) {
    SCOPED_TRACE(level);
    // Leaves exactly as many entries as the level's index, so that level is one past the end and
    // has to be generated, which is what sets the radii. The filler entries are copies of level 0.
    Levels().resize(static_cast<size_t>(level), Levels()[0]);
    Store(0, level);
    Restart(city);
    EXPECT_EQ(generator.rangeArea, outer);
    EXPECT_EQ(generator.rangeAreaIgnore, inner);
    if (level == 5) {
      ASSERT_EQ(Levels().size(), 6u);
      // The drawn spot itself is checked for one level only; the other rounds compare just the
      // radii.
      const float d = engine::Vector3::Distance(Levels()[5].FinishPosition, Levels()[4].FinishPosition);
      EXPECT_GT(d, inner);
      EXPECT_LT(d, outer);
    }
  }
}

TEST_F(CityManagerTest, AnEmptyRingTakesTheFarthestPointAndACityWithoutPointsPlaysTheLastStoredLevel) {
  CityManager& city = EnterCity();
  // Only the points within the level 1 ring's inner radius and beyond its outer one remain.
  const engine::Vector3 spot = Levels()[0].FinishPosition;
  engine::Transform* farthest = nullptr;
  for (engine::Transform* point : TargetPoints()) {
    const float d = engine::Vector3::Distance(point->position(), spot);
    // Level 1 draws between 10 and 100 from spot 0. Removing those points empties the ring, while
    // points exactly on a bound or outside it survive.
    if (d > 10 && d < 100) {
      game.world().RemoveAtOnce(&point->gameObject());
    } else if (!farthest || d > engine::Vector3::Distance(farthest->position(), spot)) {
      farthest = point;
    }
  }
  ASSERT_NE(farthest, nullptr);
  // Leaves only level 0, so level 1 has to be made from it with no point in its ring.
  Levels().resize(1);
  Store(0, 1);
  Restart(city);
  ASSERT_EQ(Levels().size(), 2u);
  EXPECT_EQ(Levels()[1].FinishPosition, farthest->position());

  for (engine::Transform* point : TargetPoints()) game.world().RemoveAtOnce(&point->gameObject());
  game.RunFrame();
  // Asks for level 4 with two levels stored. Making level 2 already fails, so nothing is added and
  // both the saved index and the running one fall back to 1, the last entry.
  Store(0, 4);
  game.log().Clear();
  Restart(city);
  EXPECT_TRUE(game.log().Contains("the city has no target point for level 2"));
  EXPECT_EQ(Levels().size(), 2u);
  EXPECT_EQ(PlayerPrefs::GetInt("LevelIndex"), 1);
  EXPECT_EQ(city.levelIndex, 1);
  EXPECT_TRUE(game.log().Contains("LEVEL ->1"));
  EXPECT_EQ(city.ParkTriggerControllerInScene->transform().position(), Levels()[1].FinishPosition);
}

TEST_F(CityManagerTest, OnlyTheLastThreeBuildsKeepTheirParkedCarsAndARestartDuringASetUpIsIgnored) {
  Store(0, 1);
  CityManager& city = EnterCity();
  const int perBuild = static_cast<int>(Levels()[1].obstacles.size());
  // Entering the city was build 1, so the loop starts at 2. The expected count is 2, then 3, then
  // still 3 times the cars of one build: the fourth build has to remove the cars of the first.
  for (int builds = 2; builds <= 4; ++builds) {
    Restart(city);
    game.RunFrame();
    EXPECT_EQ(ParkedCars(), perBuild * std::min(builds, 3)) << builds;
  }
  EXPECT_EQ(city.saveLevelDatas.size(), 3u);
  EXPECT_EQ(city.saveLevelDatas.back().LevelName, "1");

  // A double press of next, or two border volumes in one frame: one set-up.
  game.log().Clear();
  // No frame runs between the two calls, so the first must mark the set-up as running before it
  // returns for the second to be refused.
  city.RestartGame();
  city.RestartGame();
  ASSERT_TRUE(game.RunUntil([&] { return !city.GameSetupActive(); }, 30));
  EXPECT_EQ(game.log().Count("LEVEL ->"), 1);
  EXPECT_EQ(game.log().Count("a set-up is running, the restart is ignored"), 1);
  game.RunFrame();
  EXPECT_EQ(ParkedCars(), perBuild * 3);
}

TEST_F(CityManagerTest, ASpotFarOffTheMeshKeepsTheRouteLinesLastPosition) {
  CityManager& city = EnterCity();
  PathLineCreator& line = Line(city);
  Levels()[0].FinishPosition = {0, 60, 20};  // 60 m above the lot: no mesh within 45
  Store(0, 0);
  // A recognisable value, so that an untouched position can be told from one the set-up has
  // written.
  line.TargetPosition = {1, 2, 3};
  game.log().Clear();
  Restart(city);
  EXPECT_FALSE(line.TargetPoint);
  EXPECT_EQ(line.TargetPosition, (engine::Vector3{1, 2, 3}));
  EXPECT_TRUE(game.log().Contains("DISINDA->(1.00, 2.00, 3.00)"));

  // 3 m above: no mesh within 0.5, the nearest mesh point below becomes the target.
  Levels()[0].FinishPosition = {0, 3, 20};
  Store(0, 0);
  Restart(city);
  EXPECT_FALSE(line.TargetPoint);
  EXPECT_NEAR(line.TargetPosition.z, 20, 0.5f);
  EXPECT_LT(line.TargetPosition.y, 1);
}

TEST_F(CityManagerTest, FreeDriveAndDriftAreImmortalWithoutSpotOrParkedCars) {
  // Pairs a mode with the behaviour preset it has to select: mode 2 with preset 0 and mode 1 with
  // preset 2.
  for (auto [category, preset] : {std::pair{2, 0}, std::pair{1, 2}}) {
    SCOPED_TRACE(category);
    Store(category, 1);
    CityManager& city = EnterCity();
    // Level 1 is stored and logged, yet the start is checked against entry 0: these modes take
    // their start from the first entry, whatever the index says.
    const Career::SaveLevelDatas first = Levels(category)[0];
    EXPECT_TRUE(city.ImmortalActive);
    EXPECT_FALSE(city.ParkTriggerControllerInScene);
    EXPECT_EQ(ParkedCars(), 0);
    EXPECT_TRUE(city.GPSPrefabInScene);
    EXPECT_EQ(city.VehicleSpawnPoint->transform().position(), (first.StartPosition + engine::Vector3{0, 1, 0}));
    EXPECT_EQ(vehicle::VehicleControllerSettings::BehaviorIndex(), preset);
    EXPECT_TRUE(game.log().Contains("LEVEL ->1"));
    AppValueSceneLoad::Held()->LoadScene(0);
    // Waits until the old city is gone. Otherwise the next EnterCity could find the previous
    // instance, already set up, and return it at once.
    ASSERT_TRUE(game.RunUntil([] { return !CityManager::Instance; }, 10));
  }
  // Free drive with no level of its own plays the editor's.
  Levels(2).clear();
  Store(2, 0);
  CityManager& city = EnterCity();
  EXPECT_EQ(city.currentSaveLevelData.StartPosition,
            city.editorParkSystem.gameModeCategory[2].modeRule.saveLevelDatas[0].StartPosition);
  EXPECT_TRUE(city.ImmortalActive);
}

TEST_F(CityManagerTest, ATestDriveIsImmortalEndsAfter120SecondsAndItsBorderSendsTheCarToTheFreeStart) {
  VehicleDatasetManager& vehicles = *VehicleDatasetManager::Instance;
  ASSERT_GE(vehicles.currentVehicleDataset.VehicleData.size(), 2u);
  const VehicleData& testCar = vehicles.currentVehicleDataset.VehicleData[1];
  vehicles.TestVehicleDriveActive = true;
  vehicles.TestVehicleIndex = 1;
  // The test drive names its car by the enum name of its id, while the city reports the record's
  // VehicleName, which is what the check below compares.
  vehicles.TestVehicleName = std::string(engine::EnumName(testCar.vehicleID));
  // Counted before entering, because a test drive must not send a career start event.
  const size_t progressions = Progressions().size();
  CityManager& city = EnterCity();
  const Career::SaveLevelDatas& free = Levels(2)[0];
  EXPECT_TRUE(city.ImmortalActive);
  EXPECT_EQ(city.VehicleSpawnPoint->transform().position(), free.StartPosition);  // not raised
  EXPECT_EQ(city.currentVehicleData.vehicleName, testCar.VehicleName);
  EXPECT_FALSE(city.ParkTriggerControllerInScene);
  EXPECT_EQ(Progressions().size(), progressions);
  EXPECT_TRUE(city.TestVehicleStart);

  // The border: back to the free-drive start, no restart.
  Car(city).transform().SetPosition({50, 0.5f, 50});
  // The trigger's handler is called directly with one of the car's colliders, so the test doesn't
  // depend on driving through the border.
  game.world().FindObjectOfType<CityBorderTrigger>()->OnTriggerEnter(
      *Car(city).GetComponentInChildren<physics::Collider>());
  EXPECT_FALSE(city.GameSetupActive());
  EXPECT_EQ(Car(city).transform().position(), free.StartPosition);

  // The two waits bracket the limit: still active after 119 seconds, ended after 121. The extra
  // second further down gives the end screen time to appear.
  game.RunFor(119);
  EXPECT_TRUE(vehicles.TestVehicleDriveActive);
  game.RunFor(2);
  EXPECT_FALSE(vehicles.TestVehicleDriveActive);
  game.RunFor(1);
  ASSERT_NE(Screen(), nullptr);
  EXPECT_NE(Screen()->name.find("TestDriveEnd"), std::string::npos);
}

TEST_F(CityManagerTest, AMissingTemplateEndsItsLoadAtOnce) {
  // A parked car without its template is left out.
  game.world().resources().Unregister("AICars/Jeep");
  Store(0, 1);
  EnterCity();
  EXPECT_TRUE(game.log().Contains("no template AICars/Jeep, the obstacle is skipped"));
  // One car fewer than stored: only the obstacle with the missing template is dropped and the
  // others are still placed.
  EXPECT_EQ(ParkedCars(), static_cast<int>(Levels()[1].obstacles.size()) - 1);
  // Restarting keeps the car already spawned: only the next city spawns anew.
  const auto& records = VehicleDatasetManager::Instance->currentVehicleDataset.VehicleData;
  ASSERT_GE(records.size(), 2u);
  // Selects the second car and then removes its template, so the next city has to fall back to
  // record 0.
  ASSERT_TRUE(VehicleDatasetManager::Instance->SetSelectedVehicleIndex(1));
  game.world().resources().Unregister("Vehicles/" + records[1].VehicleResourcesName);
  AppValueSceneLoad::Held()->LoadScene(0);
  ASSERT_TRUE(game.RunUntil([] { return !CityManager::Instance; }, 10));
  CityManager& again = EnterCity();
  EXPECT_TRUE(game.log().Contains("the first car of the collection drives"));
  EXPECT_EQ(again.currentVehicleData.vehicleName, records[0].VehicleName);

  // Without even that, back to the menu instead of waiting for ever.
  game.world().resources().Unregister("Vehicles/" + records[0].VehicleResourcesName);
  AppValueSceneLoad::Held()->LoadScene(0);
  ASSERT_TRUE(game.RunUntil([] { return !CityManager::Instance; }, 10));
  // Loads the scene directly instead of through EnterCity, whose wait for a spawned car could not
  // succeed here.
  AppValueSceneLoad::Held()->LoadScene(1);
  ASSERT_TRUE(game.RunUntil([&] { return game.log().Contains("no car template can be loaded, back to the menu"); }, 30));
  EXPECT_TRUE(game.RunUntil([&] { return game.world().scenes().activeSceneBuildIndex() == 0; }, 30));
}

TEST_F(CityManagerTest, StoredLevelsThatCannotBePlayedAreReplaced) {
  // Out of the city: the editor has level 1, so its is played (and the store keeps the text).
  Levels()[1].FinishPosition = {5000, 0, 0};
  // A number outside the named kinds, as a stored text may carry. The editor's entry is played
  // instead, so this value first matters in the later part of the test.
  Levels()[1].obstacles[0].obstacleName = static_cast<Career::ObstacleNames>(99);
  Store(0, 1);
  CityManager& city = EnterCity();
  EXPECT_TRUE(game.log().Contains("stored level 1 lies outside the city, the editor's is played"));
  EXPECT_EQ(city.ParkTriggerControllerInScene->transform().position(),
            city.editorParkSystem.gameModeCategory[0].modeRule.saveLevelDatas[1].FinishPosition);

  // Far off, and past the editor's levels: made anew from the level before and stored.
  Levels()[1].obstacles[0].obstacleName = static_cast<Career::ObstacleNames>(99);
  Levels()[1].FinishPosition = Levels()[0].FinishPosition;
  // Pads the list to five with copies of entry 1, so levels 3 and 4 both carry obstacle kind 99
  // and park at level 0's spot. Level 3 is used for the obstacle check at the end.
  Levels().resize(5, Levels()[1]);
  Levels()[4].StartPosition.x = 1e30f;  // a hand-edited text; NaN cannot be stored
  Store(0, 4);
  game.log().Clear();
  Restart(city);
  EXPECT_TRUE(game.log().Contains("stored level 4 lies outside the city, it is made anew"));
  EXPECT_TRUE(game.log().Contains("SAVE->4"));
  // The bad entry is replaced in its place and not appended, so the length stays 5 and level 4
  // continues from level 3's spot.
  ASSERT_EQ(Levels().size(), 5u);
  EXPECT_EQ(Levels()[4].StartPosition, (Levels()[3].FinishPosition + engine::Vector3{0, 1, 0}));
  EXPECT_TRUE(IsTargetPoint(Levels()[4].FinishPosition));

  // An obstacle name out of the list is skipped.
  Store(0, 3);
  game.log().Clear();
  Restart(city);
  EXPECT_TRUE(game.log().Contains("obstacle kind 99 is not a parked car, skipped"));
}

TEST_F(CityManagerTest, ATestCarOutsideTheCollectionDrivesTheSelectedCar) {
  VehicleDatasetManager& vehicles = *VehicleDatasetManager::Instance;
  vehicles.TestVehicleDriveActive = true;
  // Neither the index nor the name matches a record, so no lookup can succeed and the player's
  // selected car is used.
  vehicles.TestVehicleIndex = 99;
  vehicles.TestVehicleName = "NoSuchCar/../x";
  CityManager& city = EnterCity();
  const int selected = vehicles.GetSelectedVehicleIndex();
  EXPECT_EQ(city.currentVehicleData.vehicleName,
            vehicles.currentVehicleDataset.VehicleData[static_cast<size_t>(selected)].VehicleName);
}

// Collisions reach the rule as the car's controller reports them.
struct AttemptTest : CityManagerTest {
  CityManager* city = nullptr;
  engine::GameObject* wall = nullptr;

  void SetUp() override {
    CityManagerTest::SetUp();
    // The pointer stays good across Restart, which keeps the same object; loading another scene
    // would leave it dangling.
    city = &EnterCity();
    wall = &game.world().CreateObject("Wall");
  }
  // Builds the collision by hand and passes it to the hook, so physics plays no part. The same
  // wall is used for each hit and only its tag changes.
  void Hit(const std::string& tag) {
    wall->tag = tag;
    physics::Collision collision;
    collision.gameObject = wall;
    collision.transform = &wall->transform();
    VehicleCollisionHook::OnCollisionEnter(*Car(*city).GetComponent<vehicle::VehicleController>(), collision);
  }
  bool Frozen() { return Car(*city).GetComponent<physics::Rigidbody>()->isKinematic; }
};

TEST_F(AttemptTest, CrashesCountAfterTheEngineOnlyOnceIn2SecondsAndNeverForNonObstacles) {
  // Before the engine flag is set, neither a crash nor a finish has any effect.
  Hit("ObstacleCar");
  city->GameFinish(true);
  EXPECT_EQ(city->CarCrashCount, 0);
  EXPECT_FALSE(city->GameWin);

  EngineStarted(*city);
  // The second tag merely contains the word, so the exemption works on part of a tag. An untagged
  // object does count, as the hits further down show.
  for (const char* tag : {"NonObstacle", "GroundNonObstacleSlab"}) Hit(tag);
  EXPECT_EQ(city->CarCrashCount, 0);
  Hit("ObstacleCar");
  game.RunFor(1.9);
  Hit("Untagged");
  EXPECT_EQ(city->CarCrashCount, 1);
  // Now 2.1 seconds after the counted hit but only 0.2 after the ignored one. That this hit counts
  // shows that an ignored hit does not start the wait again.
  game.RunFor(0.2);
  Hit("Untagged");
  EXPECT_EQ(city->CarCrashCount, 2);

  city->ImmortalActive = true;
  // Lets the 2-second wait run out first, so only immortality can explain why the next hit isn't
  // counted.
  game.RunFor(2.1);
  Hit("ObstacleCar");
  EXPECT_EQ(city->CarCrashCount, 2);
}

TEST_F(AttemptTest, TheFirstLossOffersTheContinueAndAfterItALossPays200) {
  EngineStarted(*city);
  const int money = Money();
  // Each hit is followed by more than 2 seconds so that all three count; the third ends the
  // attempt.
  for (int i = 0; i < 3; ++i) {
    Hit("ObstacleCar");
    game.RunFor(2.1);
  }
  EXPECT_TRUE(city->GameEndActive);
  EXPECT_TRUE(Frozen());
  EXPECT_EQ(Money(), money);
  ASSERT_NE(Popup(), nullptr);
  EXPECT_NE(Popup()->name.find("UIPopupGameEndContinue"), std::string::npos);

  // The continue's grant, as the video's end brings it.
  city->CarCrashCount = 0;
  UIManager::Instance->UIPopupDestroyPrefabTransform();
  Car(*city).GetComponent<physics::Rigidbody>()->isKinematic = false;
  city->GameEndActive = false;
  // Parked under the popup would have won; while ended it does not.
  const size_t progressions = Progressions().size();
  for (int i = 0; i < 3; ++i) {
    Hit("ObstacleCar");
    game.RunFor(2.1);
  }
  EXPECT_EQ(Money(), money + 200);
  EXPECT_EQ(city->TotalReward, 200);
  EXPECT_EQ(city->CarCrashReward, 0);
  EXPECT_EQ(Popup(), nullptr);
  ASSERT_NE(Screen(), nullptr);
  EXPECT_NE(Screen()->name.find("GameEnd"), std::string::npos);
  ASSERT_EQ(Progressions().size(), progressions + 1);
  EXPECT_EQ(Progressions().back().status, analytics::ProgressionStatus::Fail);

  // A win while the attempt is ended is ignored.
  city->GameEndActive = true;
  city->GameFinish(true);
  EXPECT_FALSE(city->GameWin);
  EXPECT_EQ(Money(), money + 200);
}

TEST_F(AttemptTest, AWinPaysTheLevelAndTheCrashesLeftAdvancesAndReportsTheNextLevel) {
  struct Case {
    int level, crashes, paid;
  };
  // Pay is twice (500 + 65 per level) plus 100 for each of three crashes not used. Level 0 without
  // a crash gives 1000 + 300; level 10 with one crash gives 2300 + 200. Level 72 would give 10360
  // by that sum, but 10000 + 100 is expected, so the level part has a ceiling.
  for (const Case c : {Case{0, 0, 1300}, Case{10, 1, 2500}, Case{72, 2, 10100}}) {
    SCOPED_TRACE(c.level);
    // Two entries past the index, so the level after the win is already stored and need not be
    // generated.
    Levels().resize(static_cast<size_t>(c.level) + 2, Levels()[0]);
    Store(0, c.level);
    Restart(*city);
    EngineStarted(*city);
    city->CarCrashCount = c.crashes;
    // Cleared after the restart, whose own start event would otherwise be counted with the two
    // sent by the win.
    game.analytics().Clear();
    city->GameFinish(true);
    EXPECT_TRUE(city->GameWin);
    EXPECT_EQ(city->TotalReward, c.paid);
    EXPECT_TRUE(Earned("PelkMoney", c.paid));
    EXPECT_EQ(PlayerPrefs::GetInt("LevelIndex"), c.level + 1);
    EXPECT_EQ(city->levelIndex, c.level + 1);
    const auto events = Progressions();
    ASSERT_EQ(events.size(), 2u);
    // Both events name the level after the one just won: winning level 0 sends a start and then a
    // complete, each with L_1.
    const std::string next = "L_" + std::to_string(c.level + 1);
    EXPECT_EQ(events[0].status, analytics::ProgressionStatus::Start);
    EXPECT_EQ(events[0].progression3, next);
    EXPECT_EQ(events[1].status, analytics::ProgressionStatus::Complete);
    EXPECT_EQ(events[1].progression3, next);
    game.RunFor(1);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_NE(Screen()->name.find("GameEnd"), std::string::npos);
  }
}

TEST_F(AttemptTest, AWinThatCompletesASeasonPaysTheSeasonAndRaisesItsBadges) {
  Levels().resize(12, Levels()[0]);
  // Level 9 is the last of season 0, so winning it moves the career on to season 1.
  Store(0, 9);
  Restart(*city);
  EngineStarted(*city);
  game.analytics().Clear();
  city->GameFinish(true);
  EXPECT_TRUE(city->SeasonUnlock);
  // The level's own pay is 2 * 1085 + 300 = 2470. The season's 10000 is sent as a separate event
  // and is not part of this sum.
  EXPECT_TRUE(Earned("PelkMoney", 2 * (500 + 9 * 65) + 300));
  EXPECT_TRUE(Earned("RozoZiru", 50));
  EXPECT_TRUE(Earned("PelkMoney", 10000));
  EXPECT_TRUE(game.log().Contains("NextParkDataParameter -> CheckSeasonReward -> lastSeasonIndex -> 0"));
  EXPECT_EQ(city->seasonIndex, 1);
  const auto& raised = AchievementManager::Instance->raisedAchievements;
  for (AchievementsID id : {AchievementsID::BadgeExperienced, AchievementsID::BadgeEnthusiastic,
                            AchievementsID::BadgeMasterDriver}) {
    EXPECT_NE(std::find(raised.begin(), raised.end(), id), raised.end()) << static_cast<int>(id);
  }
}

TEST_F(AttemptTest, AFirstWinWaitsForTheAccountAsItsLevelsEventWithItsSeasonAndAReplayPaysAsBefore) {
  Levels().resize(12, Levels()[0]);
  Store(0, 9);
  Restart(*city);
  EngineStarted(*city);
  city->GameFinish(true);
  const auto entry = UploadOutbox::Find("Reward:Level:9");
  ASSERT_TRUE(entry);
  const auto event = RewardEvent::FromOutbox(entry->key, entry->value);
  ASSERT_TRUE(event);
  // The stored event joins what analytics reports separately: 2470 for the level and 10000 for the
  // season make 12470.
  EXPECT_EQ(event->money, city->TotalReward + 10000);
  EXPECT_EQ(event->gold, 50);
  // Level 9 counts as the tenth level won, index plus one. A later win of a lower level must leave
  // this number as it is.
  EXPECT_EQ(PlayerPrefs::GetInt("CareerLevelsWonHere"), 10);

  // A level of a season played again is not the level's first win here: it pays as any win.
  Store(0, 3);
  Restart(*city);
  EngineStarted(*city);
  city->GameFinish(true);
  EXPECT_TRUE(city->GameWin);
  // Level 3 without crashes pays 2 * 695 + 300 = 1690. The recording still holds the first win's
  // 2470, but the differing amount keeps that event from meeting this check.
  EXPECT_TRUE(Earned("PelkMoney", city->TotalReward));
  EXPECT_FALSE(UploadOutbox::Find("Reward:Level:3"));
  EXPECT_EQ(PlayerPrefs::GetInt("CareerLevelsWonHere"), 10);
}

TEST_F(AttemptTest, ATouchedPedestrianCountsInTheCareerOnlyAndCriesOnlyWithClips) {
  EngineStarted(*city);
  PlayerPrefs::SetString("SoundIndex", "1");
  physics::Collider* body = nullptr;
  // Looks for a collider whose tag contains the word, not one that equals it; if several match,
  // the last one is used.
  for (physics::Collider* c : Car(*city).GetComponentsInChildren<physics::Collider>()) {
    if (c->gameObject().tag.find("Player") != std::string::npos) body = c;
  }
  ASSERT_NE(body, nullptr);
  std::vector<CityPeopleTrigger*> people = game.world().FindObjectsOfType<CityPeopleTrigger>();
  ASSERT_GE(people.size(), 3u);

  CityPeopleTrigger& crying = *people[0];
  crying.OnTriggerEnter(*body);
  EXPECT_EQ(city->CarCrashCount, 1);
  EXPECT_TRUE(crying.gameObject().GetComponent<audio::AudioSource>()->isPlaying());
  // Just past 3 seconds, when the pedestrian should be gone. It is the parent object that is
  // switched off, so the whole figure disappears and not only its trigger.
  game.RunFor(3.1);
  EXPECT_FALSE(crying.transform().parent()->gameObject().activeSelf());

  // No clips: silent, but gone all the same.
  CityPeopleTrigger& silent = *people[1];
  // Both lists are emptied so that no clip is left, whichever kind of pedestrian this is.
  silent.manSounds.clear();
  silent.womanSounds.clear();
  silent.OnTriggerEnter(*body);
  EXPECT_EQ(city->CarCrashCount, 2);
  EXPECT_FALSE(silent.gameObject().GetComponent<audio::AudioSource>()->isPlaying());
  game.RunFor(3.1);
  EXPECT_FALSE(silent.transform().parent()->gameObject().activeSelf());

  // Only the mode is changed, without a new set-up, and immortality isn't switched on here. The
  // unchanged count therefore comes from the mode itself.
  city->gameModeCategoryIndex = 2;  // free drive: a touched pedestrian only vanishes
  people[2]->OnTriggerEnter(*body);
  EXPECT_EQ(city->CarCrashCount, 2);
}

}  // namespace
