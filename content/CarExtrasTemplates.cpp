/*
 * Equips a car's root object with a steering wheel, driver figure, parking sensor, contact
 * sparkle, exhaust flame and horn sound. BuildCarExtras runs the builders in turn; each hangs its
 * child objects under the object it is given and hands them to the component that works with them.
 * The driver's seat table and vehicle table both grow from the one list of category fits, so they
 * must keep the same order. Those tables, the audio clips and the flame textures are made on first
 * use and then shared by all cars.
 */
#include "content/CarExtrasTemplates.h"

#include <memory>
#include <string>

#include "frame/VehicleCatalogue.h"
#include "driving/CarShadowBalance.h"
#include "driving/ContactSparkle.h"
#include "driving/DriverInVehicleController.h"
#include "driving/ExhaustFlashController.h"
#include "driving/VehicleRayController.h"
#include "driving/VehicleRaySensor.h"
#include "driving/VehicleSensorSystem.h"
#include "frame/VehicleCategory.h"
#include "frame/VehicleManager.h"
#include "platform/animation/FullBodyIK.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/World.h"
#include "platform/paint/Material.h"
#include "platform/paint/MeshRenderer.h"
#include "platform/paint/Texture.h"
#include "platform/vehicle/VehicleController.h"

namespace content {
namespace {

// The position is local to the parent, so the parts keep their layout wherever the car stands.
engine::GameObject& Child(engine::GameObject& parent, std::string name, engine::Vector3 at = {}) {
  engine::GameObject& child = parent.world().CreateObject(std::move(name), &parent.transform());
  child.transform().localPosition = at;
  return child;
}

// Makes a new material on each call, so recolouring one car's part leaves the other cars alone.
std::shared_ptr<paint::Material> Plain(std::string name, engine::Color color) {
  auto mat = std::make_shared<paint::Material>(std::move(name), "Standard");
  mat->SetColor("_Color", color);
  return mat;
}

// The car names of one shop category, one after another.
std::string NamesOf(VehicleCategory category) {
  // Names are joined by single spaces with none at either end; a category without cars gives an
  // empty string.
  std::string names;
  for (const VehicleData& car : BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData) {
    if (car.vehicleType != category) continue;
    if (!names.empty()) names += ' ';
    names += engine::EnumName(car.vehicleID);
  }
  return names;
}

// The seat numbers go into DriverSeatEntries, the lever and scale into DriverVehicleEntries. Both
// walk kFits from the top, so a new row reaches both tables at the same index.
struct CategoryFit {
  VehicleCategory category;
  float seatHeight;   // of the seat frame under the steering wheel
  float seatBack;     // how far the seat sits behind the wheel
  bool manualLever;
  float scale;
};

// Tall cars sit the driver higher, low sports cars lower and further back; the old and the
// sports cars have a gear lever the hand reaches for.
constexpr CategoryFit kFits[] = {
    {VehicleCategory::HATCHBACK, -0.35f, -0.45f, false, 1},
    {VehicleCategory::SEDAN, -0.38f, -0.5f, false, 1},
    {VehicleCategory::SUV, -0.3f, -0.45f, false, 1.04f},
    {VehicleCategory::CLASSIC, -0.36f, -0.5f, true, 1},
    {VehicleCategory::SPORT, -0.45f, -0.55f, true, 0.98f},
    {VehicleCategory::SUPERSPORT, -0.5f, -0.6f, true, 0.97f},
};

// Places the driver's targets from two numbers. Height moves all of them, but back moves only the
// body, head and pelvis: pedals, gear lever and handbrake keep a fixed z, as they belong to the
// car and not to the seat. For a sedan (-0.38, -0.5) the head target lands at y 0.37, z -0.6 and
// the pedals at y -0.48, z 0.45.
DriverSettings Seat(std::string names, float height, float back) {
  DriverSettings s;
  s.VehicleName = std::move(names);
  s.DriverParentPos = {0, height, back};
  s.HeadTargetPos = {0, height + 0.75f, back - 0.1f};
  s.PelvisTargetPos = {0, height + 0.05f, back};
  s.PedalGasTargetPos = {0.12f, height - 0.1f, 0.45f};
  s.PedalGasTargetRot = {-30, 0, 0};
  s.PedalBreakTargetPos = {-0.05f, height - 0.1f, 0.45f};
  s.PedalBreakTargetRot = {-30, 0, 0};
  s.GearTargetPos = {0.35f, height + 0.2f, 0.05f};
  s.HandbrakeTargetPos = {0.35f, height + 0.05f, -0.2f};
  return s;
}

const std::shared_ptr<audio::AudioClip>& Clip(const char* name, float length) {
  static std::vector<std::shared_ptr<audio::AudioClip>> clips;
  // Clips are found by name alone, so the length counts only in the call that first makes the
  // clip. The returned reference points into this list, which may move its elements when it grows:
  // copy the pointer before asking for another new clip. The list has no lock, so calls must not
  // overlap between threads.
  for (const auto& c : clips) {
    if (c->name == name) return c;
  }
  auto clip = std::make_shared<audio::AudioClip>();
  clip->name = name;
  clip->path = std::string("Sound/Car/") + name;
  clip->length = length;
  clips.push_back(clip);
  return clips.back();
}

const std::vector<std::shared_ptr<const paint::Texture>>& FlameTextures() {
  static const std::vector<std::shared_ptr<const paint::Texture>> textures = {
      std::make_shared<paint::Texture>("ExhaustFlame0", 128, 128),
      std::make_shared<paint::Texture>("ExhaustFlame1", 128, 128),
      std::make_shared<paint::Texture>("ExhaustFlame2", 128, 128)};
  return textures;
}

void BuildDriver(engine::GameObject& root) {
  engine::GameObject& figure = Child(root, "Driver");
  auto& d = figure.AddComponent<DriverInVehicleController>();
  d.driverSettings = DriverSeatEntries();
  d.vehicleSettingsForDriver = DriverVehicleEntries();
  // Index 0 is the Default entry, which exists whatever the categories hold.
  d.driverSettingsIndexForVehicle = 0;

  engine::GameObject& inVehicle = Child(figure, "InVehicle");
  d.InVehicle = &inVehicle;
  d.GearTarget = &Child(inVehicle, "GearTarget");
  d.HandbrakeTarget = &Child(inVehicle, "HandbrakeTarget");
  d.TargetGearRightHandPrefab = &Child(inVehicle, "TargetGearRightHand");
  d.TargetHandBrakeRightHandPrefab = &Child(inVehicle, "TargetHandBrakeRightHand");

  engine::GameObject& wheelFrame = Child(figure, "SteeringWheelsParent");
  d.SteeringWheelsParent = &wheelFrame;
  engine::GameObject& models = Child(wheelFrame, "SteeringWheels");
  d.SteeringWheels = &models;
  // Child 0 serves every car whose entry names no model of its own.
  for (const VehicleSettingsForDriver& entry : DriverVehicleEntries()) {
    // Models are added in table order, so child i belongs to vehicle entry i: 1 is the hatchbacks'
    // wheel, 6 the supersports'.
    engine::GameObject& model = Child(models, "SteeringWheel " + entry.VehicleName);
    model.AddComponent<paint::MeshRenderer>().sharedMaterials = {Plain("SteeringWheel", {0.05f, 0.05f, 0.05f, 1})};
  }
  d.TargetRightHandPrefab = &Child(wheelFrame, "TargetRightHand", {0.18f, 0, 0});
  d.TargetLeftHandPrefab = &Child(wheelFrame, "TargetLeftHand", {-0.18f, 0, 0});

  engine::GameObject& body = Child(figure, "DriverBody");
  d.DriverParent = &body;
  engine::GameObject& skinned = Child(body, "Figure");
  skinned.AddComponent<paint::MeshRenderer>().sharedMaterials = {Plain("DriverFigure", {0.2f, 0.25f, 0.35f, 1})};
  skinned.AddComponent<animation::FullBodyIK>();
  // The targets from here on are children of the figure, not of the body, so moving the body does
  // not drag them along.
  d.HeadTarget = &Child(figure, "HeadTarget");
  d.PelvisTarget = &Child(figure, "PelvisTarget");
  d.TargetRightToeBase = &Child(figure, "TargetRightToeBase");
  d.TargetLeftToeBase = &Child(figure, "TargetLeftToeBase");
  d.PedalGasTarget = &Child(figure, "PedalGas");
  d.PedalBreakTarget = &Child(figure, "PedalBreak");
}

void BuildSensor(engine::GameObject& root) {
  engine::GameObject& sensor = Child(root, "ParkingSensor");
  auto& beeper = sensor.AddComponent<audio::AudioSource>();
  beeper.clip = Clip("ParkingSensorBeep", 0.4f);
  beeper.loop = true;
  beeper.playOnAwake = true;
  sensor.AddComponent<VehicleSensorSystem>();
  // Positions are relative to the sensor object at the car's origin, with the front at positive z.
  // The last number is the z sign that points a corner's rays away from the car.
  const struct {
    const char* name;
    float x, z, forward;
  } corners[] = {{"VehicleRayControllerFrontRight", 0.8f, 2.05f, 1},
                 {"VehicleRayControllerFrontLeft", -0.8f, 2.05f, 1},
                 {"VehicleRayControllerBackRight", 0.8f, -2.05f, -1},
                 {"VehicleRayControllerBackLeft", -0.8f, -2.05f, -1}};
  for (const auto& c : corners) {
    engine::GameObject& corner = Child(sensor, c.name, {c.x, 0.5f, c.z});
    corner.AddComponent<VehicleRayController>();
    // Straight along the car first, then angled out past the corner.
    auto& straight = Child(corner, "RayStraight").AddComponent<VehicleRaySensor>();
    straight.Direction = {0, 0, c.forward};
    auto& angled = Child(corner, "RayAngled").AddComponent<VehicleRaySensor>();
    // Sideways follows the corner's own side: back left gives (-0.5, 0, -1), about 27 degrees off
    // the car's axis. The vector is longer than 1, unlike the straight one.
    angled.Direction = {c.x > 0 ? 0.5f : -0.5f, 0, c.forward};
  }
}

void BuildSparkle(engine::GameObject& root) {
  engine::GameObject& effect = Child(root, "ContactSparkle");
  auto& s = effect.AddComponent<ContactSparkle>();
  engine::GameObject& glow = Child(effect, "Glow");
  engine::GameObject& sparks = Child(effect, "Particles");
  s.ParentGlow = &glow;
  s.ParentParticle = &sparks;
  // The glow and spark pieces get no material here; the component holds the two materials instead.
  for (int i = 0; i < 3; ++i) Child(glow, "GlowPiece" + std::to_string(i)).AddComponent<paint::MeshRenderer>();
  for (int i = 0; i < 6; ++i) Child(sparks, "SparkPiece" + std::to_string(i)).AddComponent<paint::MeshRenderer>();
  s.GlowMat = Plain("SparkGlow", {1, 0.8f, 0.4f, 1});
  s.ParticleMat = Plain("SparkParticle", {1, 0.9f, 0.6f, 1});
  // Start colours are opaque and end colours have alpha 0, so a blend from one to the other fades
  // out. The lists differ in length, three against two, so an index into one may not fit the
  // other.
  s.StartColors = {{1, 0.95f, 0.7f, 1}, {1, 0.85f, 0.4f, 1}, {1, 1, 1, 1}};
  s.EndColors = {{1, 0.35f, 0.05f, 0}, {0.9f, 0.2f, 0.05f, 0}};
}

// BuildCarExtras passes the sound holder here, not the car's root, so flame and pop both hang
// under that holder and the position is relative to it.
void BuildExhaust(engine::GameObject& root) {
  engine::GameObject& exhaust = Child(root, "Exhaust", {0.5f, 0.3f, -2.15f});
  auto& pop = exhaust.AddComponent<audio::AudioSource>();
  // Otherwise the source would be set to play as soon as the car appears, not when the exhaust
  // fires.
  pop.playOnAwake = false;
  engine::GameObject& pivot = Child(exhaust, "FlamePivot");
  Child(pivot, "Flame").AddComponent<paint::MeshRenderer>().sharedMaterials = {Plain("ExhaustFlame", engine::Color::White())};
  auto& flames = exhaust.AddComponent<ExhaustFlashController>();
  flames.flashTextures = FlameTextures();
  flames.ExhaustSounds = {Clip("ExhaustPop0", 0.3f), Clip("ExhaustPop1", 0.25f),
                          Clip("ExhaustPop2", 0.35f)};
}

}  // namespace

const std::vector<DriverSettings>& DriverSeatEntries() {
  // Built once, on the first call. Default comes first and the categories follow in kFits order,
  // so sedans are at index 2.
  static const std::vector<DriverSettings> entries = [] {
    std::vector<DriverSettings> list = {Seat("Default", -0.38f, -0.5f)};
    for (const CategoryFit& fit : kFits) list.push_back(Seat(NamesOf(fit.category), fit.seatHeight, fit.seatBack));
    return list;
  }();
  return entries;
}

const std::vector<VehicleSettingsForDriver>& DriverVehicleEntries() {
  static const std::vector<VehicleSettingsForDriver> entries = [] {
    std::vector<VehicleSettingsForDriver> list = {{"Default", 0, false, 1}};
    // Starts at 1 because seat 0 is Default, then steps with kFits as the seat table does: sport
    // cars get 5 in both. Changing the order in one table alone would give drivers another
    // category's seat.
    int index = 1;
    for (const CategoryFit& fit : kFits) list.push_back({NamesOf(fit.category), index++, fit.manualLever, fit.scale});
    return list;
  }();
  return entries;
}

// The controller and VehicleManager are looked up on the root, so they must be added before this
// call; without them the car still gets its other parts, but no wired steering wheel or no horn.
// Call it once for each car, as a second call would add every part again.
void BuildCarExtras(engine::GameObject& root, const VehicleData&, engine::GameObject& shadow) {
  auto* controller = root.GetComponent<vehicle::VehicleController>();
  engine::GameObject& steeringWheel = Child(root, "SteeringWheel", {-0.4f, 0.95f, 0.45f});
  if (controller) controller->SteeringWheel = &steeringWheel;
  BuildDriver(root);
  // The car's sounds under one holder, which the driving screen switches by the sound setting
  // when it opens; the parking sensor switches its beeper itself.
  engine::GameObject& sounds = controller ? controller->AllAudioSources() : Child(root, "All Audio Sources");
  BuildSensor(root);
  BuildSparkle(root);
  BuildExhaust(sounds);
  shadow.AddComponent<CarShadowBalance>();
  // The horn sounds for as long as its object is shown.
  const auto* car = root.GetComponent<VehicleManager>();
  // A car without a VehicleManager, or with no horn object set, skips this step.
  if (engine::GameObject* horn = car ? car->HornPrefab.get() : nullptr) {
    horn->transform().SetParent(&sounds.transform(), false);
    auto& sound = horn->AddComponent<audio::AudioSource>();
    sound.clip = Clip("CarHorn", 0.8f);
    // The clip lasts 0.8 seconds, so a horn held longer has to repeat it.
    sound.loop = true;
  }
}

}  // namespace content
