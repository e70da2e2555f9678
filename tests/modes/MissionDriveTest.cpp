#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "content/GamePlayTemplates.h"
#include "content/ModeStoriesTemplates.h"
#include "driving/HudNavigationSystemController.h"
#include "driving/UIGamePlay.h"
#include "frame/AppValueFlags.h"
#include "frame/AppValueSceneLoad.h"
#include "modes/AIPeopleModeController.h"
#include "modes/CityModeManager.h"
#include "modes/CityPeopleTrigger.h"
#include "modes/EnvironmentalController.h"
#include "modes/ModeStoriesController.h"
#include "modes/ModeTriggerController.h"
#include "platform/hud/NavigationSystem.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/support/CarDriver.h"
#include "tests/support/CityTestHelpers.h"
#include "texts/LanguageManager.h"

namespace {

using K = ModeMissionList;
using S = ModeStoriesList;
using Level = ModeStoriesController::SaveLevelDatas;
using engine::Vector3;
using prefs::PlayerPrefs;

// Where the mission city puts the car: in the lot south of the centre crossing, facing north,
// with the Cargo spot 30 m ahead and the lot's way out onto the east-west avenue (z = 0) 55 m
// ahead.
constexpr Vector3 kSpawn{30, 0.3f, -60};
constexpr Vector3 kCargoSpot{30, 0, -30};
// In the lot, 50 m straight ahead of the spawn.
constexpr Vector3 kAhead{30, 0, -10};

// Missions driven for real in the mission city: the car is worked through the driving
// screen's widgets with the joystick scheme, the mission offered by its story and accepted
// on the screen.
struct MissionDriveTest : ::testing::Test {
  testing_support::GameFixture game;
  CityModeManager* manager = nullptr;

  void SetUp() override {
    ASSERT_TRUE(menu_start::StartAccepted(game));
    ASSERT_TRUE(testing_support::EnterMissionCity(game));
    manager = CityModeManager::Instance.get();
    ASSERT_NE(Screen(), nullptr);
    // The driver follows its route blind: a crash into traffic would be the driver's.
    if (auto* traffic = game.world().FindObjectOfType<EnvironmentalController>()) testing_support::SwitchOffTraffic(*traffic);
    StartDriving();
  }

  UIGamePlay* Screen() {
    engine::GameObject* shown = menu_start::Screen();
    return shown ? shown->GetComponent<UIGamePlay>() : nullptr;
  }
  vehicle::VehicleController& Car() {
    return *manager->currentVehicleData.VehiclePrefab->GetComponent<vehicle::VehicleController>();
  }
  // Belt, engine, P to D: the car in hand, also one swapped in for a mission.
  void StartDriving() {
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "SafetyBeltButton"));
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "StartEngineButton"));
    ASSERT_TRUE(Car().engineRunning);
    Screen()->GearScrollbar->SetValue(0.41f);
    Screen()->GearScrollbar->SetValue(0);
    game.RunFor(0.5);
  }
  // Follows the route in the car in hand until the mission ends; the place where that car
  // last stood (it may be gone then, when it was swapped in).
  Vector3 Drive(const std::vector<Vector3>& route, float kmh, double maxSeconds) {
    const engine::Ref<engine::GameObject> driven = manager->currentVehicleData.VehiclePrefab;
    Vector3 stood = driven->transform().position();
    testing_support::CarDriver driver(*Screen(), Car(), [&] {
      game.RunFrame();
      if (driven) stood = driven->transform().position();
    });
    driver.StopWhen([this] { return !manager->GameModeStartActive; });
    driver.Follow(route, kmh, maxSeconds);
    return stood;
  }

  ModeStoriesController::ModeStoriesCategory& Story(S s) {
    return ModeStoriesController::Instance->modeStories.modeStoriesCategory[static_cast<size_t>(s)];
  }
  // The level as the story's next, offered as its spot would, and accepted on the screen.
  bool Start(S s, const Level& level) {
    Story(s).CurrentModeLevelIndex = 0;
    Story(s).modeRule.saveLevelDatas[0] = level;
    manager->UIModeCheck(s);
    if (!menu_start::PressIn(menu_start::Screen(), "AcceptButton")) return false;
    return game.RunUntil([&] { return manager->GameModeStartActive; }, 5);
  }
  // True for a win, false for a loss, after the end; none while the mission runs.
  std::optional<bool> Result() {
    if (game.log().Contains("MODE BITTI ->True")) return true;
    if (game.log().Contains("MODE BITTI ->False")) return false;
    return std::nullopt;
  }
  bool Won(S s) {
    return Result() == true && Story(s).CurrentModeLevelIndex == 1 &&
           Screen()->ModeGameFinishText->text == LanguageManager::Instance->MissionSuccess;
  }
  float ToFinish() { return engine::Vector3::Distance(Car().transform().position(), manager->currentSaveLevelDatas->FinishPosition); }
};

