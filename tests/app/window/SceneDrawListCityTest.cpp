/*
 * Builds a parking city in a game world, draws it through the scene draw list and checks the mesh
 * draws, views and scenes that come out. A test changes some objects, calls Draw, then reads the
 * last scene through DrawsAt and the bounds helpers. Draws carry no link back to their objects
 * here, so they are matched by position, size, layer or colour. The pointers DrawsAt returns lead
 * into the fixture's shared scenes, so they must be used before the next Draw. The last test
 * leaves the world out and hands a description to the list directly.
 */
#include <functional>
#include <map>
#include <string>

#include "content/CityBuilder.h"
#include "content/CityParkTemplates.h"
#include "content/MissionCarTemplates.h"
#include "platform/ui/Image.h"
#include "driving/PathLineCreator.h"
#include "platform/animation/Animator.h"
#include "platform/hud/NavigationSystem.h"
#include "platform/paint/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/VehicleCamera.h"
#include "tests/app/window/SceneDrawListFixture.h"

namespace scene_draw_test {
namespace {

// The city is built into the fixture's own world before each test body. A failed ASSERT in SetUp
// makes the test framework skip the body, so tests may use the city without checking it again.
struct CityDrawTest : SceneDrawListFixture {
  content::City city;
  void SetUp() override {
    auto built = content::BuildParkingCity(world());
    ASSERT_TRUE(built);
    city = *built;
  }

  // Every object of a name under the city.
  std::vector<engine::GameObject*> Named(const std::string& name) {
    std::vector<engine::GameObject*> out;
    // Names are shared by many objects, so the walk gathers all matches instead of stopping at the
    // first.
    city.root->Walk(true, [&](engine::GameObject& o) {
      if (o.name == name) out.push_back(&o);
      return true;
    });
    return out;
  }

