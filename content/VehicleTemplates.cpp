/*
 * Registers car paints, modification parts and whole cars, mostly from the built-in vehicle
 * catalogue. Each step joins a folder prefix to a resource or enum name and hands the store a
 * factory for that path; the objects and materials are made when the factory runs. Factories
 * therefore capture copies of what they need, not references to loop variables. A car's builder
 * makes the root's components first, then its child objects, and sets the layer on the finished
 * tree.
 */
#include "content/VehicleTemplates.h"

#include <functional>
#include <memory>
#include <string>

#include "content/CarExtrasTemplates.h"
#include "content/CarPhysicsFigures.h"
#include "content/NetworkCarTemplates.h"
#include "content/PaintPictures.h"
#include "frame/VehicleCatalogue.h"
#include "frame/ModificationColorID.h"
#include "frame/ModificationRoofID.h"
#include "frame/ModificationSpoilerID.h"
#include "frame/ModificationWheelID.h"
#include "frame/VehicleManager.h"
#include "frame/WheelColorMaterialNames.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/World.h"
#include "platform/hud/NavigationElementSettings.h"
#include "platform/paint/Material.h"
#include "platform/paint/MeshRenderer.h"
#include "platform/paint/SpriteRenderer.h"
#include "platform/paint/Texture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Layers.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"

