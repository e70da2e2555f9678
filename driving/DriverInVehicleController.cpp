/*
 * Fits the driver to the car in Start, then moves the right hand by sliding target objects that
 * the FullBodyIK rig follows. The order in Start matters: the seat entry must place GearTarget and
 * HandbrakeTarget before their positions are copied as the hand's goals. Update starts the gear
 * and handbrake routines, and busy flags keep each of them from overlapping itself. Each routine
 * moves a target in its parent's local space, swaps the target the rig follows, and ends a trip
 * with RightHandToWheel, which restores the resting arrangement.
 */
#include "driving/DriverInVehicleController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/VehicleManager.h"
#include "platform/animation/FullBodyIK.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/World.h"
#include "platform/physics/PoseMath.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace {

constexpr float kGearGripWithin = 0.05f;
constexpr float kHandWithin = 0.1f;
constexpr float kGearInputFall = 5;

engine::Quaternion EulerOf(const engine::Vector3& degrees) {
  return engine::Quaternion::Euler(degrees.x, degrees.y, degrees.z);
}

// A null rot leaves the target's rotation alone, and a missing target is skipped, so a figure need
// not have all of them.
void Place(const engine::Ref<engine::GameObject>& target, const engine::Vector3& pos, const engine::Vector3* rot) {
  if (!target) return;
  target->transform().localPosition = pos;
  if (rot) target->transform().localRotation = EulerOf(*rot);
}

// Hand goals are local positions, so a target must hang under the parent its goal is measured in
// before StepTowards moves it.
void Reparent(const engine::Ref<engine::GameObject>& object, const engine::Ref<engine::GameObject>& parent) {
  if (object && parent) object->transform().SetParent(&parent->transform(), true);
}

}  // namespace

void DriverInVehicleController::Start() {
  engine::GameObject& car = transform().root().gameObject();
  vehicleManager = car.GetComponent<VehicleManager>();
  carController = car.GetComponent<vehicle::VehicleController>();
  carRigid = car.GetComponent<physics::Rigidbody>();
  SetFindPivot();
  SetDriverSettings();
  SetVehicleSettingsForDriver();
  if (TargetGearRightHandPrefab && GearTarget) {
    TargetGearRightHandPrefab->transform().localPosition = GearTarget->transform().localPosition;
    TargetGearRightHandPos = TargetGearRightHandPrefab->transform().localPosition;
    // The end of the lever pull: a rest z of 0.3 with a pull distance of 0.5 gives -0.2.
    TargetGearRightHandPullPosZTemp = TargetGearRightHandPos.z - TargetGearRightHandPullDistance;
  }
  if (TargetRightHandPrefab) {
    // RightHandToWheel writes this pose back under SteeringWheelsParent, so the target has to be a
    // child of that object when the pose is read here.
    TargetRightHandPos = TargetRightHandPrefab->transform().localPosition;
    TargetRightHandRot = TargetRightHandPrefab->transform().localRotation;
  }
  if (TargetHandBrakeRightHandPrefab && HandbrakeTarget) {
    TargetHandBrakeRightHandPrefab->transform().localPosition = HandbrakeTarget->transform().localPosition;
  }
  engine::GameObject* wheel = carController ? carController->SteeringWheel.get() : nullptr;
  if (SteeringWheelsParent && wheel) {
    SteeringWheelsParent->transform().SetPosition(wheel->transform().position());
    SteeringWheelsParent->transform().SetRotation(wheel->transform().rotation());
  }
  // From here on the rest positions are valid, and Update and OnDisable may use them.
  fitted_ = true;
}

int DriverInVehicleController::VehicleEntryIndex() const {
  int index = driverSettingsIndexForVehicle;
  if (VehicleManager* car = vehicleManager.get()) {
    const std::string id(engine::EnumName(car->vehicleID));
    for (int i = 0; i < static_cast<int>(vehicleSettingsForDriver.size()); ++i) {
      // The id may stand anywhere in VehicleName, so one entry can serve several cars, and an id
      // contained in a longer one matches that entry too.
      if (vehicleSettingsForDriver[i].VehicleName.find(id) != std::string::npos) index = i;
    }
  }
  // Also checks the fallback index, which is a plain field and may lie outside the list.
  return index >= 0 && index < static_cast<int>(vehicleSettingsForDriver.size()) ? index : -1;
}