Level At(K kind, const Vector3& finish) {
  Level level;
  level.StartPosition = kSpawn;
  level.FinishPosition = finish;
  level.modeMissions.modeMissionList = kind;
  return level;
}

// The kinds won or lost on the way to a finish straight ahead of the car.
struct AheadCase {
  const char* name;
  K kind;
  void (*set)(ModeStoriesController::ModeMissions&);
  float kmh;
  bool wins;
  bool endsAtTheFinish;
  friend void PrintTo(const AheadCase& c, std::ostream* os) { *os << c.name; }
};

struct FinishAheadTest : MissionDriveTest, ::testing::WithParamInterface<AheadCase> {};

TEST_P(FinishAheadTest, DrivenStraightToTheFinish) {
  const AheadCase& c = GetParam();
  Level level = At(c.kind, kAhead);
  c.set(level.modeMissions);
  ASSERT_TRUE(Start(S::Cinema, level));
  Drive({kAhead + Vector3{0, 0, 20}}, c.kmh, 30);
  ASSERT_TRUE(Result().has_value()) << "still running " << ToFinish() << " m short";
  EXPECT_EQ(*Result(), c.wins);
  EXPECT_EQ(game.log().Count("MODE BITTI ->"), 1);
  if (c.endsAtTheFinish) {
    EXPECT_LT(ToFinish(), 5.5f);
  } else {
    EXPECT_GT(ToFinish(), 10);
  }
  EXPECT_EQ(Won(S::Cinema), c.wins);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FinishAheadTest,
    ::testing::Values(
        AheadCase{"DurationInTime", K::Duration, [](auto& m) { m.MaxTime = 20; }, 25, true, true},
        AheadCase{"DurationTooLate", K::Duration, [](auto& m) { m.MaxTime = 2; }, 25, false, false},
        AheadCase{"NotToCrash", K::NotToCrash, [](auto& m) { m.NotToCrash = true; }, 25, true, true},
        AheadCase{"AverageSpeedHeld", K::AverageSpeed,
                  [](auto& m) {
                    m.ReachAverageSpeed = 12;
                    m.ReachAverageSpeedTimer = 20;
                  },
                  30, true, true},
        AheadCase{"AverageSpeedTooSlow", K::AverageSpeed,
                  [](auto& m) {
                    m.ReachAverageSpeed = 30;
                    m.ReachAverageSpeedTimer = 20;
                  },
                  20, false, true},
        AheadCase{"EnterRadarFastEnough", K::EnterRadar,
                  [](auto& m) {
                    m.EnterRadarTargetSpeed = 20;
                    m.EnterRadarMaxTime = 20;
                  },
                  30, true, true},
        AheadCase{"EnterRadarTooSlow", K::EnterRadar,
                  [](auto& m) {
                    m.EnterRadarTargetSpeed = 40;
                    m.EnterRadarMaxTime = 20;
                  },
                  25, false, true}),
    [](const ::testing::TestParamInfo<AheadCase>& info) { return std::string(info.param.name); });

// Out of the lot onto the avenue, standing at (70, 0) facing east, with 530 m of it ahead.
void OntoTheAvenue(MissionDriveTest& t) {
  testing_support::CarDriver driver(*t.Screen(), t.Car(), [&t] { t.game.RunFrame(); });
  ASSERT_TRUE(driver.Follow(driver.RouteInto({70, 0, 0}, 90, 15), 20, 40, 1.5f));
}

