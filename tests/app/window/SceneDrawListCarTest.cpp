/*
 * Checks how cars are drawn by placing them through a shared fixture, drawing, and measuring the
 * mesh draws and spot lights that come out, with no picture compared. A car's parts are told apart
 * by where a draw's pose lies relative to the car's Body object, by the identity of its mesh, or
 * by its material. A change to a game object is seen in the next Draw, so the tests draw again
 * before they read the latest scene. The last test instead fills the scene description itself and
 * calls the car drawer directly, with parts added that no single car wears together.
 */
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "app/window/shapes/CarDrawer.h"
#include "app/window/shapes/MeshCache.h"
#include "driving/ContactSparkle.h"
#include "frame/VehicleManager.h"
#include "platform/engine/EnumName.h"
#include "platform/paint/DecalStamp.h"
#include "platform/paint/Paintable.h"
#include "platform/paint/PaintableTexture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/app/window/SceneDrawListFixture.h"

namespace scene_draw_test {
namespace {

using CarDrawTest = SceneDrawListFixture;

// The car must have a child called Body, since the result of Find is used at once. Its pose is the
// anchor by which many tests here find a car's draws.
engine::GameObject& BodyOf(engine::GameObject& car) { return car.transform().Find("Body")->gameObject(); }

// Meshes are told apart by address, so several draws of one mesh count once. The set does not keep
// the meshes alive; it serves for comparing a later scene with this one.
std::set<const render::MeshData*> MeshesOf(const render::Scene3D& scene) {
  std::set<const render::MeshData*> out;
  for (const render::MeshDraw& d : scene.meshes) out.insert(d.mesh.get());
  return out;
}

// Each style keeps its proportions: the hatchback short, the SUV tall, the sports cars low. The
// wheels (axles 1.3 m either side of the middle, 0.35 m round) stay inside the body's ends.
TEST_F(CarDrawTest, EveryCatalogueCarHasABodyOfItsStyleAndItsOwnSize) {
  struct Range {
    float minLength, maxLength, minHeight, maxHeight;
  };
  const std::map<VehicleCategory, Range> styles = {
      {VehicleCategory::HATCHBACK, {3.8f, 4.2f, 1.4f, 1.56f}},  {VehicleCategory::SEDAN, {4.2f, 4.7f, 1.34f, 1.5f}},
      {VehicleCategory::SUV, {4.3f, 4.75f, 1.64f, 1.8f}},       {VehicleCategory::CLASSIC, {4.2f, 4.7f, 1.3f, 1.46f}},
      {VehicleCategory::SPORT, {4.15f, 4.65f, 1.18f, 1.36f}},   {VehicleCategory::SUPERSPORT, {4.25f, 4.75f, 1.04f, 1.22f}},
  };
  const auto& cars = content::BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData;
  // Pins the size of the catalogue, so adding or removing a car means changing this number too.
  ASSERT_EQ(cars.size(), 58u);
  std::vector<engine::GameObject*> placed;
  float x = 0;
  for (const VehicleData& record : cars) {
    // The step is added before use, so the cars stand at x = 10, 20 and so on up to 580. The gap
    // is far wider than a car, which keeps one car's draws out of its neighbour's bounds.
    placed.push_back(PlaceCar(record, {x += 10, 0, 0}));
    ASSERT_NE(placed.back(), nullptr) << record.VehicleResourcesName;
  }
  Draw();
  std::set<std::pair<int, int>> sizes;
  for (std::size_t i = 0; i < cars.size(); ++i) {
    const std::string name(engine::EnumName(cars[i].vehicleID));
    const engine::Vector3 at = BodyOf(*placed[i]).transform().position();
    const Bounds b = WorldBounds(DrawsAt(at));
    // at() throws for a category without a row, so a new style needs its range in the table above.
    const Range& r = styles.at(cars[i].vehicleType);
    // Length is the full extent along z, which works because these cars are placed without a turn.
    // Height is taken from the body's origin and not from the lowest drawn point, so a raised
    // underside does not make a car shorter.
    const float length = b.Size().z, height = b.hi.y - at.y;
    EXPECT_GE(length, r.minLength) << name;
    EXPECT_LE(length, r.maxLength) << name;
    EXPECT_GE(height, r.minHeight) << name;
    EXPECT_LE(height, r.maxHeight) << name;
    EXPECT_NEAR(b.Size().x, 1.8f, 0.07f) << name << ": as wide as its body box";
    EXPECT_GT(b.lo.y - at.y, 0.1f) << name << ": the underside clears the ground";
    // The limit is the wheel's outer edge: 1.3 m to the axle plus 0.35 m of radius gives 1.65 m.
    EXPECT_LT(b.lo.z - at.z, -1.65f) << name;
    EXPECT_GT(b.hi.z - at.z, 1.65f) << name;
    // Sizes are cut to whole millimetres, so a length of 4.2037 m becomes 4203. Two cars with the
    // same pair collapse into one entry and make the set smaller than the catalogue, even if they
    // differ in width.
    sizes.insert({static_cast<int>(length * 1000), static_cast<int>(height * 1000)});
  }
  EXPECT_EQ(sizes.size(), cars.size()) << "two cars are drawn alike";
}

// A car of each style: tinted glass that still mirrors the sky, and through it a cabin that
// stands inside the greenhouse and reaches up into the windows, with a steering wheel on the
// left in front, all of it ahead of the cockpit view below the view's height. The wheel turns about its column as the controller turns the car's own
// steering-wheel object.
TEST_F(CarDrawTest, TheCabinShowsThroughTintedGlassWithASteeringWheelOnTheLeftThatSteers) {
  std::map<VehicleCategory, const VehicleData*> styles;
  for (const VehicleData& record : content::BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData) {
    // emplace keeps the first car of a category and ignores later ones. The stored pointers lead
    // into the catalogue's own records, so those must stay in place while the test runs.
    styles.emplace(record.vehicleType, &record);
  }
  ASSERT_EQ(styles.size(), 6u);
  std::vector<std::pair<engine::GameObject*, std::string>> placed;
  float x = 0;
  for (const auto& [style, record] : styles) {
    // Near enough to the view to be drawn in full.
    placed.push_back({PlaceCar(*record, {x += 7, 0, 0}, engine::Quaternion::Euler(0, 30, 0)),
                      std::string(engine::EnumName(record->vehicleID))});
  }
  // The cabin's draws in the car's space: the body's one see-through draw, and the draws within
  // its outline across and along and at most as high; the steering wheel is the one of them not
  // at the body's own pose.
  struct Cabin {
    const render::MeshDraw* glass = nullptr;
    Bounds pane;
    std::vector<Bounds> inside;
    const render::MeshDraw* wheel = nullptr;
    float aheadTop = -1;  // the cabin's highest point in front of the cockpit view
  };
  const engine::Vector3 eye = vehicle::VehicleCamera::kCockpitEye;
  auto cabinOf = [&](engine::GameObject& car) {
    const engine::Transform& body = BodyOf(car).transform();
    // Takes every vertex to the world and back into the body's space. This undoes the 30 degree
    // turn; bounds taken along the world's axes would be too large for a turned car.
    auto local = [&](const render::MeshDraw& d) {
      Bounds b;
      for (const render::Vertex& v : d.mesh->vertices) b.Add(body.InverseTransformPoint(WorldPoint(d, v.position)));
      return b;
    };
    Cabin c;
    for (const render::MeshDraw& d : scenes.back().meshes) {
      // The shadow under the car is see-through too, yet not at the body.
      if (Near(d.pose.position, body.position()) && d.material.colour.a < 0.999f) {
        EXPECT_EQ(c.glass, nullptr) << "one see-through draw";
        c.glass = &d;
        c.pane = local(d);
      }
    }
    if (!c.glass) return c;
    for (const render::MeshDraw& d : scenes.back().meshes) {
      // Cars stand 7 m apart, so a reach of 3 m leaves the neighbours' bodies out before the finer
      // test against the glass outline.
      if (&d == c.glass || engine::Vector3::Distance(d.pose.position, body.position()) > 3) continue;
      const Bounds b = local(d);
      // The lower edge is left unchecked on purpose: seats and dash may reach down below the
      // windows and still belong to the cabin.
      const bool within = b.lo.x >= c.pane.lo.x && b.hi.x <= c.pane.hi.x && b.lo.z >= c.pane.lo.z &&
                          b.hi.z <= c.pane.hi.z && b.hi.y <= c.pane.hi.y;
      if (!within) continue;
      c.inside.push_back(b);
      if (!Near(d.pose.position, body.position())) c.wheel = &d;
      for (const render::Vertex& v : d.mesh->vertices) {
        const engine::Vector3 p = body.InverseTransformPoint(WorldPoint(d, v.position));
        // Works by vertex and not by part, so a part that straddles the view's position counts
        // just with what lies in front of it. The start value of -1 remains if nothing does.
        if (p.z > eye.z) c.aheadTop = std::max(c.aheadTop, p.y);
      }
    }
    return c;
  };

  Draw();
  for (const auto& [car, name] : placed) {
    SCOPED_TRACE(name);
    const Cabin c = cabinOf(*car);
    // Stops here on a missing pane, since the checks below read through this pointer.
    ASSERT_NE(c.glass, nullptr);
    EXPECT_GE(c.glass->material.colour.a, 0.3f);
    EXPECT_LE(c.glass->material.colour.a, 0.5f);
    EXPECT_GE(c.glass->material.reflection, 0.5f) << "glass still mirrors the sky";
    ASSERT_GE(c.inside.size(), 3u) << "dash, seats and steering wheel";
    float top = -1;
    for (const Bounds& b : c.inside) {
      EXPECT_GT(b.lo.y, 0.1f) << "above the underside";
      top = std::max(top, b.hi.y);
    }
    EXPECT_GT(top, c.pane.lo.y + 0.25f) << "the seats show in the windows";
    EXPECT_GT(c.aheadTop, c.pane.lo.y) << "the dash shows over the belt";
    EXPECT_LT(c.aheadTop, eye.y - 0.03f) << "the cockpit view looks out over the dash and the wheel";
    ASSERT_NE(c.wheel, nullptr);
    // Measured in the body's space, where negative x is the driver's side and positive z is
    // forward, so the car's turn in the world does not matter.
    const engine::Vector3 at = BodyOf(*car).transform().InverseTransformPoint(c.wheel->pose.position);
    EXPECT_LT(at.x, -0.2f) << "the driver sits on the left";
    EXPECT_GT(at.z, (c.pane.lo.z + c.pane.hi.z) / 2) << "in the front half of the cabin";
    const engine::Vector3 rimUp =
        BodyOf(*car).transform().InverseTransformVector(c.wheel->pose.rotation * engine::Vector3{0, 1, 0});
    // For a vector of length 1, a forward share of 0.2 is a lean of about 11.5 degrees; an upright
    // wheel would give 0.
    EXPECT_GT(rimUp.z, 0.2f) << "its top leans forward, its face up to the driver";
  }

  engine::GameObject& car = *placed.front().first;
  // The rotation is copied by value before the next draw, so the later comparison does not depend
  // on a pointer into the older scene.
  const engine::Quaternion straight = cabinOf(car).wheel->pose.rotation;
  car.GetComponent<vehicle::VehicleController>()->SteeringWheel->transform().localRotation =
      engine::Quaternion::Euler(0, 0, -90);
  Draw();
  const render::MeshDraw* turned = cabinOf(car).wheel;
  ASSERT_NE(turned, nullptr);
  const engine::Vector3 column{0, 0, 1}, up{0, 1, 0};
  // The two dot products split the turn. The column's direction must stay within about 2.6
  // degrees, as the cosine of that is 0.999, while the rim's top must end at a right angle to
  // where it was, as the cosine of 90 degrees is 0.
  EXPECT_GT(Dot(turned->pose.rotation * column, straight * column), 0.999f) << "about its own column";
  EXPECT_NEAR(Dot(turned->pose.rotation * up, straight * up), 0, 1e-3f) << "a quarter turn";
}

// The driver figure sits in the left seat while the car's driver object is active, its head
// behind the cockpit view and under the roof, its hands at the wheel; switched off, or with its
// body hidden as the garage does, it is not drawn.
TEST_F(CarDrawTest, TheActiveDriverSitsInTheLeftSeatWithItsHandsAtTheWheel) {
  std::map<VehicleCategory, const VehicleData*> styles;
  for (const VehicleData& record : content::BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData) {
    styles.emplace(record.vehicleType, &record);
  }
  std::vector<engine::GameObject*> cars;
  float x = 0;
  // Near enough to the view to be drawn in full.
  for (const auto& entry : styles) cars.push_back(PlaceCar(*entry.second, {x += 7, 0, 0}, engine::Quaternion::Euler(0, 30, 0)));
  game.RunFrame();
  const engine::Vector3 eye = vehicle::VehicleCamera::kCockpitEye;
  // The car's draws at its body's pose, in its own space.
  auto bodyDraws = [&](engine::GameObject& car) {
    const engine::Transform& body = BodyOf(car).transform();
    std::map<const render::MeshData*, Bounds> out;
    for (const render::MeshDraw* d : DrawsAt(body.position())) {
      Bounds b;
      for (const render::Vertex& v : d->mesh->vertices) b.Add(body.InverseTransformPoint(WorldPoint(*d, v.position)));
      out[d->mesh.get()] = b;
    }
    return out;
  };
  Draw();
  std::vector<std::map<const render::MeshData*, Bounds>> seated;
  for (engine::GameObject* car : cars) seated.push_back(bodyDraws(*car));
  // The figure is found by elimination: the cars are drawn with their drivers, then without, and
  // the meshes that vanish are the driver. This needs an unchanged part to keep the same mesh
  // object from one draw to the next.
  for (engine::GameObject* car : cars) car->GetComponent<VehicleManager>()->DriverActivite(false);
  Draw();
  for (std::size_t i = 0; i < cars.size(); ++i) {
    SCOPED_TRACE(BodyOf(*cars[i]).transform().parent()->gameObject().name);
    const auto empty = bodyDraws(*cars[i]);
    Bounds driver, body;
    int figure = 0;
    for (const auto& [mesh, b] : seated[i]) {
      // A mesh still there without the driver belongs to the car. Adding the two opposite corners
      // of its box is enough to join the boxes.
      if (empty.count(mesh)) {
        body.Add(b.lo);
        body.Add(b.hi);
        continue;
      }
      ++figure;
      driver.Add(b.lo);
      driver.Add(b.hi);
    }
    ASSERT_GE(figure, 1) << "no driver drawn";
    EXPECT_LT(driver.hi.x, 0.0f) << "in the left seat";
    EXPECT_LT(driver.hi.y, body.hi.y) << "under the roof";
    EXPECT_GT(driver.hi.y, eye.y - 0.15f) << "the head reaches up to the view";
    // The steering wheel: the one draw near the body not at its pose.
    const engine::Transform& frame = BodyOf(*cars[i]).transform();
    const render::MeshDraw* wheel = nullptr;
    for (const render::MeshDraw& d : scenes.back().meshes) {
      const float away = engine::Vector3::Distance(d.pose.position, frame.position());
      // The lower limit drops the draws at the body's own pose. The upper one drops the road
      // wheels, whose axles lie 1.3 m along the car and whose centres are also off to the side, so
      // they are farther away than that.
      if (away > 1e-3f && away < 1.3f) wheel = &d;
    }
    ASSERT_NE(wheel, nullptr);
    const engine::Vector3 rim = frame.InverseTransformPoint(wheel->pose.position);
    // The figure's foremost point is compared with the wheel's centre along the car, within 6 cm
    // either way, so hands that stop short and hands that reach through both fail.
    EXPECT_NEAR(driver.hi.z, rim.z, 0.06f) << "the hands reach the wheel";
  }

  // The garage's hidden body, and the figure back on with it.
  VehicleManager& car = *cars.front()->GetComponent<VehicleManager>();
  // The driver was switched off above, so it is switched on again first. The drop that follows is
  // then due to the hidden parent object alone.
  car.DriverActivite(true);
  car.driverInVehicleController->DriverParent->SetActive(false);
  Draw();
  // The figure makes up two draws at the body's pose, so hiding it must remove exactly two and
  // leave the car's own draws as they were.
  EXPECT_EQ(DrawsAt(BodyOf(*cars.front()).transform().position()).size(), seated.front().size() - 2);
  car.driverInVehicleController->DriverParent->SetActive(true);
  Draw();
  EXPECT_EQ(DrawsAt(BodyOf(*cars.front()).transform().position()).size(), seated.front().size());
}

TEST_F(CarDrawTest, WheelsAreDrawnWhereTheirWheelObjectsTurnAndFittedWheelsShowTheirOwnModel) {
  engine::GameObject* car = PlaceCar(FirstCar(), {5, 0, 2}, engine::Quaternion::Euler(0, 30, 0));
  auto* controller = car->GetComponent<vehicle::VehicleController>();
  engine::GameObject& left = *controller->FrontLeftWheel->wheelModel;
  engine::GameObject& right = *controller->FrontRightWheel->wheelModel;
  // Rolled and steered, as the controller turns them.
  left.transform().localRotation = engine::Quaternion::Euler(40, 25, 0);
  right.transform().localRotation = engine::Quaternion::Euler(75, 25, 0);
  Draw();
  const auto atLeft = DrawsAt(left.transform().position());
  ASSERT_GE(atLeft.size(), 2u);
  for (const render::MeshDraw* d : atLeft) EXPECT_EQ(d->pose.rotation, left.transform().rotation());
  const auto plainRight = DrawsAt(right.transform().position());
  ASSERT_GE(plainRight.size(), 2u);
  std::set<const render::MeshData*> plain;
  // Remembers the standard wheel's meshes; a mesh outside this set after the refit shows that the
  // fitted model is drawn.
  for (const render::MeshDraw* d : plainRight) plain.insert(d->mesh.get());

  car->GetComponent<VehicleManager>()->FakeModificationWheel("Wheel_QUARNO_IGNEVA", 1.1f, 2);
  Draw();
  const auto fitted = DrawsAt(right.transform().position());
  ASSERT_GE(fitted.size(), 2u);
  bool newRim = false;
  for (const render::MeshDraw* d : fitted) {
    // The right-hand wheels are fitted turned round to face out.
    const engine::Vector3 axle = d->pose.rotation * engine::Vector3{1, 0, 0};
    // The wheel object's own x axis is negated, which asks for a half turn between object and
    // drawn model. A dot product above 0.99 allows about 8 degrees of error.
    const engine::Vector3 outwards = right.transform().rotation() * engine::Vector3{-1, 0, 0};
    EXPECT_GT(Dot(axle, outwards), 0.99f);
    // The size passed to the refit, 1.1, must arrive as the scale of the draw.
    EXPECT_NEAR(d->pose.scale.x, 1.1f, 1e-4f);
    newRim = newRim || !plain.count(d->mesh.get());
  }
  EXPECT_TRUE(newRim) << "the fitted wheel's model is not drawn";
  // Colour 2 of its set is the blue finish.
  bool blue = false;
  // Blue must be more than twice red, so a red of 0.2 needs a blue above 0.4. A grey finish has
  // equal shares and fails. One such draw is enough, as not every part of the wheel need carry the
  // finish.
  for (const render::MeshDraw* d : fitted) blue = blue || (d->material.colour.b > 2 * d->material.colour.r);
  EXPECT_TRUE(blue);
}

// A car far off is drawn with fewer triangles, its wheels plainer and no seats or steering
// wheel behind its glass, in the same place and size as near by.
TEST_F(CarDrawTest, AFarCarKeepsItsShapeWithFewerTriangles) {
  // Drawn once before any car is placed, so that the view's position is read after the description
  // has been through a draw.
  Draw();
  const engine::Vector3 eye = drawList.description.view.position;
  struct Seen {
    std::size_t triangles = 0, draws = 0;
    Bounds bounds;
  };
  // Places a car, measures it and removes it again, so that the near and far cars are never in the
  // scene together.
  auto drawnAt = [&](float distance) {
    engine::GameObject* car = PlaceCar(FirstCar(), eye + engine::Vector3{distance, 0, 0});
    Draw();
    Seen seen;
    const engine::Vector3 centre = BodyOf(*car).transform().position();
    for (const render::MeshDraw& d : scenes.back().meshes) {
      if (engine::Vector3::Distance(d.pose.position, centre) > 3) continue;
      seen.triangles += d.mesh->indices.size() / 3;
      ++seen.draws;
      // Bounds are kept relative to the body, which lets a car 12 m away be compared directly with
      // one 120 m away.
      for (const render::Vertex& v : d.mesh->vertices) seen.bounds.Add(WorldPoint(d, v.position) - centre);
    }
    world().Destroy(car);
    return seen;
  };
  const Seen near = drawnAt(12), far = drawnAt(120);
  ASSERT_GT(near.draws, 0u);
  // The far car must have less than half the triangles: 10000 near by would allow at most 4999 far
  // off.
  EXPECT_LT(far.triangles, near.triangles / 2);
  // No seats, steering wheel or barrels.
  EXPECT_LT(far.draws, near.draws);
  EXPECT_TRUE(Near(far.bounds.lo, near.bounds.lo, 0.03f) && Near(far.bounds.hi, near.bounds.hi, 0.03f));
}

TEST_F(CarDrawTest, FittedSpoilerAndRoofPartsAreDrawnOnTheBodyInItsPaint) {
  VehicleData record = FirstCar();
  engine::GameObject* car = PlaceCar(record, {0, 0, 0});
  auto& manager = *car->GetComponent<VehicleManager>();
  // The unmodified record is applied before the baseline is taken, so what differs later comes
  // from the parts and not from the first call itself.
  manager.ModificationMain(record);
  const std::set<const render::MeshData*> bare = MeshesOf(Draw());
  const std::size_t bareCount = scenes.back().meshes.size();

  // Returns the draws whose mesh was not on the bare car. It reads the latest scene, so a Draw
  // must come between a change and this call.
  auto added = [&]() {
    std::vector<const render::MeshDraw*> out;
    for (const render::MeshDraw& d : scenes.back().meshes) {
      if (!bare.count(d.mesh.get())) out.push_back(&d);
    }
    return out;
  };
  record.modification.CurrentSpoilerName = "Spoiler_3";
  record.modification.CurrentSpoilerMatIndex = 0;
  manager.ModificationMain(record);
  Draw();
  const auto spoiler = added();
  ASSERT_FALSE(spoiler.empty());
  bool painted = false;
  for (const render::MeshDraw* d : spoiler) {
    // Taken in the car's space, where negative z is the rear and y is the height above the car's
    // origin.
    const engine::Vector3 local = car->transform().InverseTransformPoint(d->pose.position);
    EXPECT_LT(local.z, -1.5f) << "a spoiler stands at the back";
    EXPECT_GT(local.y, 0.7f);
    // One draw in the car's colour is enough; a spoiler may have further parts in materials of
    // their own.
    painted = painted || SameColour(d->material.colour, record.modification.currentColorMainColor);
  }
  EXPECT_TRUE(painted) << "the spoiler's paint slot shows the car's colour";
  // The meshes of the first spoiler. added() filters out the bare car alone, so this second set is
  // needed to tell the next spoiler from this one.
  std::set<const render::MeshData*> third;
  for (const render::MeshDraw* d : spoiler) third.insert(d->mesh.get());

  manager.FakeModificationSpoiler("Spoiler_4", 0);
  Draw();
  bool other = false;
  for (const render::MeshDraw* d : added()) other = other || !third.count(d->mesh.get());
  EXPECT_TRUE(other) << "another spoiler looks the same";

  manager.FakeModificationSpoiler("", 0);
  manager.FakeModificationRoof("Roof_6_Double", 0, true);
  Draw();
  const auto roof = added();
  ASSERT_EQ(roof.size(), 2u) << "one part on each side of the roof";
  float sides = 0;
  for (const render::MeshDraw* d : roof) {
    const engine::Vector3 local = car->transform().InverseTransformPoint(d->pose.position);
    EXPECT_GT(local.y, 1.3f) << "on the roof";
    // The sum shows that the parts lie on opposite sides: -0.4 and 0.4 give 0, while two on the
    // same side would give 0.8 and still pass the check of each distance.
    sides += local.x;
    EXPECT_NEAR(std::fabs(local.x), 0.4f, 1e-3f);
  }
  EXPECT_NEAR(sides, 0, 1e-3f);
  manager.FakeModificationRoof("", 0, false);
  Draw();
  // Compares the number of draws and not the set of meshes, so a leftover part or a doubled draw
  // of a known mesh is noticed too.
  EXPECT_EQ(scenes.back().meshes.size(), bareCount);
}

TEST_F(CarDrawTest, APaintedDecalShowsAsATextureWithPixelsOnTheBody) {
  engine::GameObject* car = PlaceCar(FirstCar(), {0, 0, 0});
  auto& manager = *car->GetComponent<VehicleManager>();
  engine::GameObject& body = BodyOf(*car);
  auto& picture = body.AddComponent<paint::PaintableTexture>();
  // Ties the picture to the body's paint slot as the car's manager numbers it, so the decal
  // belongs to the paint and not to another material. Slot and size are set before the surface is
  // activated, and the stamp is painted after.
  picture.SlotIndex = manager.CarPaintMeshsExtIndex;
  picture.Width = 96;
  picture.Height = 64;
  auto& surface = body.AddComponent<paint::Paintable>();
  surface.surfaceCenter = {0, 0.75f, 0};
  surface.surfaceSize = {1.8f, 1.5f, 4.4f};
  surface.Activate();
  auto& stamp = world().CreateObject("Stamp").AddComponent<paint::DecalStamp>();
  // On the left side's cell, top left of the picture.
  picture.PaintStamp(stamp, 16, 16, 10, {0, 0, 32, 32}, false);
  Draw();
  bool shown = false;
  for (const render::MeshDraw* d : DrawsAt(body.transform().position())) {
    // Parts without a texture are passed over, so the flag checked after the loop is what makes
    // the test fail when no draw has one.
    if (!d->material.texture) continue;
    // The draw must refer to the very texture the picture holds at present, not to an equal one.
    EXPECT_EQ(d->material.texture, picture.Current());
    EXPECT_TRUE(d->material.texture->HasPixels());
    shown = true;
  }
  EXPECT_TRUE(shown);
}

TEST_F(CarDrawTest, HeadlampsLightTheRoadAheadOnlyWhileThePlayersLightsAreOn) {
  // The quarter turn takes the car's forward off the world's z axis, so lamps that ignored the
  // car's rotation would fail the direction checks.
  engine::GameObject* car = PlaceCar(FirstCar(), {0, 0, 0}, engine::Quaternion::Euler(0, 90, 0));
  auto* controller = car->GetComponent<vehicle::VehicleController>();
  controller->canControl = true;
  // Being controllable is what makes this the player's car, and the lamps below depend on that.
  ASSERT_EQ(vehicle::VehicleController::ActivePlayerVehicle(), controller);
  EXPECT_TRUE(Draw().spots.empty());
  const engine::Vector3 forward = car->transform().rotation() * engine::Vector3{0, 0, 1};
  float lowRange = 0;
  // The order matters: the first pass, on low beam, stores the range that the second pass, on high
  // beam, must exceed.
  for (bool high : {false, true}) {
    controller->lowBeamHeadlightsOn = true;
    controller->highBeamHeadlightsOn = high;
    const render::Scene3D& scene = Draw();
    ASSERT_EQ(scene.spots.size(), 2u);
    for (const render::SpotLight& spot : scene.spots) {
      EXPECT_GT(Dot(spot.position - car->transform().position(), forward), 1.8f) << "at the nose";
      EXPECT_GT(Dot(spot.direction, forward), 0.95f);
      if (high) {
        EXPECT_GT(spot.range, lowRange);
      }
      if (!high) lowRange = spot.range;
    }
    bool lampsLit = false;
    // Besides lighting the road, the lamps themselves must glow: at least one draw at the body's
    // pose has to be unlit, that is, drawn without shading.
    for (const render::MeshDraw* d : DrawsAt(BodyOf(*car).transform().position())) lampsLit = lampsLit || d->material.unlit;
    EXPECT_TRUE(lampsLit);
  }
  // Another car's lights cast nothing.
  controller->canControl = false;
  EXPECT_TRUE(Draw().spots.empty());
}

TEST_F(CarDrawTest, OnlyActiveObjectsAreDrawnAndNeonGlowsInItsColour) {
  engine::GameObject* car = PlaceCar(FirstCar(), {20, 0, 0});
  auto& manager = *car->GetComponent<VehicleManager>();
  const engine::Color neon{0.9f, 0.1f, 0.8f, 1};
  manager.FakeModificationNeon(false, neon);
  Draw();
  // Reads the latest scene at each call, so it must follow a Draw. The 4 m reach takes in the
  // whole car, wheels and shadow included.
  auto near = [&] {
    std::vector<const render::MeshDraw*> out;
    for (const render::MeshDraw& d : scenes.back().meshes) {
      if (engine::Vector3::Distance(d.pose.position, car->transform().position()) < 4) out.push_back(&d);
    }
    return out;
  };
  bool glow = false;
  // Colour and unlit material must meet in one draw, so a shaded part that happens to have the
  // neon's colour does not count.
  for (const render::MeshDraw* d : near()) glow = glow || (d->material.unlit && SameColour(d->material.colour, neon));
  EXPECT_TRUE(glow);
  car->SetActive(false);
  Draw();
  EXPECT_TRUE(near().empty());
}

TEST_F(CarDrawTest, ACrashShowsItsSparksWhereTheCarTouched) {
  engine::GameObject* car = PlaceCar(FirstCar(), {0, 0, 0});
  game.RunFrame();
  auto* sparkle = car->GetComponentInChildren<ContactSparkle>();
  ASSERT_NE(sparkle, nullptr);
  // Draws anew at every call, so each count shows the state at that moment. A glint is an unlit
  // draw within half a metre of the point.
  auto glints = [&](const engine::Vector3& at) {
    int n = 0;
    for (const render::MeshDraw& d : Draw().meshes) {
      if (d.material.unlit && engine::Vector3::Distance(d.pose.position, at) < 0.5f) ++n;
    }
    return n;
  };
  // Given in the car's space: 0.9 to the side, 0.6 up and 2.1 forward, which is a front corner.
  // The count of 0 that follows shows that no lamp there is mistaken for a spark.
  const engine::Vector3 touch = car->transform().TransformPoint({0.9f, 0.6f, 2.1f});
  EXPECT_EQ(glints(touch), 0);
  // The speed is set before the contact is reported, so the touch comes from a moving car.
  car->GetComponent<vehicle::VehicleController>()->speed = 60;
  sparkle->Activated(touch);
  EXPECT_GT(glints(touch), 0);
}

// A chase view that something behind the car pulls in keeps a clearance off the car's solid box
// colliders. Every car a player sits in, the shop's and the mission city's cargo car and taxi,
// drawn with each spoiler and each roof part at once, stays inside that clearance: so a view
// outside it never sees the body, a spoiler or a roof box from inside.
TEST_F(CarDrawTest, EveryPlayerCarIsDrawnWithinTheClearanceAPulledInChaseViewKeeps) {
  std::vector<std::string> names;
  for (const VehicleData& record : content::BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData) {
    names.push_back(record.VehicleResourcesName);
  }
  // These two are added by name beside the catalogue's cars, which is why the test loads prefabs
  // by resource name and does not place cars from records.
  names.push_back("_Cargo_Vehicle");
  names.push_back("_Taxi_Vehicle");
  std::vector<engine::GameObject*> placed;
  float x = 0;
  for (const std::string& name : names) {
    const engine::Prefab prefab = world().resources().LoadTemplate("Vehicles/" + name);
    ASSERT_TRUE(prefab) << name;
    placed.push_back(world().Instantiate(prefab, {x += 10, 0, 0}, {}));
  }
  drawList.source.Fill(drawList.description);
  shapes::MeshCache cache;
  shapes::CarDrawer drawer(cache);
  const float side = vehicle::VehicleCamera::kBodyClearance, top = vehicle::VehicleCamera::kRoofClearance;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const engine::Vector3 root = placed[i]->transform().position();
    // Cars are matched to their descriptions by position, which is unambiguous because they stand
    // 10 m apart.
    auto look = std::find_if(drawList.description.cars.begin(), drawList.description.cars.end(),
                             [&](const app::CarLook& c) { return Near(c.root.position, root); });
    ASSERT_NE(look, drawList.description.cars.end()) << names[i];
    // Works on a copy, so the added parts do not touch the shared description. Blobs and sparks
    // are cleared because they would stretch the bounds without being part of the car.
    app::CarLook car = *look;
    car.blobs.clear();
    car.sparks.clear();
    for (int model = 0; model < 17; ++model) car.parts.push_back({true, model});
    // Each of the 8 roof models is added at the left, middle and right mounts, which makes 24
    // parts on top of the 17 spoilers. One draw so covers the largest outline of them together.
    for (int model = 0; model < 8; ++model) {
      for (float mount : {-0.4f, 0.0f, 0.4f}) car.parts.push_back({false, model, mount});
    }
    std::vector<render::MeshDraw> draws;
    drawer.Draw(car, draws, nullptr);
    ASSERT_FALSE(draws.empty()) << names[i];
    Bounds drawn;
    for (const render::MeshDraw& d : draws) {
      for (const render::Vertex& v : d.mesh->vertices) drawn.Add(WorldPoint(d, v.position) - root);
    }
    Bounds solid;
    for (physics::BoxCollider* box : placed[i]->GetComponentsInChildren<physics::BoxCollider>()) {
      // Triggers do not block anything, so they are no part of the solid outline.
      if (box->isTrigger) continue;
      for (float sx : {-0.5f, 0.5f}) {
        for (float sy : {-0.5f, 0.5f}) {
          for (float sz : {-0.5f, 0.5f}) {
            // A corner is the centre plus or minus half the size, so a width of 1.8 gives 0.9 to
            // each side. All eight corners go through the box's own transform, which keeps the
            // outline right for a collider that is moved, turned or scaled.
            const engine::Vector3 corner = box->center + engine::Vector3{box->size.x * sx, box->size.y * sy, box->size.z * sz};
            solid.Add(box->transform().TransformPoint(corner) - root);
          }
        }
      }
    }
    // The side clearance applies to both sides, both ends and the underside, and the roof has its
    // own. With a solid edge at 0.9 and a clearance of 0.3, for example, the drawn car would have
    // to stay under 1.2.
    EXPECT_GT(drawn.lo.x, solid.lo.x - side) << names[i];
    EXPECT_LT(drawn.hi.x, solid.hi.x + side) << names[i];
    EXPECT_GT(drawn.lo.y, solid.lo.y - side) << names[i];
    EXPECT_LT(drawn.hi.y, solid.hi.y + top) << names[i];
    EXPECT_GT(drawn.lo.z, solid.lo.z - side) << names[i];
    EXPECT_LT(drawn.hi.z, solid.hi.z + side) << names[i];
    // The drawn body reaches past the solid box: the clearance is needed.
    EXPECT_GT(drawn.hi.y, solid.hi.y + 0.05f) << names[i];
  }
}

}  // namespace
}  // namespace scene_draw_test
