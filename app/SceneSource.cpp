/*
 * Turns the live object tree into the plain data the picture is drawn from. Fill clears the
 * description, walks the active objects from the world's roots through Visit, then sets the view
 * and minimap from the camera object and map the walk left in taggedCamera_ and map_, so those
 * steps must follow the walk. Visit hands a car whole to DescribeCar and tries other objects as
 * route, known scenery, plain box or wheel before going down to their children. The helpers in the
 * unnamed namespaces read components and supply fallbacks. The route's arrows and ground points
 * are the only results carried from one Fill to the next.
 */
#include "app/SceneSource.h"

#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "frame/VehicleCatalogue.h"
#include "driving/ContactSparkle.h"
#include "driving/PathLineCreator.h"
#include "frame/ModificationRoofID.h"
#include "frame/ModificationSpoilerID.h"
#include "frame/ModificationWheelID.h"
#include "frame/VehicleManager.h"
#include "frame/MenuGarage.h"
#include "frame/UIManager.h"
#include "garage/GarageManager.h"
#include "multiplayer/UIPhotonInRoom.h"
#include "multiplayer/UIPhotonShowRoom.h"
#include "multiplayer/PlayerOverviewPanelCanvas.h"
#include "platform/animation/Animator.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/World.h"
#include "platform/hud/NavigationSystem.h"
#include "platform/paint/Camera.h"
#include "platform/paint/Material.h"
#include "platform/paint/MeshRenderer.h"
#include "platform/paint/SpriteRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/rooms/NetworkView.h"
#include "platform/rooms/RoomService.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"

