/*
 * Turns each car's description into a list of mesh draws, and for the player's headlights into
 * spot lights too. Bodies, wheels and add-on parts are built the first time they are asked for and
 * kept in maps, so later frames only look them up and add poses and materials. A catalogue car
 * goes through Draw, which adds body, cabin, wheels, parts, sparks and ground blobs in turn; a car
 * known only by its box goes through DrawBoxBody. Both share the cabin code and the distance test
 * that thins out detail far from the eye.
 */
#include "app/window/shapes/CarDrawer.h"

#include "app/window/shapes/DrawPoses.h"
#include "app/window/shapes/PaintCoat.h"

namespace shapes {
namespace {

// Where the decal editor lays its picture over a body: the same box gives the drawn body its
// texture coordinates, so a stamp shows where it was painted.
constexpr engine::Vector3 kPaintBoxCenter{0, 0.75f, 0};
constexpr engine::Vector3 kPaintBoxSize{1.8f, 1.5f, 4.4f};
// Tinted and see-through: the cabin shows from outside and the cockpit view looks out.
// Past this many metres a wheel is a few pixels across: half its sides make no difference.
constexpr float kDetailReach = 50;
constexpr engine::Color kGlass{0.1f, 0.13f, 0.17f, 0.4f};
constexpr engine::Color kDash{0.1f, 0.1f, 0.11f, 1};
constexpr engine::Color kSeat{0.16f, 0.15f, 0.15f, 1};
constexpr engine::Color kSteeringWheel{0.03f, 0.03f, 0.035f, 1};
constexpr engine::Color kDriverClothes{0.2f, 0.25f, 0.35f, 1};
constexpr engine::Color kDriverSkin{0.78f, 0.6f, 0.48f, 1};
constexpr engine::Color kTrim{0.06f, 0.06f, 0.07f, 1};
constexpr engine::Color kTyre{0.05f, 0.05f, 0.05f, 1};
constexpr engine::Color kBarrel{0.18f, 0.18f, 0.2f, 1};

render::MaterialValues Material(engine::Color colour, float metallic = 0, float reflection = 0) {
  render::MaterialValues m;
  m.colour = colour;
  m.metallic = metallic;
  m.reflection = reflection;
  return m;
}

// A null mesh is skipped, so callers can push every slot of a body or part without first asking
// which ones it has.
void Push(std::vector<render::MeshDraw>& out, const std::shared_ptr<const render::MeshData>& mesh,
          const render::Pose& pose, const render::MaterialValues& material, int layer) {
  if (!mesh) return;
  out.push_back({mesh, pose, material, layer});
}

// A decal stamped where the windows are shows on the glass: the paint picture over a shell just
// outside it, its coat left out. A patterned skin has no coat to leave out, so none shows there.
void PushGlassStickers(std::vector<render::MeshDraw>& out, const CarMeshes& meshes, const render::Pose& pose,
                       const render::MaterialValues& paint, int layer) {
  if (!paint.texture) return;
  const auto coat = PaintCoat(*paint.texture);
  if (!coat) return;
  render::MaterialValues stickers = paint;
  stickers.cutout = coat;
  render::Pose shell = pose;
  // The shell grows about the pose's origin, so its gap widens with distance from there: glass 0.9
  // m out to the side gets the stickers 9 mm outside it. At the same scale the two surfaces would
  // coincide and flicker.
  shell.scale = pose.scale * 1.01f;
  Push(out, meshes.glass, shell, stickers, layer);
}

// The dash, seats and steering wheel of a body drawn at `pose`; the wheel turned about its
// column by `steer`; the driver in its seat when `driver`. Far off only the dash shows through
// the glass.
void PushCabin(std::vector<render::MeshDraw>& out, const CabinInterior& cabin, const render::Pose& pose,
               const engine::Quaternion& steer, int layer, bool driver, bool far) {
  Push(out, cabin.interior, pose, Material(kDash), layer);
  if (far) return;
  Push(out, cabin.seats, pose, Material(kSeat), layer);
  if (driver) {
    Push(out, cabin.driver, pose, Material(kDriverClothes), layer);
    Push(out, cabin.skin, pose, Material(kDriverSkin), layer);
  }
  // The hub is given in the car's space, so it is scaled, turned and moved with the body. The
  // rotations apply from right to left: steering first, about the wheel's own axis, then the
  // column's tilt, then the body's turn. With steering and tilt swapped, the rim would wobble
  // instead of spinning in its plane.
  const render::Pose wheel{pose.position + pose.rotation * Mul(pose.scale, cabin.steeringWheelAt),
                           pose.rotation * engine::Quaternion::Euler(cabin.steeringTilt, 0, 0) * steer, pose.scale};
  Push(out, cabin.steeringWheel, wheel, Material(kSteeringWheel), layer);
}

}  // namespace

// The key is the vehicle ID alone: the first call's width and figures shape the meshes, and later
// calls get those back whatever width they pass.
const CarMeshes& CarDrawer::BodyOf(const app::CarModel& model, float width) {
  auto found = bodies_.find(model.vehicleID);
  if (found != bodies_.end()) return found->second;
  CarBodyShape shape;
  shape.width = width;
  // An unknown model keeps the default sedan outline at the given width. Those defaults are
  // already in metres, so they need none of the scaling that For does.
  if (model.known) shape = CarBodyShape::For(model, width);
  return bodies_.emplace(model.vehicleID, CarMeshes::Build(shape, kPaintBoxCenter, kPaintBoxSize)).first->second;
}

const PartMeshes& CarDrawer::Spoiler(int model) {
  auto found = spoilers_.find(model);
  if (found == spoilers_.end()) found = spoilers_.emplace(model, PartMeshes::Spoiler(model)).first;
  return found->second;
}

const PartMeshes& CarDrawer::Roof(int model) {
  auto found = roofs_.find(model);
  if (found == roofs_.end()) found = roofs_.emplace(model, PartMeshes::Roof(model)).first;
  return found->second;
}

const PartMeshes& CarDrawer::Wheel(int model, float radius, bool coarse) {
  // The radius is rounded to whole millimetres, so 0.35 gives 350 and tiny float differences still
  // find the same mesh. Coarse and fine versions have separate keys, so a car crossing the detail
  // distance switches between two kept meshes.
  const std::tuple<int, int, bool> key{model, static_cast<int>(radius * 1000 + 0.5f), coarse};
  auto found = wheels_.find(key);
  if (found == wheels_.end()) found = wheels_.emplace(key, PartMeshes::Wheel(model, radius, coarse)).first;
  return found->second;
}

// Without an eye everything counts as near and gets full detail. Squared lengths are compared to
// spare a root: an offset of 30 and 40 m gives 2500, exactly the limit, and is still near.
bool CarDrawer::Far(const engine::Vector3& at) const {
  if (!eye_) return false;
  const engine::Vector3 d = at - *eye_;
  return d.x * d.x + d.y * d.y + d.z * d.z > kDetailReach * kDetailReach;
}

// A hidden body takes its cabin and light beams with it, but wheels, parts, sparks and blobs are
// still drawn. Pass null for `spots` when no lights are wanted.
void CarDrawer::Draw(const app::CarLook& car, std::vector<render::MeshDraw>& out, std::vector<render::SpotLight>* spots) {
  const CarMeshes& meshes = BodyOf(car.model, car.bodyWidth);
  const CarBodyShape& s = meshes.shape;
  render::MaterialValues paint = Material(car.paint, 0.3f, car.reflection);
  paint.texture = car.decal;

  if (car.bodyShown) {
    const render::Pose& pose = car.body;
    const int layer = car.layer;
    Push(out, meshes.paint, pose, paint, layer);
    Push(out, meshes.roof, pose, paint, layer);
    Push(out, meshes.glass, pose, Material(kGlass, 0, 0.8f), layer);
    PushGlassStickers(out, meshes, pose, paint, layer);
    Push(out, meshes.trim, pose, Material(kTrim), layer);
    Push(out, meshes.chrome, pose, Material({0.85f, 0.86f, 0.88f, 1}, 0.9f, 0.8f), layer);
    Push(out, meshes.headlights, pose,
         car.lightsOn ? Flat({1, 0.97f, 0.85f, 1}, true) : Material({0.8f, 0.82f, 0.85f, 1}, 0.5f, 0.6f), layer);
    Push(out, meshes.taillights, pose,
         car.lightsOn || car.braking ? Flat({1, 0.08f, 0.05f, 1}, true) : Material({0.45f, 0.04f, 0.04f, 1}), layer);
    PushCabin(out, meshes.cabin, pose, car.steering, layer, car.driverSeated, Far(pose.position));

    if (spots && car.playersHeadlights) {
      // The downward slope sets where the beam lands. On level ground, a lamp 0.58 m up meets the
      // road about 7 m ahead on low beam and 29 m ahead on high beam.
      const engine::Vector3 ahead = pose.rotation * Normalized({0, car.highBeam ? -0.02f : -0.08f, 1});
      for (float side : {-1.0f, 1.0f}) {
        render::SpotLight spot;
        // Each light starts 5 cm in front of the nose, outside the body. On a car 1.8 m wide and
        // 4.4 m long that is 0.62 m to either side and 2.25 m forward of the centre.
        spot.position = TransformPoint(pose, {side * (s.width / 2 - 0.28f), s.noseHeight - 0.17f, s.length / 2 + 0.05f});
        spot.direction = ahead;
        spot.angle = car.highBeam ? 35 : 50;
        spot.range = car.highBeam ? 60 : 30;
        spot.colour = {1, 0.95f, 0.85f, 1};
        spots->push_back(spot);
      }
    }
  }

  for (const app::CarWheel& wheel : car.wheels) {
    const PartMeshes& part = Wheel(wheel.model, wheel.radius, Far(wheel.pose.position));
    Push(out, part.paint, wheel.pose, Material(wheel.rim, 0.8f, 0.6f), wheel.layer);
    Push(out, part.bare, wheel.pose, Material(kTyre), wheel.layer);
    Push(out, part.lamps, wheel.pose, Material(kBarrel), wheel.layer);
  }
  DrawParts(car, meshes, paint, out);
  // While a burst runs, each piece grows and fades in its own colour.
  for (const app::CarSpark& spark : car.sparks) {
    Push(out, cache_.UnitBox(), PoseAt(spark.pose, {}, {0.25f, 0.25f, 0.25f}), Flat(spark.colour, true), spark.layer);
  }

  // The shadow keeps under the body; the neon glow reaches out round it.
  const engine::Vector3 shade{s.width * 0.95f, 1, s.length * 0.95f};
  // For a body of 1.8 by 4.4 m the shadow is 1.71 by 4.18 m and the glow 2.3 by 4.9 m, so a 25 cm
  // rim of light shows on each side.
  const engine::Vector3 glow{s.width + 0.5f, 1, s.length + 0.5f};
  for (const app::CarBlob& blob : car.blobs) {
    render::Pose pose{blob.position, car.root.rotation, blob.neon ? glow : shade};
    // Lifted 5 mm so that the glow does not lie in the same plane as a shadow at the same height.
    if (blob.neon) pose.position.y += 0.005f;
    const engine::Color c = blob.colour;
    // The glow is drawn at full alpha whatever its colour's own; a shadow takes only the alpha
    // from its colour.
    Push(out, cache_.UnitPlate(), pose, blob.neon ? Flat({c.r, c.g, c.b, 1}, true) : Flat({0.08f, 0.08f, 0.09f, c.a}),
         blob.layer);
  }
}

void CarDrawer::DrawParts(const app::CarLook& car, const CarMeshes& body, const render::MaterialValues& paint,
                          std::vector<render::MeshDraw>& out) {
  const CarBodyShape& s = body.shape;
  for (const app::CarPart& part : car.parts) {
    // Parts sit on the body as drawn: spoilers on the rear deck, roof parts on the roof.
    const engine::Vector3 local = part.spoiler ? engine::Vector3{part.mountX, s.tailHeight, -s.length / 2 + 0.3f}
                                               : engine::Vector3{part.mountX, s.height, (s.roofRear + s.roofFront) / 2};
    const PartMeshes& meshes = part.spoiler ? Spoiler(part.model) : Roof(part.model);
    render::MaterialValues coat = paint;
    // The part keeps the body paint's metallic and reflection but not its decal, whose picture is
    // laid out over the body's paint box.
    coat.texture = nullptr;
    coat.colour = part.coat;
    // Only the mounting point comes from the car's root; the turn and scale are the part's own.
    const render::Pose pose{TransformPoint(car.root, local), part.rotation, part.scale};
    Push(out, meshes.paint, pose, coat, part.layer);
    Push(out, meshes.bare, pose, Material(part.bare), part.layer);
    Push(out, meshes.lamps, pose, Flat({1, 0.95f, 0.75f, 1}, true), part.layer);
  }
}

void CarDrawer::DrawBoxBody(const app::BoxCar& car, std::vector<render::MeshDraw>& out) {
  const app::SceneBox& box = car.box;
  const float bottom = box.centre.y - box.size.y / 2;
  // Cars with the same box size and underside share one set of meshes. The match is exact, so a
  // box whose size changed continuously would add a new entry each time.
  const std::array<float, 4> key{box.size.x, box.size.y, box.size.z, bottom};
  auto found = boxBodies_.find(key);
  if (found == boxBodies_.end()) {
    const CarBodyShape shape = CarBodyShape::ForBox(box.size, bottom);
    found = boxBodies_.emplace(key, CarMeshes::Build(shape, box.centre, box.size)).first;
  }
  const CarMeshes& meshes = found->second;
  // The height offset is 0 because the shape is already built up from the box's underside; adding
  // the centre's height would raise the car twice.
  const render::Pose pose = PoseAt(car.pose, {box.centre.x, 0, box.centre.z});
  const int layer = car.layer;
  Push(out, meshes.paint, pose, Material(car.colour, 0.2f, 0.4f), layer);
  Push(out, meshes.roof, pose, Material(car.colour, 0.2f, 0.4f), layer);
  Push(out, meshes.glass, pose, Material(kGlass, 0, 0.8f), layer);
  Push(out, meshes.trim, pose, Material(kTrim), layer);
  Push(out, meshes.chrome, pose, Material({0.85f, 0.86f, 0.88f, 1}, 0.9f, 0.8f), layer);
  Push(out, meshes.headlights, pose, Material({0.8f, 0.82f, 0.85f, 1}), layer);
  Push(out, meshes.taillights, pose, Material({0.45f, 0.04f, 0.04f, 1}), layer);
  PushCabin(out, meshes.cabin, pose, {}, layer, false, Far(pose.position));
}

void CarDrawer::DrawPlainWheel(const app::PlainWheel& wheel, std::vector<render::MeshDraw>& out) {
  // Uses the same kept meshes as Draw, so a car wheel of model 0 and radius 0.35 shares them.
  const PartMeshes& meshes = Wheel(0, 0.35f, Far(wheel.pose.position));
  Push(out, meshes.paint, wheel.pose, Material({0.7f, 0.7f, 0.72f, 1}, 0.8f, 0.5f), wheel.layer);
  Push(out, meshes.bare, wheel.pose, Material(kTyre), wheel.layer);
  Push(out, meshes.lamps, wheel.pose, Material(kBarrel), wheel.layer);
}

}  // namespace shapes
