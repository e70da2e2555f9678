// The scene description the window draws, filled from a running game.
#include <gtest/gtest.h>

#include "app/SceneDescription.h"
#include "app/SceneSource.h"
#include "content/ModeStoriesTemplates.h"
#include "frame/MenuGarage.h"
#include "frame/UIPhotonMainMenu.h"
#include "frame/VehicleManager.h"
#include "modes/CityModeManager.h"
#include "modes/ModeStoriesController.h"
#include "multiplayer/PhotonMultiplayerManager.h"
#include "multiplayer/UIPhotonInRoom.h"
#include "multiplayer/UIPhotonShowRoom.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/ScreenReader.h"
#include "tests/frame/MenuStartHelpers.h"
#include "tests/support/CityTestHelpers.h"
#include "tests/support/MatchFixture.h"

namespace {

// The first Cargo mission as shipped: its route line runs from the cargo car along the streets
// and lies on the road (its top at height 0), not in it.
TEST(SceneSourceTest, AMissionsRouteLineLiesOnTheRoad) {
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  ASSERT_TRUE(testing_support::EnterMissionCity(game));
  // Taken by reference so that the changes reach the controller's live data. Level 0 is selected
  // and its data replaced by the shipped default before UIModeCheck runs, so the route does not
  // depend on what the fixture had loaded.
  auto& cargo = ModeStoriesController::Instance->modeStories.modeStoriesCategory[static_cast<size_t>(ModeStoriesList::Cargo)];
  cargo.CurrentModeLevelIndex = 0;
  cargo.modeRule.saveLevelDatas[0] = content::DefaultModeStories().modeStoriesCategory[0].modeRule.saveLevelDatas[0];
  CityModeManager::Instance->UIModeCheck(ModeStoriesList::Cargo);
  ASSERT_TRUE(menu_start::PressIn(menu_start::Screen(), "AcceptButton"));
  // Accepting does not have to start the mission at once: the test allows up to 5 seconds, then
  // one more before the scene is read.
  ASSERT_TRUE(game.RunUntil([] { return CityModeManager::Instance->GameModeStartActive; }, 5));
  game.RunFor(1);

  app::SceneDescription scene;
  app::SceneSource(game.world()).Fill(scene);
  // Without a minimum number of points, an empty route would pass the loop below unchecked.
  ASSERT_GE(scene.route.points.size(), 10u);
  for (const engine::Vector3& p : scene.route.points) {
    // Both bounds are strict: a point at height 0 would be in the road's surface and fails, 0.1
    // passes, and 0.15 already floats too high.
    EXPECT_GT(p.y, 0.0f) << p.x << ", " << p.z;
    EXPECT_LT(p.y, 0.15f) << p.x << ", " << p.z;
  }
}

// The player's own car in the mission city has its driver seated; switched off, it has none.
TEST(SceneSourceTest, ThePlayersCarInTheMissionCityHasItsDriverSeated) {
  testing_support::GameFixture game;
  ASSERT_TRUE(menu_start::StartAccepted(game));
  ASSERT_TRUE(testing_support::EnterMissionCity(game));
  game.RunFor(1);
  // Counts over every car in a freshly filled scene, so a result of 1 also says that no other car
  // shows a driver.
  auto seated = [&] {
    app::SceneDescription scene;
    app::SceneSource(game.world()).Fill(scene);
    int n = 0;
    for (const app::CarLook& car : scene.cars) n += car.driverSeated ? 1 : 0;
    return n;
  };
  EXPECT_EQ(seated(), 1);
  VehicleManager* car = CityModeManager::Instance->currentVehicleData.VehiclePrefab->GetComponent<VehicleManager>();
  ASSERT_NE(car, nullptr);
  // No frame runs between this call and the next count, so the description has to reflect the
  // switch immediately.
  car->DriverActivite(false);
  EXPECT_EQ(seated(), 0);
}

// True only when the current menu screen exists, carries the given component and that component is
// active and enabled; a missing screen or component gives false, so it can be polled during
// transitions.
template <class Screen>
bool Shown() {
  const engine::GameObject* screen = menu_start::Screen();
  const auto* s = screen ? screen->GetComponent<Screen>() : nullptr;
  return s && s->isActiveAndEnabled();
}

// The menu hides the garage's car behind the room browser and the lobby, but their podium
// still shows the player's car, whole, where the garage stood it.
TEST(SceneSourceTest, TheOnlineScreensShowThePlayersCarOnThePodium) {
  testing_support::MatchFixture m;
  // Stored before the menu loads, so the consent is already given when the start-up looks for it.
  prefs::PlayerPrefs::SetString("PrivacyConfirm", "Accepted");
  m.game.LoadMenu();
  m.Frame();
  ASSERT_TRUE(m.Until([] { return Shown<UIPhotonMainMenu>(); }, 60));
  m.For(3);
  auto podium = [&] {
    app::SceneDescription scene;
    app::SceneSource(m.game.world()).Fill(scene);
    return scene;
  };
  // Kept as the reference: the online screens must later show this same vehicle at this same
  // place.
  const app::SceneDescription menu = podium();
  ASSERT_EQ(menu.cars.size(), 1u);
  // The ticket is issued for the same id and name that the connection then uses.
  m.GiveTicket("player-1", "Deniz");
  PhotonMultiplayerManager::Instance->ConnectToRegionMaster("player-1", "Deniz");
  // Waits for both the manager's own flag and the client's lobby state before the button is
  // pressed.
  ASSERT_TRUE(m.Until([&] { return PhotonMultiplayerManager::Instance->PhotonNetworkActive && m.client().InLobby(); }, 10));
  ASSERT_EQ(ui::PressButton({menu_start::Screen()}, "MultiplayerButton"), ui::ActionResult::Done);
  ASSERT_TRUE(m.Until([] { return Shown<UIPhotonShowRoom>(); }, 5));
  m.For(1);
  MenuGarage* garage = MenuGarage::Live();
  ASSERT_NE(garage, nullptr);
  const engine::GameObject* model = garage->VehicleModel(garage->GetSelectVehicle());
  ASSERT_NE(model, nullptr);
  // The garage's model has to be inactive here, otherwise the podium checks could pass simply
  // because the menu's car was still visible.
  EXPECT_FALSE(model->activeSelf()) << "the menu still hides the garage's model";
  // Compares a scene with the menu's: one car, body shown, four wheels, same vehicle, less than
  // 0.01 from where it stood. A failed ASSERT inside leaves only this lambda, and the test goes
  // on.
  auto expectOnPodium = [&](const app::SceneDescription& scene) {
    ASSERT_EQ(scene.cars.size(), 1u);
    const app::CarLook& car = scene.cars.front();
    EXPECT_TRUE(car.bodyShown);
    EXPECT_EQ(car.wheels.size(), 4u);
    EXPECT_EQ(car.model.vehicleID, menu.cars.front().model.vehicleID);
    EXPECT_LT((car.root.position - menu.cars.front().root.position).Magnitude(), 0.01f);
  };
  expectOnPodium(podium());
  ASSERT_EQ(ui::PressButton({menu_start::Screen()}, "CreateButton"), ui::ActionResult::Done);
  ASSERT_TRUE(m.Until([] { return Shown<UIPhotonInRoom>(); }, 5));
  m.For(1);
  // Checked again in the lobby, since creating the room replaces the browser screen.
  expectOnPodium(podium());
}

}  // namespace