namespace app {
namespace {

constexpr const char* kMainCameraTag = "MainCamera";
// Added to the ground height under each route point: road at y 0 carries its line at 0.06, so the
// two surfaces do not coincide.
constexpr float kRouteLift = 0.06f;
// How far above a route point its road may be: a navigation cell's height, with room.
constexpr float kRouteGroundSearch = 0.25f;
// Stands in for the body's width when a car has no solid body box; the same figure as the default
// of CarLook::bodyWidth.
constexpr float kDefaultWidth = 1.8f;
constexpr engine::Color kCarbon{0.08f, 0.08f, 0.09f, 1};

// World values throughout, with the parents' scale included, so the pose can be used without the
// object tree. Boxes stored beside it stay in the object's own space.
render::Pose PoseOf(const engine::Transform& t) { return {t.position(), t.rotation(), t.lossyScale()}; }

// `shownAnyway`: a car hidden by its own switch that the picture still shows (the online
// screens' podium); its parts read as shown when only that car's switch or those above it are off.
bool Shows(const engine::GameObject& o, const engine::GameObject* shownAnyway) {
  if (o.activeInHierarchy()) return true;
  if (!shownAnyway) return false;
  // The climb starts at the object itself. Reaching the excused car means every switch below it
  // was on; meeting a switched-off object first means the part is hidden for its own reason. The
  // car is compared before its switch is read, because that switch is the one being excused.
  for (const engine::Transform* t = &o.transform(); t; t = t->parent()) {
    if (&t->gameObject() == shownAnyway) return true;
    if (!t->gameObject().activeSelf()) return false;
  }
  return false;
}

// The object's first box that is no trigger; found without a list, since every frame asks.
const physics::BoxCollider* SolidBoxOf(const engine::GameObject& o) {
  for (const auto& c : o.Components()) {
    const auto* box = dynamic_cast<const physics::BoxCollider*>(c.get());
    if (box && !box->isTrigger) return box;
  }
  return nullptr;
}

SceneBox BoxOf(const physics::BoxCollider& box) { return {box.center, box.size}; }

// The colour a plain material shows: its "_Color", or `fallback` when it has none.
engine::Color ColourOf(const paint::Material* material, engine::Color fallback) {
  if (!material || !material->HasProperty("_Color")) return fallback;
  return material->GetColor("_Color");
}

// An absent renderer, an empty slot and a material without "_Color" all end in `fallback`, so
// callers need not check for them.
engine::Color ColourOf(const paint::MeshRenderer* renderer, int slot, engine::Color fallback) {
  if (!renderer) return fallback;
  return ColourOf(renderer->GetSharedMaterial(slot).get(), fallback);
}

// For things drawn solid: a material's alpha must not carry over into the picture.
engine::Color Opaque(engine::Color c) { return {c.r, c.g, c.b, 1}; }

// The result points into `objectName`, which must outlive it. One suffix at most is cut:
// "Wheel(Clone)" gives "Wheel", and a name without the suffix comes back whole.
std::string_view TemplateName(const std::string& objectName) {
  std::string_view name = objectName;
  constexpr std::string_view kClone = "(Clone)";
  if (name.size() >= kClone.size() && name.substr(name.size() - kClone.size()) == kClone) {
    name.remove_suffix(kClone.size());
  }
  return name;
}

// The object's name is the only record of which model is fitted, so it is looked up among the
// names of E. A name E lacks gives `fallback`.
template <class E>
int ModelNumber(const std::string& objectName, int fallback) {
  const auto id = engine::EnumFromName<E>(TemplateName(objectName));
  return id ? static_cast<int>(*id) : fallback;
}

}  // namespace

// An id without a record returns the defaults with `known` false. The scan does not stop at a
// match, so the last of several records with one id would count.
CarModel CatalogueCarModel(int vehicleID) {
  CarModel model;
  model.vehicleID = vehicleID;
  for (const VehicleData& record : content::BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData) {
    if (static_cast<int>(record.vehicleID) != vehicleID) continue;
    model.known = true;
    // Converted by number, so BodyStyle's order must stay in step with the catalogue's vehicle
    // type values.
    model.style = static_cast<BodyStyle>(static_cast<int>(record.vehicleType));
    model.speed = static_cast<float>(record.info.Speed);
    model.torque = static_cast<float>(record.info.Torque);
    model.defaultWheel = static_cast<int>(record.modification.defaultModificationWheelID);
  }
  return model;
}

namespace {

// The rim's finish from its colour material's name, times the tint the game gives it.
engine::Color RimColour(const paint::Material* material) {
  engine::Color base{0.82f, 0.83f, 0.86f, 1};
  if (material) {
    const std::string& n = material->name;
    // The first match wins, so a colour word outranks the set number: a name holding both "_BLACK"
    // and "SET_2" gives a black rim. Names with none of these keep the silver base.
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
  // The tint scales each channel: a base red of 0.75 under a tint red of 0.5 gives 0.375. A
  // material without "_Color" counts as white and leaves the base unchanged.
  return {base.r * tint.r, base.g * tint.g, base.b * tint.b, 1};
}

// Appends one entry for each wheel that shows. `fallback` is the wheel model the catalogue gives
// the car, used when no fitted child names another.
void Wheels(const vehicle::VehicleController& controller, int fallback, CarLook& look,
            const engine::GameObject* shownAnyway) {
  for (vehicle::VehicleWheel* wheel : controller.Wheels()) {
    engine::GameObject* model = wheel->wheelModel.get();
    if (!model || !Shows(*model, shownAnyway)) continue;
    const physics::WheelCollider* collider = wheel->wheelCollider();
    // A fitted wheel is the model's shown child; the model's own renderer is off then.
    engine::GameObject* shown = nullptr;
    // The first switched-on child with a mesh is taken as the fitted wheel, and later ones are
    // ignored.
    for (engine::Transform* child : model->transform().Children()) {
      if (child->gameObject().activeSelf() && child->gameObject().GetComponent<paint::MeshRenderer>()) {
        shown = &child->gameObject();
        break;
      }
    }
    CarWheel w;
    w.model = fallback;
    w.radius = collider ? collider->radius : 0.35f;
    const paint::MeshRenderer* renderer = nullptr;
    if (shown) {
      w.model = ModelNumber<ModificationWheelID>(shown->name, fallback);
      renderer = shown->GetComponent<paint::MeshRenderer>();
    } else {
      renderer = model->GetComponent<paint::MeshRenderer>();
      // Without a fitted child the wheel model must draw itself; if its renderer is absent or off
      // there is nothing to show and the wheel is left out.
      if (!renderer || !renderer->enabled()) continue;
      shown = model;
    }
    // Taken from the object that is really drawn, the fitted child or the model itself, so an
    // offset or scale on the child is kept.
    w.pose = PoseOf(shown->transform());
    w.rim = RimColour(renderer ? renderer->GetSharedMaterial(0).get() : nullptr);
    w.layer = shown->layer;
    look.wheels.push_back(w);
  }
}

// Reads look.paint as the fallback coat, so the car's paint must be set before this runs.
void Parts(VehicleManager& car, CarLook& look, const engine::GameObject* shownAnyway) {
  const engine::Transform& root = car.gameObject().transform();
  auto mount = [&](engine::GameObject* holder, bool spoiler) {
    if (!holder || !Shows(*holder, shownAnyway)) return;
    // Measured in the car's own space, so it does not change as the car drives or turns. With an
    // unturned, unscaled car at world x 10, a holder at 10.5 gives 0.5. All parts on one holder
    // share it.
    const float x = root.InverseTransformPoint(holder->transform().position()).x;
    for (engine::Transform* child : holder->transform().Children()) {
      engine::GameObject& part = child->gameObject();
      if (!part.activeSelf()) continue;
      CarPart p;
      p.spoiler = spoiler;
      p.model = spoiler ? ModelNumber<ModificationSpoilerID>(part.name, 0) : ModelNumber<ModificationRoofID>(part.name, 0);
      p.mountX = x;
      p.rotation = part.transform().rotation();
      p.scale = part.transform().lossyScale();
      p.coat = look.paint;
      p.bare = kCarbon;
      // The mesh may sit on the part or below it. Without one the part is still listed, in the
      // car's paint and carbon.
      const auto* renderer = part.GetComponentInChildren<paint::MeshRenderer>();
      if (renderer && renderer->slotCount() > 0) {
        // The part's last slot takes the car's paint; the others are bare.
        p.coat = Opaque(ColourOf(renderer, renderer->slotCount() - 1, look.paint));
        // With three slots, slot 2 gives the coat, slot 0 the bare colour, and slot 1 is not read.
        // A single slot is the coat alone, and `bare` stays carbon.
        if (renderer->slotCount() > 1) p.bare = ColourOf(renderer, 0, kCarbon);
      }
      p.layer = part.layer;
      look.parts.push_back(p);
    }
  };
  mount(car.SpoilerParent.get(), true);
  mount(car.RoofParent.get(), false);
  mount(car.RoofLDoubleParent.get(), false);
  mount(car.RoofRDoubleParent.get(), false);
}

// Uses the plain hierarchy test rather than Shows, so a car shown despite its own switch being off
// has no sparks.
void Sparks(VehicleManager& car, CarLook& look) {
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
      // The alpha is dropped on the next line, so a fading piece cannot be drawn faint: it shows
      // solid down to 0.15 and is left out below that.
      if (c.a < 0.15f) continue;
      look.sparks.push_back({PoseOf(p.transform()), Opaque(c), p.layer});
    }
  }
}

// The nickname the tag over another player's car shows; empty for the own car or none.
// The name on another player's car, and whether it wears the game-master badge.
std::pair<std::string, bool> TagText(engine::GameObject& car) {
  const auto* view = car.GetComponent<rooms::NetworkView>();
  const rooms::RoomClient* room = rooms::InstalledClient();
  // An owner of 0 counts as nobody's car. Without an installed client there is no local actor to
  // compare with, so any other owner number passes.
  if (!view || view->ownerActor == 0 || (room && view->ownerActor == room->LocalActor())) return {};
  for (engine::Transform* child : car.transform().Children()) {
    const auto* tag = child->gameObject().GetComponent<PlayerOverviewPanelCanvas>();
    if (!tag || !child->gameObject().activeInHierarchy()) continue;
    // The game-master pair is tried first, so it wins if both are on show. A pair counts only when
    // its content is active and its text is not empty.
    for (auto [content, text, master] : {std::tuple{tag->PlayerGMSpriteColorContent.get(), tag->PlayerGMNameText.get(), true},
                                         std::tuple{tag->PlayerSpriteColorContent.get(), tag->PlayerNameText.get(), false}}) {
      if (content && text && content->activeInHierarchy() && !text->text.empty()) return {text->text, master};
    }
  }
  return {};
}

// The room browser or a room's lobby is the screen shown.
bool OnlineScreenShown() {
  UIManager* ui = UIManager::Instance.get();
  engine::GameObject* layer = ui ? ui->UIPrefabCreateTransform.get() : nullptr;
  if (!layer || !layer->activeInHierarchy()) return false;
  for (engine::Transform* child : layer->transform().Children()) {
    const engine::GameObject& screen = child->gameObject();
    if (!screen.activeInHierarchy()) continue;
    const auto* browser = screen.GetComponent<UIPhotonShowRoom>();
    const auto* lobby = screen.GetComponent<UIPhotonInRoom>();
    // An active screen object is not enough: its browser or lobby component must be enabled too.
    if ((browser && browser->enabled()) || (lobby && lobby->enabled())) return true;
  }
  return false;
}

void Look(render::View& view, const engine::Transform& t, float fieldOfView) {
  view.position = t.position();
  view.rotation = t.rotation();
  view.fieldOfView = fieldOfView;
}

}  // namespace