// Once the list is known to hold an entry, the result is a valid index, since the search starts
// from 0.
int DriverInVehicleController::SeatEntryIndex() const {
  if (driverSettings.empty()) return -1;
  int index = 0;
  if (VehicleManager* car = vehicleManager.get()) {
    const std::string id(engine::EnumName(car->vehicleID));
    for (int i = 0; i < static_cast<int>(driverSettings.size()); ++i) {
      if (driverSettings[i].VehicleName.find(id) != std::string::npos) index = i;
    }
  }
  return index;
}

void DriverInVehicleController::SetFindPivot() {
  engine::GameObject* wheel = carController ? carController->SteeringWheel.get() : nullptr;
  if (!wheel) return;
  // The pivot becomes a sibling of the steering wheel, not its child, so the driver does not spin
  // when the wheel turns. Each call creates another pivot, so this belongs in the one-time
  // fitting.
  engine::GameObject& pivot = world().CreateObject("DriverPivot", wheel->transform().parent());
  pivot.transform().SetPosition(wheel->transform().position());
  // The seat entries are tuned against the pose this all-zero rotation gives.
  pivot.transform().SetRotation(engine::Quaternion{0, 0, 0, 0});
  const int entry = VehicleEntryIndex();
  const float s = entry >= 0 ? vehicleSettingsForDriver[entry].DriverParentScale : 1.0f;
  // The entry's scale sits on the pivot and the figure's own scale is set to 1 below, so it is
  // applied just once.
  pivot.transform().localScale = {s, s, s};
  pivot.layer = gameObject().layer;
  transform().SetParent(&pivot.transform(), false);
  transform().localPosition = {};
  transform().localRotation = engine::Quaternion::Identity();
  transform().localScale = {1, 1, 1};
}

void DriverInVehicleController::SetDriverSettings() {
  vRIK = gameObject().GetComponentInChildren<animation::FullBodyIK>(true);
  if (animation::FullBodyIK* rig = vRIK.get()) {
    // The rig is wired before the seat entry is looked up, so it has its targets even when there
    // are no entries. The Place calls below then move the same objects the rig follows.
    rig->headTarget = HeadTarget;
    rig->body.target = PelvisTarget;
    rig->leftHand.target = TargetLeftHandPrefab;
    rig->rightHand.target = TargetRightHandPrefab;
    rig->leftFoot.target = TargetLeftToeBase;
    rig->rightFoot.target = TargetRightToeBase;
  }
  const int entry = SeatEntryIndex();
  if (entry < 0) return;
  const DriverSettings& s = driverSettings[entry];
  Place(DriverParent, s.DriverParentPos, &s.DriverParentRot);
  Place(HeadTarget, s.HeadTargetPos, &s.HeadTargetRot);
  Place(PelvisTarget, s.PelvisTargetPos, &s.PelvisTargetRot);
  Place(PedalGasTarget, s.PedalGasTargetPos, &s.PedalGasTargetRot);
  Place(PedalBreakTarget, s.PedalBreakTargetPos, &s.PedalBreakTargetRot);
  // These two serve only as positions for the hand targets to copy, so no rotation is passed.
  Place(GearTarget, s.GearTargetPos, nullptr);
  Place(HandbrakeTarget, s.HandbrakeTargetPos, nullptr);
}

void DriverInVehicleController::SetVehicleSettingsForDriver() {
  const int entry = VehicleEntryIndex();
  if (!SteeringWheels) return;
  const auto& models = SteeringWheels->transform().Children();
  for (engine::Transform* model : models) model->gameObject().SetActive(false);
  if (models.empty()) return;
  // The first model is shown when no entry or no model name matches.
  int shown = 0;
  if (entry >= 0) {
    const std::string& name = vehicleSettingsForDriver[entry].VehicleName;
    for (int i = 0; i < static_cast<int>(models.size()); ++i) {
      // The test runs the other way round from the one in VehicleEntryIndex: here the model's name
      // must contain the entry's VehicleName.
      if (models[i]->gameObject().name.find(name) != std::string::npos) shown = i;
    }
    // Chooses how GearShiftAnimation works: a real reach for the lever when true, a short
    // loosening of the hand when false.
    normalGearShift = vehicleSettingsForDriver[entry].ManuelGearActive;
  }
  models[shown]->gameObject().SetActive(true);
}

