/*
 * Runs the garage and checks, from the drawn meshes and the view, that one car in its stored
 * colour stands in the middle on the floor. Panels are found by paint colour, joined into one box
 * and measured against the camera's axis. The scenes are shared, so ExpectOneCarInTheMiddle draws
 * anew before it reads them.
 */
#include <cmath>

#include "tests/app/window/SceneDrawListFixture.h"
#include "tests/garage/ModificationFixture.h"

namespace scene_draw_test {
namespace {

struct GarageDrawTest : modification_test::ModificationFixture {
  DescribedScene drawList{game.world()};
  std::vector<render::Scene3D> scenes;

  // The panels drawn in a colour make one car, in the middle of the view.
  Bounds ExpectOneCarInTheMiddle(const engine::Color& colour) {
    drawList.Build(1280, 720, scenes);
    const render::Scene3D& scene = scenes.back();
    std::vector<const render::MeshDraw*> painted;
    for (const render::MeshDraw& d : scene.meshes) {
      // Unlit draws are left out so that a sign or lamp of the same colour does not stretch the
      // car's box.
      if (SameColour(d.material.colour, colour, 1e-3f) && !d.material.unlit) painted.push_back(&d);
    }
    EXPECT_FALSE(painted.empty()) << "no panel shows the stored colour";
    if (painted.empty()) return {};
    const Bounds car = WorldBounds(painted);
    EXPECT_GT(car.Size().z, 3.5f) << "the painted panels are a whole car";
    // Two cars in one colour side by side would give a joint box longer than one car.
    EXPECT_LT(std::fmax(car.Size().x, car.Size().z), 5) << "more than one car is drawn";
    const engine::Vector3 middle = (car.lo + car.hi) * 0.5f;
    const engine::Vector3 forward = scene.view.rotation * engine::Vector3{0, 0, 1};
    const engine::Vector3 toCar = middle - scene.view.position;
    const float ahead = Dot(toCar, forward);
    EXPECT_GT(ahead, 1);
    // Takes away the part of the way to the car that runs along the view, leaving its distance
    // from the axis. Divided by the distance ahead it is the tangent of the angle, which must stay
    // under 8 degrees: 10 ahead allows about 1.4 aside.
    const float offAxis = (toCar - forward * ahead).Magnitude();
    EXPECT_LT(offAxis / ahead, std::tan(8 * 3.14159265f / 180)) << "the car is not in the middle of the view";
    return car;
  }
};

TEST_F(GarageDrawTest, TheSelectedCarStandsInTheMiddleOfTheViewInItsStoredColourOnTheShowroomFloorAndTheNextTakesItsPlace) {
  const engine::Color stored{0.1f, 0.65f, 0.2f, 1};
  // The colour has to be stored before StartGarage, which brings up the car with it.
  StoreShownCar([&](Modification& m) {
    m.ColorPaintActive = true;
    m.ColorSkinActive = false;
    m.ColorDecalActive = false;
    m.currentColorMainColor = stored;
    m.currentColorOuterColor = stored;
  });
  StartGarage();
  drawList.Build(1280, 720, scenes);
  ASSERT_EQ(scenes.size(), 1u);
  const render::Scene3D& scene = scenes.front();
  EXPECT_TRUE(scene.target.empty());
  const engine::Transform& pivot = GarageManager::Instance->CameraPivot->transform();
  EXPECT_EQ(scene.view.position, pivot.position());
  EXPECT_EQ(scene.view.rotation, pivot.rotation());

  const Bounds car = ExpectOneCarInTheMiddle(stored);

  // The car stands on the showroom floor.
  bool floor = false;
  for (const render::MeshDraw& d : scene.meshes) {
    const Bounds b = WorldBounds({&d});
    // A floor is any draw wider than 5 both ways whose top is no higher than 0.03.
    if (b.hi.y <= 0.03f && b.Size().x > 5 && b.Size().z > 5) floor = true;
  }
  EXPECT_TRUE(floor);
  EXPECT_NEAR(car.lo.y, 0.2f, 0.2f);

  // The next car takes the spot; the one before is hidden and not drawn.
  GarageManager::Instance->VehicleChange(1);
  // Time for the change of cars before the next drawing.
  game.RunFor(1);
  ExpectOneCarInTheMiddle(Stored().currentColorMainColor);
  for (const render::MeshDraw& d : scenes.back().meshes) EXPECT_FALSE(SameColour(d.material.colour, stored, 1e-3f));
}

}  // namespace
}  // namespace scene_draw_test