void SceneSource::Fill(SceneDescription& scene) {
  scene.Clear();
  scene.indoors = GarageManager::Instance != nullptr;
  // Forgotten before each walk, since the objects found last time may have been destroyed since.
  taggedCamera_ = nullptr;
  map_ = nullptr;
  for (engine::GameObject* root : world_.Roots()) {
    if (!root->IsPendingDestroy()) Visit(*root, scene);
  }
  // The menu hides the garage's car behind the online screens; their podium still shows the
  // player's car.
  if (MenuGarage* garage = MenuGarage::Live(); garage && scene.cars.empty() && OnlineScreenShown()) {
    engine::GameObject* model = garage->VehicleModel(garage->GetSelectVehicle());
    const engine::Transform* parent = model ? model->transform().parent() : nullptr;
    // The car's own switch must be the only thing hiding it. If something above it is off, the
    // garage itself is not on show and no car is added. The model is then passed as its own
    // `shownAnyway`, so its parts read as shown.
    if (model && !model->activeSelf() && !model->IsPendingDestroy() && model->GetComponent<VehicleManager>() &&
        (!parent || parent->gameObject().activeInHierarchy())) {
      DescribeCar(*model, scene, model);
    }
  }
  PlaceView(scene);
  // Asked once: without a chosen object it searches the world for the player.
  if (engine::GameObject* followedObject = map_ && map_->isActiveAndEnabled() ? map_->FollowedObject() : nullptr) {
    const engine::Transform& followed = followedObject->transform();
    // Only the turn about y is kept, so the map does not tilt when the car climbs or leans.
    scene.minimap = MinimapView{followed.position(), engine::EulerAngles(followed.rotation()).y, map_->minimapScale};
  }
}