void DriverInVehicleController::Update() {
  vehicle::VehicleController* car = carController.get();
  if (!car || !fitted_) return;
  handbrakeInput = car->handbrakeInput;
  const float dt = static_cast<float>(world().time().deltaTime);
  bool startGear = false;
  if (car->changingGear) {
    gearInput = 1;
    startGear = true;
  } else {
    // Falling by 5 per second, gearInput stays above 0.5 for about 0.1 s after the change, so even
    // a very short one is noticed.
    gearInput = std::max(0.0f, gearInput - kGearInputFall * dt);
    startGear = gearInput > 0.5f;
  }
  // A hand held on the handbrake does not leave it for a gear change.
  if (startGear && !gearShifting && !handbrakeAnimActive) StartCoroutine(GearShiftAnimation());
  if (!gearShifting) {
    // Only a full pull counts, so 0.5 is treated as a release. While the brake is held the routine
    // is started again each frame; it returns at once if a move is running, and ends at its first
    // distance check if the hand has arrived.
    if (handbrakeInput == 1) {
      StartCoroutine(HandbrakeAnim(true));
    } else if (handbrakeAnimActive) {
      StartCoroutine(HandbrakeAnim(false));
    }
  }
  if (SteeringWheelsParent && car->SteeringWheel) {
    SteeringWheelsParent->transform().SetRotation(car->SteeringWheel->transform().rotation());
  }
}

void DriverInVehicleController::OnDisable() {
  // The hand routines end with the object; their busy flags must not outlive them, or the
  // hand never moves again once the car is shown anew.
  gearShifting = false;
  handbrakeActive = false;
  // Before the fitting the stored hand pose still has its defaults, and restoring it would throw
  // the hand target out of place.
  if (!fitted_) return;
  handbrakeAnimActive = false;
  RightHandToWheel();
}

// Covers a fraction of the remaining way per call: GearShiftAnimSpeed 8 at 0.02 s moves 16
// percent. Steps shrink near the goal, so the caller's distance decides the end, and the target is
// left that close rather than snapped onto the goal.
bool DriverInVehicleController::StepTowards(engine::GameObject& target, const engine::Vector3& goal,
                                            float within) const {
  engine::Vector3& at = target.transform().localPosition;
  if (engine::Vector3::Distance(at, goal) <= within) return true;
  const float t = std::min(1.0f, static_cast<float>(world().time().deltaTime) * GearShiftAnimSpeed);
  at = physics::Lerp(at, goal, t);
  return false;
}

// Puts the hand back at once, wherever a routine left it. Each target gets its parent first,
// because the local position written next is measured from that parent.
void DriverInVehicleController::RightHandToWheel() {
  if (animation::FullBodyIK* rig = vRIK.get()) rig->rightHand.target = TargetRightHandPrefab;
  if (TargetRightHandPrefab && SteeringWheelsParent) {
    TargetRightHandPrefab->transform().SetParent(&SteeringWheelsParent->transform(), true);
    TargetRightHandPrefab->transform().localPosition = TargetRightHandPos;
    TargetRightHandPrefab->transform().localRotation = TargetRightHandRot;
  }
  if (TargetGearRightHandPrefab && InVehicle && GearTarget) {
    TargetGearRightHandPrefab->transform().SetParent(&InVehicle->transform(), true);
    TargetGearRightHandPrefab->transform().localPosition = GearTarget->transform().localPosition;
  }
  if (TargetHandBrakeRightHandPrefab && InVehicle && HandbrakeTarget) {
    TargetHandBrakeRightHandPrefab->transform().SetParent(&InVehicle->transform(), true);
    TargetHandBrakeRightHandPrefab->transform().localPosition = HandbrakeTarget->transform().localPosition;
  }
}

