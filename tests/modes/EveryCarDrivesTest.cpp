#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "content/GamePlayTemplates.h"
#include "driving/UIGamePlay.h"
#include "frame/VehicleDatasetManager.h"
#include "modes/CityManager.h"
#include "modes/EnvironmentalController.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Scrollbar.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/support/CarDriver.h"
#include "tests/support/CityTestHelpers.h"

namespace {

// The collection's cars in groups, a group a case, so that the cases run side by side.
constexpr std::size_t kCars = 58;
constexpr std::size_t kCarsAGroup = 6;

class EveryCarDrivesTest : public ::testing::TestWithParam<std::size_t> {};

// Every car of the group, chosen as the garage chooses it and taken to the first career
// level: belt, engine, D and the gas pedal held until it reads 40 km/h.
TEST_P(EveryCarDrivesTest, EachCarMovesOffAndReaches40KmhThroughTheDrivingScreen) {
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  prefs::PlayerPrefs::SetString(content::kGamePlayTutorialSaveName, content::kGamePlayTutorialSaveName);
  VehicleDatasetManager& vehicles = *VehicleDatasetManager::Instance;
  const size_t count = vehicles.currentVehicleDataset.VehicleData.size();
  ASSERT_EQ(count, kCars);
  const size_t first = GetParam() * kCarsAGroup;
  const size_t end = std::min(count, first + kCarsAGroup);
  std::vector<std::string> stuck;
  for (size_t i = first; i < end; ++i) {
    VehicleData& record = vehicles.currentVehicleDataset.VehicleData[i];
    record.isBuy = true;
    ASSERT_TRUE(vehicles.SetSelectedVehicleIndex(static_cast<int>(i)));
    // Back to the garage through the pause screen for the next car, as a player goes.
    if (i > first) {
      ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "PauseButton"));
      game.RunFor(1);
      ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "LeaveButton")) << menu_start::Screen()->name;
      ASSERT_TRUE(game.RunUntil([] { return !CityManager::Instance; }, 30));
    }
    ASSERT_TRUE(testing_support::EnterParkingCity(game)) << record.VehicleName;
    CityManager& city = *CityManager::Instance;
    if (auto* traffic = game.world().FindObjectOfType<EnvironmentalController>()) testing_support::SwitchOffTraffic(*traffic);
    auto* screen = menu_start::Screen()->GetComponent<UIGamePlay>();
    ASSERT_NE(screen, nullptr);
    auto* car = city.currentVehicleData.VehiclePrefab->GetComponent<vehicle::VehicleController>();
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(city.currentVehicleData.vehicleData.vehicleID, record.vehicleID);
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "SafetyBeltButton"));
    ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "StartEngineButton"));
    screen->GearScrollbar->SetValue(0);
    game.RunFor(0.5);
    testing_support::CarDriver driver(*screen, *car, [&] { game.RunFrame(); });
    driver.StopWhen([&] { return car->speed >= 40; });
    driver.Ahead(45, 8);
    if (car->speed < 40) stuck.push_back(record.VehicleName + " at " + std::to_string(car->speed) + " km/h");
  }
  EXPECT_TRUE(stuck.empty()) << ::testing::PrintToString(stuck);
}

INSTANTIATE_TEST_SUITE_P(Groups, EveryCarDrivesTest, ::testing::Range<std::size_t>(0, (kCars + kCarsAGroup - 1) / kCarsAGroup));

}  // namespace