void SceneSource::Visit(engine::GameObject& o, SceneDescription& scene) {
  // Cuts off the whole branch. As the walk only enters through switched-on parents, this one
  // switch tells whether the object is active in the hierarchy.
  if (!o.activeSelf()) return;
  // The first tagged object in walk order is kept, parents before children. The test stands before
  // the car branch, so a tagged car root counts, but an object below a car is not reached.
  if (!taggedCamera_ && o.CompareTag(kMainCameraTag)) taggedCamera_ = &o;
  if (o.GetComponent<VehicleManager>()) {
    // The car is described whole, from its record and fitted objects.
    DescribeCar(o, scene);
    // Going on to the children would list the car's body and wheels a second time as plain boxes
    // and wheels.
    return;
  }
  if (o.GetComponent<PathLineCreator>()) DescribeRoute(o, scene);
  if (!map_) map_ = o.GetComponent<hud::NavigationSystem>();
  // Known scenery comes first because much of it has a solid box and would otherwise turn into a
  // plain one. A true result means the object is dealt with, even if nothing was added.
  if (!DescribeScenery(o, scene)) {
    if (const physics::BoxCollider* box = SolidBoxOf(o)) {
      const auto* renderer = o.GetComponent<paint::MeshRenderer>();
      if (o.name == "Body") {
        // A solid box named "Body" that was reached outside a described car is taken as some other
        // car's body.
        scene.boxCars.push_back({PoseOf(o.transform()), BoxOf(*box), Opaque(ColourOf(renderer, 0, {0.6f, 0.6f, 0.62f, 1})), o.layer});
      } else {
        app::Scenery s;
        s.kind = SceneryKind::Box;
        s.pose = PoseOf(o.transform());
        s.layer = o.layer;
        s.box = BoxOf(*box);
        s.colour = Opaque(ColourOf(renderer, 0, {0.62f, 0.58f, 0.5f, 1}));
        scene.scenery.push_back(s);
      }
    } else if (o.name.rfind("Wheel", 0) == 0 && o.GetComponent<paint::MeshRenderer>()) {
      // The name has to begin with "Wheel": "WheelLeft" counts, "SteeringWheel" does not. An
      // object with a solid box never gets this far.
      scene.wheels.push_back({PoseOf(o.transform()), o.layer});
    }
  }
  // Children are visited whatever the object turned out to be, so things placed under scenery or a
  // route are found too.
  for (engine::Transform* child : o.transform().Children()) Visit(child->gameObject(), scene);
}

