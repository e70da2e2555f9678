/*
 * Supplies the traffic cars and sets them and the lights going in a built city. One table of
 * shapes feeds both the templates and the name list, so the names given to the spawner match the
 * paths registered under the same folder. Registration stores a builder for each shape, and the
 * car's objects are made when that builder runs. AddCityTraffic then works on an existing city,
 * adding components to its path points and light poles.
 */
#include "content/TrafficTemplates.h"

#include <memory>

#include "driving/WayPointGizmos.h"
#include "modes/ActivePlayerCarFollower.h"
#include "modes/EnvironmentalController.h"
#include "modes/TrafficCarTrigger.h"
#include "modes/TrafficLightsController.h"
#include "modes/TrafficWaypointController.h"
#include "platform/engine/World.h"
#include "platform/paint/Material.h"
#include "platform/paint/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"

namespace content {
namespace {

// The collider, braking volume and wheel positions are all worked out from `size` (x width, y
// height, z length), so a new car needs no other measurements.
struct TrafficCarShape {
  const char* name;
  engine::Vector3 size;  // body box
  engine::Color color;
  float speedMin;
};

constexpr TrafficCarShape kShapes[] = {
    {"Traffic_City_Bus", {2.5f, 3.0f, 11}, {0.9f, 0.75f, 0.1f, 1}, 4},
    {"Traffic_Bus_Blue", {2.5f, 3.0f, 10}, {0.1f, 0.3f, 0.8f, 1}, 4},
    {"Traffic_Sedan_Red", {1.8f, 1.4f, 4.4f}, {0.8f, 0.1f, 0.1f, 1}, 5},
    {"Traffic_Sedan_White", {1.8f, 1.4f, 4.4f}, {0.95f, 0.95f, 0.95f, 1}, 5},
    {"Traffic_Hatch_Blue", {1.7f, 1.45f, 3.9f}, {0.2f, 0.4f, 0.9f, 1}, 5},
    {"Traffic_Hatch_Black", {1.7f, 1.45f, 3.9f}, {0.05f, 0.05f, 0.05f, 1}, 5},
    {"Traffic_Jeep", {1.9f, 1.8f, 4.6f}, {0.3f, 0.4f, 0.25f, 1}, 5},
    {"Traffic_Van", {1.9f, 2.0f, 5.0f}, {0.8f, 0.8f, 0.85f, 1}, 4.5f},
    {"Traffic_Taxi", {1.8f, 1.4f, 4.5f}, {0.95f, 0.8f, 0.1f, 1}, 5},
};

// The braking volume begins this far ahead of the body, so it never holds its own car.
constexpr float kTriggerGap = 0.5f;
constexpr float kTriggerLength = 5;

engine::GameObject& Child(engine::GameObject& parent, std::string name, engine::Vector3 at = {}) {
  engine::GameObject& child = parent.world().CreateObject(std::move(name), &parent.transform());
  child.transform().localPosition = at;
  return child;
}

void BuildTrafficCar(engine::GameObject& root, const TrafficCarShape& shape) {
  auto& body = root.AddComponent<physics::Rigidbody>();
  // Forces and collisions do not move a kinematic body, so the car's motion has to come from code.
  body.isKinematic = true;
  body.useGravity = false;
  auto& driver = root.AddComponent<TrafficWaypointController>();
  driver.SpeedMin = shape.speedMin;

  engine::GameObject& shell = Child(root, "Body");
  // The tag is on the child that carries the collider, not on the root, so a check on the object
  // that was hit finds it directly.
  shell.tag = "TrafficCar";
  auto& box = shell.AddComponent<physics::BoxCollider>();
  box.size = shape.size;
  // Lifts the box so its underside is 0.2 above the root: a sedan 1.4 high has its centre at 0.9
  // and spans 0.2 to 1.6.
  box.center = {0, shape.size.y / 2 + 0.2f, 0};
  auto mat = std::make_shared<paint::Material>(std::string(shape.name) + "_Paint", "Standard");
  mat->SetColor("_Color", shape.color);
  shell.AddComponent<paint::MeshRenderer>().sharedMaterials = {mat};

  // Half the body, the gap, then half the volume gives the volume's centre. For a 4.4 long sedan
  // that is 2.2 + 0.5 + 2.5 = 5.2, so it covers 2.7 to 7.7 while the body ends at 2.2.
  engine::GameObject& ahead = Child(root, "TrafficTrigger", {0, 0, shape.size.z / 2 + kTriggerGap + kTriggerLength / 2});
  auto& volume = ahead.AddComponent<physics::BoxCollider>();
  volume.isTrigger = true;
  // Narrower than the body, 1.44 for a 1.8 wide sedan, so that it reaches less towards the
  // neighbouring lane.
  volume.size = {shape.size.x * 0.8f, 1.2f, kTriggerLength};
  volume.center = {0, 0.9f, 0};
  ahead.AddComponent<TrafficCarTrigger>();

  // Wheels are set in from the body's sides and ends: a sedan's stand at x ±0.8 and z ±1.4.
  const float wx = shape.size.x / 2 - 0.1f;
  const float wz = shape.size.z / 2 - 0.8f;
  const struct {
    const char* name;
    float x, z;
  } wheels[] = {{"WheelFrontLeft", -wx, wz}, {"WheelFrontRight", wx, wz}, {"WheelRearLeft", -wx, -wz},
                {"WheelRearRight", wx, -wz}};
  for (const auto& w : wheels) {
    engine::GameObject& wheel = Child(root, w.name, {w.x, 0.35f, w.z});
    wheel.AddComponent<paint::MeshRenderer>();
    driver.wheels.emplace_back(&wheel);
  }
  root.layer = physics::LayerMask::kVehicle;
  // Goes one level deep, which is enough because every object above is a direct child of the root.
  // It has to come after the last child is made.
  for (engine::Transform* c : root.transform().Children()) c->gameObject().layer = physics::LayerMask::kVehicle;
}

}  // namespace

// The list is built on the first call and kept, so the returned reference stays valid for the rest
// of the program.
const std::vector<std::string>& TrafficCarNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const TrafficCarShape& s : kShapes) out.emplace_back(s.name);
    return out;
  }();
  return names;
}

