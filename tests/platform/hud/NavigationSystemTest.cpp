/*
 * Runs the navigation layer in a headless world to check which markers it lists and which object
 * it follows. It follows nothing until a player component exists, can be pointed at another
 * object, and falls back to the player's car when that object is destroyed.
 */
#include <gtest/gtest.h>

#include "platform/hud/NavigationElement.h"
#include "platform/hud/NavigationPlayer.h"
#include "platform/hud/NavigationSystem.h"
#include "tests/support/HeadlessWorld.h"

namespace {

TEST(NavigationSystemTest, MarkersSwitchOneByOneAndTheFollowedObjectCanChange) {
  testing_support::HeadlessWorld h;
  auto& layer = h.world().CreateObject("HUD").AddComponent<hud::NavigationSystem>();
  auto& car = h.world().CreateObject("Car");
  auto& spot = h.world().CreateObject("Spot").AddComponent<hud::NavigationElement>();
  auto& finish = h.world().CreateObject("Finish").AddComponent<hud::NavigationElement>();
  EXPECT_EQ(layer.FollowedObject(), nullptr);
  car.AddComponent<hud::NavigationPlayer>();
  EXPECT_EQ(layer.FollowedObject(), &car);

  EXPECT_EQ(layer.Markers(), (std::vector<hud::NavigationElement*>{&spot, &finish}));
  spot.SetEnabled(false);
  EXPECT_EQ(layer.Markers(), (std::vector<hud::NavigationElement*>{&finish}));

  auto& taxi = h.world().CreateObject("Taxi");
  layer.ChangePlayer(&taxi);
  EXPECT_EQ(layer.FollowedObject(), &taxi);
  h.world().Destroy(&taxi);
  // The fallback is checked only after a frame has run past the destruction.
  h.RunFrame();
  EXPECT_EQ(layer.FollowedObject(), &car);  // back to the player's car once the other goes
}

}  // namespace