// The object must have a VehicleManager, which both callers check. The entry is added even when
// the body is hidden, with bodyShown false.
void SceneSource::DescribeCar(engine::GameObject& root, SceneDescription& scene, const engine::GameObject* shownAnyway) {
  VehicleManager& car = *root.GetComponent<VehicleManager>();
  // A reference into the vector: adding another car while it is in use could leave it dangling.
  CarLook& look = scene.cars.emplace_back();
  if (auto [tag, gameMaster] = TagText(root); !tag.empty()) {
    for (engine::Transform* child : root.transform().Children()) {
      if (child->gameObject().GetComponent<PlayerOverviewPanelCanvas>()) {
        scene.nameTags.push_back({child->position(), std::move(tag), gameMaster});
        // The text has been moved out, so the loop must end with the first tag.
        break;
      }
    }
  }
  look.model = CatalogueCarModel(static_cast<int>(car.vehicleID));
  look.root = PoseOf(root.transform());
  paint::MeshRenderer* renderer = car.CarPaintMeshsExt.get();
  engine::GameObject* body = renderer ? &renderer->gameObject() : nullptr;
  // A car without a paint renderer falls back on its child named "Body"; with neither, the size
  // defaults stay and the body counts as hidden.
  if (!body) {
    engine::Transform* found = root.transform().Find("Body");
    body = found ? &found->gameObject() : nullptr;
  }
  const physics::BoxCollider* box = body ? SolidBoxOf(*body) : nullptr;
  look.bodyWidth = box ? box->size.x : kDefaultWidth;
  if (box) look.bodyBox = BoxOf(*box);

  const ColorShaderProperties& names =
      content::BuiltInVehicleCatalogue().defaultModifications.colorSystem.currentColorShaderProperties;
  // The paint sits in one particular slot, and its property names come from the catalogue rather
  // than "_Color". Without a material the look keeps white paint, a reflection of 0.5 and no
  // decal.
  if (const auto* mat = renderer ? renderer->GetSharedMaterial(car.CarPaintMeshsExtIndex).get() : nullptr) {
    if (mat->HasProperty(names.ShaderMainColorString)) look.paint = mat->GetColor(names.ShaderMainColorString);
    look.reflection = mat->GetFloat(names.ShaderReflectionValueString);
    auto texture = mat->GetTexture(names.ShaderMainTexture);
    if (texture && texture->HasPixels()) look.decal = std::move(texture);
  }
  look.paint.a = 1;

  vehicle::VehicleController* controller = root.GetComponent<vehicle::VehicleController>();
  // High beam alone also counts as lights on. A car without a controller has all lamps off.
  look.lightsOn = controller && (controller->lowBeamHeadlightsOn || controller->highBeamHeadlightsOn);
  look.highBeam = controller && controller->highBeamHeadlightsOn;
  // A slight touch does not light the brake lamps: an input of 0.03 leaves them dark, 0.06 lights
  // them.
  look.braking = controller && controller->brakeInput > 0.05f;
  look.bodyShown = body && Shows(*body, shownAnyway) && (!renderer || renderer->enabled());
  // While the body is hidden, its pose, layer, steering and driver keep their defaults, so they
  // mean something only when bodyShown is true.
  if (look.bodyShown) {
    look.body = PoseOf(body->transform());
    look.layer = body->layer;
    // The wheel model the controller turns with the steering.
    const engine::GameObject* steering = controller ? controller->SteeringWheel.get() : nullptr;
    // The local turn, so it holds the wheel's rotation relative to its parent and not the car's
    // heading.
    if (steering) look.steering = steering->transform().localRotation;
    look.playersHeadlights = look.lightsOn && controller == vehicle::VehicleController::ActivePlayerVehicle();
    // The garage keeps the figure but hides its body.
    if (const VehicleDriverFigure* driver = car.driverInVehicleController.get()) {
      const engine::GameObject* seated = driver->DriverParent.get();
      // Both the figure and its DriverParent must show; a figure without a DriverParent is judged
      // by itself alone.
      look.driverSeated = Shows(driver->gameObject(), shownAnyway) && (!seated || Shows(*seated, shownAnyway));
    }
  }
  if (controller) Wheels(*controller, look.model.defaultWheel, look, shownAnyway);
  Parts(car, look, shownAnyway);
  Sparks(car, look);
  if (engine::GameObject* shadow = car.CarShadowPrefab.get(); shadow && Shows(*shadow, shownAnyway)) {
    for (engine::Transform* child : shadow->transform().Children()) {
      engine::GameObject& blob = child->gameObject();
      const auto* sprite = blob.GetComponent<paint::SpriteRenderer>();
      if (!blob.activeSelf() || !sprite) continue;
      // The sprite's alpha is kept here, unlike the solid colours elsewhere, so a shadow or glow
      // can stay see-through.
      look.blobs.push_back({blob.transform().position(), blob.name == "NeonGlow", sprite->color, blob.layer});
    }
  }
}

