#include "app/window/shapes/CarDrawer.h"

#include <string>
#include <string_view>

#include "app/window/shapes/DrawPoses.h"
#include "app/window/shapes/PaintCoat.h"
#include "content/VehicleCatalogue.h"
#include "driving/ContactSparkle.h"
#include "frame/ModificationRoofID.h"
#include "frame/ModificationSpoilerID.h"
#include "frame/ModificationWheelID.h"
#include "frame/VehicleManager.h"
#include "platform/engine/EnumName.h"
#include "platform/paint/SpriteRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"

namespace shapes {
namespace {

// Where the decal editor lays its picture over a body: the same box gives the drawn body its
// texture coordinates, so a stamp shows where it was painted.
constexpr engine::Vector3 kPaintBoxCenter{0, 0.75f, 0};
constexpr engine::Vector3 kPaintBoxSize{1.8f, 1.5f, 4.4f};
constexpr float kDefaultWidth = 1.8f;
// Tinted and see-through: the cabin shows from outside and the cockpit view looks out.
constexpr engine::Color kGlass{0.1f, 0.13f, 0.17f, 0.4f};
constexpr engine::Color kDash{0.1f, 0.1f, 0.11f, 1};
constexpr engine::Color kSeat{0.16f, 0.15f, 0.15f, 1};
constexpr engine::Color kSteeringWheel{0.03f, 0.03f, 0.035f, 1};
constexpr engine::Color kTrim{0.06f, 0.06f, 0.07f, 1};
constexpr engine::Color kCarbon{0.08f, 0.08f, 0.09f, 1};
constexpr engine::Color kTyre{0.05f, 0.05f, 0.05f, 1};
constexpr engine::Color kBarrel{0.18f, 0.18f, 0.2f, 1};

const ColorShaderProperties& PaintNames() {
  return content::BuiltInVehicleCatalogue().defaultModifications.colorSystem.currentColorShaderProperties;
}

std::string_view TemplateName(const std::string& objectName) {
  std::string_view name = objectName;
  constexpr std::string_view kClone = "(Clone)";
  if (name.size() >= kClone.size() && name.substr(name.size() - kClone.size()) == kClone) {
    name.remove_suffix(kClone.size());
  }
  return name;
}

template <class E>
int ModelNumber(const std::string& objectName, int fallback) {
  const auto id = engine::EnumFromName<E>(TemplateName(objectName));
  return id ? static_cast<int>(*id) : fallback;
}

render::MaterialValues Material(engine::Color colour, float metallic = 0, float reflection = 0) {
  render::MaterialValues m;
  m.colour = colour;
  m.metallic = metallic;
  m.reflection = reflection;
  return m;
}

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
  shell.scale = pose.scale * 1.01f;
  Push(out, meshes.glass, shell, stickers, layer);
}

// The dash, seats and steering wheel of a body drawn at `pose`; the wheel turned about its
// column by `steer`.
void PushCabin(std::vector<render::MeshDraw>& out, const CabinInterior& cabin, const render::Pose& pose,
               const engine::Quaternion& steer, int layer) {
  Push(out, cabin.interior, pose, Material(kDash), layer);
  Push(out, cabin.seats, pose, Material(kSeat), layer);
  const render::Pose wheel{pose.position + pose.rotation * Mul(pose.scale, cabin.steeringWheelAt),
                           pose.rotation * engine::Quaternion::Euler(cabin.steeringTilt, 0, 0) * steer, pose.scale};
  Push(out, cabin.steeringWheel, wheel, Material(kSteeringWheel), layer);
}

// The rim's finish from its colour material's name, times the tint the game gives it.
engine::Color RimColour(const paint::Material* material) {
  engine::Color base{0.82f, 0.83f, 0.86f, 1};
  if (material) {
    const std::string& n = material->name;
    if (n.find("_BLACK") != std::string::npos) {
      base = {0.08f, 0.08f, 0.09f, 1};
    } else if (n.find("_BLUE") != std::string::npos) {
      base = {0.12f, 0.3f, 0.8f, 1};
    } else if (n.find("_RED") != std::string::npos) {
      base = {0.75f, 0.08f, 0.08f, 1};
    } else if (n.find("SET_2") != std::string::npos) {
      base = {0.42f, 0.44f, 0.48f, 1};
    } else if (n.find("SET_3") != std::string::npos) {
      base = {0.8f, 0.66f, 0.3f, 1};
    }
  }
  const engine::Color tint = ColourOf(material, engine::Color::White());
  return {base.r * tint.r, base.g * tint.g, base.b * tint.b, 1};
}

float BodyWidth(const engine::GameObject& body) {
  const physics::BoxCollider* box = SolidBoxOf(body);
  return box ? box->size.x : kDefaultWidth;
}

}  // namespace