struct AvenueCase {
  const char* name;
  K kind;
  void (*set)(ModeStoriesController::ModeMissions&);
  friend void PrintTo(const AvenueCase& c, std::ostream* os) { *os << c.name; }
};
struct AvenueTest : MissionDriveTest, ::testing::WithParamInterface<AvenueCase> {};

TEST_P(AvenueTest, TheSpeedIsReachedOrHeldOnTheAvenue) {
  OntoTheAvenue(*this);
  Level level = At(GetParam().kind, {});
  GetParam().set(level.modeMissions);
  ASSERT_TRUE(Start(S::Cinema, level));
  Drive({{560, 0, 0}}, 60, 20);
  ASSERT_TRUE(Result().has_value());
  EXPECT_TRUE(Won(S::Cinema));
  EXPECT_GE(Car().speed, 30);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AvenueTest,
                         ::testing::Values(AvenueCase{"ReachSpeed", K::ReachSpeed,
                                                      [](auto& m) {
                                                        m.ReachSpeed = 45;
                                                        m.ReachSpeedMaxTime = 12;
                                                      }},
                                           AvenueCase{"TimeToStaySpeed", K::TimeToStaySpeed,
                                                      [](auto& m) {
                                                        m.TimeToStayTargetSpeed = 30;
                                                        m.ReachTimeToStay = 3;
                                                        m.TimeToStaySpeedMaxTime = 15;
                                                      }}),
                         [](const ::testing::TestParamInfo<AvenueCase>& info) { return std::string(info.param.name); });

// Out of the lot, east along the avenue past the indicator checkpoint at (60, 0), right into
// the street at x = 120 and down to the finish: the finish lies to the right at the checkpoint.
struct TrafficRulesTest : MissionDriveTest, ::testing::WithParamInterface<bool> {};

TEST_P(TrafficRulesTest, WonWithTheRightIndicatorAndLostWithoutItAtTheCheckpoint) {
  const bool signal = GetParam();
  const Vector3 finish{120, 0, -40};
  Level level = At(K::TrafficRules, finish);
  level.modeMissions.TrafficRules = true;
  ASSERT_TRUE(Start(S::Cinema, level));
  if (signal) {
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "RightLightButton"));
  }
  ASSERT_EQ(Car().indicatorsOn, signal ? vehicle::IndicatorsOn::Right : vehicle::IndicatorsOn::Off);
  // North out of the lot, right onto the avenue, right again at the crossing.
  const std::vector<Vector3> route{{30, 0, -12}, {42, 0, 0}, {108, 0, 0}, {120, 0, -12}, finish};
  Drive(route, 20, 60);
  ASSERT_TRUE(Result().has_value()) << "stuck " << ToFinish() << " m short";
  if (signal) {
    EXPECT_TRUE(Won(S::Cinema));
    EXPECT_LT(ToFinish(), 5.5f);
  } else {
    EXPECT_FALSE(*Result());
    // Failed at the checkpoint, on the avenue.
    EXPECT_NEAR(Car().transform().position().x, 60, 4);
  }
}

INSTANTIATE_TEST_SUITE_P(Indicator, TrafficRulesTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Right" : "Off");
                         });

TEST_F(MissionDriveTest, ANotToCrashMissionIsLostByARealCrash) {
  Level level = At(K::NotToCrash, kAhead);
  level.modeMissions.NotToCrash = true;
  ASSERT_TRUE(Start(S::Cinema, level));
  // Across the lot into the kerb and the block east of it.
  Drive({{45, 0, -55}, {90, 0, -55}}, 15, 15);
  ASSERT_TRUE(Result().has_value());
  EXPECT_FALSE(*Result());
  EXPECT_GT(Car().transform().position().x, 45);
  EXPECT_EQ(Screen()->ModeGameFinishText->text, LanguageManager::Instance->MissionFailed);
}

// The chase kinds: a chaser far off cannot reach the car in the time, so holding out wins; one
// that meets the car while it is slower than the mission's minimum speed ends the mission.
struct ChaseCase {
  const char* name;
  K kind;
  Vector3 chaser;
  float chaserYaw;
  bool wins;
  friend void PrintTo(const ChaseCase& c, std::ostream* os) { *os << c.name; }
};
struct ChaseTest : MissionDriveTest, ::testing::WithParamInterface<ChaseCase> {};

