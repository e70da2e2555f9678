/*
 * Starts the car shop's test drive in a fresh game, drives at full gas and fails if the car
 * touches anything. Drives() crosses cars and world seeds with waits, and the parameterised test
 * hands each combination to ContactsOnFullGas, which returns one line of text per contact. A
 * set-up step that has to give up returns its reason in the same list, so it fails the test too.
 * The collision handlers are static, so they are replaced only for the drive.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "content/GamePlayTemplates.h"
#include "driving/UIGamePlay.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleID.h"
#include "modes/CityManager.h"
#include "modes/VehicleCollisionHook.h"
#include "platform/engine/EnumName.h"
#include "platform/physics/Collision.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Scrollbar.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleControllerSettings.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/support/CarDriver.h"
#include "tests/support/CityTestHelpers.h"

namespace {

struct Case {
  VehicleID car;
  std::uint32_t seed;
};

// The car shop's test drive on a world of that seed: `wait` seconds after the set-up, belt,
// engine, D and the gas held down for 3 s straight ahead, with every contact of the car
// written down by what it met. The traffic has moved on by then, so the wait matters.
std::vector<std::string> ContactsOnFullGas(const Case& c, double wait) {
  testing_support::GameFixture game({}, c.seed);
  EXPECT_TRUE(menu_start::StartAccepted(game));
  prefs::PlayerPrefs::SetInt("MobileController", 1);
  prefs::PlayerPrefs::SetString(content::kGamePlayTutorialSaveName, content::kGamePlayTutorialSaveName);
  VehicleDatasetManager& vehicles = *VehicleDatasetManager::Instance;
  // Stays -1 if no entry has the car's ID; with several matches the last one wins, as the loop
  // does not stop.
  int index = -1;
  for (size_t i = 0; i < vehicles.currentVehicleDataset.VehicleData.size(); ++i) {
    if (vehicles.currentVehicleDataset.VehicleData[i].vehicleID == c.car) index = static_cast<int>(i);
  }
  // The index is tested first, so -1 never reaches the manager.
  if (index < 0 || !vehicles.SetSelectRewardVideoVehicleIndex(index)) return {"no such car"};
  if (!testing_support::EnterParkingCity(game)) return {"the city did not load"};
  CityManager& city = *CityManager::Instance;
  EXPECT_TRUE(city.TestVehicleStart);
  auto* car = city.currentVehicleData.VehiclePrefab->GetComponent<vehicle::VehicleController>();
  auto* screen = menu_start::Screen()->GetComponent<UIGamePlay>();
  if (!car || !screen) return {"no car or no driving screen"};

  std::vector<std::string> contacts;
  // Keeps only the driven car's contacts but passes every contact on to the game's own hook, so
  // the game still reacts. The lambda refers to the local list and must not stay installed once
  // this function returns.
  vehicle::VehicleControllerSettings::SetCollisionHandlers(
      [&contacts, car](vehicle::VehicleController& who, const physics::Collision& hit) {
        if (&who == car && hit.gameObject) {
          const std::string root = hit.transform ? hit.transform->gameObject().name : std::string();
          contacts.push_back(hit.gameObject->name + " of " + root + " at " + std::to_string(who.speed) + " km/h");
        }
        VehicleCollisionHook::OnCollisionEnter(who, hit);
      },
      &VehicleCollisionHook::OnCollisionStay);
  game.RunFor(wait);
  EXPECT_TRUE(menu_start::PressIn(menu_start::Screen(), "SafetyBeltButton"));
  EXPECT_TRUE(menu_start::PressIn(menu_start::Screen(), "StartEngineButton"));
  screen->GearScrollbar->SetValue(0);
  game.RunFor(0.5);
  {
    testing_support::CarDriver driver(*screen, *car, [&] { game.RunFrame(); });
    driver.Ahead(400, 3);
  }
  // An empty list would prove nothing for a car that stood still, so it must be doing more than 30
  // km/h at the end.
  EXPECT_GT(car->speed, 30) << "the car did not get going";
  VehicleCollisionHook::Install();
  return contacts;
}

// A car, a world and a wait a case, so that the cases run side by side.
struct Drive {
  Case c;
  double wait;
};

// Eight car and seed pairs times three waits make 24 drives.
std::vector<Drive> Drives() {
  const Case cases[] = {
      {VehicleID::QUARNO_IGNEVA_2022, 7},    {VehicleID::QUARNO_IGNEVA_2022, 1},
      {VehicleID::QUARNO_IGNEVA_2022, 2},    {VehicleID::QUARNO_IGNEVA_2022, 3},
      {VehicleID::DORVEN_TILLO_2015, 1},     {VehicleID::DORVEN_TILLO_2015, 7},
      {VehicleID::FJELLMAR_ISKVALD_2018, 1}, {VehicleID::FJELLMAR_ISKVALD_2018, 7},
  };
  std::vector<Drive> drives;
  for (const Case& c : cases) {
    for (const double wait : {0.0, 12.0, 25.0}) drives.push_back({c, wait});
  }
  return drives;
}

// GoogleTest finds this by its name and prints a case with it instead of the bytes of the struct.
void PrintTo(const Drive& d, std::ostream* os) {
  *os << engine::EnumName(d.c.car) << " seed " << d.c.seed << " after " << d.wait << " s";
}

class TestDriveStartTest : public ::testing::TestWithParam<Drive> {};

TEST_P(TestDriveStartTest, FullGasStraightAheadFromTheStartMeetsNothing) {
  const Drive& d = GetParam();
  const std::vector<std::string> contacts = ContactsOnFullGas(d.c, d.wait);
  EXPECT_TRUE(contacts.empty()) << ::testing::PrintToString(contacts);
}

INSTANTIATE_TEST_SUITE_P(Drives, TestDriveStartTest, ::testing::ValuesIn(Drives()),
                         [](const ::testing::TestParamInfo<Drive>& info) {
                           // Test names must be unique and cannot hold a dot, so the wait is cut
                           // to whole seconds: 12.0 gives _after12s. Two waits differing only in
                           // the fraction would clash.
                           return std::string(engine::EnumName(info.param.c.car)) + "_seed" + std::to_string(info.param.c.seed) +
                                  "_after" + std::to_string(static_cast<int>(info.param.wait)) + "s";
                         });

}  // namespace