const CarMeshes& CarDrawer::BodyOf(int vehicleID, float width) {
  auto found = bodies_.find(vehicleID);
  if (found != bodies_.end()) return found->second;
  CarBodyShape shape;
  shape.width = width;
  int wheel = 0;
  for (const VehicleData& record : content::BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData) {
    if (static_cast<int>(record.vehicleID) != vehicleID) continue;
    shape = CarBodyShape::For(record, width);
    wheel = static_cast<int>(record.modification.defaultModificationWheelID);
  }
  defaultWheels_[vehicleID] = wheel;
  return bodies_.emplace(vehicleID, CarMeshes::Build(shape, kPaintBoxCenter, kPaintBoxSize)).first->second;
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

const PartMeshes& CarDrawer::Wheel(int model, float radius) {
  const std::pair<int, int> key{model, static_cast<int>(radius * 1000 + 0.5f)};
  auto found = wheels_.find(key);
  if (found == wheels_.end()) found = wheels_.emplace(key, PartMeshes::Wheel(model, radius)).first;
  return found->second;
}

void CarDrawer::Draw(VehicleManager& car, std::vector<render::MeshDraw>& out, std::vector<render::SpotLight>* spots) {
  engine::GameObject& root = car.gameObject();
  paint::MeshRenderer* renderer = car.CarPaintMeshsExt.get();
  engine::GameObject* body = renderer ? &renderer->gameObject() : nullptr;
  if (!body) {
    engine::Transform* found = root.transform().Find("Body");
    body = found ? &found->gameObject() : nullptr;
  }
  const CarMeshes& meshes = BodyOf(static_cast<int>(car.vehicleID), body ? BodyWidth(*body) : kDefaultWidth);
  const CarBodyShape& s = meshes.shape;

  const ColorShaderProperties& names = PaintNames();
  render::MaterialValues paint = Material(engine::Color::White(), 0.3f, 0.5f);
  if (const auto* mat = renderer ? renderer->GetSharedMaterial(car.CarPaintMeshsExtIndex).get() : nullptr) {
    if (mat->HasProperty(names.ShaderMainColorString)) paint.colour = mat->GetColor(names.ShaderMainColorString);
    paint.reflection = mat->GetFloat(names.ShaderReflectionValueString);
    auto texture = mat->GetTexture(names.ShaderMainTexture);
    if (texture && texture->HasPixels()) paint.texture = std::move(texture);
  }
  paint.colour.a = 1;

  vehicle::VehicleController* controller = root.GetComponent<vehicle::VehicleController>();
  const bool lightsOn = controller && (controller->lowBeamHeadlightsOn || controller->highBeamHeadlightsOn);
  const bool braking = controller && controller->brakeInput > 0.05f;

  if (body && body->activeInHierarchy() && (!renderer || renderer->enabled())) {
    const render::Pose pose = PoseOf(body->transform());
    const int layer = body->layer;
    Push(out, meshes.paint, pose, paint, layer);
    Push(out, meshes.roof, pose, paint, layer);
    Push(out, meshes.glass, pose, Material(kGlass, 0, 0.8f), layer);
    PushGlassStickers(out, meshes, pose, paint, layer);
    Push(out, meshes.trim, pose, Material(kTrim), layer);
    Push(out, meshes.chrome, pose, Material({0.85f, 0.86f, 0.88f, 1}, 0.9f, 0.8f), layer);
    Push(out, meshes.headlights, pose,
         lightsOn ? Flat({1, 0.97f, 0.85f, 1}, true) : Material({0.8f, 0.82f, 0.85f, 1}, 0.5f, 0.6f), layer);
    Push(out, meshes.taillights, pose,
         lightsOn || braking ? Flat({1, 0.08f, 0.05f, 1}, true) : Material({0.45f, 0.04f, 0.04f, 1}), layer);
    // The wheel model the controller turns with the steering.
    const engine::GameObject* steering = controller ? controller->SteeringWheel.get() : nullptr;
    PushCabin(out, meshes.cabin, pose, steering ? steering->transform().localRotation : engine::Quaternion{},
              layer);

    if (spots && lightsOn && controller == vehicle::VehicleController::ActivePlayerVehicle()) {
      const engine::Transform& t = body->transform();
      const bool high = controller->highBeamHeadlightsOn;
      const engine::Vector3 ahead = t.rotation() * Normalized({0, high ? -0.02f : -0.08f, 1});
      for (float side : {-1.0f, 1.0f}) {
        render::SpotLight spot;
        spot.position = t.TransformPoint({side * (s.width / 2 - 0.28f), s.noseHeight - 0.17f, s.length / 2 + 0.05f});
        spot.direction = ahead;
        spot.angle = high ? 35 : 50;
        spot.range = high ? 60 : 30;
        spot.colour = {1, 0.95f, 0.85f, 1};
        spots->push_back(spot);
      }
    }
  }

  DrawWheels(car, meshes, out);
  DrawParts(car, meshes, paint, out);
  DrawSparks(car, out);

  if (engine::GameObject* shadow = car.CarShadowPrefab.get(); shadow && shadow->activeInHierarchy()) {
    // The shadow keeps under the body; the neon glow reaches out round it.
    const engine::Vector3 shade{s.width * 0.95f, 1, s.length * 0.95f};
    const engine::Vector3 glow{s.width + 0.5f, 1, s.length + 0.5f};
    for (engine::Transform* child : shadow->transform().Children()) {
      engine::GameObject& blob = child->gameObject();
      const auto* sprite = blob.GetComponent<paint::SpriteRenderer>();
      if (!blob.activeSelf() || !sprite) continue;
      const bool neon = blob.name == "NeonGlow";
      render::Pose pose{blob.transform().position(), root.transform().rotation(), neon ? glow : shade};
      if (neon) pose.position.y += 0.005f;
      const engine::Color c = sprite->color;
      Push(out, cache_.UnitPlate(), pose, neon ? Flat({c.r, c.g, c.b, 1}, true) : Flat({0.08f, 0.08f, 0.09f, c.a}),
           blob.layer);
    }
  }
}

void CarDrawer::DrawWheels(VehicleManager& car, const CarMeshes&, std::vector<render::MeshDraw>& out) {
  const auto* controller = car.gameObject().GetComponent<vehicle::VehicleController>();
  if (!controller) return;
  const int fallback = defaultWheels_[static_cast<int>(car.vehicleID)];
  for (vehicle::VehicleWheel* wheel : controller->Wheels()) {
    engine::GameObject* model = wheel->wheelModel.get();
    if (!model || !model->activeInHierarchy()) continue;
    const physics::WheelCollider* collider = wheel->wheelCollider();
    const float radius = collider ? collider->radius : 0.35f;
    // A fitted wheel is the model's shown child; the model's own renderer is off then.
    engine::GameObject* shown = nullptr;
    for (engine::Transform* child : model->transform().Children()) {
      if (child->gameObject().activeSelf() && child->gameObject().GetComponent<paint::MeshRenderer>()) {
        shown = &child->gameObject();
        break;
      }
    }
    int number = fallback;
    const paint::MeshRenderer* renderer = nullptr;
    if (shown) {
      number = ModelNumber<ModificationWheelID>(shown->name, fallback);
      renderer = shown->GetComponent<paint::MeshRenderer>();
    } else {
      renderer = model->GetComponent<paint::MeshRenderer>();
      if (!renderer || !renderer->enabled()) continue;
      shown = model;
    }
    const PartMeshes& meshes = Wheel(number, radius);
    const render::Pose pose = PoseOf(shown->transform());
    const engine::Color rim = RimColour(renderer ? renderer->GetSharedMaterial(0).get() : nullptr);
    Push(out, meshes.paint, pose, Material(rim, 0.8f, 0.6f), shown->layer);
    Push(out, meshes.bare, pose, Material(kTyre), shown->layer);
    Push(out, meshes.lamps, pose, Material(kBarrel), shown->layer);
  }
}

void CarDrawer::DrawParts(VehicleManager& car, const CarMeshes& body, const render::MaterialValues& paint,
                          std::vector<render::MeshDraw>& out) {
  const engine::Transform& root = car.gameObject().transform();
  const CarBodyShape& s = body.shape;
  auto drawMount = [&](engine::GameObject* mount, bool spoiler) {
    if (!mount || !mount->activeInHierarchy()) return;
    const engine::Vector3 at = root.InverseTransformPoint(mount->transform().position());
    // Parts sit on the body as drawn: spoilers on the rear deck, roof parts on the roof.
    const engine::Vector3 local = spoiler ? engine::Vector3{at.x, s.tailHeight, -s.length / 2 + 0.3f}
                                          : engine::Vector3{at.x, s.height, (s.roofRear + s.roofFront) / 2};
    for (engine::Transform* child : mount->transform().Children()) {
      engine::GameObject& part = child->gameObject();
      if (!part.activeSelf()) continue;
      const PartMeshes& meshes = spoiler ? Spoiler(ModelNumber<ModificationSpoilerID>(part.name, 0))
                                         : Roof(ModelNumber<ModificationRoofID>(part.name, 0));
      const auto* renderer = part.GetComponentInChildren<paint::MeshRenderer>();
      render::MaterialValues coat = paint;
      coat.texture = nullptr;
      engine::Color bare = kCarbon;
      if (renderer && renderer->slotCount() > 0) {
        // The part's last slot takes the car's paint; the others are bare.
        coat.colour = ColourOf(renderer, renderer->slotCount() - 1, paint.colour);
        coat.colour.a = 1;
        if (renderer->slotCount() > 1) bare = ColourOf(renderer, 0, kCarbon);
      }
      const render::Pose pose{root.TransformPoint(local), part.transform().rotation(), part.transform().lossyScale()};
      Push(out, meshes.paint, pose, coat, part.layer);
      Push(out, meshes.bare, pose, Material(bare), part.layer);
      Push(out, meshes.lamps, pose, Flat({1, 0.95f, 0.75f, 1}, true), part.layer);
    }
  };
  drawMount(car.SpoilerParent.get(), true);
  drawMount(car.RoofParent.get(), false);
  drawMount(car.RoofLDoubleParent.get(), false);
  drawMount(car.RoofRDoubleParent.get(), false);
}

void CarDrawer::DrawSparks(VehicleManager& car, std::vector<render::MeshDraw>& out) {
  engine::GameObject* effect = car.ContactSparkle.get();
  const auto* sparkle = effect ? effect->GetComponent<ContactSparkle>() : nullptr;
  if (!sparkle || !effect->activeInHierarchy()) return;
  // While a burst runs, each piece grows and fades in its own material's colour.
  const std::pair<engine::GameObject*, bool> holders[] = {{sparkle->ParentGlow.get(), sparkle->GlowActive},
                                                          {sparkle->ParentParticle.get(), sparkle->ParticleActive}};
  for (const auto& [holder, bursting] : holders) {
    if (!holder || !bursting || !holder->activeSelf()) continue;
    for (engine::Transform* piece : holder->transform().Children()) {
      engine::GameObject& p = piece->gameObject();
      const auto* renderer = p.GetComponent<paint::MeshRenderer>();
      if (!p.activeSelf() || !renderer) continue;
      const engine::Color c = ColourOf(renderer, 0, {1, 0.85f, 0.4f, 1});
      if (c.a < 0.15f) continue;
      Push(out, cache_.UnitBox(), PoseAt(p.transform(), {}, {0.25f, 0.25f, 0.25f}), Flat({c.r, c.g, c.b, 1}, true), p.layer);
    }
  }
}

void CarDrawer::DrawBoxBody(engine::GameObject& body, const physics::BoxCollider& box,
                            std::vector<render::MeshDraw>& out) {
  const float bottom = box.center.y - box.size.y / 2;
  const std::array<float, 4> key{box.size.x, box.size.y, box.size.z, bottom};
  auto found = boxBodies_.find(key);
  if (found == boxBodies_.end()) {
    const CarBodyShape shape = CarBodyShape::ForBox(box.size, bottom);
    found = boxBodies_.emplace(key, CarMeshes::Build(shape, box.center, box.size)).first;
  }
  const CarMeshes& meshes = found->second;
  const render::Pose pose = PoseAt(body.transform(), {box.center.x, 0, box.center.z});
  engine::Color colour = ColourOf(body.GetComponent<paint::MeshRenderer>(), 0, {0.6f, 0.6f, 0.62f, 1});
  colour.a = 1;
  const int layer = body.layer;
  Push(out, meshes.paint, pose, Material(colour, 0.2f, 0.4f), layer);
  Push(out, meshes.roof, pose, Material(colour, 0.2f, 0.4f), layer);
  Push(out, meshes.glass, pose, Material(kGlass, 0, 0.8f), layer);
  Push(out, meshes.trim, pose, Material(kTrim), layer);
  Push(out, meshes.chrome, pose, Material({0.85f, 0.86f, 0.88f, 1}, 0.9f, 0.8f), layer);
  Push(out, meshes.headlights, pose, Material({0.8f, 0.82f, 0.85f, 1}), layer);
  Push(out, meshes.taillights, pose, Material({0.45f, 0.04f, 0.04f, 1}), layer);
  PushCabin(out, meshes.cabin, pose, {}, layer);
}

void CarDrawer::DrawPlainWheel(engine::GameObject& wheel, std::vector<render::MeshDraw>& out) {
  const PartMeshes& meshes = Wheel(0, 0.35f);
  const render::Pose pose = PoseOf(wheel.transform());
  Push(out, meshes.paint, pose, Material({0.7f, 0.7f, 0.72f, 1}, 0.8f, 0.5f), wheel.layer);
  Push(out, meshes.bare, pose, Material(kTyre), wheel.layer);
  Push(out, meshes.lamps, pose, Material(kBarrel), wheel.layer);
}

}  // namespace shapes