TEST_P(ChaseTest, HoldingOutOrCaughtSlow) {
  const ChaseCase& c = GetParam();
  Level level = At(c.kind, {});
  auto& m = level.modeMissions;
  const ModeStoriesController::PoliceSpawner chaser{"PoliceCar", c.chaser, {0, c.chaserYaw, 0}};
  m.NotToCrash = true;
  m.PoliceTrackingTimer = m.ReachRunForTheSpecifiedTime = 4;
  m.PoliceTrackingMinSpeed = m.RunForTheSpecifiedTimeMinSpeed = 60;
  (c.kind == K::PoliceTracking ? m.policeSpawner : m.SpecialVehicleSpawner).push_back(chaser);
  ASSERT_TRUE(Start(S::Cinema, level));
  ASSERT_NE(game.world().Find("PoliceCar(Clone)"), nullptr);
  // Slowly north through the lot.
  Drive({kAhead}, 10, 10);
  ASSERT_TRUE(Result().has_value());
  EXPECT_EQ(*Result(), c.wins);
  game.RunFrame();
  EXPECT_EQ(game.world().Find("PoliceCar(Clone)"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ChaseTest,
    ::testing::Values(ChaseCase{"PoliceFarOff", K::PoliceTracking, {400, 0.3f, 0}, 270, true},
                      ChaseCase{"PoliceAhead", K::PoliceTracking, {30, 0.3f, -30}, 180, false},
                      ChaseCase{"ChaserFarOff", K::RunForTheSpecifiedTime, {400, 0.3f, 0}, 270, true},
                      ChaseCase{"ChaserAhead", K::RunForTheSpecifiedTime, {30, 0.3f, -30}, 180, false}),
    [](const ::testing::TestParamInfo<ChaseCase>& info) { return std::string(info.param.name); });

// The story levels of the police kind as shipped: a police car that reaches the car standing
// still catches it, so the level is lost, not won by waiting.
TEST_F(MissionDriveTest, AShippedPoliceLevelIsLostWhenThePoliceReachTheCarStandingStill) {
  const auto stories = content::DefaultModeStories();
  Level level = stories.modeStoriesCategory[static_cast<size_t>(S::Mafia)].modeRule.saveLevelDatas[0];
  ASSERT_EQ(level.modeMissions.modeMissionList, K::PoliceTracking);
  level.StartPosition = kSpawn;
  // The shipped police car, placed ahead of the car and facing it.
  ASSERT_FALSE(level.modeMissions.policeSpawner.empty());
  level.modeMissions.policeSpawner.resize(1);
  level.modeMissions.policeSpawner[0].startPosition = {30, 0.3f, -30};
  level.modeMissions.policeSpawner[0].startRotation = {0, 180, 0};
  ASSERT_TRUE(Start(S::Mafia, level));
  ASSERT_TRUE(game.RunUntil([&] { return Result().has_value(); }, 20)) << "not caught";
  EXPECT_FALSE(*Result());
  EXPECT_EQ(Story(S::Mafia).CurrentModeLevelIndex, 0);
}

// The level whose police started a city's width away, as shipped: parked where the mission
// was accepted, the car is caught before the time is up.
TEST_F(MissionDriveTest, TheFarPoliceLevelIsLostParked) {
  const auto stories = content::DefaultModeStories();
  const Level& level = stories.modeStoriesCategory[static_cast<size_t>(S::Mafia)].modeRule.saveLevelDatas[5];
  ASSERT_EQ(level.modeMissions.modeMissionList, K::PoliceTracking);
  // On the story's start spot, where its missions are offered.
  const ModeTriggerController* spot = nullptr;
  for (const auto* trigger : game.world().FindObjectsOfType<ModeTriggerController>()) {
    if (trigger->CurrentModeStories == S::Mafia) spot = trigger;
  }
  ASSERT_NE(spot, nullptr);
  Car().transform().SetPosition(spot->transform().position() + Vector3{0, 0.3f, 0});
  game.RunFor(1);
  ASSERT_TRUE(Start(S::Mafia, level));
  Screen()->GearScrollbar->SetValue(0.41f);  // P
  const double limit = level.modeMissions.PoliceTrackingTimer;
  ASSERT_TRUE(game.RunUntil([&] { return Result().has_value(); }, limit + 5)) << "no end";
  EXPECT_FALSE(*Result()) << "won by waiting";
  EXPECT_EQ(Story(S::Mafia).CurrentModeLevelIndex, 0);
}

// The shipped no-crash Cargo level at the city's corner: driven off at once up its street, it is
// not lost to the edge wall.
TEST_F(MissionDriveTest, TheShippedCornerCargoLevelIsNotLostWhenDrivenOffAtOnce) {
  const auto stories = content::DefaultModeStories();
  const Level& level = stories.modeStoriesCategory[static_cast<size_t>(S::Cargo)].modeRule.saveLevelDatas[10];
  ASSERT_EQ(level.modeMissions.modeMissionList, K::NotToCrash);
  ASSERT_TRUE(Start(S::Cargo, level));
  StartDriving();
  const Vector3 ahead = engine::Quaternion::Euler(0, level.StartRotation.y, 0) * Vector3{0, 0, 1};
  Drive({level.StartPosition + ahead * 40.0f}, 30, 5);
  EXPECT_FALSE(Result().has_value()) << "the mission ended";
  EXPECT_GT(engine::Vector3::Distance(Car().transform().position(), level.StartPosition), 15.0f);
}

TEST_F(MissionDriveTest, ADeliveryIsDrivenToTheFinishInTheDeliveryCarAndTheOwnCarTakesItsPlace) {
  engine::GameObject* own = manager->currentVehicleData.VehiclePrefab.get();
  Level level = At(K::SpecialVehicleDelivery, {20, 0, -10});
  level.StartPosition = {20, 0.3f, -45};
  level.modeMissions.SpecialVehicleDeliveryName = VehicleID::ORVANTE_GRANDEZZA_1967;
  level.modeMissions.SpecialVehicleDeliveryNameMaxTime = 30;
  ASSERT_TRUE(Start(S::Cinema, level));
  ASSERT_NE(manager->currentVehicleData.VehiclePrefab.get(), own);
  StartDriving();
  const Vector3 stood = Drive({{20, 0, 10}}, 25, 20);
  EXPECT_TRUE(Won(S::Cinema));
  game.RunFor(0.2);
  EXPECT_EQ(manager->currentVehicleData.VehiclePrefab.get(), own);
  EXPECT_TRUE(own->activeSelf());
  EXPECT_LT(engine::Vector3::Distance(own->transform().position(), stood), 1.0f);
}

// The Cargo story for real: parked in its spot ahead of the spawn, offered, accepted on the
// screen, driven in the cargo car; the own car comes back where the cargo car stood.
TEST_F(MissionDriveTest, ACargoMissionFromItsSpotSwapsTheCarAndBringsTheOwnCarBackWhereTheCargoCarStood) {
  engine::GameObject* own = manager->currentVehicleData.VehiclePrefab.get();
  Level level = At(K::Duration, {20, 0, 20});
  level.StartPosition = {20, 0.3f, -20};
  level.modeMissions.MaxTime = 30;
  Story(S::Cargo).CurrentModeLevelIndex = 0;
  Story(S::Cargo).modeRule.saveLevelDatas[0] = level;
  {
    testing_support::CarDriver driver(*Screen(), Car(), [this] { game.RunFrame(); });
    ASSERT_TRUE(driver.Follow(driver.RouteInto(kCargoSpot, 0), 12, 30));
  }
  ASSERT_TRUE(game.RunUntil([&] { return Screen()->ModeAcceptBG->activeSelf(); }, 2));
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "AcceptButton"));
  ASSERT_TRUE(game.RunUntil([&] { return manager->GameModeStartActive; }, 5));
  engine::GameObject* cargo = manager->currentVehicleData.VehiclePrefab.get();
  ASSERT_NE(cargo, nullptr);
  ASSERT_NE(cargo, own);
  EXPECT_FALSE(own->activeSelf());
  StartDriving();
  EXPECT_EQ(HudNavigationSystemController::Instance->navigationSystem->FollowedObject(), cargo)
      << "the minimap follows the mission's car";
  const Vector3 stood = Drive({{20, 0, 30}}, 25, 20);
  EXPECT_TRUE(Won(S::Cargo));
  game.RunFor(0.4);
  EXPECT_FALSE(own->activeSelf());
  game.RunFor(0.2);
  EXPECT_TRUE(own->activeSelf());
  EXPECT_EQ(manager->currentVehicleData.VehiclePrefab.get(), own);
  EXPECT_LT(engine::Vector3::Distance(own->transform().position(), stood), 1.0f);
  EXPECT_EQ(HudNavigationSystemController::Instance->navigationSystem->FollowedObject(), own);
  EXPECT_EQ(game.world().Find("_Cargo_Vehicle(Clone)"), nullptr);
}

