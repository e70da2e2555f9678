#pragma once
// What the 3D picture shows, as plain data the game fills each frame: the camera, the cars with
// their fitted parts and lamps, the scenery by kind, the route line and the minimap's centre.
// The window draws from this alone; it knows no game object or component.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/paint/Texture.h"
#include "platform/render/Frame.h"

namespace app {

// A box in an object's own space: its centre and size.
struct SceneBox {
  engine::Vector3 centre{};
  engine::Vector3 size{1, 1, 1};
};

enum class SceneryKind {
  Box,           // a solid box in `colour`
  Road,          // asphalt with its markings
  Lot,
  Pavement,
  Kerb,
  Block,         // a building with floors of windows
  Wall,
  BayLine,       // a parking bay's painted line
  Gate,          // a post, and the barrier arm when `armShown`
  LightPole,     // a traffic light's pole
  LightHousing,  // its lamp holder
  Lamp,          // the lit lamp, in `colour`
  Pedestrian,
  ParkArea,      // the floor sign of the spot to park in, `box` its spot's size, in `colour`
  ParkArrow,     // the arrow over it
  Showroom,      // the garage's floor with walls and the turntable at `turntable`
};

struct Scenery {
  SceneryKind kind = SceneryKind::Box;
  render::Pose pose;  // the object's: its place, turn and scale in the world
  int layer = 0;
  SceneBox box;       // its solid box, in its own space
  engine::Color colour = engine::Color::White();
  // Gates: the span's side across z or x, the arm's pose (its object's), shown and open.
  float span = 10;
  bool acrossZ = true;
  bool armShown = false;
  bool open = false;
  render::Pose arm;
  int armLayer = 0;
  // The showroom's turntable centre in the world.
  engine::Vector3 turntable{};
};

// What the catalogue says a car's body looks like.
enum class BodyStyle { Hatchback, Sedan, Suv, Classic, Sport, Supersport };

struct CarModel {
  int vehicleID = 0;
  BodyStyle style = BodyStyle::Sedan;
  float speed = 0, torque = 0;  // the car's figures: a faster car sits lower, a stronger one longer
  int defaultWheel = 0;         // the wheel model it comes with
  bool known = false;           // false: not in the catalogue, a plain sedan
};

struct CarWheel {
  int model = 0;
  float radius = 0.35f;
  render::Pose pose;
  engine::Color rim{0.82f, 0.83f, 0.86f, 1};
  int layer = 0;
};

// A spoiler or roof part on its mount.
struct CarPart {
  bool spoiler = true;
  int model = 0;
  float mountX = 0;  // across the car, from its root
  engine::Quaternion rotation{};
  engine::Vector3 scale{1, 1, 1};
  engine::Color coat = engine::Color::White();  // the panels in the car's paint
  engine::Color bare{0.08f, 0.08f, 0.09f, 1};
  int layer = 0;
};

// The shadow under the car, or the neon glow round it.
struct CarBlob {
  engine::Vector3 position{};
  bool neon = false;
  engine::Color colour = engine::Color::White();
  int layer = 0;
};

struct CarSpark {
  render::Pose pose;
  engine::Color colour = engine::Color::White();
  int layer = 0;
};

// One of the game's own cars.
struct CarLook {
  CarModel model;
  render::Pose root;  // the car's own object
  bool bodyShown = false;
  render::Pose body;
  float bodyWidth = 1.8f;
  SceneBox bodyBox{{0, 0.7f, 0}, {1.8f, 1.4f, 4.4f}};  // the body's solid box, in the body's space
  int layer = 0;
  engine::Color paint = engine::Color::White();
  float reflection = 0.5f;
  std::shared_ptr<const paint::Texture> decal;  // the paint picture, when it has pixels
  bool lightsOn = false, highBeam = false, braking = false;
  bool playersHeadlights = false;  // its lamps light the road
  engine::Quaternion steering{};   // the steering wheel's turn
  bool driverSeated = false;       // its driver figure shows in the seat
  std::vector<CarWheel> wheels;
  std::vector<CarPart> parts;
  std::vector<CarBlob> blobs;
  std::vector<CarSpark> sparks;
};

// Any other car known only by its body box (traffic, obstacles).
struct BoxCar {
  render::Pose pose;
  SceneBox box;
  engine::Color colour{0.6f, 0.6f, 0.62f, 1};
  int layer = 0;
};

struct PlainWheel {
  render::Pose pose;
  int layer = 0;
};

struct RouteLine {
  std::vector<engine::Vector3> points;  // on the road
  engine::Color colour{0.1f, 0.8f, 1, 1};
  int layer = 0;
};

// The map's picture from straight above what it follows.
struct MinimapView {
  engine::Vector3 centre{};
  float heading = 0;  // degrees about y
  float zoom = 1;
};

// Another player's name over their car.
struct NameTag {
  engine::Vector3 position{};
  std::string text;
  // The tag shows the game-master badge instead of the player's number.
  bool gameMaster = false;
};

struct SceneDescription {
  render::View view;
  bool indoors = false;  // the garage: a dark background
  std::vector<Scenery> scenery;
  std::vector<CarLook> cars;
  std::vector<BoxCar> boxCars;
  std::vector<PlainWheel> wheels;
  RouteLine route;
  std::optional<MinimapView> minimap;
  std::vector<NameTag> nameTags;

  void Clear() {
    view = {};
    indoors = false;
    scenery.clear();
    cars.clear();
    boxCars.clear();
    wheels.clear();
    route.points.clear();
    minimap.reset();
    nameTags.clear();
  }
};

}  // namespace app
