/*
 * Runs the two showcase components in a headless world, without the garage screens. One is
 * attached to a car and cycles through spoilers, wheels and skins; the other spawns cars itself
 * and replaces them over time. The tests advance frames and seconds, then inspect the parts
 * mounted on the car and the values on its wheels. Timing matters throughout: the first frame of
 * an attached showcase finds the car and applies its saved look, and the cycles begin on the
 * following one.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "content/VehicleTemplates.h"
#include "frame/VehicleDatasetManager.h"
#include "frame/VehicleManager.h"
#include "garage/CinemotionFullBody.h"
#include "garage/CinemotionVehicles.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/ResourceStore.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using testing_support::HeadlessWorld;

// The collection store with its catalogue and the car and part templates, outside the garage.
struct ShowcaseWorld {
  HeadlessWorld h;
  VehicleDatasetManager* dataset = nullptr;

  // The manager must exist and the templates must be registered before a car can be spawned, as
  // ShowcaseCar reads the collection from one and loads its template from the other. The closing
  // frame lets the new manager run before a test reads it.
  ShowcaseWorld() {
    auto prefab = engine::MakePrefab("VehicleDatasetManager",
                                     [](engine::GameObject& root) { root.AddComponent<VehicleDatasetManager>(); });
    dataset = h.world().Instantiate(prefab)->GetComponent<VehicleDatasetManager>();
    content::RegisterVehicleTemplates(h.world().resources());
    h.RunFrame();
  }

  const DefaultModifications& catalogue() const { return dataset->defaultModifications; }

  // A car of the collection with a showcase of its own; every cycle off until a test turns it on.
  CinemotionVehicles& ShowcaseCar(int index = 0) {
    const VehicleData& record = dataset->currentVehicleDataset.VehicleData.at(static_cast<size_t>(index));
    engine::GameObject* car = h.world().Instantiate(h.world().resources().LoadTemplate("Vehicles/" + record.VehicleResourcesName));
    auto& showcase = car->AddComponent<CinemotionVehicles>();
    // Cleared straight after the component is added and before another frame runs, so no cycle can
    // start by itself. A test then turns on just what it measures.
    showcase.SpoilerAnimEnable = showcase.RoofAnimEnable = showcase.WheelAnimEnable = false;
    showcase.NeonAnimEnable = showcase.SkinAnimEnable = false;
    return showcase;
  }

  static std::vector<std::string> Mounted(const engine::Ref<engine::GameObject>& mount) {
    std::vector<std::string> out;
    for (engine::Transform* child : mount->transform().Children()) {
      // Destroyed objects stay among the children until they are really removed. Without this
      // check a swapped part could be listed beside its replacement.
      if (!child->gameObject().IsPendingDestroy()) out.push_back(child->gameObject().name);
    }
    return out;
  }
  // Builds the name a mounted part is expected to carry: the enum name of the catalogue entry
  // followed by the "(Clone)" suffix.
  std::string Spoiler(size_t i) const {
    return std::string(engine::EnumName(catalogue().spoilerSystem.spoilers.at(i).modificationSpoilerID)) + "(Clone)";
  }
};

TEST(ShowcaseTest, TheCarFirstTakesItsSavedLookThenEachCycleFollowsItsFlag) {
  ShowcaseWorld w;
  ASSERT_GE(w.catalogue().spoilerSystem.spoilers.size(), 3u);
  // The third car rather than the first, so that the id check below fails if the showcase simply
  // takes the first record.
  CinemotionVehicles& showcase = w.ShowcaseCar(2);
  showcase.SpoilerAnimEnable = true;
  w.h.RunFrame();  // finds the car and applies its saved look, nothing else
  ASSERT_TRUE(showcase.vehicleManager);
  VehicleManager& car = *showcase.vehicleManager;
  EXPECT_EQ(car.MyVehicleData.vehicleID, w.dataset->currentVehicleDataset.VehicleData[2].vehicleID);
  // No cycle handle exists after the first frame even though the flag is already set; the saved
  // look comes first.
  EXPECT_FALSE(showcase.SpoilerIEnumerator.valid());

  w.h.RunFrame();
  EXPECT_EQ(w.Mounted(car.SpoilerParent), std::vector<std::string>{w.Spoiler(0)});
  w.h.RunFor(1);
  EXPECT_EQ(w.Mounted(car.SpoilerParent), std::vector<std::string>{w.Spoiler(1)});

  // Cleared: the cycle stops where it is.
  showcase.SpoilerAnimEnable = false;
  // The cycle moved from entry 0 to entry 1 in a second, so three more seconds would show further
  // steps if it were still running.
  w.h.RunFor(3);
  EXPECT_FALSE(showcase.SpoilerIEnumerator.valid());
  EXPECT_EQ(w.Mounted(car.SpoilerParent), std::vector<std::string>{w.Spoiler(1)});

  // Set again: from the first entry.
  showcase.SpoilerAnimEnable = true;
  w.h.RunFrame();
  EXPECT_EQ(w.Mounted(car.SpoilerParent), std::vector<std::string>{w.Spoiler(0)});

  // Camber and heights follow the sliders every frame.
  showcase.CamberFrontSlider = -3;
  showcase.RearHeightSlider = 0.3f;
  w.h.RunFrame();
  auto* controller = car.gameObject().GetComponent<vehicle::VehicleController>();
  EXPECT_EQ(controller->FrontLeftWheel->camber, -3.0f);
  // The rear camber slider is not set in this test; 5 is the value the component applies by
  // itself. The front change must not leak into it.
  EXPECT_EQ(controller->RearLeftWheel->camber, 5.0f);
}

TEST(ShowcaseTest, WithWheelColoursEachWheelIsShownInFourColoursBeforeTheNext) {
  ShowcaseWorld w;
  ASSERT_GE(w.catalogue().wheelSystem.wheels.size(), 2u);
  CinemotionVehicles& showcase = w.ShowcaseCar();
  showcase.WheelAnimEnable = true;
  showcase.WheelColorChangeEnable = true;
  // The first frame applies the saved look and the second fits the first wheel of the cycle.
  w.h.RunFrames(2);
  auto* controller = showcase.gameObject().GetComponent<vehicle::VehicleController>();
  // Finds the wheel now on show among the children of the front left wheel model, skipping hidden
  // ones and those about to be destroyed. An empty string means that none is fitted.
  auto fitted = [&] {
    for (engine::Transform* child : controller->FrontLeftWheel->wheelModel->transform().Children()) {
      if (child->gameObject().activeSelf() && !child->gameObject().IsPendingDestroy()) return child->gameObject().name;
    }
    return std::string();
  };
  const std::string first = fitted();
  std::vector<std::pair<std::string, int>> seen;
  for (int step = 0; step < 5; ++step) {
    // Sampled before the second passes, so the first sample is the wheel's first colour.
    seen.emplace_back(fitted(), showcase.WheelColorMatIndex);
    w.h.RunFor(1);
  }
  ASSERT_FALSE(first.empty());
  // The index has already moved past the colour on show: step 0 shows colour 0 and reads 1, and
  // step 3 shows colour 3 and reads 4. At step 4 the next wheel is fitted and the index reads 1
  // again.
  for (int step = 0; step < 4; ++step) {
    EXPECT_EQ(seen[static_cast<size_t>(step)], std::make_pair(first, step + 1));  // shown in colour `step`
  }
  EXPECT_NE(seen[4].first, first);
  EXPECT_EQ(seen[4].second, 1);
}

TEST(ShowcaseTest, EverySkinStepBringsTheSavedSpoilerBack) {
  ShowcaseWorld w;
  CinemotionVehicles& showcase = w.ShowcaseCar();
  showcase.SpoilerAnimEnable = true;
  // A wait of 10 seconds keeps the spoiler cycle from stepping during the 1.1 seconds below, so
  // the change on the mount has to come from the skin step.
  showcase.SpoilerAnimWaitTime = 10;
  showcase.SkinAnimEnable = true;
  w.h.RunFrames(2);
  VehicleManager& car = *showcase.vehicleManager;
  // The saved look has no spoiler, so bringing it back means an empty mount.
  ASSERT_TRUE(car.MyVehicleData.modification.CurrentSpoilerName.empty());
  const auto before = car.currentMat;
  // Halfway to the first skin step the cycle's spoiler is still mounted. The next 0.6 seconds
  // carry the total to 1.1, just past that step.
  w.h.RunFor(0.5);
  EXPECT_EQ(w.Mounted(car.SpoilerParent), std::vector<std::string>{w.Spoiler(0)});
  w.h.RunFor(0.6);  // the first skin step
  EXPECT_TRUE(w.Mounted(car.SpoilerParent).empty());
  EXPECT_NE(car.currentMat, before);
}

TEST(ShowcaseTest, FullBodyKeepsEachSpawnsRandomCamberOrTheFixedValuesWhenAsked) {
  ShowcaseWorld w;
  const size_t cars = w.dataset->currentVehicleDataset.VehicleData.size();
  auto& showcase = w.h.world().CreateObject("Showcase").AddComponent<CinemotionFullBody>();
  // One height for each car in the collection, so whichever index is chosen has an entry. The
  // heights differ (0, 0.1, 0.2 and so on), which lets the position check confirm that the shown
  // car uses its own.
  for (size_t i = 0; i < cars; ++i) showcase.YPosition.push_back(0.1f * static_cast<float>(i));
  w.h.RunUntil([&] { return static_cast<bool>(showcase.currentVehicleData.vehicleManager); }, 1);
  ASSERT_TRUE(showcase.currentVehicleData.vehicleManager);
  EXPECT_TRUE(w.h.log().Contains("isDone-->True"));
  engine::GameObject* first = showcase.currentVehicleData.VehiclePrefab.get();
  EXPECT_EQ(first->transform().position(),
            (engine::Vector3{0, showcase.YPosition[static_cast<size_t>(showcase.VehicleIndexTemp)], 0}));
  auto* controller = first->GetComponent<vehicle::VehicleController>();
  // The camber is random, so the test checks its range and then that half a second of frames
  // leaves it unchanged. A new value drawn each frame would fail.
  const float camber = controller->FrontLeftWheel->camber;
  EXPECT_GE(camber, -10.0f);
  EXPECT_LE(camber, 10.0f);
  w.h.RunFor(0.5);
  EXPECT_EQ(controller->FrontLeftWheel->camber, camber);

  // Clearing the flag replaces the random camber with the fixed 5 on the next frame, on the car
  // already shown.
  showcase.CamberAndHeight = false;
  w.h.RunFrame();
  EXPECT_EQ(controller->FrontLeftWheel->camber, 5.0f);

  // The next car replaces the first one.
  w.h.RunFor(2);
  w.h.RunFrame();
  int showcaseCars = 0;
  for (engine::GameObject* root : w.h.world().Roots()) {
    // Counts the root objects that are cars and are not waiting for destruction. A result of 1
    // shows that the old car was removed rather than left standing with the new one.
    showcaseCars += root->GetComponent<VehicleManager>() && !root->IsPendingDestroy() ? 1 : 0;
  }
  EXPECT_EQ(showcaseCars, 1);
  // The old pointer is compared by address and not dereferenced, since its object may be gone by
  // now.
  EXPECT_NE(showcase.currentVehicleData.VehiclePrefab.get(), first);
}

}  // namespace