// With normalGearShift the hand goes to the lever, pulls it and returns to the wheel. Otherwise
// the hand stays where it is and only its pose weight dips and recovers. Each way out clears
// gearShifting, without which no later shift could start.
engine::Routine DriverInVehicleController::GearShiftAnimation() {
  gearShifting = true;
  if (normalGearShift) {
    if (!TargetRightHandPrefab || !TargetGearRightHandPrefab || !InVehicle || !SteeringWheelsParent) {
      gearShifting = false;
      co_return;
    }
    // TargetGearRightHandPos was copied from the lever's rest position, so the goal is measured
    // under InVehicle.
    Reparent(TargetRightHandPrefab, InVehicle);
    while (!StepTowards(*TargetRightHandPrefab, TargetGearRightHandPos, kGearGripWithin)) co_await engine::NextFrame{};
    // The gear target waits at the lever, so swapping once the hand is within 0.05 keeps the jump
    // small.
    if (animation::FullBodyIK* rig = vRIK.get()) rig->rightHand.target = TargetGearRightHandPrefab;
    for (;;) {
      float& z = TargetGearRightHandPrefab->transform().localPosition.z;
      // Only z is pulled. With an end of -0.2 the loop stops once z has come down to about -0.1.
      if (std::abs(z - TargetGearRightHandPullPosZTemp) <= kHandWithin) break;
      const float t = std::min(1.0f, static_cast<float>(world().time().deltaTime) * GearShiftAnimSpeed);
      z += (TargetGearRightHandPullPosZTemp - z) * t;
      co_await engine::NextFrame{};
    }
    // The rig now follows the gear target, so that object carries the hand back, aiming at the
    // wheel grip's rest position. RightHandToWheel then swaps the targets and returns this one to
    // the lever.
    Reparent(TargetGearRightHandPrefab, SteeringWheelsParent);
    while (!StepTowards(*TargetGearRightHandPrefab, TargetRightHandPos, kHandWithin)) co_await engine::NextFrame{};
    RightHandToWheel();
    gearShifting = false;
    co_await engine::NextFrame{};
    co_return;
  }
  animation::FullBodyIK* rig = vRIK.get();
  if (!rig) {
    gearShifting = false;
    co_return;
  }
  // The weight heads for 0.5 but only creeps up on it, so the loop ends below 0.55. The next loop
  // climbs past 0.95 in the same way, and the last bit to 1 is set directly.
  while (rig->rightHandPoseWeight >= 0.55f) {
    const float t = std::min(1.0f, static_cast<float>(world().time().deltaTime) * GearShiftAnimSpeed);
    rig->SetRightHandPoseWeight(rig->rightHandPoseWeight + (0.5f - rig->rightHandPoseWeight) * t);
    co_await engine::NextFrame{};
  }
  while (rig->rightHandPoseWeight <= 0.95f) {
    const float t = std::min(1.0f, static_cast<float>(world().time().deltaTime) * GearShiftAnimSpeed);
    rig->SetRightHandPoseWeight(rig->rightHandPoseWeight + (1 - rig->rightHandPoseWeight) * t);
    co_await engine::NextFrame{};
  }
  rig->SetRightHandPoseWeight(1);
  gearShifting = false;
}

engine::Routine DriverInVehicleController::HandbrakeAnim(bool active) {
  // A release asked for during the reach ends here with handbrakeAnimActive still set, so Update
  // asks again on later frames until it gets through.
  if (handbrakeActive) co_return;
  if (!TargetRightHandPrefab || !TargetHandBrakeRightHandPrefab || !InVehicle || !SteeringWheelsParent ||
      !HandbrakeTarget) {
    co_return;
  }
  handbrakeActive = true;
  if (active) {
    handbrakeAnimActive = true;
    Reparent(TargetRightHandPrefab, InVehicle);
    Reparent(TargetHandBrakeRightHandPrefab, InVehicle);
    // Unlike the gear goal, this one is read from HandbrakeTarget at each step, so the hand
    // follows if that object moves.
    while (!StepTowards(*TargetRightHandPrefab, HandbrakeTarget->transform().localPosition, kHandWithin)) {
      co_await engine::NextFrame{};
    }
    if (animation::FullBodyIK* rig = vRIK.get()) rig->rightHand.target = TargetHandBrakeRightHandPrefab;
    // Only the move is over. handbrakeAnimActive stays set to say that the hand is on the brake,
    // which blocks gear shifts and lets Update order the release.
    handbrakeActive = false;
    co_return;
  }
  // Cleared before the way back starts, so Update does not order the same release again.
  handbrakeAnimActive = false;
  Reparent(TargetRightHandPrefab, SteeringWheelsParent);
  // The rig follows the brake target at this point, so it is the one that travels to the wheel;
  // the ordinary hand target is put in place by RightHandToWheel at the end.
  Reparent(TargetHandBrakeRightHandPrefab, SteeringWheelsParent);
  while (!StepTowards(*TargetHandBrakeRightHandPrefab, TargetRightHandPos, kHandWithin)) co_await engine::NextFrame{};
  RightHandToWheel();
  handbrakeActive = false;
}