void SceneSource::DescribeRoute(engine::GameObject& o, SceneDescription& scene) {
  const auto& line = *o.GetComponent<PathLineCreator>();
  RouteLine route;
  route.layer = o.layer;
  std::vector<engine::Vector3> arrows;
  for (const auto& arrow : line.PathCreatedObjectList) {
    engine::GameObject* a = arrow.get();
    if (!a || !a->activeInHierarchy()) continue;
    // Takes the arrow's float away again: an arrow at y 1.5 with an offset of 0.5 stands for a
    // path point at y 1.
    arrows.push_back(a->transform().position() - line.pathOffset);
    // Each arrow overrides the one before, so the last active one decides. An arrow without a
    // colour of its own leaves the earlier value.
    route.colour = ColourOf(a->GetComponent<paint::MeshRenderer>(), 0, route.colour);
    route.layer = a->layer;
  }
  if (arrows != routeArrows_) {
    // The path's corners lie up to a navigation cell below the road they stand for, so each
    // point is laid on the ground found just above it; the rays are cast only when the line
    // moved.
    routeArrows_ = arrows;
    routeGround_.clear();
    for (engine::Vector3 p : arrows) {
      physics::RaycastHit hit;
      // The ray starts 0.25 above the point and ends 0.25 below it. For a point at y 0 and road at
      // 0.2, the hit gives 0.2 and the lift makes it 0.26. With no hit the point keeps its own
      // height plus the lift.
      if (physics::Raycast(world_, p + engine::Vector3{0, kRouteGroundSearch, 0}, {0, -1, 0}, 2 * kRouteGroundSearch,
                           &hit)) {
        p.y = hit.point.y;
      }
      p.y += kRouteLift;
      routeGround_.push_back(p);
    }
  }
  route.points = routeGround_;
  // A line needs two points; with fewer, the description keeps the empty route that Clear left.
  if (route.points.size() >= 2) scene.route = std::move(route);
}