void RegisterTrafficTemplates(engine::ResourceStore& store) {
  for (const TrafficCarShape& shape : kShapes) {
    // Capturing the row by reference works because kShapes is a constant with static lifetime; a
    // row copied into a local would be gone by the time the builder runs.
    store.RegisterTemplate(std::string(kTrafficCarsFolder) + "/" + shape.name,
                           [&shape](engine::GameObject& root) { BuildTrafficCar(root, shape); });
  }
}

engine::GameObject& AddCityTraffic(engine::World& world, const City& city) {
  engine::GameObject& spawner = world.CreateObject("TrafficSpawner");
  spawner.AddComponent<ActivePlayerCarFollower>();
  auto& traffic = spawner.AddComponent<EnvironmentalController>();
  traffic.TargetPointsParentName = kCityTrafficPathsName;
  traffic.ResourcesFolderName = kTrafficCarsFolder;
  traffic.prefabListNames = TrafficCarNames();
  // A city without paths skips this step. The points are the grandchildren: each child of the
  // holder is one path.
  if (engine::GameObject* paths = city.trafficPaths.get()) {
    for (engine::Transform* path : paths->transform().Children()) {
      for (engine::Transform* point : path->Children()) point->gameObject().AddComponent<WayPointGizmos>();
    }
  }
  // Flips only for lights that have a model, so a skipped pole does not disturb the alternation:
  // with the second of three missing, the first starts without green and the third on green.
  bool green = false;
  for (const auto& light : city.trafficLights) {
    engine::GameObject* pole = light.get();
    if (!pole) continue;
    auto& cycle = pole->AddComponent<TrafficLightsController>();
    engine::Transform* model = pole->transform().Find("CityTrafficLightModel");
    if (!model) continue;
    cycle.TrafficLightModel = &model->gameObject();
    // What the traffic cars brake for: a volume on the red lamp, over the lane its lane trigger
    // covers, so it holds them exactly while red is lit. Its name is not scenery's, which cars
    // drive through.
    engine::Transform* red = model->childCount() > 0 ? model->GetChild(0) : nullptr;
    engine::Transform* lane = red ? red->Find("CityRedLightTrigger") : nullptr;
    const auto* laneBox = lane ? lane->gameObject().GetComponent<physics::BoxCollider>() : nullptr;
    if (laneBox) {
      // The lane trigger was looked up under this same red lamp, so its local position and
      // rotation can be copied as they are. Without a lane box the light still cycles but gets no
      // stop line.
      engine::GameObject& stop = world.CreateObject("RedLightStopLine", red);
      stop.transform().localPosition = lane->localPosition;
      stop.transform().localRotation = lane->localRotation;
      auto& box = stop.AddComponent<physics::BoxCollider>();
      box.isTrigger = true;
      box.size = laneBox->size;
      box.center = laneBox->center;
    }
    cycle.GreenActive = green;
    green = !green;
  }
  return spawner;
}

}  // namespace content