  // A draw standing where the object's solid box is, as large.
  bool BoxDrawn(engine::GameObject& o) {
    const auto* box = o.GetComponent<physics::BoxCollider>();
    // An object without a box collider counts as not drawn, so the caller's check fails with the
    // object's kind.
    if (!box) return false;
    // The box's centre is in the object's own space and must be brought into the world before it
    // can be compared with a draw's pose.
    const engine::Vector3 at = o.transform().TransformPoint(box->center);
    for (const render::MeshDraw* d : DrawsAt(at, 1e-3f)) {
      // The pose's scale is held against the collider's full size, so the match expects a unit
      // mesh stretched to the box: a box of 8 by 0.2 by 60 needs that same scale.
      if (Near(d->pose.scale, box->size, 1e-3f)) return true;
    }
    return false;
  }
};

TEST_F(CityDrawTest, TheParkingCityShowsItsRoadsKerbsBlocksLotsAndWalls) {
  Draw();
  for (const char* kind : {"CityRoad", "CityKerb", "CityBlock", "CityLot", "CityPavement", "CityWall"}) {
    const auto objects = Named(kind);
    // Without this check a kind missing from the city would pass, because the loop below would
    // have nothing to test.
    EXPECT_FALSE(objects.empty()) << kind;
    for (engine::GameObject* o : objects) EXPECT_TRUE(BoxDrawn(*o)) << kind << " not drawn";
  }
  // Roads carry white markings on their surface; blocks rise as buildings with windows.
  for (engine::GameObject* road : Named("CityRoad")) {
    const auto* box = road->GetComponent<physics::BoxCollider>();
    // The height of the road's upper face: the box's centre plus half its height. A centre at -0.1
    // with a height of 0.2 gives 0.
    const float top = road->transform().TransformPoint(box->center).y + box->size.y / 2;
    bool marked = false;
    for (const render::MeshDraw& d : scenes.back().meshes) {
      // Red of at least 0.9 is enough to stand for white here; the layer keeps out bright draws
      // that belong to something else.
      if (d.layer != road->layer || d.material.colour.r < 0.9f) continue;
      const Bounds b = WorldBounds({&d});
      const engine::Vector3 centre = road->transform().TransformPoint(box->center);
      // A marking lies from 1 mm under the road's top to less than 5 cm over it, and its middle
      // falls within half the road's size plus 1 on x and z. For a road 8 wide that is less than 5
      // from the centre.
      if (b.lo.y >= top - 1e-3f && b.hi.y < top + 0.05f && std::fabs((b.lo.x + b.hi.x) / 2 - centre.x) < 1 + box->size.x / 2 &&
          std::fabs((b.lo.z + b.hi.z) / 2 - centre.z) < 1 + box->size.z / 2) {
        marked = true;
      }
    }
    EXPECT_TRUE(marked) << "a road without markings";
  }
  std::size_t bays = 0;
  // One draw standing at each line adds up to the number of lines, which the next check compares.
  for (engine::GameObject* line : Named("CityBayLineLeft")) bays += DrawsAt(line->transform().position()).size();
  EXPECT_EQ(bays, Named("CityBayLineLeft").size());
  const std::size_t people = Named("CityPedestrianFigure").size();
  ASSERT_GT(people, 0u);
  for (engine::GameObject* figure : Named("CityPedestrianFigure")) {
    // Body and head are both found at the figure's own position, so their difference in height
    // must come from their meshes and not from their poses.
    EXPECT_GE(DrawsAt(figure->transform().position()).size(), 2u) << "a pedestrian without body and head";
  }
}

TEST_F(CityDrawTest, ATrafficLightShowsOnlyItsLitLampAndAGateArmRisesWhenOpen) {
  engine::GameObject& light = *city.trafficLights.front();
  engine::Transform& model = *light.transform().Find("CityTrafficLightModel");
  // Green lit, as the light's cycle leaves it.
  for (int i = 0; i < 3; ++i) model.GetChild(i)->gameObject().SetActive(i == 2);
  Draw();
  // A hidden lamp keeps its transform, so its place can still be asked for and must hold no draw.
  EXPECT_TRUE(DrawsAt(model.GetChild(0)->position()).empty()) << "an unlit lamp is drawn";
  const auto green = DrawsAt(model.GetChild(2)->position());
  ASSERT_EQ(green.size(), 1u);
  // Unlit material shows its colour whatever the scene's light, as a glowing lamp should.
  EXPECT_TRUE(green.front()->material.unlit);
  EXPECT_GT(green.front()->material.colour.g, 2 * green.front()->material.colour.r);

  engine::GameObject& gate = *city.gates.front();
  engine::GameObject& barrier = gate.transform().Find("CityGateBarrier")->gameObject();
  // Draws a new frame and gives the height of the arm's own x axis, which is the sine of its
  // angle: 0 when level, 1 when upright. It stays at -1 if no draw matches, so the closed check
  // also fails when the arm is missing.
  auto armRise = [&] {
    float rise = -1;
    for (const render::MeshDraw& d : Draw().meshes) {
      // The arm has no name in the drawn scene; it is picked out by its layer and by standing
      // within 6 of the barrier.
      if (engine::Vector3::Distance(d.pose.position, barrier.transform().position()) > 6 || d.layer != barrier.layer) continue;
      if (!Near(d.pose.scale, {1, 1, 1})) continue;  // the post
      rise = std::fmax(rise, (d.pose.rotation * engine::Vector3{1, 0, 0}).y);
    }
    return rise;
  };
  EXPECT_NEAR(armRise(), 0, 1e-3f) << "a closed arm lies across the road";
  // No game frame runs between this and the next drawing, so the open state must show at once. A
  // rise over 0.95 means steeper than about 72 degrees.
  barrier.GetComponent<animation::Animator>()->SetBool("IsOpen", true);
  EXPECT_GT(armRise(), 0.95f) << "an open arm stands up";
}

TEST_F(CityDrawTest, TheRouteLineIsARibbonThroughItsShownArrowsMadeAgainOnlyWhenTheyMove) {
  engine::GameObject& route = world().CreateObject("Route");
  auto& line = route.AddComponent<PathLineCreator>();
  // The arrows float 0.3 over the road by this offset. The ribbon must take it off again: left in,
  // its vertices would lie near 0.3 and break the 0.2 limit below.
  line.pathOffset = {0, 0.3f, 0};
  // The last point is far off on purpose. The three arrows in use end at z 20, so a vertex past 21
  // shows that the hidden one at z 40 was counted.
  const engine::Vector3 points[] = {{0, 0.3f, 0}, {0, 0.3f, 10}, {10, 0.3f, 20}, {40, 0.3f, 40}};
  for (const engine::Vector3& p : points) {
    engine::GameObject& arrow = world().CreateObject("GPSArrow(Clone)");
    arrow.transform().SetPosition(p);
    line.PathCreatedObjectList.emplace_back(&arrow);
  }
  // The pool's last arrow is not in use.
  line.PathCreatedObjectList.back()->SetActive(false);
  auto ribbon = [&]() -> const render::MeshDraw* {
    for (const render::MeshDraw& d : Draw().meshes) {
      // Three arrows in use make two pieces of four vertices. A third piece to the hidden arrow
      // would change the count and the ribbon would not be found.
      if (d.material.unlit && d.mesh->vertices.size() == 8) return &d;  // two pieces
    }
    return nullptr;
  };
  const render::MeshDraw* first = ribbon();
  ASSERT_NE(first, nullptr);
  // The mesh is kept apart from the draw, because the next Draw fills the scenes again and leaves
  // the earlier draw pointer stale.
  const auto mesh = first->mesh;
  for (const render::Vertex& v : mesh->vertices) {
    EXPECT_GT(v.position.y, 0);
    EXPECT_LT(v.position.y, 0.2f) << "the ribbon lies on the road, under the arrows' float";
    EXPECT_LT(v.position.z, 21) << "the unused arrow pulls the line";
  }
  // Compares which mesh it is, not its contents: an equal mesh built anew would fail.
  EXPECT_EQ(ribbon()->mesh, mesh) << "an unchanged line is made again";
  // Moves an arrow in use from x 10 to 12. The number of pieces stays two, so the ribbon is still
  // recognised while its mesh must be a new one.
  line.PathCreatedObjectList[2]->transform().SetPosition({12, 0.3f, 20});
  EXPECT_NE(ribbon()->mesh, mesh);
}

TEST_F(CityDrawTest, TheViewStandsWhereTheMainCameraIs) {
  // The city's chase rig, tagged as the main camera, carries no lens: its own field of view.
  engine::GameObject& rig = city.camera->gameObject();
  rig.transform().SetPosition({3, 4, -6});
  rig.transform().SetRotation(engine::Quaternion::Euler(12, 30, 0));
  city.camera->fieldOfView = 55;
  // The view is copied, so it stays as it was when the scenes are drawn again.
  render::View view = Draw().view;
  EXPECT_EQ(view.position, rig.transform().position());
  EXPECT_EQ(view.rotation, rig.transform().rotation());
  EXPECT_EQ(view.fieldOfView, 55);
  // A camera component on it decides.
  auto& lens = rig.AddComponent<paint::Camera>();
  // The rig keeps its 55, so reading 42 afterwards shows that the camera component took
  // precedence.
  lens.fieldOfView = 42;
  // The checks below mean something only if this lens is the one the game takes as its main
  // camera.
  ASSERT_EQ(paint::Camera::main(), &lens);
  view = Draw().view;
  EXPECT_EQ(view.position, rig.transform().position());
  EXPECT_EQ(view.fieldOfView, 42);
  EXPECT_FALSE(view.orthographic);
}

TEST_F(CityDrawTest, TheSpotToParkInShowsItsSignInTheColourOfTheFitAndAnArrowOverIt) {
  engine::GameObject& bay = *city.bays.front();
  engine::GameObject* spot = world().Instantiate(world().resources().LoadTemplate(content::kParkTriggerControllerPath),
                                                 bay.transform().position(), bay.transform().rotation());
  ASSERT_NE(spot, nullptr);
  engine::GameObject& sign = spot->transform().Find("UIParkArea")->gameObject();
  const engine::Color partly{1, 0.6f, 0.1f, 0.8f};
  sign.GetComponent<ui::Image>()->color = partly;
  Draw();
  const auto signs = DrawsAt(sign.transform().position());
  ASSERT_EQ(signs.size(), 1u);
  // SameColour compares red, green and blue; the alpha of 0.8 is not tested.
  EXPECT_TRUE(SameColour(signs.front()->material.colour, partly));
  const Bounds area = WorldBounds(signs);
  const auto* volume = spot->GetComponent<physics::BoxCollider>();
  // The bounds run along the world's axes and the volume's size along its own, so comparing x with
  // x needs a bay that is not turned a quarter round.
  EXPECT_NEAR(area.Size().x, volume->size.x, 1e-3f);
  EXPECT_NEAR(area.Size().z, volume->size.z, 1e-3f);
  engine::GameObject& arrow = spot->transform().Find("ParkAreaUpArrow")->gameObject();
  const auto over = DrawsAt(arrow.transform().position());
  ASSERT_EQ(over.size(), 1u);
  // Even the arrow's lowest vertex must be more than 2 above the sign.
  EXPECT_GT(WorldBounds(over).lo.y, area.hi.y + 2) << "the arrow floats over the spot";
  arrow.SetActive(false);
  Draw();
  EXPECT_TRUE(DrawsAt(arrow.transform().position()).empty());
}

TEST_F(CityDrawTest, AWaitingTaxiFareStandsAsAFigure) {
  engine::GameObject& people = world().CreateObject("ModeTaxiPeople");
  people.transform().SetPosition({4, 0.15f, 6});
  content::AddPassengerFigures(people);
  // One of the fares shows at a time.
  for (int i = 0; i < people.transform().childCount(); ++i) people.transform().GetChild(i)->gameObject().SetActive(i == 1);
  Draw();
  const auto figure = DrawsAt(people.transform().GetChild(1)->position());
  // Body and head of the one shown; the hidden ones stand at the same place.
  ASSERT_EQ(figure.size(), 2u);
  const Bounds b = WorldBounds(figure);
  // The lowest vertex must meet the height the group was placed at, so the feet neither sink nor
  // hover.
  EXPECT_NEAR(b.lo.y, 0.15f, 1e-3f) << "on the pavement";
  EXPECT_GT(b.Size().y, 1.5f) << "as tall as a person";
}

TEST_F(CityDrawTest, AShownMinimapIsAnOffscreenPictureFromStraightAboveTheFollowedCar) {
  // The car is turned a quarter so that its heading is off the world's z axis. A map that kept z
  // upwards would score 0 in the heading check below.
  engine::GameObject* car = PlaceCar(FirstCar(), city.spawnPoint->transform().position(), engine::Quaternion::Euler(0, 90, 0));
  engine::GameObject& hudObject = world().CreateObject("HudNavigationSystem");
  auto& map = hudObject.AddComponent<hud::NavigationSystem>();
  map.SetEnabled(false);
  map.ChangePlayer(car);
  Draw();
  ASSERT_EQ(scenes.size(), 1u) << "a hidden minimap is drawn";
  // An enabled map adds a scene in front of the window's own, which is why Draw always returns the
  // last one.
  map.SetEnabled(true);
  Draw();
  ASSERT_EQ(scenes.size(), 2u);
  const render::Scene3D& picture = scenes.front();
  EXPECT_EQ(picture.target, "minimap");
  EXPECT_TRUE(scenes.back().target.empty()) << "the window's view comes last";
  EXPECT_TRUE(picture.view.orthographic);
  EXPECT_GT(picture.view.orthographicSize, 10);
  const engine::Vector3 down = picture.view.rotation * engine::Vector3{0, 0, 1};
  // Looking along the view's z axis, this allows about 2.6 degrees off straight down.
  EXPECT_LT(down.y, -0.999f);
  const engine::Vector3 up = picture.view.rotation * engine::Vector3{0, 1, 0};
  EXPECT_GT(Dot(up, car->transform().rotation() * engine::Vector3{0, 0, 1}), 0.999f) << "the car's heading is up the map";
  EXPECT_NEAR(picture.view.position.x, car->transform().position().x, 1e-3f);
  EXPECT_NEAR(picture.view.position.z, car->transform().position().z, 1e-3f);
  // The map shows the same draws as the window's view, with none left out.
  EXPECT_EQ(picture.meshes.size(), scenes.back().meshes.size());
  // The same vector is filled again, so this also shows that the old map scene does not linger in
  // it.
  map.SetEnabled(false);
  Draw();
  EXPECT_EQ(scenes.size(), 1u);
  EXPECT_TRUE(scenes.front().target.empty());
}

// The window's drawing needs nothing but the description: a road, a car and the map's centre
// made by hand, with no world at all.
TEST(DescribedSceneDraw, AHandMadeDescriptionIsDrawnWithoutAnyGameObject) {
  app::SceneDescription d;
  app::Scenery road;
  road.kind = app::SceneryKind::Road;
  road.box = {{0, -0.1f, 0}, {8, 0.2f, 60}};
  d.scenery.push_back(road);
  app::CarLook car;
  car.bodyShown = true;
  car.body.position = {0, 0, 5};
  car.paint = {0.9f, 0.1f, 0.1f, 1};
  // Both flags are set for the two spots expected at the end.
  car.lightsOn = car.playersHeadlights = true;
  d.cars.push_back(car);
  // A filled minimap is what calls for the second scene; its centre is where the car stands.
  d.minimap = app::MinimapView{{0, 0, 5}, 0, 1};
  app::SceneDrawList list;
  std::vector<render::Scene3D> scenes;
  list.Build(d, 1280, 720, scenes);
  ASSERT_EQ(scenes.size(), 2u);
  const render::Scene3D& main = scenes.back();
  EXPECT_EQ(scenes.front().target, "minimap");
  EXPECT_EQ(scenes.front().meshes.size(), main.meshes.size());
  int still = 0, painted = 0;
  for (const render::MeshDraw& m : main.meshes) {
    // Adds one for each draw marked still. With a road and a car in the description, a total of
    // two leaves no room for a still car part.
    still += m.still;
    // A panel counts when it has the paint's colour and stands at the car's own position; the
    // product of both tests adds 1 or 0.
    painted += SameColour(m.material.colour, car.paint) && Near(m.pose.position, car.body.position);
  }
  EXPECT_EQ(still, 2) << "the road's asphalt and markings, merged with the scenery";
  EXPECT_GE(painted, 1) << "the car's panels in its paint";
  EXPECT_EQ(main.spots.size(), 2u) << "the player's headlamps";
}

}  // namespace
}  // namespace scene_draw_test