namespace content {
namespace {

// The resource folders, as the configuration holder names them by default.
constexpr const char* kCars = "Vehicles/";
// The prefixes end in a slash because names are appended to them directly.
constexpr const char* kNetworkCars = "VehiclesPhoton/";
constexpr const char* kColors = "Coating/";
constexpr const char* kSpoilers = "ModificationSpoilers/";
constexpr const char* kRoofs = "ModificationRoofs/";
// Holds both the wheel models and the rim materials, so a name must not appear in both
// ModificationWheelID and WheelColorMaterialNames.
constexpr const char* kWheels = "ModificationWheels/";

// Used for the physics figures, the wheel collider and the height of the wheel model, which keeps
// what is seen in step with what is simulated.
constexpr float kWheelRadius = 0.35f;
// High enough that a wheel on its lowest suspension still reaches the road.
constexpr float kWheelColliderHeight = 0.38f;

// Property names are read from the catalogue's colour settings instead of being written out here,
// so code that repaints through the same settings addresses the same properties.
const ColorShaderProperties& Shader() {
  return BuiltInVehicleCatalogue().defaultModifications.colorSystem.currentColorShaderProperties;
}

std::shared_ptr<paint::Material> PaintMaterial(std::string name, engine::Color main, engine::Color outer,
                                               float reflection) {
  const ColorShaderProperties& s = Shader();
  auto mat = std::make_shared<paint::Material>(std::move(name), s.ColorShaderPropertiesName);
  mat->SetColor(s.ShaderMainColorString, main);
  mat->SetColor(s.ShaderOuterColorString, outer);
  mat->SetFloat(s.ShaderReflectionValueString, reflection);
  // The texture starts out null: a plain paint has no picture until something sets one.
  mat->SetTexture(s.ShaderMainTexture, nullptr);
  return mat;
}

std::shared_ptr<paint::Material> PlainMaterial(std::string name, engine::Color color) {
  auto mat = std::make_shared<paint::Material>(std::move(name), "Standard");
  mat->SetColor("_Color", color);
  return mat;
}

// Wraps the maker so that it returns the general asset pointer the store's factories deal in.
// Every run of the factory makes a new material.
void RegisterMaterial(engine::ResourceStore& store, std::string path, std::function<std::shared_ptr<paint::Material>()> make) {
  store.Register(std::move(path), [make = std::move(make)]() -> std::shared_ptr<engine::Asset> { return make(); });
}

// Second colours of the two-tone colours unlocked by a video.
engine::Color VideoOuterColor(ModificationColorID id) {
  // Consulted for entries with AdColorActive set. A new video colour without a case of its own
  // gets a white second colour.
  switch (id) {
    case ModificationColorID::AdColorBlueGreenPaint: return {0.1f, 0.75f, 0.3f, 1};
    case ModificationColorID::AdColorPinkGreenPaint: return {0.2f, 0.75f, 0.35f, 1};
    case ModificationColorID::AdColorRedYellowPaint: return {0.98f, 0.85f, 0.1f, 1};
    case ModificationColorID::AdColorYellowBrownPaint: return {0.45f, 0.28f, 0.12f, 1};
    default: return engine::Color::White();
  }
}

void RegisterColors(engine::ResourceStore& store) {
  const ColorSystem& colors = BuiltInVehicleCatalogue().defaultModifications.colorSystem;
  // The base materials for solid paint, skin, and skin with decal, white with a middle reflection.
  // An unset name is passed over, since its path would be the bare folder.
  for (const std::string& body : {colors.CustomColorSolidPaintMatResourcesName, colors.CustomSkinPaintMatResourcesName,
                                  colors.CustomSkinAndDecalPaintMatResourcesName}) {
    if (body.empty()) continue;
    RegisterMaterial(store, kColors + body,
                     [body] { return PaintMaterial(body, engine::Color::White(), engine::Color::White(), 0.5f); });
  }
  for (const Colors& entry : colors.colors) {
    const std::string name(engine::EnumName(entry.modificationColorID));
    // Gold entries are pictures, not materials. The test comes first, so an entry that also has
    // AdColorActive set is still registered as a picture.
    if (entry.GoldColorActive) {
      const ModificationColorID id = entry.modificationColorID;
      store.Register(kColors + name, [id]() -> std::shared_ptr<engine::Asset> { return MakeSkinPicture(id); });
      continue;
    }
    const engine::Color main = entry.FreeColorUIShow;
    // A video colour gets its own second tone and the higher reflection of 0.8; any other uses one
    // tone for both and 0.6.
    const engine::Color outer = entry.AdColorActive ? VideoOuterColor(entry.modificationColorID) : main;
    const float reflection = entry.AdColorActive ? 0.8f : 0.6f;
    RegisterMaterial(store, kColors + name, [name, main, outer, reflection] {
      return PaintMaterial(name, main, outer, reflection);
    });
  }
}

// A part model whose paint slot (the last) takes the car's body material.
void BuildPart(engine::GameObject& root, int paintSlot) {
  auto& renderer = root.AddComponent<paint::MeshRenderer>();
  // Fills the slots before the paint slot so that its index comes out right: a paintSlot of 2
  // gives Carbon, Carbon, PartPaint, and 0 gives PartPaint alone.
  for (int slot = 0; slot < paintSlot; ++slot) {
    renderer.sharedMaterials.push_back(PlainMaterial("Carbon", {0.08f, 0.08f, 0.09f, 1}));
  }
  renderer.sharedMaterials.push_back(PlainMaterial("PartPaint", engine::Color::White()));
}

void RegisterParts(engine::ResourceStore& store) {
  const DefaultModifications& parts = BuiltInVehicleCatalogue().defaultModifications;
  // Walks the enum, not the catalogue's list, so every id gets a template. An id the list lacks
  // keeps paint slot 0, and if one is listed twice the later entry decides.
  for (int i = 0; i < engine::EnumCount<ModificationSpoilerID>(); ++i) {
    const auto id = static_cast<ModificationSpoilerID>(i);
    int slot = 0;
    for (const Spoilers& s : parts.spoilerSystem.spoilers) {
      if (s.modificationSpoilerID == id) slot = s.PaintMatIndex;
    }
    store.RegisterTemplate(kSpoilers + std::string(engine::EnumName(id)),
                           [slot](engine::GameObject& root) { BuildPart(root, slot); });
  }
  // Roofs follow the same rule as spoilers, including slot 0 for an id without an entry.
  for (int i = 0; i < engine::EnumCount<ModificationRoofID>(); ++i) {
    const auto id = static_cast<ModificationRoofID>(i);
    int slot = 0;
    for (const Roofs& r : parts.roofSystems.roofs) {
      if (r.modificationRoofID == id) slot = r.PaintMatIndex;
    }
    store.RegisterTemplate(kRoofs + std::string(engine::EnumName(id)),
                           [slot](engine::GameObject& root) { BuildPart(root, slot); });
  }
  for (int i = 0; i < engine::EnumCount<ModificationWheelID>(); ++i) {
    const std::string name(engine::EnumName(static_cast<ModificationWheelID>(i)));
    store.RegisterTemplate(kWheels + name, [name](engine::GameObject& root) {
      root.AddComponent<paint::MeshRenderer>().sharedMaterials = {PlainMaterial(name + "_Rim", engine::Color::White())};
    });
  }
  // The rim colours start out white, as the wheel models' own materials do, and differ in name
  // only.
  for (int i = 0; i < engine::EnumCount<WheelColorMaterialNames>(); ++i) {
    const std::string name(engine::EnumName(static_cast<WheelColorMaterialNames>(i)));
    RegisterMaterial(store, kWheels + name, [name] { return PlainMaterial(name, engine::Color::White()); });
  }
}

engine::GameObject& Child(engine::GameObject& parent, std::string name, engine::Vector3 at = {}) {
  engine::GameObject& child = parent.world().CreateObject(std::move(name), &parent.transform());
  child.transform().localPosition = at;
  return child;
}

// Goes down the whole tree, because a car nests objects several levels deep, such as its wheel
// colliders and shadow blobs.
void SetLayer(engine::Transform& t, int layer) {
  t.gameObject().layer = layer;
  for (engine::Transform* child : t.Children()) SetLayer(*child, layer);
}

// Made once and shared by all cars; it is const because a change would show on every car's marker.
const std::shared_ptr<const hud::NavigationElementSettings>& CarMarker() {
  static const std::shared_ptr<const hud::NavigationElementSettings> settings = [] {
    auto s = std::make_shared<hud::NavigationElementSettings>();
    s->name = "CarMarker";
    s->iconSprite = "MinimapCar";
    return s;
  }();
  return settings;
}

// One car: body with its paint slot, shadow and neon blob, horn, part mounts, four wheels
// with their models, driver figure, parking sensor, spark effect and chassis joint.
void BuildCar(engine::GameObject& root, const VehicleData& record) {
  const std::string carName(engine::EnumName(record.vehicleID));
  const Modification& m = record.modification;
  auto& car = root.AddComponent<VehicleManager>();
  car.vehicleID = record.vehicleID;
  car.HUDNavigationElementSettings = CarMarker();
  auto& rigidbody = root.AddComponent<physics::Rigidbody>();
  rigidbody.angularDrag = 0.5f;
  auto& controller = root.AddComponent<vehicle::VehicleController>();
  // Comes after the rigidbody and controller exist, as it writes to both. Any value it sets
  // replaces one given above.
  CarPhysicsFigures::FromCard(record.info, record.vehicleType, kWheelRadius).ApplyTo(controller, rigidbody);

  engine::GameObject& body = Child(root, "Body");
  auto& bodyRenderer = body.AddComponent<paint::MeshRenderer>();
  // Slot 0 is the trim and slot 1 the paint. CarPaintMeshsExtIndex below must name the paint's
  // slot, or a repaint would colour the trim.
  bodyRenderer.sharedMaterials = {
      PlainMaterial(carName + "_Trim", {0.1f, 0.1f, 0.1f, 1}),
      PaintMaterial(carName + "_Paint", m.defaultColorMainColor, m.defaultColorOuterColor, m.defaultColorReflectionValue)};
  body.AddComponent<physics::MeshCollider>().sharedMesh = carName + "_Body";
  // The one object tagged as the player: what crashes, gates and borders recognise.
  body.tag = "Player";
  auto& shell = body.AddComponent<physics::BoxCollider>();
  shell.size = kCarBodySize;
  shell.center = kCarBodyCenter;
  car.CarPaintMeshsExt = &bodyRenderer;
  car.CarPaintMeshsExtIndex = 1;

  // Raised 0.02 above the root so that the blob does not lie in the same plane as a road at that
  // height, where the two would flicker.
  engine::GameObject& shadow = Child(root, "CarShadow", {0, 0.02f, 0});
  auto& blob = Child(shadow, "Shadow").AddComponent<paint::SpriteRenderer>();
  blob.sprite = "CarShadowBlob";
  blob.color = car.CarShadowDefaultColor;
  engine::GameObject& glow = Child(shadow, "NeonGlow");
  glow.AddComponent<paint::SpriteRenderer>().sprite = "NeonGlowBlob";
  // The glow exists from the start but stays hidden until something activates it.
  glow.SetActive(false);
  car.CarShadowPrefab = &shadow;

  car.HornPrefab = &Child(root, "Horn");
  // The spoiler and roof mounts are empty objects that only mark a place for a part. The double
  // roof has a left and a right mount, 0.4 to either side of the centre line.
  car.SpoilerParent = &Child(root, "SpoilerParent", {0, 1.1f, -2.0f});
  car.RoofParent = &Child(root, "RoofParent", {0, 1.45f, 0});
  car.RoofLDoubleParent = &Child(root, "RoofLDoubleParent", {-0.4f, 1.45f, 0});
  car.RoofRDoubleParent = &Child(root, "RoofRDoubleParent", {0.4f, 1.45f, 0});

  // Colliders and visible wheels live in separate branches, so a model does not inherit its
  // collider's transform; the link between them is the wheelModel reference set below.
  engine::GameObject& colliders = Child(root, "WheelColliders");
  engine::GameObject& models = Child(root, "WheelModels");
  struct Corner {
    const char* name;
    float x, z;
    // A pointer to the controller's field for this corner, which lets one loop fill four
    // separately named members.
    engine::Ref<vehicle::VehicleWheel> vehicle::VehicleController::*slot;
  };
  const Corner corners[] = {
      {"FrontLeft", -0.8f, 1.3f, &vehicle::VehicleController::FrontLeftWheel},
      {"FrontRight", 0.8f, 1.3f, &vehicle::VehicleController::FrontRightWheel},
      {"RearLeft", -0.8f, -1.3f, &vehicle::VehicleController::RearLeftWheel},
      {"RearRight", 0.8f, -1.3f, &vehicle::VehicleController::RearRightWheel},
  };
  for (const Corner& c : corners) {
    engine::GameObject& wheelObject = Child(colliders, std::string(c.name) + "WheelCollider", {c.x, kWheelColliderHeight, c.z});
    auto& collider = wheelObject.AddComponent<physics::WheelCollider>();
    collider.radius = kWheelRadius;
    // With the collider's centre at 0.38, full droop puts the bottom of the wheel at 0.38 - 0.1 -
    // 0.35 = -0.07, just under the root's height. Changing the radius, height or travel means
    // checking this sum again.
    collider.suspensionDistance = 0.1f;
    auto& wheel = wheelObject.AddComponent<vehicle::VehicleWheel>();
    // Placed one radius up, so that the bottom of the model rests at the root's height.
    engine::GameObject& model = Child(models, std::string(c.name) + "WheelModel", {c.x, kWheelRadius, c.z});
    model.AddComponent<paint::MeshRenderer>().sharedMaterials = {PlainMaterial(carName + "_Wheel", engine::Color::White())};
    wheel.wheelModel = &model;
    controller.*(c.slot) = &wheel;
  }

  // Needs the shadow object, so it runs after that is built, and before SetLayer so that what it
  // adds under the root gets the vehicle layer too.
  BuildCarExtras(root, record, shadow);
  // "(Clone)" is part of the literal name, so a lookup by name has to include it.
  Child(root, "ChassisJoint(Clone)").AddComponent<physics::ConfigurableJoint>();

  // Corner sensors: parking spots and start spots count the corners inside them by these names.
  const struct {
    const char* name;
    float x, z;
  } sensors[] = {{"FrontLeftTrigger", -0.85f, 2.0f},
                 {"FrontRightTrigger", 0.85f, 2.0f},
                 {"BackLeftTrigger", -0.85f, -2.0f},
                 {"BackRightTrigger", 0.85f, -2.0f}};
  for (const auto& s : sensors) {
    // Small 0.1 cubes near the corners, 0.85 to each side and 2.0 to front and back, so each
    // stands for little more than a point. As triggers they report overlaps without pushing
    // anything.
    auto& sensor = Child(root, s.name, {s.x, 0.6f, s.z}).AddComponent<physics::BoxCollider>();
    sensor.size = {0.1f, 0.1f, 0.1f};
    sensor.isTrigger = true;
  }
  // Kept last so that it reaches everything built above. Objects attached after this function
  // returns, as for a network car, are not covered by this call.
  SetLayer(root.transform(), physics::LayerMask::kVehicle);
}

void RegisterCars(engine::ResourceStore& store) {
  for (const VehicleData& record : BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData) {
    // The record is copied into the builder, so building a car later does not depend on the loop
    // variable.
    auto build = [record](engine::GameObject& root) { BuildCar(root, record); };
    // The two names are checked separately, so a vehicle may have a local template, a network one,
    // both or neither.
    if (!record.VehicleResourcesName.empty()) store.RegisterTemplate(kCars + record.VehicleResourcesName, build);
    if (!record.VehiclePhotonResourcesName.empty()) {
      store.RegisterTemplate(kNetworkCars + record.VehiclePhotonResourcesName, [record](engine::GameObject& root) {
        // A network car is the same car with parts added on top, so a change to BuildCar reaches
        // both kinds.
        BuildCar(root, record);
        AddNetworkCarParts(root);
      });
    }
  }
}

}  // namespace

// The three steps write under different folders, so none replaces a path registered by another.
void RegisterVehicleTemplates(engine::ResourceStore& store) {
  RegisterColors(store);
  RegisterParts(store);
  RegisterCars(store);
}

}  // namespace content
