/*
 * Builds the mission cars. Both chaser names share one builder, which makes a kinematic collider
 * box with an AI controller, while the two drivable cars run a catalogue car's builder on their
 * own root and add to the result. That catalogue template is looked up when a car is built, so it
 * may be registered later, but the store has to outlive the builders that hold it by reference.
 */
#include "content/MissionCarTemplates.h"

#include <string>

#include "content/VehicleTemplates.h"
#include "modes/AIPeopleModeController.h"
#include "modes/AIPoliceCarController.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace content {
namespace {

// The catalogue cars the special cars are built on.
constexpr const char* kCargoBase = "Vehicles/FJELLMAR_ISKVALD_2018";
constexpr const char* kTaxiBase = "Vehicles/IZMARA_KITO_2014";

engine::GameObject& Child(engine::GameObject& parent, std::string name, engine::Vector3 at = {}) {
  engine::GameObject& child = parent.world().CreateObject(std::move(name), &parent.transform());
  child.transform().localPosition = at;
  return child;
}

void BuildChaser(engine::GameObject& root) {
  auto& body = root.AddComponent<physics::Rigidbody>();
  body.isKinematic = true;
  body.useGravity = false;
  body.mass = 1500;
  engine::GameObject& shell = Child(root, "Body");
  auto& box = shell.AddComponent<physics::BoxCollider>();
  box.size = kCarBodySize;
  box.center = kCarBodyCenter;
  root.AddComponent<AIPoliceCarController>();
}

// A catalogue car's template, built into the root, as the special car's base.
void BuildOn(engine::ResourceStore& store, const char* base, engine::GameObject& root) {
  // An unknown base leaves the root without car parts and reports nothing here; the taxi builder
  // then still adds its passenger.
  if (const engine::Prefab prefab = store.LoadTemplate(base)) prefab->build(root);
}

}  // namespace

void AddPassengerFigures(engine::GameObject& passenger) {
  // Children are added in list order, so an object that already has children would shift the
  // figures' indexes.
  for (const char* name : kPassengerFigures) Child(passenger, name).AddComponent<animation::Animator>();
}

void RegisterMissionCarTemplates(engine::ResourceStore& store) {
  store.RegisterTemplate("AIPoliceCars/PoliceCar", BuildChaser);
  store.RegisterTemplate("AIPoliceCars/MafiaCar", BuildChaser);
  store.RegisterTemplate("Vehicles/_Cargo_Vehicle", [&store](engine::GameObject& root) { BuildOn(store, kCargoBase, root); });
  store.RegisterTemplate("Vehicles/_Taxi_Vehicle", [&store](engine::GameObject& root) {
    BuildOn(store, kTaxiBase, root);
    // On the back seat; it wakes hidden and shows the waiting passenger's figure once boarded.
    engine::GameObject& seated = Child(root, "TaxiPassenger", {0.4f, 0.6f, -0.6f});
    // The figures go in before the controller, so they are already its children when it is added.
    AddPassengerFigures(seated);
    seated.AddComponent<AIPeopleModeController>();
  });
}

}  // namespace content
