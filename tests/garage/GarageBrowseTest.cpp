/*
 * Tests how the garage steps from car to car: wrapping at both ends, passing over cars not owned,
 * and leaving a single model visible. The tests build a GarageManager in a headless world, set
 * VehicleIndex themselves, call VehicleChange with a step and compare the index and the active
 * models. Others run frames as well, because pulling a displaced model back and holding the driven
 * car's steering happen during the frame, not in VehicleChange.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garage/GarageManager.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using testing_support::HeadlessWorld;

// A garage of `owned.size()` cars in all-cars mode, each with a hidden model.
struct BrowseGarage {
  HeadlessWorld h;
  GarageManager* garage = nullptr;
  engine::GameObject* spawn = nullptr;

  // The list is filled before the first frame runs, so the garage's first frame already finds its
  // cars. With withModels false the entries keep an empty VehiclePrefab.
  explicit BrowseGarage(const std::vector<bool>& owned, bool withModels = true) {
    auto& object = h.world().CreateObject("GarageManager");
    garage = &object.AddComponent<GarageManager>();
    spawn = &h.world().CreateObject("VehicleSpawnPoint", &object.transform());
    garage->VehicleSpawnPoint = spawn;
    for (size_t i = 0; i < owned.size(); ++i) {
      GarageManager::CurrentVehicleData entry;
      entry.vehicleName = "Car" + std::to_string(i);
      entry.vehicleData.isBuy = owned[i];
      if (withModels) {
        auto& model = h.world().CreateObject(entry.vehicleName);
        model.SetActive(false);
        model.transform().SetPosition({0, 1, 0});
        entry.VehiclePrefab = &model;
      }
      garage->VehicleDataList.push_back(entry);
    }
    h.RunFrame();
  }

  // Gives the indices of all active models, so comparing with a one-element list proves both that
  // the expected car is visible and that no other is.
  std::vector<int> Shown() const {
    std::vector<int> shown;
    for (size_t i = 0; i < garage->VehicleDataList.size(); ++i) {
      const engine::GameObject* model = garage->VehicleDataList[i].VehiclePrefab.get();
      if (model && model->activeSelf()) shown.push_back(static_cast<int>(i));
    }
    return shown;
  }
};

TEST(GarageBrowseTest, StepsWrapToExactlyTheEndsAndShowOnlyTheBrowsedCar) {
  struct Case {
    const char* name;
    std::vector<bool> owned;
    bool ownedOnly;
    int from;
    int step;
    int expected;
  };
  const std::vector<bool> four(4, true);
  // A step past an end lands on the opposite end and is not carried on: 3 + 2 gives 0, not 1, and
  // 0 - 2 gives 3, not 2. With owned cars only, the search goes on in the step's direction, so
  // from 0 it passes 1 and 2 and stops at 3. When no car is owned it must end after one round,
  // back at its start.
  const std::vector<Case> cases = {
      {"back from the first", four, false, 0, -1, 3},
      {"on from the last", four, false, 3, 1, 0},
      {"two on from the last", four, false, 3, 2, 0},
      {"two back from the first", four, false, 0, -2, 3},
      {"plain step", four, false, 1, 1, 2},
      {"owned only skips unowned", {true, false, false, true}, true, 0, 1, 3},
      {"owned only backwards skips unowned", {true, false, false, true}, true, 0, -1, 3},
      {"owned only from the last wraps", {true, false, true, false}, true, 2, 1, 0},
      {"no car owned ends where it started", {false, false, false, false}, true, 1, 1, 1},
      {"no car owned, backwards", {false, false, false, false}, true, 2, -1, 2},
      {"step 0 on an unowned car stays", {true, false, true, true}, true, 1, 0, 1},
      {"step 0 stays", four, false, 2, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BrowseGarage g(c.owned);
    g.garage->ShowOnlyMyOwnVehicles = c.ownedOnly;
    g.garage->VehicleIndex = c.from;
    g.garage->VehicleChange(c.step);
    EXPECT_EQ(g.garage->VehicleIndex, c.expected);
    EXPECT_EQ(g.Shown(), std::vector<int>{c.expected});
  }
}

TEST(GarageBrowseTest, EntriesWithoutModelsArePassedOverAndAnEmptyListDoesNothing) {
  BrowseGarage g({true, true, true}, false);
  // The index still wraps from 2 to 0 although there is no model to show.
  g.garage->VehicleIndex = 2;
  g.garage->VehicleChange(1);
  EXPECT_EQ(g.garage->VehicleIndex, 0);
  EXPECT_TRUE(g.Shown().empty());

  BrowseGarage empty({});
  // Index 0 is already outside an empty list, so neither the step nor the frame may read an entry.
  empty.garage->VehicleIndex = 0;
  empty.garage->VehicleChange(1);
  empty.h.RunFrame();
  EXPECT_EQ(empty.garage->VehicleIndex, 0);
}

TEST(GarageBrowseTest, AShownModelOffTheSpotIsBroughtBackToTheGaragePosition) {
  BrowseGarage g({true, true});
  g.garage->VehicleIndex = 0;
  // The model is 3 units off, and no frame runs before the check, so it is VehicleChange itself
  // that puts it back.
  g.garage->VehicleDataList[1].VehiclePrefab->transform().SetPosition({3, 1, 0});
  g.garage->VehicleChange(1);
  EXPECT_EQ(g.garage->VehicleDataList[1].VehiclePrefab->transform().position(), (engine::Vector3{0, 1, 0}));
}

TEST(GarageBrowseTest, AModelPushedFartherThanFiveUnitsReturnsToTheSpawnPointNextFrame) {
  struct Case {
    float distance;
    bool returns;
  };
  // The two distances lie just either side of the limit of 5, measured from a spawn point left at
  // the origin.
  for (const Case c : {Case{5.1f, true}, Case{4.9f, false}}) {
    SCOPED_TRACE(c.distance);
    BrowseGarage g({true, true});
    // A turned spawn point makes the rotation check mean something; with no turn, a model whose
    // rotation was never set would pass too.
    g.spawn->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    g.garage->VehicleIndex = 1;
    // Step 0 shows the car at the current index without moving on.
    g.garage->VehicleChange(0);
    engine::Transform& model = g.garage->VehicleDataList[1].VehiclePrefab->transform();
    model.SetPosition({c.distance, 0, 0});
    g.h.RunFrame();
    if (c.returns) {
      EXPECT_EQ(model.position(), g.spawn->transform().position());
      EXPECT_EQ(model.rotation(), g.spawn->transform().rotation());
    } else {
      EXPECT_EQ(model.position(), (engine::Vector3{c.distance, 0, 0}));
    }
  }
}

TEST(GarageBrowseTest, ThePlayersCarKeepsItsWheelsTurnedHalfwayEveryFrame) {
  BrowseGarage g({true});
  auto& parked = g.h.world().CreateObject("Parked").AddComponent<vehicle::VehicleController>();
  auto& driven = g.h.world().CreateObject("Driven").AddComponent<vehicle::VehicleController>();
  // canControl is what picks the player's car; the parked one keeps a steering of 0.
  driven.canControl = true;
  g.h.RunFrame();
  EXPECT_FLOAT_EQ(driven.steerInput, 0.5f);
  EXPECT_FLOAT_EQ(parked.steerInput, 0.0f);
  // Steering written elsewhere is set back on the next frame.
  driven.steerInput = -1.0f;
  g.h.RunFrame();
  EXPECT_FLOAT_EQ(driven.steerInput, 0.5f);
}

}  // namespace