// A pedestrian on the pavement east of the spawn, driven into.
TEST_F(MissionDriveTest, ATouchedPedestrianCriesAndVanishes) {
  const Vector3 person{60, 0, -40};
  CityPeopleTrigger* touched = nullptr;
  for (CityPeopleTrigger* trigger : game.world().FindObjectsOfType<CityPeopleTrigger>()) {
    const Vector3 at = trigger->transform().position();
    if (std::fabs(at.x - person.x) < 1 && std::fabs(at.z - person.z) < 1) touched = trigger;
  }
  ASSERT_NE(touched, nullptr);
  engine::GameObject& pedestrian = touched->transform().parent()->gameObject();
  testing_support::CarDriver driver(*Screen(), Car(), [this] { game.RunFrame(); });
  driver.Follow({{44, 0, -40}, {66, 0, -40}}, 10, 15);
  // Hidden at the touch, gone 3 s later; in the mission city nothing is judged.
  ASSERT_NE(touched->skinnedMeshRenderer, nullptr);
  EXPECT_FALSE(touched->skinnedMeshRenderer->enabled());
  game.RunFor(3.1);
  EXPECT_FALSE(pedestrian.activeSelf());
  EXPECT_FALSE(Result().has_value());
}

// With the city's traffic on: the Cargo start parks the own car and puts the cargo car at the
// level's start; the traffic round it keeps driving, and nothing is started on the parked car or
// on a pooled traffic car.
TEST(MissionTrafficTest, TrafficDrivesRoundTheCargoCarAfterTheSwap) {
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  ASSERT_TRUE(testing_support::EnterMissionCity(game));
  CityModeManager& manager = *CityModeManager::Instance;
  auto* traffic = game.world().FindObjectOfType<EnvironmentalController>();
  ASSERT_NE(traffic, nullptr);
  auto& cargo = ModeStoriesController::Instance->modeStories.modeStoriesCategory[static_cast<size_t>(S::Cargo)];
  // Started in the lot south of the centre crossing, among the city's traffic paths.
  Level level = At(K::Duration, {20, 0, 20});
  level.StartPosition = {20, 0.3f, -20};
  level.modeMissions.MaxTime = 60;
  cargo.CurrentModeLevelIndex = 0;
  cargo.modeRule.saveLevelDatas[0] = level;
  manager.UIModeCheck(S::Cargo);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "AcceptButton"));
  ASSERT_TRUE(game.RunUntil([&] { return manager.GameModeStartActive; }, 5));
  const engine::GameObject* car = manager.currentVehicleData.VehiclePrefab.get();
  ASSERT_NE(car, nullptr);
  game.RunFor(10);
  // Traffic near the cargo car, and moving.
  std::vector<std::pair<engine::GameObject*, Vector3>> near;
  for (const auto& other : traffic->prefabLists) {
    if (!other || !other->activeInHierarchy()) continue;
    if (Vector3::Distance(other->transform().position(), car->transform().position()) < traffic->RangeIgnoreMyCarPositionDistance * 2) {
      near.emplace_back(other.get(), other->transform().position());
    }
  }
  ASSERT_FALSE(near.empty());
  game.RunFor(2);
  int moved = 0;
  for (const auto& [other, at] : near) moved += Vector3::Distance(other->transform().position(), at) > 3 ? 1 : 0;
  EXPECT_GT(moved, 0);
  EXPECT_EQ(game.log().Count("couldn't be started"), 0) << game.log().Lines().size();
}

}  // namespace