// Goes by the object's name. True means the object is claimed and Visit must not treat it as a
// plain box, even where nothing was added.
bool SceneSource::DescribeScenery(engine::GameObject& o, SceneDescription& scene) {
  const std::string& n = o.name;
  // Most objects are none of these: their names tell so before their world pose is worked out.
  if (n != "UIParkArea" && n != "ParkAreaUpArrow" && n.rfind("Passenger", 0) != 0 && n.rfind("City", 0) != 0 &&
      n.rfind("Garage", 0) != 0) {
    return false;
  }
  app::Scenery s;
  s.pose = PoseOf(o.transform());
  s.layer = o.layer;
  const physics::BoxCollider* box = SolidBoxOf(o);
  if (box) s.box = BoxOf(*box);
  // Stores a copy of `s`, so every field a kind needs has to be set before this is called.
  auto add = [&](SceneryKind kind) {
    s.kind = kind;
    scene.scenery.push_back(s);
    return true;
  };
  // Kinds drawn round their solid box show nothing without one.
  auto boxed = [&](SceneryKind kind) {
    if (box) add(kind);
    return true;
  };
  if (n == "UIParkArea") {
    // The spot's floor sign, as large as the spot's volume, in the colour it shows the car's fit.
    s.box = {{}, {3, 1, 5.5f}};
    if (const engine::Transform* spot = o.transform().parent()) {
      // Any box on the parent will do, triggers included, since the spot is a volume and not a
      // solid. A spot of 3 by 2 by 6 gives a sign of 3 by 1 by 6; without one the size stays 3 by
      // 5.5.
      if (const auto* area = spot->gameObject().GetComponent<physics::BoxCollider>()) s.box.size = {area->size.x, 1, area->size.z};
    }
    s.colour = engine::Color::White();
    if (const auto* image = o.GetComponent<ui::Image>()) s.colour = Opaque(image->color);
    return add(SceneryKind::ParkArea);
  }
  if (n == "ParkAreaUpArrow") return add(SceneryKind::ParkArrow);
  // A taxi fare waiting at the roadside.
  if (n == "PassengerMan" || n == "PassengerWoman" || n == "PassengerElder") return add(SceneryKind::Pedestrian);
  // Ends the names that passed the first test only by beginning with "Passenger".
  if (n.rfind("City", 0) != 0 && n.rfind("Garage", 0) != 0) return false;
  if (n == "CityRoad") return boxed(SceneryKind::Road);
  if (n == "CityLot") return boxed(SceneryKind::Lot);
  if (n == "CityPavement") return boxed(SceneryKind::Pavement);
  if (n == "CityKerb") return boxed(SceneryKind::Kerb);
  if (n == "CityBlock") return boxed(SceneryKind::Block);
  if (n == "CityWall") return boxed(SceneryKind::Wall);
  // From here on most kinds are added without needing a solid box; if there is none, `box` keeps
  // its unit default.
  if (n == "CityBayLineLeft" || n == "CityBayLineRight") return add(SceneryKind::BayLine);
  if (n == "CityTrafficLight") return add(SceneryKind::LightPole);
  if (n == "CityTrafficLightModel") return add(SceneryKind::LightHousing);
  if (n == "CityPedestrianFigure") return add(SceneryKind::Pedestrian);
  // Only the lit lamp is active.
  if (n == "CityLampRed" || n == "CityLampYellow" || n == "CityLampGreen") {
    s.colour = n == "CityLampRed" ? engine::Color{1, 0.1f, 0.08f, 1}
               : n == "CityLampYellow" ? engine::Color{1, 0.75f, 0.1f, 1}
                                       : engine::Color{0.15f, 1, 0.3f, 1};
    return add(SceneryKind::Lamp);
  }
  if (n == "CityGate") {
    // The barrier spans the road: the gate volume's side as wide as the cell.
    engine::GameObject* barrier = nullptr;
    for (engine::Transform* child : o.transform().Children()) {
      engine::GameObject& c = child->gameObject();
      if (const auto* volume = c.GetComponent<physics::BoxCollider>()) {
        // The longer side is the span: a volume 1 wide in x and 12 in z gives a span of 12 across
        // z, and equal sides count as z. Without a volume the defaults of 10 across z remain.
        s.acrossZ = volume->size.z >= volume->size.x;
        s.span = s.acrossZ ? volume->size.z : volume->size.x;
      }
      if (c.name == "CityGateBarrier") barrier = &c;
    }
    if (barrier && barrier->activeSelf()) {
      const auto* animator = barrier->GetComponent<animation::Animator>();
      s.armShown = true;
      // A barrier without an animator counts as closed.
      s.open = animator && animator->GetBool("IsOpen");
      s.arm = PoseOf(barrier->transform());
      s.armLayer = barrier->layer;
    }
    return add(SceneryKind::Gate);
  }
  if (n == "GarageFloor") {
    if (!box) return true;
    // The turntable stands where the shown car does, on the floor's top.
    const engine::Transform& t = o.transform();
    // Half the height above the centre: a box centred at y -0.1 and 0.2 high has its top at 0.
    const float top = box->center.y + box->size.y / 2;
    s.turntable = t.TransformPoint({box->center.x, top, box->center.z});
    if (GarageManager* garage = GarageManager::Instance.get()) {
      if (engine::GameObject* spawn = garage->VehicleSpawnPoint.get()) s.turntable = spawn->transform().position();
    }
    // The spawn point may hang above the floor, so only its x and z are kept and the height is put
    // back to the floor's top.
    s.turntable.y = t.TransformPoint({0, top, 0}).y;
    return add(SceneryKind::Showroom);
  }
  // Other names beginning with "City" or "Garage" go back to Visit, which can still show them as
  // plain boxes.
  return false;
}

// Takes the first source that exists, in order: the main camera, the tagged object, the garage's
// pivot, a fixed view. Needs taggedCamera_ from the finished walk.
void SceneSource::PlaceView(SceneDescription& scene) {
  render::View& view = scene.view;
  if (paint::Camera* camera = paint::Camera::main()) {
    Look(view, camera->transform(), camera->fieldOfView);
    return;
  }
  // The scenes' cameras are their driving and orbit rigs: the tagged object, then the garage's
  // orbit pivot.
  if (taggedCamera_) {
    float fov = 60;
    if (const auto* rig = taggedCamera_->GetComponent<vehicle::VehicleCamera>()) fov = rig->fieldOfView;
    // Read after the rig, so a camera component's own field of view wins when the object has both.
    // With neither, 60 stays.
    if (const auto* lens = taggedCamera_->GetComponent<paint::Camera>()) fov = lens->fieldOfView;
    Look(view, taggedCamera_->transform(), fov);
    return;
  }
  if (GarageManager* garage = GarageManager::Instance.get()) {
    if (engine::GameObject* pivot = garage->CameraPivot.get(); pivot && pivot->activeInHierarchy()) {
      Look(view, pivot->transform(), 60);
      return;
    }
  }
  // Nothing to look from: a view over the origin.
  view.position = {0, 6, -12};
  // Seen from 6 up and 12 back, the origin lies about 26.6 degrees below level, so a tilt of 25
  // puts it near the picture's middle. The field of view keeps the default set by Clear.
  view.rotation = engine::Quaternion::Euler(25, 0, 0);
}

}  // namespace app
